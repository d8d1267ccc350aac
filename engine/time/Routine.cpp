#include "engine/time/Routine.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace engine {

bool RoutineHandle::IsRunning() const {
    auto s = m_state.lock();
    return s && !s->done && !s->stopped;
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : m_states) {
        if (s->handle) {
            s->handle.destroy();
            s->handle = {};
        }
        s->stopped = true;
    }
}

RoutineHandle RoutineScheduler::Start(Routine routine, Behaviour* owner) {
    if (!routine.Valid()) {
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->handle = routine.Release();
    state->handle.promise().state = state.get();
    state->scheduler = this;
    state->owner = owner;
    m_states.push_back(state);
    RoutineHandle handle(state);
    Resume(*state);
    return handle;
}

void RoutineScheduler::Resume(RoutineState& state) {
    if (state.stopped || state.done || !state.handle) {
        return;
    }
    state.wait = RoutineWait::None;
    state.predicate = nullptr;
    state.child.reset();
    state.running = true;
    state.handle.resume();
    state.running = false;
    if (state.handle.done()) {
        Finish(state);
    } else if (state.stopped) {
        state.handle.destroy();
        state.handle = {};
    }
}

void RoutineScheduler::Finish(RoutineState& state) {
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
    if (state.wait == RoutineWait::Child && state.child) {
        state.child->waiter = nullptr;
        StopState(*state.child);
    }
    if (!state.running && state.handle) {
        state.handle.destroy();
        state.handle = {};
    }
    // A parent waiting for this routine goes on at the next frame.
    if (RoutineState* waiter = std::exchange(state.waiter, nullptr)) {
        if (waiter->wait == RoutineWait::Child) {
            waiter->wait = RoutineWait::NextFrame;
            waiter->pass = m_updatePass;
        }
    }
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (auto s = handle.Lock(); s && s->scheduler == this) {
        StopState(*s);
    }
}

void RoutineScheduler::StopOwnedBy(const Behaviour* owner) {
    if (owner == nullptr) {
        return;
    }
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
    std::size_t count = m_states.size();
    for (std::size_t k = 0; k < count; ++k) {
        std::shared_ptr<RoutineState> s = m_states[k];  // keeps it alive while it runs
        if (s->stopped || s->done || s->running) {
            continue;
        }
        bool later = s->pass < m_updatePass;
        bool ready = false;
        switch (s->wait) {
            case RoutineWait::NextFrame: ready = later; break;
            case RoutineWait::ScaledTime: ready = later && Time::time() >= s->until; break;
            case RoutineWait::RealTime: ready = later && Time::realtimeSinceStartup() >= s->until; break;
            case RoutineWait::Until: ready = later && s->predicate && s->predicate(); break;
            case RoutineWait::While: ready = later && !(s->predicate && s->predicate()); break;
            case RoutineWait::Other: ready = !s->child || s->child->done || s->child->stopped; break;
            default: break;
        }
        if (ready) {
            Resume(*s);
        }
    }
    --m_walking;
    Compact();
}

void RoutineScheduler::RunFixedPass() {
    ++m_fixedPass;
    m_inFixed = true;
    ++m_walking;
    std::size_t count = m_states.size();
    for (std::size_t k = 0; k < count; ++k) {
        std::shared_ptr<RoutineState> s = m_states[k];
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
    if (m_walking > 0) {
        return;
    }
    std::erase_if(m_states, [](const std::shared_ptr<RoutineState>& s) { return (s->done || s->stopped) && !s->running; });
}

int RoutineScheduler::Count() const {
    return static_cast<int>(std::count_if(m_states.begin(), m_states.end(),
                                          [](const auto& s) { return !s->done && !s->stopped; }));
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
            if (!other || other->done || other->stopped) {
                s->wait = RoutineWait::None;
                return false;
            }
            s->child = std::move(other);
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
    RoutineHandle h = ps->scheduler->Start(std::move(child), ps->owner);
    auto cs = h.Lock();
    if (!cs || cs->done || cs->stopped) {
        return false;  // the child ended within its first step: go straight on
    }
    ps->wait = RoutineWait::Child;
    ps->child = cs;
    cs->waiter = ps;
    return true;
}

RoutineAwaiter NextFrame() { return RoutineAwaiter{RoutineWait::NextFrame, 0.0, nullptr, nullptr}; }
RoutineAwaiter WaitForSeconds(float seconds) { return RoutineAwaiter{RoutineWait::ScaledTime, seconds, nullptr, nullptr}; }
RoutineAwaiter WaitForSecondsRealtime(float seconds) {
    return RoutineAwaiter{RoutineWait::RealTime, seconds, nullptr, nullptr};
}
RoutineAwaiter WaitForFixedUpdate() { return RoutineAwaiter{RoutineWait::FixedStep, 0.0, nullptr, nullptr}; }
RoutineAwaiter WaitUntil(std::function<bool()> predicate) {
    return RoutineAwaiter{RoutineWait::Until, 0.0, std::move(predicate), nullptr};
}
RoutineAwaiter WaitWhile(std::function<bool()> predicate) {
    return RoutineAwaiter{RoutineWait::While, 0.0, std::move(predicate), nullptr};
}
RoutineAwaiter WaitForRoutine(const RoutineHandle& handle) {
    return RoutineAwaiter{RoutineWait::Other, 0.0, nullptr, handle.Lock()};
}

}  // namespace engine
