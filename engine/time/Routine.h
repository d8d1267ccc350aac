#pragma once

#include "engine/core/Coroutine.h"
#include "engine/core/SlotTable.h"
#include "engine/time/RoutinePool.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Behaviour;
class RoutineScheduler;
struct RoutineState;

namespace detail {
// A behaviour, as a member coroutine's promise sees its object (a reference). A lambda's closure
// is still incomplete inside its body, so a lambda's routine is never taken for a member.
template <class T>
concept Complete = sizeof(T) > 0;
template <class T>
concept BehaviourObject =
    Complete<std::remove_cvref_t<T>> && std::is_base_of_v<Behaviour, std::remove_cvref_t<T>>;
}  // namespace detail

// A resumable sequence written as a C++20 coroutine:
//
//   Routine Blink(Sprite* s) { for (;;) { s->visible = !s->visible; co_await WaitForSeconds(0.5f); } }
//   RoutineHandle h = behaviour->StartRoutine(Blink(sprite));
//
// Building a routine runs nothing; the scheduler runs its first step when it is started, in the
// calling frame. Take parameters by value: the routine outlives the call that built it.
//
// Owner: a routine written as a member function of a behaviour belongs to that behaviour, wherever
// it is started (StartRoutine on another behaviour, or `co_await` from another object's routine).
// Any other routine (a free function, a lambda) belongs to the behaviour it was started on, or, as
// a child, to its parent's owner. A routine stops when its owner's node is deactivated or
// destroyed, when its owner is destroyed or calls StopAllRoutines, by its handle, or when the
// parent waiting for it stops. Disabling the owner alone does not stop it.
//
// Frames come from the newest live scheduler's block pool (RoutinePool): no heap per routine
// once the pool has warmed up.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        Behaviour* boundOwner = nullptr;  // the behaviour this is a member function of
        std::exception_ptr error;

        promise_type() = default;
        // A member coroutine sees its object first; a behaviour's own routine belongs to it.
        template <detail::BehaviourObject Self, class... Args>
        explicit promise_type(Self& self, Args&&...)
            : boundOwner(const_cast<Behaviour*>(static_cast<const Behaviour*>(&self))) {}

        static void* operator new(std::size_t size) { return RoutinePool::AllocateFrame(size); }
        static void operator delete(void* frame, std::size_t size) { RoutinePool::FreeFrame(frame, size); }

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
    // The behaviour this routine is a member function of; null for free functions and lambdas.
    Behaviour* boundOwner() const { return m_handle ? m_handle.promise().boundOwner : nullptr; }

    // `co_await child;` starts the child (on its own owner, else this one's) and waits until it ends.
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

// Weak reference to a started routine: a slot name in its scheduler's table, stale once the
// routine has ended and its slot was reused, null once the scheduler is gone.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(SlotId id) : m_id(id) {}
    // True until the routine has ended or was stopped.
    bool IsRunning() const;
    bool IsValid() const { return Get() != nullptr; }
    void Reset() { m_id = {}; }
    RoutineState* Get() const { return static_cast<RoutineState*>(SlotTable::Resolve(m_id)); }

private:
    SlotId m_id;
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

// A started routine's bookkeeping; the scheduler recycles these, so starting one allocates nothing.
struct RoutineState {
    Routine::Handle handle;
    RoutineScheduler* scheduler = nullptr;
    Behaviour* owner = nullptr;
    SlotId id;
    RoutineWait wait = RoutineWait::None;
    double until = 0.0;      // ScaledTime / RealTime: resume once the clock reaches this
    std::uint64_t pass = 0;  // update or fixed pass in which the wait began
    std::function<bool()> predicate;
    RoutineHandle child;             // Child / Other: the routine waited for
    RoutineState* waiter = nullptr;  // the parent resumed as soon as this one ends
    bool running = false;
    bool stopped = false;
    bool done = false;
};

// Runs every started routine. The scene tree owns one; tests may own their own.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the first step at once; an invalid routine gives an empty handle. The routine's own
    // behaviour (see Routine) takes precedence over `owner`.
    RoutineHandle Start(Routine routine, Behaviour* owner = nullptr);
    // Asked before a child starts on an owner other than its parent's: false (an owner whose node
    // is inactive or going) starts nothing and the parent goes straight on. The scene tree sets it.
    using OwnerGate = bool (*)(const Behaviour* owner);
    void SetOwnerGate(OwnerGate gate) { m_gate = gate; }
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
    const RoutinePool& pool() const { return *m_pool; }
    bool InFixedPass() const { return m_inFixed; }
    std::uint64_t updatePass() const { return m_updatePass; }
    std::uint64_t fixedPass() const { return m_fixedPass; }

private:
    friend struct RoutineAwaiter;
    friend struct Routine::ChildAwaiter;
    void Resume(RoutineState& state);
    void StopState(RoutineState& state);
    void Finish(RoutineState& state);
    void Compact();
    void Recycle(RoutineState* state);

    RoutinePool* m_pool;                  // closed (not deleted) at the end: frames may outlive it
    SlotTable m_slots;                    // behind the handles
    std::vector<RoutineState*> m_states;  // in start order, which is the order they resume in
    std::vector<RoutineState*> m_spare;   // ended ones, for the next starts (from m_pool)
    OwnerGate m_gate = nullptr;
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
    RoutineHandle other;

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
