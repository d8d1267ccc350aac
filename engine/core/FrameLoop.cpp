#include "engine/core/FrameLoop.h"

#include "engine/core/SceneTree.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

void FrameLoop::Tick(float realSeconds) {
    Time::BeginFrame(realSeconds);
    for (auto& h : m_input) {
        h();
    }

    m_accumulator += Time::deltaTime();
    const double step = Time::fixedDeltaTime();
    m_stepsLastFrame = 0;
    // A small tolerance keeps 1/60 s frames at a 1/60 s step from skipping a step to rounding.
    while (m_accumulator + 1e-9 >= step && m_stepsLastFrame < maxFixedStepsPerFrame) {
        m_accumulator -= step;
        ++m_stepsLastFrame;
        Time::BeginFixedStep();
        m_tree.FixedUpdate();
        for (auto& h : m_physics) {
            h();
        }
        m_tree.FixedRoutines();
        Time::EndFixedStep();
    }
    if (m_stepsLastFrame == maxFixedStepsPerFrame) {
        m_accumulator = std::min(m_accumulator, step);  // drop the backlog of a long stall
    }

    m_tree.Update();
    m_tree.LateUpdate();
    for (auto& h : m_late) {
        h();
    }
    for (auto& h : m_render) {
        h();
    }
    m_tree.EndFrame();
}

}  // namespace engine
