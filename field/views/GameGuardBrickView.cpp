/*
 * Draws a guard brick as one tinted square and animates its scale and alpha, which are written
 * together through SetLook. A new animation first stops the one held in m_anim, so two routines
 * never fight over the look. PlayAnimation picks the routine by name, and a hide ends by handing
 * over to the base class, which switches the guard off.
 */
#include "field/views/GameGuardBrickView.h"

#include "art/ArtPaths.h"

#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "field/views/GameBrickView.h"
#include "tables/ConstData.h"
#include "util/EasingCurve.h"

#include <algorithm>

namespace {

constexpr engine::Color kGuardColor = engine::Color::FromHex(0x3DF0FF);

}  // namespace

engine::Node* GameGuardBrickView::Build(engine::SceneTree& tree, engine::Node* parent) {
    engine::Node* root = tree.CreateNode("GameGuardBrick", parent);
    // A negative result of the name lookup is raised to layer 0, so SetLayer never gets a negative
    // index.
    root->SetLayer(std::max(engine::PhysicsLayers::NameToLayer("block"), 0));
    engine::BoxColliderDef box;
    box.size = {ConstData::brickAreaSize, ConstData::brickAreaSize};
    box.offset = {0.0f, GameBrickView::kAnchorToCentre};
    root->AddBehaviour<engine::BoxCollider>(box);
    auto* view = root->AddBehaviour<GameGuardBrickView>();
    view->m_transRoot = root->CreateChild("Root");
    engine::Node* picture = view->m_transRoot->CreateChild("Picture");
    picture->SetLocalPosition({0.0f, GameBrickView::kAnchorToCentre, 0.0f});
    view->m_spriteRender = picture->AddBehaviour<engine::SpriteRenderer>();
    // The white square of the common bricks, tinted in the gem colour: an energy block.
    view->m_spriteRender->sprite = ArtPaths::Field::BrickFlash(0, 1);
    view->m_spriteRender->size = {ConstData::brickImgSize, ConstData::brickImgSize};
    view->m_spriteRender->sortingOrder = GameBrickView::kSortingOrder;
    view->SetLook(1.0f, kAlpha);
    return root;
}

void GameGuardBrickView::SetLook(float scale, float alpha) {
    if (m_transRoot) {
        m_transRoot->SetLocalScale({scale, scale, 1.0f});
    }
    if (m_spriteRender) {
        m_spriteRender->color = engine::Color(kGuardColor.r, kGuardColor.g, kGuardColor.b, alpha);
    }
}

void GameGuardBrickView::Show(bool isAnimate) {
    StopRoutine(m_anim);
    // The rest look is written before the base call, so an animation started inside that call is
    // not overwritten by it.
    SetLook(1.0f, kAlpha);
    GameGuardBrick::Show(isAnimate);
}

void GameGuardBrickView::Hide(bool isAnimate) {
    // PlayAnimation starts no routine on an inactive node, so the switch-off at the end of
    // Disappear would never come; such a hide is done at once.
    if (!isAnimate || !node()->activeInHierarchy()) {
        HideImediate();
        return;
    }
    PlayAnimation("GuardBrickHideAnimation");
}

void GameGuardBrickView::HideImediate() {
    StopRoutine(m_anim);
    SetLook(1.0f, kAlpha);
    GameGuardBrick::HideImediate();
}

void GameGuardBrickView::OnDisable() {
    // Being disabled halfway through an animation would leave the block small and faint, so the
    // full look is put back for the next time it is enabled.
    SetLook(1.0f, kAlpha);
}

void GameGuardBrickView::PlayAnimation(std::string_view name) {
    GameGuardBrick::PlayAnimation(name);
    // This runs for every name, so an unknown one stops the current animation and starts nothing.
    StopRoutine(m_anim);
    if (!node()->activeInHierarchy()) {
        return;
    }
    if (name == "GuardBrickAppearAnimation") {
        m_anim = StartRoutine(Appear());
    } else if (name == "GuardBrickHideAnimation") {
        m_anim = StartRoutine(Disappear());
    }
}

engine::Routine GameGuardBrickView::Appear() {
    for (float t = 0.0f;; t += engine::Time::deltaTime()) {
        const float k = std::min(t / kAppearTime, 1.0f);
        // easeOutBack overshoots, so the scale passes 1 before it settles, while the alpha rises
        // evenly: at 0.15 s k is 0.5 and the alpha 0.275.
        SetLook(Util::EasingCurve::GetValue(0.0f, 1.0f, k, Util::EASING_TYPE::easeOutBack), kAlpha * k);
        if (k >= 1.0f) {
            break;
        }
        co_await engine::NextFrame();
    }
    SetLook(1.0f, kAlpha);
}

engine::Routine GameGuardBrickView::Disappear() {
    for (float t = 0.0f;; t += engine::Time::deltaTime()) {
        const float k = std::min(t / kHideTime, 1.0f);
        // At 0.125 s k is 0.5; the squared ease gives 0.25, so the scale is 0.75 while the alpha
        // is already down to 0.275.
        SetLook(1.0f - Util::EasingCurve::GetValue(0.0f, 1.0f, k, Util::EASING_TYPE::easeInQuad),
                kAlpha * (1.0f - k));
        // After the loop the base version is called directly, because the override would stop
        // m_anim, the very routine that is running here.
        if (k >= 1.0f) {
            break;
        }
        co_await engine::NextFrame();
    }
    // The end of the hide animation switches the guard off.
    GameGuardBrick::HideImediate();
}
