#include "field/views/GameBombBrick.h"

#include "ingame/IngameData.h"

#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Routine.h"
#include "field/views/BrickNumber.h"
#include "field/views/GameBigBrick.h"
#include "util/Move.h"
#include "util/Tween.h"

#include <algorithm>
#include <initializer_list>

namespace {

using engine::Node;
using engine::Vector2;
using engine::Vector3;

}  // namespace

Node* GameBombBrick::Build(engine::SceneTree& tree, Node* parent) {
    Node* root = MakeRoot(tree, parent, "GameBombBrick");
    engine::BoxColliderDef box;
    box.size = GameBigBrick::AreaSize(1, 1);
    box.offset = GameBigBrick::AreaCentre(1, 1);
    auto* collider = root->AddBehaviour<engine::BoxCollider>(box);
    auto* view = root->AddBehaviour<GameBombBrick>();
    view->m_collider = collider;
    view->BuildCommonParts(tree, root);

    // Everything that flies in hangs off one part.
    Node* first = view->m_transRoot->CreateChild("FirstEffect");
    const std::initializer_list<Node*> parts = {
        view->m_spriteRenderBlock ? view->m_spriteRenderBlock->node() : nullptr,
        view->m_spriteCollisionEffectFront ? view->m_spriteCollisionEffectFront->node() : nullptr,
        view->m_objEffectSplash, view->m_textHP ? view->m_textHP->node() : nullptr};
    for (Node* part : parts) {
        if (part) {
            part->SetParent(first, false);
        }
    }
    view->m_transFirstEffect = first;
    return root;
}

void GameBombBrick::Awake() {
    GameBrickView::Awake();
    if (m_curveAppearEffect.length() == 0) {
        // Fast at first, a small overshoot below the rest size, then settles.
        m_curveAppearEffect = Util::AnimationCurve(
            {{0.0f, 0.0f, 2.6f, 2.6f}, {0.7f, 1.04f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    }
}

void GameBombBrick::Layout() {
    m_convertBrickData = TileAs<GameBombBrickData>(m_brickData);
    const int w = m_convertBrickData ? m_convertBrickData->width : 1;
    const int h = m_convertBrickData ? m_convertBrickData->height : 1;
    // The bomb covers every cell it holds in the field, like a large brick.
    const Vector2 centre = GameBigBrick::AreaCentre(w, h);
    if (auto* collider = dynamic_cast<engine::BoxCollider*>(m_collider)) {
        ReshapeCollider([&] {
            collider->SetSize(GameBigBrick::AreaSize(w, h));
            collider->SetOffset(centre);
        });
    }
    const Vector2 picture = GameBigBrick::PictureSize(w, h);
    PlacePictures({centre.x, centre.y, 0.0f}, picture);
    if (m_textHP) {
        // On the dark band across the sticks, a little below the middle.
        const float scale = static_cast<float>(std::max(std::min(w, h), 1));
        m_textHP->node()->SetLocalPosition({centre.x, centre.y - 0.03f * scale, kDepthNumber});
        m_textHP->SetFit(0.22f * scale, picture.x * 0.72f);
    }
    if (!m_isRevealed && m_transRoot) {
        m_transRoot->SetActive(false);
    }
}

void GameBombBrick::Reveal() {
    m_isRevealed = true;
    if (m_transRoot) {
        m_transRoot->SetActive(true);
    }
}

void GameBombBrick::AppearNewBlock() {
    Reveal();
    GameBrickView::AppearNewBlock();
}

void GameBombBrick::SetNextRound() {
    // A bomb still hidden at a turn change (its show was skipped) would block balls unseen.
    if (!m_isRevealed) {
        Reveal();
    }
    GameBrickView::SetNextRound();
}

bool GameBombBrick::StepHitFlash(float elapsed) {
    // Darker and back once, instead of the white flash.
    const bool running = elapsed < kHitTintTime;
    m_tint = running ? 1.0f + (kHitTint - 1.0f) * Util::Tween::PingPongPhase(elapsed / kHitTintTime) : 1.0f;
    ApplyColors();
    return running;
}

void GameBombBrick::ResetEffects() {
    GameBrickView::ResetEffects();
    StopRoutine(m_routineFirstScale);
    m_flyingIn = false;
    if (m_transFirstEffect) {
        m_transFirstEffect->SetLocalPosition({});
        m_transFirstEffect->SetLocalScale(Vector3::One());
    }
}

engine::Routine GameBombBrick::ShowFirstEffect() {
    ++m_feedback.firstEffect;
    // Run by the field manager, not by this view: the view may go while the bomb flies.
    engine::Ref<GameBombBrick> self(this);
    Reveal();
    Node* part = m_transFirstEffect;
    if (!part || !node()->activeInHierarchy()) {
        co_await engine::WaitForSeconds(kFirstEffectTime);
        co_return;
    }
    const int mapX = Data::Ingame::mapX > 0 ? Data::Ingame::mapX : 11;
    const float fieldScale = 11.0f / static_cast<float>(mapX);
    part->SetPosition({kFirstEffectX * fieldScale, kFirstEffectY, node()->position().z + kFirstEffectDepth});
    part->SetLocalScale({kFirstEffectScale, kFirstEffectScale, 1.0f});
    const Vector3 from = part->localPosition();
    const Vector3 secPosi{from.x / 2.0f, from.y + 2.0f, from.z};
    m_flyingIn = true;
    StopRoutine(m_routineFirstScale);
    m_routineFirstScale =
        StartRoutine(Util::Tween::TweenScale(part, {kFirstEffectScale, kFirstEffectScale, 1.0f},
                                             Vector3::One(), kFirstEffectTime, m_curveAppearEffect, nullptr));
    engine::Routine flyIn =
        Util::Move::BezierMoveByTime(part, Util::Move::GetRandomBezierPosSmall(from, secPosi, Vector3{}),
                                     false, kFirstEffectTime, nullptr);
    co_await std::move(flyIn);
    if (!self) {
        co_return;
    }
    m_flyingIn = false;
    StopRoutine(m_routineFirstScale);
    part->SetLocalPosition({});
    part->SetLocalScale(Vector3::One());
}
