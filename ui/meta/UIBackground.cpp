/*
 * Draws the selected background as a sprite behind the field and keeps it large enough for the
 * screen. Refresh reads the selection from the save, sets the sprite, dims the field's own
 * backdrop and ends in Resize; it runs on enabling and when the background changes. A return of
 * focus instead starts a countdown in m_resizeIn, which Update runs down before calling Resize
 * alone.
 */
#include "ui/meta/UIBackground.h"

#include "data/DataLoad.h"

#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "progress/ControllerShop.h"
#include "ui/SpriteManager.h"

namespace {
// The field's own backdrop, dimmed while a picture is behind it so the picture shows through
// and the bricks still read on a calm ground.
constexpr float kFieldAlphaOverPicture = 0.55f;
}  // namespace

float UIBackground::Scale(float screenWidth, float screenHeight) {
    if (screenWidth <= 0.0f || screenHeight <= 0.0f) {
        return 1.05f;
    }
    const float a = screenHeight / screenWidth;
    // The factor in brackets is at least 1 whichever side is larger. A 1000 x 2000 screen has a =
    // 2, so 2.1667 / 2 x 1.05 = 1.1375; at 1000 x 2500, 2.5 / 2.1667 x 1.05 gives about 1.21.
    return 1.05f * (a > kPictureRatio ? a / kPictureRatio : kPictureRatio / a);
}

engine::SpriteRenderer* UIBackground::Sprite() const {
    return node()->GetBehaviour<engine::SpriteRenderer>();
}

void UIBackground::OnEnable() {
    engine::Ref<UIBackground> self(this);
    m_bgToken = Controller::Background::m_eventChangeBackground.Add([self] {
        if (UIBackground* b = self.Get()) {
            b->Refresh();
        }
    });
    m_focusToken = engine::Platform::Instance().onFocusGained.Add([self] {
        if (UIBackground* b = self.Get()) {
            // Setting the counter again restarts a countdown already under way, so repeated focus
            // changes end in one resize.
            b->m_resizeIn = kFocusFrames;
        }
    });
    Refresh();
}

void UIBackground::OnDisable() {
    Controller::Background::m_eventChangeBackground.Remove(m_bgToken);
    engine::Platform::Instance().onFocusGained.Remove(m_focusToken);
    m_bgToken = m_focusToken = 0;
}

void UIBackground::Update() {
    if (m_resizeIn < 0) {
        return;
    }
    // From 3 the counter goes 2, 1, 0, -1, so the fourth Update resizes, and the -1 left behind
    // marks that none is due.
    if (--m_resizeIn < 0) {
        Resize();
    }
}

void UIBackground::Refresh() {
    const auto& save = Data::User::userData.saveData;
    // With no save loaded the selection counts as 0, the plain field.
    m_shown = save ? save->selectBG : 0;
    engine::SpriteRenderer* sprite = Sprite();
    if (sprite) {
        sprite->sprite = m_shown > 0 ? SpriteManager::GetBGPath(m_shown) : std::string();
        sprite->SetEnabled(m_shown > 0);
    }
    // The field's backdrop is the scene's "Background" sprite.
    if (engine::SceneTree* tree = node()->tree()) {
        // The backdrop is found by its path, so renaming either node in the scene would end the
        // dimming without an error. Its alpha goes back to 1 when background 0 is chosen.
        if (engine::Node* field = tree->Find("SceneGame/Background")) {
            if (auto* back = field->GetBehaviour<engine::SpriteRenderer>()) {
                back->color.a = m_shown > 0 ? kFieldAlphaOverPicture : 1.0f;
            }
        }
    }
    Resize();
}

void UIBackground::Resize() {
    engine::SpriteRenderer* sprite = Sprite();
    const engine::Camera* camera = engine::Camera::main();
    if (!sprite || !camera) {
        return;
    }
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // Pixels per unit turn the screen's width into world units; a value of zero or less would make
    // the division below meaningless, so the old size is kept.
    const float ppu = camera->PixelsPerUnit({w, h});
    if (ppu <= 0.0f) {
        return;
    }
    const float k = Scale(w, h);
    const float width = w / ppu;
    // At 100 pixels per unit a 1000 x 2000 screen is 10 x 20 units, and the 1.1375 from Scale
    // gives a picture of about 11.4 x 24.6, which covers it.
    sprite->size = {width * k, width * kPictureRatio * k};
    const engine::Vector3 c = camera->node()->position();
    node()->SetPosition({c.x, c.y, 5.0f});
}

UIBackground* UIBackground::Attach(engine::SceneTree& tree) {
    engine::Node* root = tree.Find("SceneGame");
    engine::Node* n = tree.CreateNode("UIBackground", root);
    // The renderer goes on the node before the view, so that Sprite() finds it from the view's
    // first Refresh on.
    auto* sprite = n->AddBehaviour<engine::SpriteRenderer>();
    sprite->sortingOrder = kSortingOrder;
    return n->AddBehaviour<UIBackground>();
}
