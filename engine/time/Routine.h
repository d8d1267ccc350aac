#pragma once

#include "engine/core/Coroutine.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Behaviour;
class RoutineScheduler;
struct RoutineState;

// A resumable sequence written as a C++20 coroutine:
//
//   Routine Blink(Sprite* s) { for (;;) { s->visible = !s->visible; co_await WaitForSeconds(0.5f); } }
//   RoutineHandle h = behaviour->StartRoutine(Blink(sprite));
//
// Building a routine runs nothing; the scheduler runs its first step when it is started, in the
// calling frame. Take parameters by value: the routine outlives the call that built it.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(m_handle); }
    Handle Release() { return std::exchange(m_handle, {}); }

    // `co_await child;` starts the child on the same owner and waits until it ends.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

private:
    void Reset() {
        if (m_handle) {
            m_handle.destroy();
            m_handle = {};
        }
    }
    Handle m_handle;
};

// Weak reference to a started routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : m_state(std::move(state)) {}
    // True until the routine has ended or was stopped.
    bool IsRunning() const;
    bool IsValid() const { return !m_state.expired(); }
    void Reset() { m_state.reset(); }
    std::shared_ptr<RoutineState> Lock() const { return m_state.lock(); }

private:
    std::weak_ptr<RoutineState> m_state;
};

enum class RoutineWait : std::uint8_t {
    None,
    NextFrame,
    ScaledTime,
    RealTime,
    FixedStep,
    Until,
    While,
    Child,
    Other,
};

struct RoutineState {
    Routine::Handle handle;
    RoutineScheduler* scheduler = nullptr;
    Behaviour* owner = nullptr;
    RoutineWait wait = RoutineWait::None;
    double until = 0.0;      // ScaledTime / RealTime: resume once the clock reaches this
    std::uint64_t pass = 0;  // update or fixed pass in which the wait began
    std::function<bool()> predicate;
    std::shared_ptr<RoutineState> child;  // Child / Other: the routine waited for
    RoutineState* waiter = nullptr;       // the parent resumed as soon as this one ends
    bool running = false;
    bool stopped = false;
    bool done = false;
};

// Runs every started routine. The scene tree owns one; tests may own their own.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the first step at once; an invalid routine gives an empty handle.
    RoutineHandle Start(Routine routine, Behaviour* owner = nullptr);
    // Ends the routine (and the child it waits for) where it stands; nothing else runs.
    void Stop(const RoutineHandle& handle);
    void StopOwnedBy(const Behaviour* owner);
    void StopAll();

    // The frame loop calls these: BeginUpdatePhase before the behaviours' Update, RunUpdatePass
    // after it (frame, time and predicate waits), RunFixedPass after each physics step.
    void BeginUpdatePhase() { ++m_updatePass; }
    void RunUpdatePass();
    void RunFixedPass();

    int Count() const;
    bool InFixedPass() const { return m_inFixed; }
    std::uint64_t updatePass() const { return m_updatePass; }
    std::uint64_t fixedPass() const { return m_fixedPass; }

private:
    friend struct RoutineAwaiter;
    void Resume(RoutineState& state);
    void StopState(RoutineState& state);
    void Finish(RoutineState& state);
    void Compact();

    std::vector<std::shared_ptr<RoutineState>> m_states;
    std::uint64_t m_updatePass = 0;
    std::uint64_t m_fixedPass = 0;
    int m_walking = 0;
    bool m_inFixed = false;
};

// The waits a routine can `co_await`.
struct RoutineAwaiter {
    RoutineWait kind;
    double seconds = 0.0;
    std::function<bool()> predicate;
    std::shared_ptr<RoutineState> other;

    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Resumes in the next frame's update pass.
RoutineAwaiter NextFrame();
// Scaled seconds: frozen while the time scale is 0.
RoutineAwaiter WaitForSeconds(float seconds);
// Real seconds: go on while the game is paused.
RoutineAwaiter WaitForSecondsRealtime(float seconds);
// Resumes right after the next physics step.
RoutineAwaiter WaitForFixedUpdate();
// Checked once per frame, from the next frame on.
RoutineAwaiter WaitUntil(std::function<bool()> predicate);
RoutineAwaiter WaitWhile(std::function<bool()> predicate);
// Waits until another started routine has ended or was stopped.
RoutineAwaiter WaitForRoutine(const RoutineHandle& handle);

struct Routine::ChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return !child.Valid(); }
    bool await_suspend(Routine::Handle parent);
    void await_resume() const noexcept {}
};

inline Routine::ChildAwaiter Routine::operator co_await() && {
    return ChildAwaiter{std::move(*this)};
}

}  // namespace engine
