/*
 * Builds and drives the full-screen page of a simulated ad. Callers hold a permanent proxy, which
 * finds or builds the real view in the current scene tree when an ad is shown. Show stores the ad
 * and draws it, Update redraws while an ad is stored, and Hide forgets it. The view does not own
 * the ad: m_ad must stay valid from Show until Hide. The countdown and the reward state are read
 * from the ad, and the close button only asks it to close.
 */
#include "ui/UIAdPlaceholder.h"

#include "art/ArtPaths.h"

#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/SafeArea.h"
#include "ui/SceneLayout.h"
#include "ui/SoundManager.h"
#include "ui/TranslateKeys.h"
#include "ui/TranslateManager.h"

#include <cmath>

namespace eui = engine::ui;
namespace K = TranslateKeys;
using engine::Color;
using engine::Node;

namespace {

engine::Ref<UIAdPlaceholder> g_view;

// Forwards to the view of the current tree, so a view lost with its tree is made again.
class ViewProxy : public IAdPlaceholderView {
public:
    void Show(AdPlaceholder& ad) override {
        if (UIAdPlaceholder* v = UIAdPlaceholder::Instance()) {
            v->Show(ad);
        } else {
            ad.Close();  // nowhere to show it: closed at once, no reward
        }
    }
    // Goes through g_view and not Instance, so hiding never builds a view just to hide it.
    void Hide() override {
        if (UIAdPlaceholder* v = g_view.Get()) {
            v->Hide();
        }
    }
};

void SetText(eui::Text* label, const std::string& text) {
    if (label) {
        label->SetText(text);
        TranslateManager::Instance().ChangeFont(*label);
    }
}

}  // namespace

// The proxy is static, so the pointer handed out stays good while the views behind it come and go
// with their trees.
IAdPlaceholderView* UIAdPlaceholder::View() {
    static ViewProxy proxy;
    return &proxy;
}

UIAdPlaceholder* UIAdPlaceholder::Instance() {
    engine::SceneTree* tree = engine::SceneTree::Current();
    // A view from another tree or one already being destroyed is not reused; a new one is built
    // below.
    if (UIAdPlaceholder* v = g_view.Get(); v && v->tree() == tree && !v->node()->IsDestroying()) {
        return v;
    }
    if (!tree) {
        return nullptr;
    }
    Node* root = Build(*tree);
    g_view = root->GetBehaviour<UIAdPlaceholder>();
    return g_view.Get();
}

void UIAdPlaceholder::OnDestroy() {
    // A view destroyed after its replacement was made must not clear the reference to the new one.
    if (g_view.Get() == this) {
        g_view.Reset();
    }
}

void UIAdPlaceholder::Show(AdPlaceholder& ad) {
    m_ad = &ad;
    // The pair -1 and false never matches in Draw, because -1 seconds would count as earned. The
    // first Draw of an ad therefore sets the texts.
    m_shownSeconds = -1;
    m_shownEarned = false;
    if (Node* screen = m_objScreen.Get()) {
        screen->SetActive(true);
    }
    SetText(m_textTitle.Get(), TranslateManager::Instance().GetTranslateText(K::kAdTitle));
    // The listener is added once and kept for later ads. It reads m_ad at click time, so it closes
    // the ad shown then and does nothing after Hide.
    if (eui::Button* b = m_btnClose.Get(); b && m_closeToken == 0) {
        engine::Ref<UIAdPlaceholder> self(this);
        m_closeToken = b->onClick.Add([self] {
            if (UIAdPlaceholder* v = self.Get(); v && v->m_ad) {
                v->m_ad->Close();
            }
        });
    }
    Draw();
}

void UIAdPlaceholder::Hide() {
    // With no ad stored, Update stops drawing and the close button has nothing to close.
    m_ad = nullptr;
    if (Node* screen = m_objScreen.Get()) {
        screen->SetActive(false);
    }
}

void UIAdPlaceholder::Update() {
    if (m_ad) {
        Draw();
    }
}

// Needs a stored ad: m_ad is used unchecked, and both callers make sure it is set.
void UIAdPlaceholder::Draw() {
    const bool earned = m_ad->IsRewardEarned() || m_ad->SecondsLeft() <= 0.0f;
    // Rounded up, so 4.2 seconds left shows 5 and 0.3 shows 1; at 0 the earned text takes over.
    const int seconds = static_cast<int>(std::ceil(m_ad->SecondsLeft()));
    if (seconds == m_shownSeconds && earned == m_shownEarned) {
        return;  // texts change once a second at most
    }
    m_shownSeconds = seconds;
    m_shownEarned = earned;
    const TranslateManager& tr = TranslateManager::Instance();
    // The translated text is itself the format pattern, with the seconds as its argument.
    SetText(m_textSeconds.Get(), earned ? tr.GetTranslateText(K::kAdRewardEarned)
                                        : engine::Format(tr.GetTranslateText(K::kAdSecondsLeft), seconds));
    SetText(m_textHint.Get(), earned ? std::string() : tr.GetTranslateText(K::kAdNoReward));
}

Node* UIAdPlaceholder::Build(engine::SceneTree& tree) {
    Node* root = tree.CreateNode("UIAdPlaceholder");
    auto* canvas = root->AddBehaviour<eui::Canvas>();
    canvas->sortingOrder = kSortingOrder;
    canvas->sound = &SoundManager::Cues();
    // Keeps the root through scene loads, so an ad on screen isn't lost with the scene that
    // started it.
    tree.DontDestroyOnLoad(root);
    auto* view = root->AddBehaviour<UIAdPlaceholder>();

    Node* screen = eui::CreateStretchNode(root, "Screen");
    view->m_objScreen = screen;
    auto* cover = screen->AddBehaviour<eui::Image>();
    cover->color = Color::FromHex(0x0B0C1A);  // swallows every touch below it
    Node* page = eui::CreateStretchNode(screen, "Page");
    page->AddBehaviour<eui::Image>()->sprite = ArtPaths::Result::kAdScreen;
    page->GetBehaviour<eui::Image>()->raycastTarget = false;
    // The labels and the close button sit under this node, while the cover and the page stay
    // outside it and fill the whole screen.
    Node* safe = eui::CreateStretchNode(screen, "Safe");
    safe->AddBehaviour<SafeArea>()->Panel = eui::RectOf(safe);

    Node* top = eui::CreateRectNode(safe, "Top", {0.0f, -90.0f}, {750.0f, 140.0f}, {0.5f, 1.0f});
    eui::Image* badge =
        SceneLayout::Panel(top, "Badge", {-250.0f, 0.0f}, {160.0f, 64.0f}, ArtPaths::Result::kAdBadge);
    badge->raycastTarget = false;
    eui::Text* title = SceneLayout::Label(badge->node(), "Title", {}, {150.0f, 56.0f}, "Ad", 40.0f,
                                          Color::FromHex(0x3A1E05), true);
    title->wrap = false;
    view->m_textTitle = title;
    eui::Image* close =
        SceneLayout::Panel(top, "close", {290.0f, 0.0f}, {96.0f, 96.0f}, ArtPaths::UI::kButtonRound);
    // The icon is no touch target, so it doesn't take presses meant for the round button under it.
    SceneLayout::Panel(close->node(), "Icon", {0.0f, 2.0f}, {50.0f, 50.0f}, ArtPaths::UI::kCloseX)
        ->raycastTarget = false;
    view->m_btnClose = close->node()->AddBehaviour<eui::Button>();

    eui::Text* seconds = SceneLayout::Label(safe, "Seconds", {0.0f, -330.0f}, {640.0f, 80.0f}, "", 48.0f,
                                            Color::White(), true);
    seconds->wrap = false;
    view->m_textSeconds = seconds;
    view->m_textHint = SceneLayout::Label(safe, "Hint", {0.0f, -410.0f}, {640.0f, 60.0f}, "", 30.0f,
                                          Color::FromHex(0xB8BCE8));
    // Only the screen is switched off; the root with this behaviour stays active, ready for Show.
    screen->SetActive(false);
    return root;
}
