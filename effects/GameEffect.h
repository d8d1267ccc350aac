#pragma once

#include "engine/core/Behaviour.h"
#include "engine/time/Routine.h"
#include "util/EffectSteps.h"

#include <cstdint>
#include <functional>

// Base of the field effects. One run of an effect goes from a Show/Play call (BeginPlay) to its
// end (End), which hands the node back through the end callback: the effect manager returns it
// to its pool and forgets it in its tracked lists. An effect without an end callback destroys its
// node instead. Completion callbacks of the game are run by the effect itself before it ends;
// Cancel ends a run without them.
//
// A completion callback may cancel or even restart the effect that is running it (an undo from
// inside a landing, a chain that reuses the pooled node), so a routine checks IsRun(token) after
// every callback before it touches the effect again.
class GameEffect : public engine::Behaviour {
public:
    using EndCallback = std::function<void(GameEffect& effect)>;

    void SetEndCallback(EndCallback onEnd) { m_onEnd = std::move(onEnd); }
    // Stops the run where it stands: no completion callback, node handed back.
    void Cancel() { End(); }
    bool isPlaying() const { return m_playing; }

    // A node switched off in mid-run (its parent hidden, the scene unloading) counts as cancelled,
    // so nothing waits for an effect that can no longer finish.
    void OnDisable() override;
    void Update() override;

    // Stepped effects: runs the next step of the run once its wait is over. The effect calls it
    // from Update unless an owner steps it (the manager does for effects with landings, so those
    // land in the order they set off).
    void Tick();
    void SetSteppedByOwner(bool byOwner) { m_steppedByOwner = byOwner; }
    bool steppedByOwner() const { return m_steppedByOwner; }

protected:
    // Starts a run (ending a previous one quietly) and returns its token.
    std::uint32_t BeginPlay();
    bool IsRun(std::uint32_t token) const { return m_playing && token == m_generation; }
    // Token of the run in progress, for routines started after Show.
    std::uint32_t runToken() const { return m_generation; }
    // Seconds of game time since the run began.
    float Age() const;
    // Waits until the run is `seconds` old (at least to the next frame).
    engine::RoutineAwaiter WaitForAge(float seconds) const;
    // Ends the run. Inside a routine, return right after it: the routine is stopped at its next wait.
    void End();
    // Drop completion callbacks and references of the run that ends.
    virtual void OnStop() {}

    // Waits of a stepped effect, with the routine scheduler's rules so a stepped effect keeps the
    // frames a routine had: a wait begun in a frame's update phase (or later) is over in a later
    // frame's, one begun in a physics step already in that frame's.
    // The next step in the next update phase ...
    void WaitNextFrame() { m_wait.NextFrame(tree()); }
    // ... in an update phase once the game clock has gone on by `seconds`.
    void WaitSeconds(float seconds) { m_wait.Seconds(tree(), seconds); }
    // ... once the run is `seconds` old (at least the next frame), as WaitForAge.
    void WaitUntilAge(float seconds);
    // Called by Tick when the wait is over: the step, which sets the next wait or ends the run.
    virtual void OnStep() {}

private:
    EndCallback m_onEnd;
    EffectSteps::Wait m_wait;
    double m_startTime = 0.0;
    std::uint32_t m_generation = 0;
    bool m_playing = false;
    bool m_steppedByOwner = false;
};
