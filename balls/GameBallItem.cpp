/*
 * Flies one ball: Init stores the callbacks, ShotBall starts the physics body, and contacts steer
 * the ball until an "end" or "sawtooth" contact stops it and reports back. m_direction holds the
 * current path and m_prev the path at the last frame boundary, which the seam correction needs.
 * Velocity is written as direction times m_speed, so bounces do not change the speed.
 * SetBallSptite matches picture and size to the selected skin or to splash mode.
 */
#include "balls/GameBallItem.h"

#include "ingame/IngameData.h"

#include "balls/BallArt.h"
#include "balls/BallSkin.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"

#include <cmath>
#include <string_view>
#include <utility>

namespace {

using engine::Vector2;

// Sine and cosine of 45 degrees, so a diagonal built from it has length 1 and keeps the ball's
// speed.
constexpr float kDiagonal = 0.70710677f;
// Two contact bodies count as one row or column when their anchors are this close.
constexpr float kSameLine = 1e-4f;
// Drawn above bricks and items.
constexpr int kBallSortingOrder = 5;

int BallLayer() {
    return engine::PhysicsLayers::NameToLayer("ball");
}

int SplashLayer() {
    return engine::PhysicsLayers::NameToLayer("ballSplash");
}

// Straight up turned counter-clockwise by `degrees`.
Vector2 UpTurnedBy(float degrees) {
    // 0 degrees gives (0, 1), 90 gives (-1, 0), which is left.
    const float a = degrees * engine::math::kDeg2Rad;
    return {-std::sin(a), std::cos(a)};
}

}  // namespace

void GameBallItem::Awake() {
    m_rigidbody = node()->GetBehaviour<engine::Rigidbody>();
    m_collider = node()->GetBehaviour<engine::CircleCollider>();
    if (!m_spriteRendererBall) {
        if (engine::Node* n = node()->Find("Ball")) {
            m_spriteRendererBall = n->GetBehaviour<engine::SpriteRenderer>();
        }
    }
    if (!m_spriteRendererBallEffect) {
        if (engine::Node* n = node()->Find("Effect")) {
            m_spriteRendererBallEffect = n->GetBehaviour<engine::SpriteRenderer>();
        }
    }
}

void GameBallItem::Init(OnCollisionEnd onCollisionEnd, OnCollisionSawtooth onCollisionSawtooth) {
    m_onCollisionEnd = std::move(onCollisionEnd);
    m_onCollisionSawtooth = std::move(onCollisionSawtooth);
    m_isFlying = false;
    if (m_rigidbody) {
        m_rigidbody->SetSimulated(false);
    }
    SetBallSptite();
}

void GameBallItem::ShotBall(Vector2 direction, float speed) {
    m_speed = speed;
    m_direction = direction;
    // Seeds the earlier path too, so a seam hit before the first Update has a valid direction to
    // reflect.
    m_prev = direction;
    m_isCollisionCount = 0;
    m_arrayTransCollision[0].Reset();
    m_arrayTransCollision[1].Reset();
    // Each shot may use every gate pair once again.
    m_gateMask = static_cast<std::uint8_t>(GATE_FLAG::NONE);
    m_isFlying = true;
    if (m_rigidbody) {
        m_rigidbody->SetSimulated(true);
    }
    // m_speed must be set by now, since SetVelocity multiplies by it. Normalizing keeps the length
    // of the caller's vector out of the speed.
    SetVelocity(direction.Normalized());
}

void GameBallItem::ChangeSpeed(float speed) {
    m_speed = speed;
    if (m_rigidbody) {
        m_rigidbody->SetVelocity(m_rigidbody->velocity().Normalized() * m_speed);
    }
}

void GameBallItem::StopBall() {
    m_isFlying = false;
    if (m_rigidbody) {
        m_rigidbody->SetVelocity({});
        m_rigidbody->SetSimulated(false);
    }
    SetBallSptite();
}

Vector2 GameBallItem::velocity() const {
    return m_rigidbody ? m_rigidbody->velocity() : Vector2{};
}

void GameBallItem::SetVelocity(Vector2 direction) {
    if (m_rigidbody) {
        m_rigidbody->SetVelocity(direction * m_speed);
    }
}

void GameBallItem::Teleport(Vector2 world) {
    if (m_rigidbody) {
        m_rigidbody->SetPosition(world);
    } else {
        node()->SetPosition(engine::Vector3(world, node()->position().z));
    }
}

void GameBallItem::SetSplashLayer(bool isSplash) {
    const int layer = isSplash ? SplashLayer() : BallLayer();
    // An unknown layer name leaves the ball on its present layer.
    if (layer >= 0) {
        node()->SetLayer(layer);
    }
}

bool GameBallItem::IsSplashLayer() const {
    const int splash = SplashLayer();
    return splash >= 0 && node()->layer() == splash;
}

// Keeps the ball off paths that are exactly level or upright, on which it could bounce between two
// opposite walls without end. The smaller component becomes a thirtieth of the larger, a tilt of
// about 1.9 degrees.
Vector2 GameBallItem::GetBallDirection(Vector2 current, Vector2 worldPosi) {
    float x = current.x;
    float y = current.y;
    if (std::fabs(x) > std::fabs(y)) {
        const float a = std::fabs(x / 30.0f);
        if (y == 0.0f) {
            // The tilt points back towards height 0: (6, 0) at y = 2 becomes (6, -0.2) before
            // normalizing, and at y = -2 it becomes (6, 0.2).
            y = worldPosi.y > 0.0f ? -a : a;
        } else if (std::fabs(x / y) > 80.0f) {
            y = a;
        }
    } else {
        const float a = std::fabs(y / 30.0f);
        if (x == 0.0f) {
            x = worldPosi.x > 0.0f ? -a : a;
        } else if (y / x > 80.0f) {
            x = a;
        }
    }
    return Vector2{x, y}.Normalized();
}

void GameBallItem::Update() {
    // A frame boundary: contacts from here on are a new group for the seam correction.
    m_isCollisionCount = 0;
    m_arrayTransCollision[0].Reset();
    m_arrayTransCollision[1].Reset();
    // Taken only here, so contacts within a frame change m_direction while m_prev still holds the
    // path from before them.
    m_prev = m_direction;
}

void GameBallItem::OnCollisionEnter(const engine::Collision& collision) {
    if (!m_isFlying || !m_rigidbody) {
        return;  // landed earlier in this step: the rest of its contacts change nothing
    }
    m_direction = GetBallDirection(m_rigidbody->velocity(), node()->position().xy());
    SetVelocity(m_direction.Normalized());
    // Must follow the velocity set above, because on the second contact of a frame it replaces
    // that result.
    CheckMultiCollisiion(collision);

    const std::string& tag = collision.tag();
    if (tag == "end") {
        // Stopped before the callback, so a callback that shoots the ball again is not undone
        // afterwards.
        StopBall();
        if (m_onCollisionEnd) {
            m_onCollisionEnd(*this, collision.point.x);
        }
    } else if (tag == "sawtooth") {
        StopBall();
        if (m_onCollisionSawtooth) {
            m_onCollisionSawtooth(*this);
        }
    }
}

void GameBallItem::CheckMultiCollisiion(const engine::Collision& collision) {
    ++m_isCollisionCount;
    if (m_isCollisionCount == 1 || m_isCollisionCount == 2) {
        m_arrayTransCollision[static_cast<std::size_t>(m_isCollisionCount - 1)] = collision.node;
    }
    // Only the second contact of a frame triggers the correction; a third or later one keeps the
    // ordinary bounce.
    if (m_isCollisionCount != 2) {
        return;
    }
    engine::Node* first = m_arrayTransCollision[0].Get();
    engine::Node* second = m_arrayTransCollision[1].Get();
    if (!first || !second) {
        return;
    }
    const engine::Vector3 a = first->position();
    const engine::Vector3 b = second->position();
    // Two bricks of one column or one row hit at their seam: one clean reflection of the path the
    // ball had before, instead of two that cancel out.
    if (std::fabs(a.x - b.x) <= kSameLine) {
        // One column means a vertical face, so only x flips: an earlier path of (0.6, 0.8) leaves
        // as (-0.6, 0.8). For one row, below, it leaves as (0.6, -0.8).
        m_direction = Vector2{-m_prev.x, m_prev.y}.Normalized();
    } else if (std::fabs(a.y - b.y) <= kSameLine) {
        m_direction = Vector2{m_prev.x, -m_prev.y}.Normalized();
    }
    // When the anchors share neither line, m_direction is still the one OnCollisionEnter set, and
    // this changes nothing.
    SetVelocity(m_direction);
}

void GameBallItem::OnTriggerEnter(engine::Collider& other) {
    if (!m_isFlying || !m_rigidbody) {
        return;
    }
    engine::Node* area = other.node();
    const std::string& tag = area->tag();
    const Vector2 anchor = area->position().xy();
    if (tag == "RANDOM_360") {
        // The ball leaves from the same spot above the anchor whichever side it came in from.
        // RANDOM_90 below turns the ball where it is.
        Teleport(anchor + Vector2{0.0f, 0.32f});
        m_direction = UpTurnedBy(Data::Ingame::random360);
        SetVelocity(m_direction);
    } else if (tag == "RANDOM_90") {
        m_direction = UpTurnedBy(Data::Ingame::random90);
        SetVelocity(m_direction);
    } else if (tag == "MOVE_LEFT_UP" || tag == "MOVE_RIGHT_UP" || tag == "MOVE_RIGHT_DOWN" ||
               tag == "MOVE_LEFT_DOWN") {
        // The tag picks the two signs separately: MOVE_RIGHT_DOWN gives (0.707, -0.707).
        const float sx = (tag == "MOVE_LEFT_UP" || tag == "MOVE_LEFT_DOWN") ? -kDiagonal : kDiagonal;
        const float sy = (tag == "MOVE_LEFT_UP" || tag == "MOVE_RIGHT_UP") ? kDiagonal : -kDiagonal;
        Teleport(anchor);
        // Kept as the path, so a seam hit right after the arrow reflects the arrow's direction.
        m_direction = Vector2{sx, sy};
        SetVelocity(m_direction);
    } else {
        // A splash-ball item may just have moved the ball to the splash layer.
        SetBallSptite();
    }
}

void GameBallItem::SetBallSptite() {
    const BallSkin skin = BallSkin::Selected();
    // Splash mode can come from the shared flag or from this ball's own layer, so single balls can
    // show it alone.
    const bool isSplash = Data::Ingame::enableSplash || IsSplashLayer();
    if (isSplash) {
        if (m_spritePath != BallArt::kBallSplash) {
            m_spritePath.assign(BallArt::kBallSplash);
        }
    } else {
        // Only a normal ball updates its collider; in splash mode the radius it had stays. The
        // comparison skips setting an unchanged radius.
        if (m_collider && m_collider->radius() != skin.radius / 100.0f) {
            m_collider->SetRadius(skin.radius / 100.0f);
        }
        BallArt::BallIcon(skin.index, m_spritePath);
    }
    // The sprite spans the collider's diameter: radius 13 gives a collider of 0.13 and a picture
    // 0.26 wide.
    const Vector2 size{skin.radius * 0.02f, skin.radius * 0.02f};
    for (engine::SpriteRenderer* s : {m_spriteRendererBall, m_spriteRendererBallEffect}) {
        if (s) {
            if (s->sprite != m_spritePath) {
                s->sprite = m_spritePath;
            }
            s->size = size;
        }
    }
}

engine::Node* GameBallItem::Build(engine::SceneTree& tree, engine::Node* parent) {
    engine::Node* root = tree.CreateNode("GameBallItem", parent);
    const int layer = BallLayer();
    root->SetLayer(layer >= 0 ? layer : 0);

    engine::Node* trail = tree.CreateNode("Effect", root);
    trail->SetLocalPosition({0.0f, 0.0f, 0.01f});  // just behind the ball
    auto* trailSprite = trail->AddBehaviour<engine::SpriteRenderer>();
    trailSprite->color = engine::Color(1.0f, 1.0f, 1.0f, 0.35f);
    trailSprite->sortingOrder = kBallSortingOrder;

    engine::Node* ball = tree.CreateNode("Ball", root);
    auto* ballSprite = ball->AddBehaviour<engine::SpriteRenderer>();
    ballSprite->sortingOrder = kBallSortingOrder;

    engine::RigidbodyDef body;
    body.fixedRotation = true;
    // The body stays out of the simulation until ShotBall switches it on.
    body.simulated = false;
    body.allowSleep = false;  // a ball never rests while it flies
    root->AddBehaviour<engine::Rigidbody>(body);
    engine::CircleColliderDef circle;
    // Starting value for a skin radius of 13; SetBallSptite replaces it when the selected ball
    // differs.
    circle.radius = 0.13f;
    root->AddBehaviour<engine::CircleCollider>(circle);
    auto* item = root->AddBehaviour<GameBallItem>();
    item->m_spriteRendererBall = ballSprite;
    item->m_spriteRendererBallEffect = trailSprite;
    return root;
}

void GameBallItem::RegisterTemplate() {
    // The check lets this be called repeatedly while registering the template once.
    if (!engine::Registry::HasTemplate("GameBallItem")) {
        engine::Registry::RegisterTemplate("GameBallItem", &GameBallItem::Build);
    }
}
