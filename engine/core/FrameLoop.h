#pragma once

#include <functional>
#include <vector>

namespace engine {

class SceneTree;

// One frame, in this order:
//   1. input hooks;
//   2. fixed steps: for each step of the fixed length the scaled time allows (at most
//      `maxFixedStepsPerFrame`): behaviours' FixedUpdate, physics hooks (step, then contacts),
//      routines waiting for the step;
//   3. Update (Start where due, Update, frame and time routines);
//   4. LateUpdate, then late hooks (the ad callback queue, camera rules);
//   5. render hooks;
//   6. end of frame: removals and a requested scene load.
class FrameLoop {
public:
    explicit FrameLoop(SceneTree& tree) : m_tree(tree) {}

    using Hook = std::function<void()>;
    void AddInputHook(Hook hook) { m_input.push_back(std::move(hook)); }
    void AddPhysicsHook(Hook hook) { m_physics.push_back(std::move(hook)); }
    void AddLateHook(Hook hook) { m_late.push_back(std::move(hook)); }
    void AddRenderHook(Hook hook) { m_render.push_back(std::move(hook)); }

    // Advances the game by one frame that took `realSeconds`.
    void Tick(float realSeconds);
    int maxFixedStepsPerFrame = 8;
    int fixedStepsLastFrame() const { return m_stepsLastFrame; }

private:
    SceneTree& m_tree;
    std::vector<Hook> m_input;
    std::vector<Hook> m_physics;
    std::vector<Hook> m_late;
    std::vector<Hook> m_render;
    double m_accumulator = 0.0;
    int m_stepsLastFrame = 0;
};

}  // namespace engine
