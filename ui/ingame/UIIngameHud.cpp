/*
 * Assembles the HUD over the game scene and wires it to the round. Attach looks up the scene's
 * parts, returns the HUD already there if it finds one, and otherwise builds the bars and alerts
 * under an inactive root. It then puts its own notice views into the game manager's slots, adds
 * keyboard aiming to the manager's node and the mask to the map's blocks. The root is activated
 * last, so the views under it wake with their references set.
 */
#include "ui/ingame/UIIngameHud.h"

#include "art/ArtPaths.h"

#include "balls/GameBallManager.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "round/GameManager.h"
#include "round/KeyboardAim.h"
#include "round/SceneGame.h"
#include "round/SceneGameHud.h"
#include "ui/SafeArea.h"
#include "ui/SoundManager.h"
#include "ui/UIManager.h"
#include "ui/ingame/FPSDisplay.h"
#include "ui/ingame/IngameLayout.h"
#include "ui/ingame/UIChangeBallEffect.h"
#include "ui/ingame/UIGuideAim.h"
#include "ui/ingame/UIIngameAlerts.h"
#include "ui/ingame/UIIngameBottom.h"
#include "ui/ingame/UIIngameMask.h"
#include "ui/ingame/UIIngameTop.h"
#include "ui/ingame/UIPopupSpeedUp.h"
#include "ui/ingame/UIRetrieveBallGuide.h"

namespace eui = engine::ui;
using engine::Node;
namespace L = IngameLayout;

namespace {

// Hands the round a view in place of the scene's own, which goes out of sight for good.
void Replace(engine::Node*& slot, Node* view) {
    // `slot` refers to the game manager's own pointer, so the assignment below redirects the round
    // itself. The old node is only deactivated and stays in the tree; an empty slot is simply
    // filled.
    if (slot) {
        slot->SetActive(false);
    }
    slot = view;
    // Keeps the notice hidden when the HUD root wakes; it appears only once its own node is
    // activated.
    view->SetActive(false);
}

}  // namespace

// Needs a built game scene: without a root it logs a warning and returns null. The other parts may
// be missing, and what depends on them is then left out.
UIIngameHud* UIIngameHud::Attach(engine::SceneTree& tree) {
    SceneGame::Parts p = SceneGame::Find(tree);
    if (!p.root) {
        engine::Log::Warning("in-game HUD: no game scene to attach to");
        return nullptr;
    }
    // A second call gets the first HUD back. Building again would also put a second KeyboardAim on
    // the game manager's node and a second mask on the blocks.
    if (Node* existing = p.root->Find(kName)) {
        return existing->GetBehaviour<UIIngameHud>();
    }
    if (p.hud) {
        p.hud->node()->SetActive(false);  // the bare score line the scene draws without a HUD
    }

    Node* root = tree.CreateNode(kName, p.root);
    root->SetActive(false);  // every view wakes once the whole HUD is built and wired
    auto* canvas = root->AddBehaviour<eui::Canvas>();
    canvas->sortingOrder = kCanvasOrder;
    canvas->sound = &SoundManager::Cues();
    auto* hud = root->AddBehaviour<UIIngameHud>();
    Node* safe = eui::CreateStretchNode(root, "SafeArea");
    safe->AddBehaviour<SafeArea>();

    hud->m_top = UIIngameTop::Build(safe);
    hud->m_bottom = UIIngameBottom::Build(safe, p.gameManager);
    hud->m_alerts = UIIngameAlerts::Build(safe, p.gameManager ? p.gameManager->m_objAlertDie : nullptr);

    // A showcase of the balls on the ball-shop button.
    if (eui::Button* shop = hud->m_top->m_btnBallShop.Get()) {
        // The plain icon is hidden and the BallShow node takes its place on the button.
        if (Node* icon = shop->node()->Find("Icon")) {
            icon->SetActive(false);
        }
        Node* show = eui::CreateRectNode(shop->node(), "BallShow", {0.0f, 2.0f}, {50.0f, 50.0f});
        auto* effect = show->AddBehaviour<UIChangeBallEffect>();
        // Both pictures share one spot and size and start without a sprite. Incoming is created
        // second, so it lies over Main.
        effect->m_imgMain = L::Picture(show, "Main", {}, {45.0f, 45.0f}, nullptr);
        effect->m_imgIncoming = L::Picture(show, "Incoming", {}, {45.0f, 45.0f}, nullptr);
        L::Picture(shop->node(), "Bag", {26.0f, -26.0f}, {40.0f, 40.0f}, ArtPaths::UI::kIconShop);
    }

    // Without a game manager there are no slots to fill and nothing to aim with, so this block is
    // skipped while the bars still come up.
    if (p.gameManager) {
        GameManager& gm = *p.gameManager;
        Node* speed = eui::CreateRectNode(safe, "UIPopupSpeedUp", {0.0f, 160.0f}, {420.0f, 110.0f});
        L::Picture(speed, "Back", {}, {420.0f, 110.0f}, ArtPaths::UI::kRibbon);
        auto* speedView = speed->AddBehaviour<UIPopupSpeedUp>();
        speedView->m_text =
            L::Label(speed, "Text", {0.0f, 10.0f}, {340.0f, 70.0f}, 56.0f, engine::Color::White());
        Replace(gm.m_objSpeedUp, speed);

        // Over the retrieve button, pointing down at it.
        Node* guide = eui::CreateRectNode(safe, "UIRetrieveBallGuide", {-160.0f, 300.0f}, {80.0f, 112.0f},
                                          {1.0f, 0.0f});
        eui::Image* hand = L::Picture(guide, "Hand", {}, {80.0f, 112.0f}, ArtPaths::UI::kTutorialHand);
        // The fingertip is at the top of the picture, so half a turn makes it point down. The
        // guide's x of -160 from the right edge is the one UIIngameBottom uses for the retrieve
        // button; move them together.
        hand->node()->SetLocalEulerAngles({0.0f, 0.0f, 180.0f});
        guide->AddBehaviour<UIRetrieveBallGuide>();
        Replace(gm.m_objRetrieveBallGuide, guide);

        // Hangs on the root and not on `safe`, so the aiming hand is laid out against the whole
        // canvas.
        Node* aim = eui::CreateRectNode(root, "UIGuideAim", {}, {10.0f, 10.0f});
        Node* aimHand = eui::CreateRectNode(aim, "Hand", {}, {80.0f, 112.0f});
        aimHand->AddBehaviour<eui::CanvasGroup>();
        eui::Image* aimPicture =
            L::Picture(aimHand, "Picture", {}, {80.0f, 112.0f}, ArtPaths::UI::kTutorialHand);
        // The fingertip (the picture's top left) is the hand's pivot.
        eui::RectOf(aimHand)->SetPivot({0.0f, 1.0f});
        eui::RectOf(aimPicture->node())->SetPivot({0.0f, 1.0f});
        auto* aimView = aim->AddBehaviour<UIGuideAim>();
        aimView->m_hand = aimHand;
        aimView->m_ballManager = p.ballManager;
        aimView->m_camera = p.camera;
        Replace(gm.m_objAimGuide, aim);

        auto* keys = gm.node()->AddBehaviour<KeyboardAim>();
        keys->m_gameManager = &gm;
        keys->m_ballManager = p.ballManager;
        keys->m_touchManager = p.touchManager;
        // Looks the manager up on each call and captures nothing. An open popup blocks aiming, the
        // same test that stops UIIngameBottom::PressKeys; with no UIManager, aiming is not
        // blocked.
        keys->m_isBlocked = [] {
            UIManager* ui = UIManager::Instance();
            return ui && ui->GetCurrentOpenPopup();
        };
    }

    if (p.mapRoot) {
        // The mask goes on a node of the map, not under the HUD root, so activating or hiding the
        // HUD does not touch it.
        if (Node* blocks = p.mapRoot->Find("Blocks")) {
            blocks->AddBehaviour<UIIngameMask>();
        }
    }

    if (engine::Log::IsDevelopment()) {
        Node* fps = eui::CreateRectNode(root, "FPSDisplay", {}, {0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 1.0f});
        // Anchors from 0.98 to 1 mark off the top 2% of the height at full width. The zero size
        // delta makes the node exactly that strip, 20 units on a canvas 1000 high.
        eui::RectOf(fps)->SetAnchors({0.0f, 0.98f}, {1.0f, 1.0f});
        eui::RectOf(fps)->SetSizeDelta({});
        auto* view = fps->AddBehaviour<FPSDisplay>();
        // A font of 3/100 of the screen's height, here in canvas units.
        const float size = eui::Canvas::Size().y * 0.03f;
        view->m_text = L::Label(fps, "Text", {}, {750.0f, size}, size, engine::Color{0, 1, 0, 1}, false);
        eui::RectOf(view->m_text->node())->Stretch();
        view->m_text->alignment = eui::TextAnchor::UpperLeft;
    }
    // Must stay last: views that wake earlier would find fields such as m_hand or m_text still
    // empty.
    root->SetActive(true);
    return hud;
}
