#pragma once

#include "field/FieldBall.h"
#include "field/GameBuffItem.h"
#include "util/AnimationCurve.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class BoxCollider;
class Node;
class SceneTree;
class SpriteRenderer;
}  // namespace engine

// The drawn field item: its trigger area, its look by type, and what it does to a ball that
// enters it. The reward side of a touch (extra balls, lasers on the field, energy) is the round's,
// reached through the field manager's callback; the change of direction of the random and arrow
// items is done by the ball from this view's physics tag. The view itself teleports balls between
// gates, turns balls into splash balls, flashes its laser beam and plays its pulse.
//
// Node layout (template "GameBuffItem"): the root is the item's cell anchor and holds the trigger
// (0.32 above it) and this behaviour; "Root" squashes and holds every picture.
class GameBuffItemView : public GameBuffItem {
public:
    using GATE_FLAG = ::GATE_FLAG;

    // The laser beam a laser item carries is an effect object; the effect layer supplies it through
    // these hooks (all optional: without them a laser item has no beam of its own).
    struct LaserBeamHooks {
        // Makes the beam under `parent` for the item's cell and type; null: no beam.
        std::function<engine::Node*(engine::Node* parent, const GameBuffData& buff)> create;
        // The item moved to a new cell.
        std::function<void(engine::Node* beam, const GameBuffData& buff)> changePosition;
        // One flash (a ball went through the item).
        std::function<void(engine::Node* beam)> flash;
    };
    static LaserBeamHooks& LaserHooks();

    // Authored parts (set by the template).
    engine::BoxCollider* m_boxCollider = nullptr;
    engine::Node* m_transRoot = nullptr;
    engine::SpriteRenderer* m_spriteRenerBuff = nullptr;
    engine::Node* m_objAddBallRotation = nullptr;
    engine::Node* m_objSplash = nullptr;
    engine::Node* m_transCannon = nullptr;
    engine::Node* m_transAim90 = nullptr;
    engine::Node* m_objBar = nullptr;
    engine::Node* m_transTornadoEffect = nullptr;
    engine::SpriteRenderer* m_spriteRendererEffectTornado = nullptr;
    engine::Node* m_objGate = nullptr;
    engine::SpriteRenderer* m_spriteRendererGate = nullptr;
    engine::Node* m_objSkillBall = nullptr;
    std::vector<engine::SpriteRenderer*> m_arrayAllSpriteRenderer;
    Util::AnimationCurve m_curveMoveDown;

    void SetNextRound() override;
    engine::Routine ShowHideEffect() override;

    // Picture of an item type: "Bricks/BuffBricks/buff_{0:D2}" with the type value + 1.
    static std::string GetBuffSprite(BUFF_TYPE type);
    // Physics tag the ball reads: the type's name for the random and arrow items, else "Untagged".
    static const char* GetBuffTag(BUFF_TYPE type);
    // The gate pair an entry gate belongs to; NONE for every other type.
    static GATE_FLAG GetGateFlag(BUFF_TYPE type);

    static engine::Node* Build(engine::SceneTree& tree, engine::Node* parent);
    // Registers Build as the template "GameBuffItem", which the field manager instantiates.
    static void RegisterTemplate();

    static constexpr float kAreaSize = 0.56f;  // side of the trigger square, field units
    static constexpr float kAnchorToCentre = 0.32f;
    static constexpr float kSquashDelay = 0.1f;   // seconds
    static constexpr float kSquashTime = 0.5f;    // seconds
    static constexpr float kPulseTime = 0.1f;     // seconds
    static constexpr float kRingSpeed = -120.0f;  // degrees per second

    // What the view shows and does, for headless checks.
    bool isPulsing() const { return m_pulse >= 0.0f; }
    bool isSquashing() const { return m_squash >= 0.0f; }
    engine::Node* laserBeam() const { return m_effectLaser.Get(); }
    int teleportCount() const { return m_teleportCount; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void OnBuildLook() override;
    void OnTouched() override;

private:
    void SetBuff();
    void LoadLaserEffect();
    void DestroyLaserEffect();
    void ResetLook();
    void Teleport(FieldBall& ball);
    engine::Routine HideRoutine(engine::Ref<GameBuffItemView> self, int generation);

    engine::Ref<engine::Node> m_effectLaser;
    FieldBall* m_touchingBall = nullptr;  // the ball being handled by OnTouched
    BUFF_TYPE m_touchType = BUFF_TYPE::NONE;
    float m_squash = -1.0f;  // seconds since the squash began (delay included); negative: none
    float m_pulse = -1.0f;   // seconds into the circle-laser pulse; negative: none
    int m_fadeGeneration = 0;
    int m_teleportCount = 0;
};
