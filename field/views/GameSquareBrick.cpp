/*
 * Builds the square brick's node tree once with the parts for every event, then shows the ones its
 * current tile asks for. Build leaves the event parts switched off. Layout reads the tile's event
 * and sets the box, the teeth, the number and the lightning to match, while RefreshMarks, reached
 * through OnRefreshLook, picks the event pictures. A saw event is split over both: Layout turns
 * the strip and the picture, RefreshMarks shows the picture. The key flight and the unlock burst
 * are coroutines that hide their nodes at their end, so Layout and OnDisable hide them too in case
 * a run was cut short.
 */
#include "field/views/GameSquareBrick.h"

#include "art/ArtPaths.h"

#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "field/views/BrickNumber.h"
#include "field/views/EffectLightning.h"
#include "tables/ConstData.h"
#include "ui/SpriteManager.h"
#include "util/Move.h"
#include "util/Tween.h"

#include <array>
#include <string>
#include <utility>

namespace {

using engine::Node;
using engine::Vector2;
using engine::Vector3;

constexpr float kArea = ConstData::brickAreaSize;
constexpr Vector3 kKeyRest{0.0f, 0.0f, -3.0f};  // the key lands on the brick's own anchor
// The flight moves the key's depth as well, from -4 here to the -3 of kKeyRest.
constexpr float kKeyStartDepth = -4.0f;

void SetNodeActive(Node* n, bool active) {
    if (n) {
        n->SetActive(active);
    }
}

void Turn(Node* n, float degrees) {
    if (n) {
        n->SetLocalEulerAngles({0.0f, 0.0f, degrees});
    }
}

// The event marks' pictures, made once: the mark is redrawn with every colour step of a hit.
const std::string& EventMarkSprite(BRICK_EVENT_TYPE event) {
    // One slot for each value from 0 to saw_left. An enumerator added after saw_left would fall
    // outside the table and take the fallback path below.
    constexpr int kEvents = static_cast<int>(BRICK_EVENT_TYPE::saw_left) + 1;
    static const auto paths = [] {
        std::array<std::string, kEvents> all;
        for (int k = 0; k < kEvents; ++k) {
            all[static_cast<std::size_t>(k)] =
                SpriteManager::GetBrickEventPath(static_cast<BRICK_EVENT_TYPE>(k));
        }
        return all;
    }();
    const int k = static_cast<int>(event);
    if (k < 0 || k >= kEvents) {
        // All out-of-range events share this one string, so the next such call overwrites what an
        // earlier caller still holds by reference.
        static std::string held;  // a broken event: asked each time, as without the table
        held = SpriteManager::GetBrickEventPath(event);
        return held;
    }
    return paths[static_cast<std::size_t>(k)];
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Event geometry

bool GameSquareBrick::IsSaw(BRICK_EVENT_TYPE eventType) {
    // A range test: it holds only while the four saw enumerators stand next to each other, with
    // saw_up first and saw_left last.
    return eventType >= BRICK_EVENT_TYPE::saw_up && eventType <= BRICK_EVENT_TYPE::saw_left;
}

// Relies on the enumerators running up, right, down, left. The strip is drawn at the bottom, so
// saw_up (k = 0) needs 180 degrees, saw_right 90, saw_down 0 and saw_left -90.
float GameSquareBrick::SawAngle(BRICK_EVENT_TYPE eventType) {
    if (!IsSaw(eventType)) {
        return 0.0f;
    }
    const int k = static_cast<int>(eventType) - static_cast<int>(BRICK_EVENT_TYPE::saw_up);
    return 180.0f - 90.0f * static_cast<float>(k);
}

GameSquareBrick::Box GameSquareBrick::BoxFor(BRICK_EVENT_TYPE eventType) {
    // The box loses kSawDepth on the toothed side and its centre moves half of that the other way,
    // which keeps the opposite edge in place. For saw_up the height shrinks by 0.1 and the centre
    // drops by 0.05: the top edge comes down by 0.1 and the bottom edge stays.
    constexpr float narrow = kArea - kSawDepth;
    constexpr float shift = kSawDepth * 0.5f;
    switch (eventType) {
        case BRICK_EVENT_TYPE::saw_up:
            return {{kArea, narrow}, {0.0f, kAnchorToCentre - shift}};
        case BRICK_EVENT_TYPE::saw_right:
            return {{narrow, kArea}, {-shift, kAnchorToCentre}};
        case BRICK_EVENT_TYPE::saw_down:
            return {{kArea, narrow}, {0.0f, kAnchorToCentre + shift}};
        case BRICK_EVENT_TYPE::saw_left:
            return {{narrow, kArea}, {shift, kAnchorToCentre}};
        default:
            return {{kArea, kArea}, {0.0f, kAnchorToCentre}};
    }
}

// ---------------------------------------------------------------------------------------------
// Template

Node* GameSquareBrick::Build(engine::SceneTree& tree, Node* parent) {
    namespace art = ArtPaths::Field;
    Node* root = MakeRoot(tree, parent, "GameSquareBrick");
    engine::BoxColliderDef box;
    box.size = {kArea, kArea};
    box.offset = {0.0f, kAnchorToCentre};
    auto* collider = root->AddBehaviour<engine::BoxCollider>(box);

    // The teeth strip sits on the cell's bottom edge in its own space and is turned to its side.
    Node* saw = root->CreateChild("SawTooth");
    saw->SetTag("sawtooth");
    saw->SetLayer(root->layer());
    // The node's origin is the middle of the cell, so a quarter turn about it carries the strip
    // from one side to the next.
    saw->SetLocalPosition({0.0f, kAnchorToCentre, 0.0f});
    engine::BoxColliderDef teeth;
    teeth.size = {kArea, kSawDepth};
    // Puts the strip's outer edge at kArea / 2 from the origin: (kArea - 0.1) / 2 plus half its
    // own depth, 0.05. After the turn it fills exactly the band that BoxFor takes from the main
    // box, with no gap or overlap.
    teeth.offset = {0.0f, -(kArea - kSawDepth) * 0.5f};
    auto* sawCollider = saw->AddBehaviour<engine::BoxCollider>(teeth);
    saw->SetActive(false);

    auto* view = root->AddBehaviour<GameSquareBrick>();
    view->m_collider = collider;
    view->m_sawCollider = sawCollider;
    // Must come before m_transRoot is read below, as the event pictures are parented to that node.
    view->BuildCommonParts(tree, root);

    Node* body = view->m_transRoot;
    const Vector2 cell{ConstData::brickImgSize, ConstData::brickImgSize};
    const Vector3 mark{0.0f, kAnchorToCentre, kDepthMark};
    auto* glow = AddSprite(body, "LaserGlow", art::kLaserGlow, cell, mark);
    auto* sawTeeth = AddSprite(body, "SawTeeth", art::kSawTeeth, cell, mark);
    auto* arrowH = AddSprite(body, "ArrowHorizontal", art::kBombArrowH, cell, mark);
    auto* arrowV = AddSprite(body, "ArrowVertical", art::kBombArrowV, cell, mark);
    view->m_spriteEvent = AddSprite(body, "Event", "", cell, mark);
    view->m_objLaserGlow = glow->node();
    view->m_objSawTeeth = sawTeeth->node();
    view->m_objArrowHorizontal = arrowH->node();
    view->m_objArrowVertical = arrowV->node();
    // The unlock burst stays out of this list because UnlockEffect drives its alpha itself; the
    // key is left out too.
    view->m_fadeSprites = {glow, sawTeeth, arrowH, arrowV, view->m_spriteEvent};
    view->m_objUnlockEffect =
        AddSprite(body, "UnlockEffect", art::kUnlockBurst, {0.8f, 0.8f}, {0.0f, kAnchorToCentre, -3.5f})
            ->node();

    // A child of the root, not of the body, so its local position is in the same space that
    // KeyFlight gets from the root's InverseTransformPoint. The picture is raised by
    // kAnchorToCentre, so a key node resting on the anchor shows in the middle of the cell.
    Node* key = root->CreateChild("Key");
    AddSprite(key, "Picture", art::kKey, {0.34f, 0.34f}, {0.0f, kAnchorToCentre, 0.0f});
    view->m_objKey = key;

    for (Node* n : {view->m_objLaserGlow, view->m_objSawTeeth, view->m_objArrowHorizontal,
                    view->m_objArrowVertical, view->m_spriteEvent->node(), view->m_objUnlockEffect, key}) {
        n->SetActive(false);
    }
    return root;
}

// ---------------------------------------------------------------------------------------------
// Binding and look

void GameSquareBrick::Layout() {
    m_convertBrickData = TileAs<GameNormalBrickData>(m_brickData);
    // A tile of another kind converts to null and is laid out as a brick without an event.
    const BRICK_EVENT_TYPE event =
        m_convertBrickData ? m_convertBrickData->eventType : BRICK_EVENT_TYPE::NONE;

    const Box box = BoxFor(event);
    // Reshapes only on a real difference. Build already gives the collider the default box of
    // BoxFor, so a brick with no saw event leaves it untouched the first time; going from a saw
    // event back to a plain one restores the full box.
    if (auto* collider = dynamic_cast<engine::BoxCollider*>(m_collider);
        collider && !(collider->size() == box.size && collider->offset() == box.centre)) {
        ReshapeCollider([&] {
            collider->SetSize(box.size);
            collider->SetOffset(box.centre);
        });
    }
    const float angle = SawAngle(event);
    if (m_sawCollider) {
        Node* saw = m_sawCollider->node();
        // Turned before it is switched on, so a strip that was off comes on at its new side.
        Turn(saw, angle);
        saw->SetActive(IsSaw(event));
    }
    Turn(m_objSawTeeth, angle);

    PlacePictures({0.0f, kAnchorToCentre, 0.0f}, {ConstData::brickImgSize, ConstData::brickImgSize});
    if (m_textHP) {
        m_textHP->node()->SetLocalPosition({0.0f, kAnchorToCentre, kDepthNumber});
        const NumberFit fit = NumberFitFor(BRICK_SHAPE::square);
        m_textHP->SetFit(fit.fontSize, fit.maxWidth);
    }
    SetSplashOutline(Outline(BRICK_SHAPE::square, BRICK_ROTATION_TYPE::ROTATION_0), 1, 1);

    // A burst stopped midway does not reach the line that hides it, so the node is switched off
    // separately.
    StopRoutine(m_routineUnlockEffect);
    SetNodeActive(m_objUnlockEffect, false);
    SetNodeActive(m_objKey, false);
    if (event == BRICK_EVENT_TYPE::lightning) {
        AttachLightning();
    } else {
        RemoveLightning();
    }
}

void GameSquareBrick::OnRefreshLook() {
    GameBrickView::OnRefreshLook();
    RefreshMarks();
}

// Sets each event picture on or off from the tile's present state, so it can run at every refresh,
// and a brick bound to a new event drops the pictures of the old one.
void GameSquareBrick::RefreshMarks() {
    const GameNormalBrickData* normal = TileAs<GameNormalBrickData>(m_brickData.get());
    const BRICK_EVENT_TYPE event = normal ? normal->eventType : BRICK_EVENT_TYPE::NONE;
    bool mark = event != BRICK_EVENT_TYPE::NONE && event != BRICK_EVENT_TYPE::gift;
    // The tile cannot be null here, since a null one gives NONE above.
    if (event == BRICK_EVENT_TYPE::locks && !normal->isLock) {
        mark = false;  // the key has been found
    }
    if (m_spriteEvent) {
        if (mark) {
            m_spriteEvent->sprite = EventMarkSprite(event);
        } else {
            m_spriteEvent->sprite.clear();
        }
        // The node follows the path, not the flag: an event whose path comes back empty is hidden
        // even when it counts as marked.
        m_spriteEvent->node()->SetActive(!m_spriteEvent->sprite.empty());
    }
    const bool cross = event == BRICK_EVENT_TYPE::bomb_4direction || event == BRICK_EVENT_TYPE::bomb_x;
    // Both diagonal and straight crosses use the same two arrows: bomb_x shows them turned by 45
    // degrees, bomb_4direction at 0, and bomb_left_right shows just the horizontal one at 0.
    const float arrowAngle = event == BRICK_EVENT_TYPE::bomb_x ? 45.0f : 0.0f;
    SetNodeActive(m_objArrowHorizontal, cross || event == BRICK_EVENT_TYPE::bomb_left_right);
    SetNodeActive(m_objArrowVertical, cross || event == BRICK_EVENT_TYPE::bomb_up_down);
    Turn(m_objArrowHorizontal, arrowAngle);
    Turn(m_objArrowVertical, arrowAngle);
    SetNodeActive(m_objLaserGlow, event == BRICK_EVENT_TYPE::laser);
    SetNodeActive(m_objSawTeeth, IsSaw(event));
}

// ---------------------------------------------------------------------------------------------
// Lightning

EffectLightning* GameSquareBrick::lightningEffect() const {
    Node* n = m_effectLightning.Get();
    // An effect already being destroyed counts as none, so AttachLightning can put a new one in
    // its place without waiting for the old node to go.
    return n && !n->IsDestroying() ? n->GetBehaviourInChildren<EffectLightning>(true) : nullptr;
}

void GameSquareBrick::AttachLightning() {
    // Repeated layouts keep the one effect they have. With no template registered the brick simply
    // goes without, which ShowLightning allows for.
    if (lightningEffect() || !engine::Registry::HasTemplate("EffectLightning")) {
        return;
    }
    if (Node* effect = tree()->Instantiate("EffectLightning", node())) {
        // Strikes run from the middle of the cell.
        effect->SetLocalPosition({0.0f, kAnchorToCentre, 0.0f});
        m_effectLightning = effect;
    }
}

void GameSquareBrick::RemoveLightning() {
    if (Node* n = m_effectLightning.Get()) {
        n->Destroy();
    }
    // Dropped at once, so lightningEffect returns null right after this call.
    m_effectLightning.Reset();
}

void GameSquareBrick::ShowLightning(const BrickList& targets) {
    GameBrickView::ShowLightning(targets);
    if (EffectLightning* effect = lightningEffect(); effect && m_brickData) {
        effect->ShowEffect(m_brickData->posiX, m_brickData->posiY, targets);
    }
}

void GameSquareBrick::OnDisable() {
    GameBrickView::OnDisable();
    // Only Layout attaches the effect, so a brick that is enabled again has no lightning until it
    // is laid out again.
    RemoveLightning();
    SetNodeActive(m_objKey, false);
    SetNodeActive(m_objUnlockEffect, false);
}

// ---------------------------------------------------------------------------------------------
// Lock and key

engine::Routine GameSquareBrick::KeyFlight(std::shared_ptr<BaseBrickData> keyBrick) {
    // The view can be destroyed while the key is in the air. This reference is tested after the
    // wait, before the key node is touched again.
    engine::Ref<GameSquareBrick> self(this);
    Node* key = m_objKey;
    if (!key || !keyBrick) {
        // With nothing to fly, the routine still lasts the full flight time, so whoever awaits it
        // keeps the same timing.
        co_await engine::WaitForSeconds(kKeyFlightTime);
        co_return;
    }
    // The key brick's cell in field space (this view's parent), seen from this brick.
    const Vector3 cell{static_cast<float>(keyBrick->posiX) * ConstData::blockGap,
                       static_cast<float>(keyBrick->posiY) * ConstData::blockGap, 0.0f};
    Node* field = node()->parent();
    // Goes from field space to world space and then into this brick's own space. With this brick's
    // origin on cell (1, 5), unturned and unscaled, a key brick at (3, 5) gives a start of (2 ×
    // blockGap, 0). Without a parent the cell is taken as a world position.
    Vector3 from = node()->InverseTransformPoint(field ? field->TransformPoint(cell) : cell);
    from.z = kKeyStartDepth;
    // Placed before it is shown, so it does not appear for a moment where an earlier flight left
    // it.
    key->SetLocalPosition(from);
    key->SetActive(true);
    engine::Routine flight = Util::Move::MoveByTime(key, from, kKeyRest, false, kKeyFlightTime,
                                                    Util::EASING_TYPE::easeInCubic, nullptr);
    co_await std::move(flight);
    if (!self) {
        co_return;
    }
    key->SetActive(false);
}

void GameSquareBrick::OnUnlocked() {
    // Ends a burst still running, so that two of them do not scale and fade the same node
    // together. An inactive brick starts none.
    StopRoutine(m_routineUnlockEffect);
    if (m_objUnlockEffect && node()->activeInHierarchy()) {
        m_routineUnlockEffect = StartRoutine(UnlockEffect());
    }
}

// Grows the burst from 0.6 to 1.2 while it fades out: at t = 0.5 the scale is 0.9 and the alpha
// 0.5. The node must not be null; OnUnlocked checks that before starting it.
engine::Routine GameSquareBrick::UnlockEffect() {
    Node* effect = m_objUnlockEffect;
    auto* sprite = effect->GetBehaviour<engine::SpriteRenderer>();
    effect->SetActive(true);
    effect->SetLocalScale({0.6f, 0.6f, 1.0f});
    // Owned by this view: stops with its node.
    engine::Routine grow =
        Util::Tween::TweenFloat(0.0f, 1.0f, kUnlockEffectTime, false, Util::EASING_TYPE::easeOutQuad, nullptr,
                                [effect, sprite](float t) {
                                    const float s = 0.6f + 0.6f * t;
                                    effect->SetLocalScale({s, s, 1.0f});
                                    if (sprite) {
                                        sprite->color = engine::Color(1.0f, 1.0f, 1.0f, 1.0f - t);
                                    }
                                });
    co_await std::move(grow);
    effect->SetActive(false);
}
