/*
 * Builds the field item's node tree once as a template and then dresses each bound view for its
 * item type by switching prepared pictures on and off. Binding ends in OnBuildLook, which sets
 * pictures and physics tag and asks the hooks for a laser beam. Update drives the ring, the aiming
 * pictures and two small timers, the squash after a turn change and the circle-laser pulse, where
 * a negative value means not running. A ball's touch is first reported through the base class and
 * then answered here, from a type saved beforehand. Switching the view off drops the beam and the
 * gate exit and cancels a running fade, which leaves the view ready to be bound again.
 */
#include "field/GameBuffItemView.h"

#include "art/ArtPaths.h"
#include "ingame/IngameData.h"

#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace {

using engine::Node;
using engine::Vector2;
using engine::Vector3;

constexpr float kPictureSize = 0.63f;
constexpr int kItemSortingOrder = 2;  // above bricks, below balls
constexpr float kHideTime = GameBuffItem::kHideTime;

// Each value is named because they are not consecutive: ADD_BALL_2 is 1 but ADD_BALL_3 is 11, so a
// range test would let other items in.
bool IsAddBall(BUFF_TYPE t) {
    return t == BUFF_TYPE::ADD_BALL_1 || t == BUFF_TYPE::ADD_BALL_2 || t == BUFF_TYPE::ADD_BALL_3 ||
           t == BUFF_TYPE::ADD_BALL_4 || t == BUFF_TYPE::ADD_BALL_5;
}

bool IsBeamLaser(BUFF_TYPE t) {
    return t == BUFF_TYPE::LASER_UPDOWN || t == BUFF_TYPE::LASER_LEFTRIGHT || t == BUFF_TYPE::LASER_CROSS ||
           t == BUFF_TYPE::LASER_X;
}

// Relies on the gate values lying side by side in the enum, entries and exits alike. A value
// inserted between them would count as a gate.
bool IsGate(BUFF_TYPE t) {
    const int v = static_cast<int>(t);
    return v >= static_cast<int>(BUFF_TYPE::GATE_01_ENTER) && v <= static_cast<int>(BUFF_TYPE::GATE_03_EXIT);
}

void SetActive(Node* n, bool active) {
    if (n) {
        n->SetActive(active);
    }
}

// Makes one picture at the centre of the cell and appends it to `all`. That list is what the fade
// and ResetLook walk, so a picture made in another way would neither fade nor get its colour back.
engine::SpriteRenderer* AddPicture(Node* parent, const char* name, const std::string& sprite, float size,
                                   std::vector<engine::SpriteRenderer*>& all, Node** outNode = nullptr) {
    Node* n = parent->CreateChild(name);
    n->SetLocalPosition({0.0f, GameBuffItemView::kAnchorToCentre, 0.0f});
    auto* s = n->AddBehaviour<engine::SpriteRenderer>();
    s->sprite = sprite;
    s->size = {size, size};
    s->sortingOrder = kItemSortingOrder;
    all.push_back(s);
    if (outNode) {
        *outNode = n;
    }
    return s;
}

}  // namespace

// One set of hooks shared by all views, made on first use. Whoever supplies the beams fills it in
// before laser items are bound, since LoadLaserEffect looks at it only at that moment.
GameBuffItemView::LaserBeamHooks& GameBuffItemView::LaserHooks() {
    static LaserBeamHooks hooks;
    return hooks;
}

// The pictures are numbered from 1 and the enum from 0: LASER_CIRCLE is 8 and gives
// "Bricks/BuffBricks/buff_09".
std::string GameBuffItemView::GetBuffSprite(BUFF_TYPE type) {
    return engine::Format("Bricks/BuffBricks/buff_{0:D2}", static_cast<int>(type) + 1);
}

const char* GameBuffItemView::GetBuffTag(BUFF_TYPE type) {
    switch (type) {
        case BUFF_TYPE::RANDOM_90:
            return "RANDOM_90";
        case BUFF_TYPE::RANDOM_360:
            return "RANDOM_360";
        case BUFF_TYPE::MOVE_LEFT_UP:
            return "MOVE_LEFT_UP";
        case BUFF_TYPE::MOVE_RIGHT_UP:
            return "MOVE_RIGHT_UP";
        case BUFF_TYPE::MOVE_RIGHT_DOWN:
            return "MOVE_RIGHT_DOWN";
        case BUFF_TYPE::MOVE_LEFT_DOWN:
            return "MOVE_LEFT_DOWN";
        default:
            return "Untagged";
    }
}

// Exits fall under the default, so touching an exit does not teleport; OnTouched and Teleport both
// depend on this.
GATE_FLAG GameBuffItemView::GetGateFlag(BUFF_TYPE type) {
    switch (type) {
        case BUFF_TYPE::GATE_01_ENTER:
            return GATE_FLAG::g1;
        case BUFF_TYPE::GATE_02_ENTER:
            return GATE_FLAG::g2;
        case BUFF_TYPE::GATE_03_ENTER:
            return GATE_FLAG::g3;
        default:
            return GATE_FLAG::NONE;
    }
}

// ---------------------------------------------------------------------------------------------
// Template

Node* GameBuffItemView::Build(engine::SceneTree& tree, Node* parent) {
    namespace art = ArtPaths::Field;
    Node* root = tree.CreateNode("GameBuffItem", parent);
    engine::BoxColliderDef area;
    area.isTrigger = true;
    area.size = {kAreaSize, kAreaSize};
    area.offset = {0.0f, kAnchorToCentre};
    auto* collider = root->AddBehaviour<engine::BoxCollider>(area);

    // Parts are made before the view so its Awake finds them in place.
    std::vector<engine::SpriteRenderer*> all;
    Node* body = root->CreateChild("Root");
    Node* ring = nullptr;
    AddPicture(body, "AddBallRotation", art::kAddBallRing, 0.72f, all, &ring);
    Node* splash = nullptr;
    AddPicture(body, "Splash", art::kSplashEnergy, kPictureSize, all, &splash);
    Node* cannon = nullptr;
    AddPicture(body, "Cannon", art::kRandom360Cannon, kPictureSize, all, &cannon);
    Node* aim90 = nullptr;
    AddPicture(body, "Aim90", art::kRandom90Fan, kPictureSize, all, &aim90);
    Node* bar = nullptr;
    AddPicture(body, "Bar", "", kPictureSize, all, &bar);
    Node* tornado = nullptr;
    AddPicture(body, "Tornado", art::kLaserCircle, kPictureSize, all, &tornado);
    Node* pulse = nullptr;
    engine::SpriteRenderer* pulseSprite =
        AddPicture(tornado, "Pulse", art::kLaserCirclePulse, 1.2f, all, &pulse);
    // AddPicture raised the pulse by kAnchorToCentre, but its parent, the tornado, is already
    // raised by that much. Without this the pulse would sit 0.32 too high.
    pulse->SetLocalPosition({});
    Node* gate = nullptr;
    engine::SpriteRenderer* gateSprite = AddPicture(body, "Gate", "", 0.7f, all, &gate);
    Node* skill = nullptr;
    AddPicture(body, "SkillBall", art::kSplashBallItem, kPictureSize, all, &skill);
    engine::SpriteRenderer* picture = AddPicture(body, "Buff", "", kPictureSize, all);

    // The view's pointers are filled in only from here on, so code that runs during AddBehaviour
    // has to cope with null parts.
    auto* view = root->AddBehaviour<GameBuffItemView>();
    view->m_boxCollider = collider;
    view->m_transRoot = body;
    view->m_spriteRenerBuff = picture;
    view->m_objAddBallRotation = ring;
    view->m_objSplash = splash;
    view->m_transCannon = cannon;
    view->m_transAim90 = aim90;
    view->m_objBar = bar;
    view->m_transTornadoEffect = tornado;
    view->m_spriteRendererEffectTornado = pulseSprite;
    view->m_objGate = gate;
    view->m_spriteRendererGate = gateSprite;
    view->m_objSkillBall = skill;
    view->m_arrayAllSpriteRenderer = std::move(all);
    // Has to follow the assignments above, because a ResetLook before them finds no pictures to
    // reset and leaves the pulse picture switched on.
    view->ResetLook();
    return root;
}

void GameBuffItemView::RegisterTemplate() {
    engine::Registry::RegisterTemplate("GameBuffItem", &GameBuffItemView::Build);
}

void GameBuffItemView::Awake() {
    // Filled only when empty, so a curve set beforehand is kept.
    if (m_curveMoveDown.length() == 0) {
        // A quick squash and a small rebound as the field settles one row lower.
        m_curveMoveDown = Util::AnimationCurve({{0.0f, 1.0f, 0.0f, 0.0f},
                                                {0.35f, 0.82f, 0.0f, 0.0f},
                                                {0.7f, 1.06f, 0.0f, 0.0f},
                                                {1.0f, 1.0f, 0.0f, 0.0f}});
    }
}

// ---------------------------------------------------------------------------------------------
// Look

void GameBuffItemView::OnBuildLook() {
    SetBuff();
    LoadLaserEffect();
}

void GameBuffItemView::SetBuff() {
    // A view bound without a record is dressed as NONE, which switches off all the special parts.
    const BUFF_TYPE type = m_buffData ? m_buffData->type : BUFF_TYPE::NONE;
    SetActive(m_objBar, false);
    const std::string sprite = GetBuffSprite(type);
    if (m_spriteRenerBuff) {
        m_spriteRenerBuff->sprite = sprite;
        // These three types are drawn by a part of their own: the tornado, the splash or the
        // cannon. RANDOM_90 and the add-ball items keep the main picture and add their part to it.
        const bool hidden = type == BUFF_TYPE::LASER_CIRCLE || type == BUFF_TYPE::SPLASH_ENERGY ||
                            type == BUFF_TYPE::RANDOM_360;
        SetActive(m_spriteRenerBuff->node(), !hidden);
    }
    SetActive(m_objSplash, type == BUFF_TYPE::SPLASH_ENERGY);
    SetActive(m_objAddBallRotation, IsAddBall(type));
    SetActive(m_transAim90, type == BUFF_TYPE::RANDOM_90);
    SetActive(m_transCannon, type == BUFF_TYPE::RANDOM_360);
    SetActive(m_transTornadoEffect, type == BUFF_TYPE::LASER_CIRCLE);
    // The pulse hangs under the tornado and stays off until a ball touches the item.
    if (m_spriteRendererEffectTornado) {
        SetActive(m_spriteRendererEffectTornado->node(), false);
    }
    m_pulse = -1.0f;
    SetActive(m_objGate, IsGate(type));
    if (m_spriteRendererGate) {
        m_spriteRendererGate->sprite = sprite;
    }
    SetActive(m_objSkillBall, type == BUFF_TYPE::SPLASH_BALL);
    // The tag goes on the root because the trigger collider sits there.
    node()->SetTag(GetBuffTag(type));
}

void GameBuffItemView::LoadLaserEffect() {
    // Comes before the type check, so a view bound again to an item without a beam also loses the
    // old one.
    DestroyLaserEffect();
    if (!m_buffData || !IsBeamLaser(m_buffData->type)) {
        return;
    }
    const LaserBeamHooks& hooks = LaserHooks();
    if (!hooks.create) {
        return;
    }
    if (Node* beam = hooks.create(node(), *m_buffData)) {
        beam->SetLocalPosition({0.0f, kAnchorToCentre, -10.0f});
        m_effectLaser = beam;
    }
}

void GameBuffItemView::DestroyLaserEffect() {
    // The Ref yields null once the beam is gone, so this can be called repeatedly, from a new
    // binding as well as from OnDisable.
    if (Node* beam = m_effectLaser.Get()) {
        beam->Destroy();
    }
    m_effectLaser.Reset();
}

// Undoes what a fade, a squash or a pulse left behind, so the next item does not start transparent
// or out of shape. Null parts are skipped.
void GameBuffItemView::ResetLook() {
    for (engine::SpriteRenderer* s : m_arrayAllSpriteRenderer) {
        if (s) {
            s->color = engine::Color::White();
        }
    }
    if (m_transRoot) {
        m_transRoot->SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    if (m_spriteRendererEffectTornado) {
        SetActive(m_spriteRendererEffectTornado->node(), false);
        m_spriteRendererEffectTornado->node()->SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    m_squash = -1.0f;
    m_pulse = -1.0f;
}

void GameBuffItemView::OnEnable() {
    ResetLook();
}

void GameBuffItemView::OnDisable() {
    DestroyLaserEffect();
    m_transGateOut.Reset();
    ++m_fadeGeneration;  // a running fade stops at its next frame
    ResetLook();
}

void GameBuffItemView::Update() {
    const float dt = engine::Time::deltaTime();
    if (m_objAddBallRotation && m_objAddBallRotation->activeSelf()) {
        Vector3 e = m_objAddBallRotation->localEulerAngles();
        e.z += kRingSpeed * dt;
        m_objAddBallRotation->SetLocalEulerAngles(e);
    }
    // The fan and the cannon show where a ball would be sent right now.
    if (m_transAim90 && m_transAim90->activeSelf()) {
        m_transAim90->SetLocalEulerAngles({0.0f, 0.0f, Data::Ingame::random90});
    }
    if (m_transCannon && m_transCannon->activeSelf()) {
        m_transCannon->SetLocalEulerAngles({0.0f, 0.0f, Data::Ingame::random360});
    }
    // The timer includes the delay: at 0.35 s, t is (0.35 - 0.1) / 0.5 = 0.5. During the first 0.1
    // s t is negative and the scale is left alone. At the end the scale is set to exactly 1,
    // whatever the frame length was.
    if (m_squash >= 0.0f && m_transRoot) {
        m_squash += dt;
        const float t = (m_squash - kSquashDelay) / kSquashTime;
        if (t >= 1.0f) {
            m_squash = -1.0f;
            m_transRoot->SetLocalScale({1.0f, 1.0f, 1.0f});
        } else if (t >= 0.0f) {
            m_transRoot->SetLocalScale({1.0f, m_curveMoveDown.Evaluate(t), 1.0f});
        }
    }
    // The picture grows from half size to full size and back within kPulseTime: at 0.025 s t is
    // 0.25, phase 0.5 and the scale 0.75, and at 0.05 s the scale is 1. Afterwards the picture is
    // switched off, which allows the next touch to start a new pulse.
    if (m_pulse >= 0.0f && m_spriteRendererEffectTornado) {
        m_pulse += dt;
        Node* pulse = m_spriteRendererEffectTornado->node();
        const float t = std::min(m_pulse / kPulseTime, 1.0f);
        const float phase = t < 0.5f ? t * 2.0f : (1.0f - t) * 2.0f;
        const float s = 0.5f + 0.5f * phase;
        pulse->SetLocalScale({s, s, 1.0f});
        if (t >= 1.0f) {
            m_pulse = -1.0f;
            pulse->SetLocalScale({1.0f, 1.0f, 1.0f});
            pulse->SetActive(false);
        }
    }
}

void GameBuffItemView::SetNextRound() {
    GameBuffItem::SetNextRound();
    // The hook gets the record as it stands now, so the item's new cell has to be written to it
    // before this call.
    if (Node* beam = m_effectLaser.Get(); beam && m_buffData && LaserHooks().changePosition) {
        LaserHooks().changePosition(beam, *m_buffData);
    }
    // Zero starts the timer, and also restarts a squash that is still running.
    m_squash = 0.0f;
}

// An ordinary function, not a coroutine: the count goes up and the current generation is taken at
// the moment of the call.
engine::Routine GameBuffItemView::ShowHideEffect() {
    ++m_hideEffectCount;
    return HideRoutine(engine::Ref<GameBuffItemView>(this), m_fadeGeneration);
}

// Fades by elapsed time and reaches the view only through `self`, fetched anew after each wait. It
// ends quietly when the view is gone or when OnDisable has raised the generation, so an old fade
// cannot make a reused view transparent.
engine::Routine GameBuffItemView::HideRoutine(engine::Ref<GameBuffItemView> self, int generation) {
    float t = 0.0f;
    for (;;) {
        GameBuffItemView* view = self.Get();
        if (!view || view->m_fadeGeneration != generation) {
            co_return;
        }
        // Goes from 1 to 0 over kHideTime: at 0.15 s of 0.3 s alpha is 0.5. The clamp keeps a long
        // frame from making it negative.
        const float alpha = 1.0f - std::min(t / kHideTime, 1.0f);
        for (engine::SpriteRenderer* s : view->m_arrayAllSpriteRenderer) {
            if (s) {
                s->color = engine::Color(1.0f, 1.0f, 1.0f, alpha);
            }
        }
        // Tested after painting, so the pictures have reached alpha 0 before the routine ends.
        if (t >= kHideTime) {
            co_return;
        }
        co_await engine::NextFrame();
        t += engine::Time::deltaTime();
    }
}

// ---------------------------------------------------------------------------------------------
// Touch

void GameBuffItemView::OnTriggerEnter(engine::Collider& other) {
    // Colliders without a FieldBall, balls not in flight and views without a record are ignored
    // and not counted as touches.
    auto* ball = other.node()->GetBehaviour<FieldBall>();
    if (!ball || !ball->isFlying() || !m_buffData) {
        return;
    }
    // Kept: the callback may send this view back to the pool.
    m_touchType = m_buffData->type;
    m_touchingBall = ball;
    OnBallEnter();
    // Both are valid only during OnBallEnter; clearing them keeps no pointer to a ball that may
    // later go away.
    m_touchingBall = nullptr;
    m_touchType = BUFF_TYPE::NONE;
}

// Decides by the saved type, because the callback that ran just before may have dropped the
// record. If that callback also switched the view off, the beam and the gate exit are gone and
// those branches do nothing.
void GameBuffItemView::OnTouched() {
    FieldBall* ball = m_touchingBall;
    const BUFF_TYPE type = m_touchType;
    if (IsBeamLaser(type)) {
        if (Node* beam = m_effectLaser.Get(); beam && LaserHooks().flash) {
            LaserHooks().flash(beam);
        }
    } else if (type == BUFF_TYPE::LASER_CIRCLE) {
        // A pulse already running is left to finish, so several balls in quick succession do not
        // keep resetting it.
        if (m_pulse < 0.0f && m_spriteRendererEffectTornado) {
            m_pulse = 0.0f;
            m_spriteRendererEffectTornado->node()->SetLocalScale({0.5f, 0.5f, 1.0f});
            m_spriteRendererEffectTornado->node()->SetActive(true);
        }
    } else if (GetGateFlag(type) != GATE_FLAG::NONE) {
        if (ball) {
            Teleport(*ball);
        }
    } else if (type == BUFF_TYPE::SPLASH_BALL) {
        if (ball) {
            ball->SetSplashLayer(true);
            ball->SetBallSptite();
        }
    }
}

void GameBuffItemView::Teleport(FieldBall& ball) {
    GameBuffItem* exit = gateOut();
    const GATE_FLAG flag = GetGateFlag(m_touchType);
    // Without an exit nothing happens, and a ball that has already passed this gate pair flies on.
    if (!exit || flag == GATE_FLAG::NONE || ball.HasPassedGate(flag)) {
        return;
    }
    // Noted before the move, so any touch the move causes already finds the pair marked.
    ball.AddPassedGate(flag);
    // Where the ball stands relative to the entry's centre, carried over to the exit.
    const Vector3 offset = node()->TransformPoint({0.0f, kAnchorToCentre, 0.0f}) - node()->position();
    // For an unrotated entry at scale 1 the offset is (0, 0.32), so an exit anchored at (1, 2)
    // receives the ball at (1, 2.32), the middle of its trigger area.
    const Vector3 target = exit->node()->position() + offset;
    ball.Teleport(target.xy());
    ++m_teleportCount;
}
