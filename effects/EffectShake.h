#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/time/Routine.h"
#include "util/EffectSteps.h"

#include <functional>

// Shakes its node sideways with a decaying, alternating jolt: the screen shake (on the camera) and
// the big bomb's own tremble. Each jolt puts the node at rest + (s × r × e × power, 0, 0): s
// alternates +1, -1, ..., r is uniform in 0..1 and e falls from 1 to 0 along easeOutCirc. The
// node ends exactly where it rests.
class EffectShake : public engine::Behaviour {
public:
    using OnComplete = std::function<void()>;
    static constexpr float kStep = 0.03f;  // seconds between jolts of PlayShake

    float time = 0.5f;   // seconds
    float power = 0.2f;  // field units at the first jolt

    // Remembers the rest position when the node starts.
    void Start() override;
    void OnDisable() override;
    void Update() override;

    // World-space shake about the remembered position, a jolt every 0.03 s; stops a running shake.
    void PlayShake(float power, float time, OnComplete onComplete);
    void PlayShake() { PlayShake(power, time, nullptr); }
    // The same about the local origin, a jolt every frame; ends at local (0, 0, 0). Stepped from
    // Update (the big bomb's tremble plays in the middle of a turn).
    void PlayShakeLocalPosi(float power, float time, OnComplete onComplete);
    // Stops a running shake and puts the node back at rest.
    void StopShake();

    bool isShaking() const { return m_shaking; }
    // Takes the node's current world position as its rest position (a camera moved by layout).
    void RememberPosition();
    engine::Vector3 restPosition() const { return m_rest; }

private:
    engine::Routine ShakeStepped(float power, float time, OnComplete onComplete);
    // One frame of the local shake; false once it is over.
    bool StepLocal();
    void Restore();
    static float Jolt(float power, float timer, float sign);

    engine::Vector3 m_rest;
    bool m_remembered = false;
    bool m_local = false;  // the running shake is about the local origin
    bool m_shaking = false;
    engine::RoutineHandle m_routine;
    // The stepped local shake.
    EffectSteps::Wait m_localWait;
    OnComplete m_localDone;
    float m_localPower = 0.0f;
    float m_localTime = 0.0f;   // seconds
    float m_localTimer = 0.0f;  // 0..1 along the shake
    float m_localSign = 1.0f;
    bool m_localStepping = false;
};
