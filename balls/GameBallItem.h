#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "field/FieldBall.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class CircleCollider;
class Node;
class Rigidbody;
class SceneTree;
class SpriteRenderer;
}  // namespace engine

// One ball on the field: a dynamic body with a circle collider, the ball sprite and its trail. It
// keeps a constant speed, straightens paths that would run flat along a wall or straight up and
// down, undoes the double reflection of a hit on the seam of two bricks, follows the direction
// items, and reports the floor and saw teeth to the ball manager. Bricks take their own damage when
// they receive the contact.
//
// Node layout (template "GameBallItem"): the root holds Rigidbody, CircleCollider and this
// behaviour, on the physics layer "ball"; children "Ball" and "Effect" hold the two sprites.
class GameBallItem final : public engine::Behaviour, public FieldBall {
public:
    using OnCollisionEnd = std::function<void(GameBallItem& ball, float posiX)>;
    using OnCollisionSawtooth = std::function<void(GameBallItem& ball)>;

    void Init(OnCollisionEnd onCollisionEnd, OnCollisionSawtooth onCollisionSawtooth);
    // Launch: keeps `speed` (world units per second) along `direction` until the next contact.
    void ShotBall(engine::Vector2 direction, float speed);
    void ChangeSpeed(float speed);
    // Physics off (the ball stays where it is) and the look refreshed.
    void StopBall();
    // Ball and trail sprites from the selected ball or the splash look; the collider takes the
    // selected ball's radius.
    void SetBallSptite() override;

    // Direction after a contact: a flat path gets a slope of 1/30 toward the middle of the field
    // (or upward), a path steeper than 80:1 is tilted to 30:1. `worldPosi` is the ball's place.
    static engine::Vector2 GetBallDirection(engine::Vector2 currentDirection, engine::Vector2 worldPosi);

    // Moves body and node at once, keeping velocity and depth (items and gates).
    void Teleport(engine::Vector2 world) override;
    // Physics layer: "ball", or "ballSplash" once a splash-ball item touched it.
    void SetSplashLayer(bool isSplash) override;
    bool IsSplashLayer() const;

    bool HasPassedGate(GATE_FLAG flag) const override {
        return (m_gateMask & static_cast<std::uint8_t>(flag)) != 0;
    }
    void AddPassedGate(GATE_FLAG flag) override {
        m_gateMask = static_cast<std::uint8_t>(m_gateMask | static_cast<std::uint8_t>(flag));
    }
    // NONE plus the flag of every gate pair used this shot.
    std::uint8_t gateMask() const { return m_gateMask; }

    // True from ShotBall until StopBall: only a flying ball answers contacts.
    bool isFlying() const override { return m_isFlying; }
    float speed() const { return m_speed; }
    engine::Vector2 direction() const { return m_direction; }
    engine::Vector2 velocity() const;
    engine::Rigidbody* rigidbody() const { return m_rigidbody; }
    engine::CircleCollider* circleCollider() const { return m_collider; }
    const std::string& spritePath() const { return m_spritePath; }
    int collisionCount() const { return m_isCollisionCount; }

    // Builds the node tree of a ball under `parent`.
    static engine::Node* Build(engine::SceneTree& tree, engine::Node* parent);
    // Registers Build as the template "GameBallItem" unless the scene registered its own.
    static void RegisterTemplate();

    void Awake() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Set by the template; found by name when missing.
    engine::SpriteRenderer* m_spriteRendererBall = nullptr;
    engine::SpriteRenderer* m_spriteRendererBallEffect = nullptr;

private:
    void CheckMultiCollisiion(const engine::Collision& collision);
    void SetVelocity(engine::Vector2 direction);

    engine::Rigidbody* m_rigidbody = nullptr;
    engine::CircleCollider* m_collider = nullptr;
    float m_speed = 0.0f;
    engine::Vector2 m_direction{0.0f, 1.0f};
    engine::Vector2 m_prev{0.0f, 1.0f};
    // The first two bodies touched since the last frame boundary.
    std::array<engine::Ref<engine::Node>, 2> m_arrayTransCollision;
    int m_isCollisionCount = 0;
    bool m_isFlying = false;
    std::uint8_t m_gateMask = static_cast<std::uint8_t>(GATE_FLAG::NONE);
    std::string m_spritePath;
    OnCollisionEnd m_onCollisionEnd;
    OnCollisionSawtooth m_onCollisionSawtooth;
};
