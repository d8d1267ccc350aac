/*
 * Builds the terms scene in code and decides which panel it shows. Build makes a Korean and a
 * European panel under one root and binds their widgets to the fields of their views. The root
 * stays inactive until the scene's own handles are set, because activating it runs OnEnable, which
 * uses them. OnEnable hides both panels, then shows the Korean one if the user check asks for it.
 */
#include "scenes/SceneTerm.h"

#include "art/ArtPaths.h"
#include "scenes/UITermEU.h"
#include "scenes/UITermsKR.h"

#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "progress/ControllerUser.h"
#include "ui/SceneLayout.h"
#include "ui/SoundManager.h"
#include "ui/TranslateKeys.h"
#include "ui/TranslateManager.h"

#include <string>

using engine::Color;
using engine::Node;
using engine::SceneTree;
namespace eui = engine::ui;

namespace {

const Color kGold = Color::FromHex(0xFFD84A);

// The Korean view shows Korean only: it is only ever shown on devices in Korea.
Node* BuildKorean(Node* parent) {
    Node* root = eui::CreateStretchNode(parent, "Korean");
    SceneLayout::Label(root, "Title", {0.0f, 700.0f}, {640.0f, 80.0f}, "약관 동의", 48.0f, kGold, true);

    // The view's fields are still unset here and are filled in below; meanwhile Build keeps the
    // scene root inactive.
    auto* view = root->AddBehaviour<UITermsKR>();
    // Receives the text node of each ScrollText call. Both calls share it, so its value must be
    // stored in the view before the second call overwrites it.
    eui::Text* text = nullptr;
    SceneLayout::Label(root, "UsedTitle", {0.0f, 590.0f}, {540.0f, 50.0f}, "이용약관", 32.0f, Color::White(),
                       true)
        ->alignment = eui::TextAnchor::MiddleLeft;
    view->m_scrollUsed =
        SceneLayout::ScrollText(root, "UsedScroll", {0.0f, 345.0f}, {540.0f, 420.0f}, 24.0f, &text);
    view->m_textUsed = text;
    view->m_toggleUsed = SceneLayout::CheckBox(root, "UsedToggle", {0.0f, 90.0f}, "이용약관에 동의합니다");

    // This block repeats the one above 600 units lower: the title goes from 590 to -10, the scroll
    // area from 345 to -255 and the check box from 90 to -510. Shift all three together to keep
    // the spacing.
    SceneLayout::Label(root, "PersonalTitle", {0.0f, -10.0f}, {540.0f, 50.0f}, "개인정보 수집 및 이용", 32.0f,
                       Color::White(), true)
        ->alignment = eui::TextAnchor::MiddleLeft;
    view->m_scrollPersonal =
        SceneLayout::ScrollText(root, "PersonalScroll", {0.0f, -255.0f}, {540.0f, 420.0f}, 24.0f, &text);
    view->m_textPersonal = text;
    view->m_togglePersonal =
        SceneLayout::CheckBox(root, "PersonalToggle", {0.0f, -510.0f}, "개인정보 수집 및 이용에 동의합니다");
    root->SetActive(false);  // the scene shows it
    return root;
}

// The translated labels are read once, while the panel is built, so the language has to be set by
// then; the boot scene does that before it changes scenes. A later language change does not reach
// these labels through this code.
Node* BuildEurope(Node* parent) {
    const TranslateManager& translate = TranslateManager::Instance();
    Node* root = eui::CreateStretchNode(parent, "Europe");
    root->SetActive(false);  // before the view is added: it must not run its show step now
    auto* view = root->AddBehaviour<UITermEU>();

    // Terms, Welcome and Withdraw are siblings that each fill the panel. The view gets a handle to
    // each; none of them is hidden here.
    Node* terms = eui::CreateStretchNode(root, "Terms");
    SceneLayout::Label(terms, "Title", {0.0f, 600.0f}, {640.0f, 80.0f},
                       translate.GetTranslateText(TranslateKeys::kPrivacyPolicy), 48.0f, kGold, true);
    view->m_toggleAccept =
        SceneLayout::CheckBox(terms, "Accept", {0.0f, 0.0f}, "I agree to the privacy notice");
    view->m_btnPolicy = SceneLayout::ButtonWithLabel(
        terms, "Policy", {0.0f, 120.0f}, {420.0f, 90.0f}, ArtPaths::UI::kButtonSecondary,
        translate.GetTranslateText(TranslateKeys::kPrivacyPolicy));
    view->m_btnOK = SceneLayout::ButtonWithLabel(terms, "OK", {0.0f, -200.0f}, {320.0f, 110.0f},
                                                 ArtPaths::UI::kButtonPrimary,
                                                 translate.GetTranslateText(TranslateKeys::kOK));
    view->m_objTerms = terms;

    Node* welcome = eui::CreateStretchNode(root, "Welcome");
    SceneLayout::Label(welcome, "Text", {0.0f, 400.0f}, {600.0f, 200.0f}, "Welcome!", 36.0f);
    view->m_objWelcome = welcome;

    Node* withdraw = eui::CreateStretchNode(root, "Withdraw");
    SceneLayout::Panel(withdraw, "Panel", {0.0f, 0.0f}, {600.0f, 420.0f}, ArtPaths::UI::kPopupPanelSmall);
    // The two buttons mirror each other around the middle: positions -140 and 140 are 280 apart,
    // and widths of 240 leave a gap of 40.
    view->m_btnYes = SceneLayout::ButtonWithLabel(withdraw, "Yes", {-140.0f, -120.0f}, {240.0f, 100.0f},
                                                  ArtPaths::UI::kButtonPrimary,
                                                  translate.GetTranslateText(TranslateKeys::kYes));
    view->m_btnNo = SceneLayout::ButtonWithLabel(withdraw, "No", {140.0f, -120.0f}, {240.0f, 100.0f},
                                                 ArtPaths::UI::kButtonSecondary,
                                                 translate.GetTranslateText(TranslateKeys::kNo));
    view->m_objWithdraw = withdraw;
    return root;
}

}  // namespace

void SceneTerm::Register() {
    engine::Registry::RegisterScene(std::string(SceneName), [](SceneTree& tree) { Build(tree); });
}

Node* SceneTerm::Build(SceneTree& tree) {
    Node* root = tree.CreateNode(std::string(SceneName));
    // Built inactive, so the scene shows itself once its parts are bound.
    root->SetActive(false);
    root->AddBehaviour<eui::Canvas>()->sound = &SoundManager::Cues();
    Node* back = eui::CreateStretchNode(root, "Back");
    back->AddBehaviour<eui::Image>()->color = Color::FromHex(0x14162B);
    Node* korean = BuildKorean(root);
    Node* europe = BuildEurope(root);
    auto* scene = root->AddBehaviour<SceneTerm>();
    scene->m_objKorean = korean;
    scene->m_objEurope = europe;
    // Must come after both handles are set. Activated earlier, OnEnable would find them empty,
    // skip its null-checked steps and leave the Korean panel hidden.
    root->SetActive(true);
    return root;
}

void SceneTerm::OnEnable() {
    // Registers the scene's callbacks with the UI manager before any panel changes.
    SceneBase::OnEnable();
    // Hiding both panels first gives the same start each time the scene is shown, whatever was
    // visible before. The handles are checked because they may be empty.
    if (Node* n = m_objKorean.Get()) {
        n->SetActive(false);
    }
    if (Node* n = m_objEurope.Get()) {
        n->SetActive(false);
    }
    // The same check sends the boot to this scene. When it is false, both panels stay hidden and
    // only the backdrop is left.
    if (Controller::User::IsCheckKRTerm()) {
        if (Node* n = m_objKorean.Get()) {
            n->SetActive(true);
        }
    }
}
