/*
 * Starts coroutines, resumes them when their waits are met, and recycles their bookkeeping. Start
 * runs the first step at once; at a co_await, the awaiter writes the wait and the current pass
 * number into the routine's state, and a later update or fixed pass compares them to decide
 * whether to resume. A child's end resumes its waiting parent directly, outside those checks.
 * Ended states stay in the list until no pass is walking it, so state pointers held during a walk
 * remain usable.
 */
#include "engine/time/Routine.h"

#include "engine/core/Log.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <new>
#include <string>

namespace engine {

bool RoutineHandle::IsRunning() const {
    RoutineState* s = Get();
    return s && !s->done && !s->stopped;
}

namespace {
// Room for this many routines at once before any list grows: a turn's blasts and flights start
// routines while balls fly, when nothing may take from the heap.
constexpr std::size_t kWarmRoutines = 256;
}  // namespace

RoutineScheduler::RoutineScheduler() : m_pool(new RoutinePool) {
    m_pool->Open();
    m_states.reserve(kWarmRoutines);
    m_spare.reserve(kWarmRoutines);
    m_slots.Reserve(kWarmRoutines);
}

RoutineScheduler::~RoutineScheduler() {
    // Frames go first, while all states still exist, because destroying a frame runs the
    // destructors of the routine's locals.
    for (RoutineState* s : m_states) {
        if (s->handle) {
            s->handle.destroy();
            s->handle = {};
        }
        s->stopped = true;
    }
    for (auto* list : {&m_states, &m_spare}) {
        for (RoutineState* s : *list) {
            s->~RoutineState();
            m_pool->Free(s, sizeof(RoutineState));
        }
    }
    m_pool->Close();
}

RoutineHandle RoutineScheduler::Start(Routine routine, Behaviour* owner) {
    if (!routine.Valid()) {
        return {};
    }
    RoutineState* state = nullptr;
    if (!m_spare.empty()) {
        state = m_spare.back();
        m_spare.pop_back();
    } else {
        state = new (m_pool->Allocate(sizeof(RoutineState))) RoutineState();
    }
    // A member routine's own behaviour overrides the owner passed in.
    if (Behaviour* bound = routine.boundOwner()) {
        owner = bound;
    }
    // The state owns the frame from here on; the emptied Routine no longer destroys it.
    state->handle = routine.Release();
    state->handle.promise().state = state;
    state->scheduler = this;
    state->owner = owner;
    state->id = m_slots.Add(state);
    // Listed before its first step, so a routine started within that step lands behind it in the
    // resume order.
    m_states.push_back(state);
    RoutineHandle handle(state->id);
    Resume(*state);
    return handle;
}

void RoutineScheduler::Recycle(RoutineState* state) {
    // The slot is freed while the state still holds its id; the reset below wipes it, along with
    // any captured predicate.
    m_slots.Free(state->id);
    *state = RoutineState{};
    m_spare.push_back(state);
}

void RoutineScheduler::Resume(RoutineState& state) {
    if (state.stopped || state.done || !state.handle) {
        return;
    }
    // The old wait is cleared before resuming, since the next co_await fills these fields again
    // during resume().
    state.wait = RoutineWait::None;
    state.predicate = nullptr;
    state.child.Reset();
    state.running = true;
    state.handle.resume();
    state.running = false;
    if (state.handle.done()) {
        // Completion is tested before the stop flag: a routine that stops itself and then runs to
        // its end is finished normally. One that suspends after being stopped has its frame
        // destroyed below, where it is no longer executing.
        Finish(state);
    } else if (state.stopped) {
        state.handle.destroy();
        state.handle = {};
    }
}

void RoutineScheduler::Finish(RoutineState& state) {
    // Rethrowing is how the stored exception's message is reached; the error is logged and goes no
    // further, and a waiting parent still resumes.
    if (auto error = state.handle.promise().error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Log::Error(std::string("routine ended by an exception: ") + e.what());
        } catch (...) {
            Log::Error("routine ended by an unknown exception");
        }
    }
    state.done = true;
    state.handle.destroy();
    state.handle = {};
    // The parent continues inside this call, in the same frame, after the child's frame is gone.
    if (RoutineState* waiter = std::exchange(state.waiter, nullptr)) {
        if (waiter->wait == RoutineWait::Child && !waiter->stopped && !waiter->running) {
            Resume(*waiter);
        }
    }
}

void RoutineScheduler::StopState(RoutineState& state) {
    if (state.stopped || state.done) {
        return;
    }
    state.stopped = true;
    // The link back is cut first, so stopping the child does not set this routine waiting for the
    // next frame. A routine awaited through WaitForRoutine is not a child and keeps running.
    if (RoutineState* child = state.wait == RoutineWait::Child ? state.child.Get() : nullptr) {
        child->waiter = nullptr;
        StopState(*child);
    }
    // A frame cannot be destroyed while it executes; Resume does it once control returns.
    if (!state.running && state.handle) {
        state.handle.destroy();
        state.handle = {};
    }
    // A parent waiting for this routine goes on at the next frame.
    if (RoutineState* waiter = std::exchange(state.waiter, nullptr)) {
        if (waiter->wait == RoutineWait::Child) {
            waiter->wait = RoutineWait::NextFrame;
            // Recording the current pass holds the parent back until BeginUpdatePhase raises the
            // number.
            waiter->pass = m_updatePass;
        }
    }
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (RoutineState* s = handle.Get(); s && s->scheduler == this) {
        StopState(*s);
    }
}

void RoutineScheduler::StopOwnedBy(const Behaviour* owner) {
    if (owner == nullptr) {
        return;
    }
    // An index survives the list growing, which can happen if a destroyed frame's locals start
    // routines.
    for (std::size_t k = 0; k < m_states.size(); ++k) {
        if (m_states[k]->owner == owner) {
            StopState(*m_states[k]);
        }
    }
}

void RoutineScheduler::StopAll() {
    for (std::size_t k = 0; k < m_states.size(); ++k) {
        StopState(*m_states[k]);
    }
}

void RoutineScheduler::RunUpdatePass() {
    ++m_walking;
    // Routines started during the walk lie beyond this count; their first step has already run.
    std::size_t count = m_states.size();
    for (std::size_t k = 0; k < count; ++k) {
        RoutineState* s = m_states[k];  // recycled only by Compact, after the walk
        if (s->stopped || s->done || s->running) {
            continue;
        }
        // A wait begun in pass 7 is not due until pass 8, so even a zero-second wait or an already
        // true predicate does not resume in the pass that began it.
        bool later = s->pass < m_updatePass;
        bool ready = false;
        switch (s->wait) {
            case RoutineWait::NextFrame:
                ready = later;
                break;
            case RoutineWait::ScaledTime:
                ready = later && Time::time() >= s->until;
                break;
            case RoutineWait::RealTime:
                ready = later && Time::realtimeSinceStartup() >= s->until;
                break;
            case RoutineWait::Until:
                ready = later && s->predicate && s->predicate();
                break;
            case RoutineWait::While:
                ready = later && !(s->predicate && s->predicate());
                break;
            case RoutineWait::Other:
                // No pass check here: if the awaited routine ended earlier in this walk, the
                // waiter resumes in the same pass.
                ready = !s->child.IsRunning();
                break;
            // Child waits are resumed by Finish and fixed-step waits by RunFixedPass.
            default:
                break;
        }
        if (ready) {
            Resume(*s);
        }
    }
    --m_walking;
    Compact();
}

void RoutineScheduler::RunFixedPass() {
    // Raised before the walk, so a routine that waits for another fixed step during this pass
    // records the new number and is left for the next one.
    ++m_fixedPass;
    m_inFixed = true;
    ++m_walking;
    std::size_t count = m_states.size();
    for (std::size_t k = 0; k < count; ++k) {
        RoutineState* s = m_states[k];
        if (s->wait == RoutineWait::FixedStep && !s->stopped && !s->done && !s->running &&
            s->pass < m_fixedPass) {
            Resume(*s);
        }
    }
    --m_walking;
    m_inFixed = false;
    Compact();
}

void RoutineScheduler::Compact() {
    // A nested call leaves the list alone; the outermost pass cleans up when its walk ends.
    if (m_walking > 0) {
        return;
    }
    // Removal keeps the remaining routines in start order. A stopped routine that is still
    // executing stays listed, because Resume has yet to destroy its frame.
    std::erase_if(m_states, [this](RoutineState* s) {
        if ((s->done || s->stopped) && !s->running) {
            Recycle(s);
            return true;
        }
        return false;
    });
}

// Ended routines awaiting removal are left out.
int RoutineScheduler::Count() const {
    return static_cast<int>(std::count_if(m_states.begin(), m_states.end(),
                                          [](const RoutineState* s) { return !s->done && !s->stopped; }));
}

bool RoutineAwaiter::await_suspend(Routine::Handle h) {
    RoutineState* s = h.promise().state;
    RoutineScheduler* sched = s->scheduler;
    s->wait = kind;
    switch (kind) {
        case RoutineWait::FixedStep:
            s->pass = sched->m_fixedPass;
            break;
        case RoutineWait::ScaledTime:
            s->until = Time::time() + seconds;
            s->pass = sched->m_updatePass;
            break;
        case RoutineWait::RealTime:
            s->until = Time::realtimeSinceStartup() + seconds;
            s->pass = sched->m_updatePass;
            break;
        case RoutineWait::Other:
            if (!other.IsRunning()) {
                s->wait = RoutineWait::None;
                // Returning false continues the coroutine without suspending, so waiting for an
                // ended or empty handle costs no frame.
                return false;
            }
            s->child = other;
            s->pass = sched->m_updatePass;
            break;
        default:
            s->predicate = std::move(predicate);
            s->pass = sched->m_updatePass;
            break;
    }
    return true;
}

bool Routine::ChildAwaiter::await_suspend(Routine::Handle parent) {
    RoutineState* ps = parent.promise().state;
    RoutineScheduler* sched = ps->scheduler;
    Behaviour* bound = child.boundOwner();
    // The gate is asked just when the child is bound to a different behaviour than its parent's
    // owner.
    if (bound && bound != ps->owner && sched->m_gate && !sched->m_gate(bound)) {
        return false;  // its object cannot run routines now: nothing to wait for
    }
    RoutineHandle h = sched->Start(std::move(child), ps->owner);
    RoutineState* cs = h.Get();
    if (!cs || cs->done || cs->stopped) {
        return false;  // the child ended within its first step: go straight on
    }
    // The two are linked after Start returns, so a child that ends in its first step finds no
    // waiter and cannot resume a parent that is still suspending.
    ps->wait = RoutineWait::Child;
    ps->child = h;
    cs->waiter = ps;
    return true;
}

RoutineAwaiter NextFrame() {
    return RoutineAwaiter{RoutineWait::NextFrame, 0.0, nullptr, {}};
}
RoutineAwaiter WaitForSeconds(float seconds) {
    return RoutineAwaiter{RoutineWait::ScaledTime, seconds, nullptr, {}};
}
RoutineAwaiter WaitForSecondsRealtime(float seconds) {
    return RoutineAwaiter{RoutineWait::RealTime, seconds, nullptr, {}};
}
RoutineAwaiter WaitForFixedUpdate() {
    return RoutineAwaiter{RoutineWait::FixedStep, 0.0, nullptr, {}};
}
RoutineAwaiter WaitUntil(std::function<bool()> predicate) {
    return RoutineAwaiter{RoutineWait::Until, 0.0, std::move(predicate), {}};
}
RoutineAwaiter WaitWhile(std::function<bool()> predicate) {
    return RoutineAwaiter{RoutineWait::While, 0.0, std::move(predicate), {}};
}
// Copies the handle, not the routine, so waiting does not keep the other routine alive.
RoutineAwaiter WaitForRoutine(const RoutineHandle& handle) {
    return RoutineAwaiter{RoutineWait::Other, 0.0, nullptr, handle};
}

}  // namespace engine
