#include "effects/GameEffect.h"

#include "engine/core/Node.h"
#include "engine/time/Time.h"

#include <algorithm>

void GameEffect::OnDisable() {
    End();
}

std::uint32_t GameEffect::BeginPlay() {
    if (m_playing) {
        m_playing = false;
        StopAllRoutines();
        OnStop();
    }
    m_playing = true;
    m_wait.Clear();
    m_startTime = engine::Time::time();
    return ++m_generation;
}

void GameEffect::Update() {
    if (!m_steppedByOwner) {
        Tick();
    }
}

void GameEffect::Tick() {
    if (m_playing && m_wait.Due(tree())) {
        m_wait.Clear();
        OnStep();
    }
}

void GameEffect::WaitUntilAge(float seconds) {
    WaitSeconds(std::max(0.0f, seconds - Age()));
}

float GameEffect::Age() const {
    return static_cast<float>(engine::Time::time() - m_startTime);
}

engine::RoutineAwaiter GameEffect::WaitForAge(float seconds) const {
    return engine::WaitForSeconds(std::max(0.0f, seconds - Age()));
}

void GameEffect::End() {
    if (!m_playing) {
        return;
    }
    m_playing = false;
    ++m_generation;
    m_wait.Clear();
    StopAllRoutines();
    OnStop();
    if (m_onEnd) {
        m_onEnd(*this);
    } else if (engine::Node* n = node()) {
        n->Destroy();
    }
}
