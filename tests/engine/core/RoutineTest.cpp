/*
 * Steps coroutines through a TestWorld frame by frame and checks when they run, wait, end and
 * stop. StartRoutine runs a routine on the spot up to its first wait, and w.Step() then resumes it
 * once that wait is over. Progress is read from counters, flags and string logs handed in by
 * pointer, so those locals must still exist whenever the routine is resumed. Handles and the
 * scheduler's Count() tell whether a routine is still alive.
 */
#include "tests/support/TestWorld.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;
using testing_support::TestWorld;

namespace {
struct Host : Behaviour {};

// Has no end of its own, so the count halts only when something stops the routine. It counts
// before it waits: one tick at the start, then one for each frame it is resumed in.
Routine Counter(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await NextFrame();
    }
}

// The name is taken by value because the coroutine frame keeps its parameters, and the name is
// read again after the waits. With frames at 0 the routine logs both lines without suspending.
Routine Trace(std::vector<std::string>* log, std::string name, int frames) {
    log->push_back(name + ":start");
    for (int k = 0; k < frames; ++k) {
        co_await NextFrame();
    }
    log->push_back(name + ":end");
}
}  // namespace

TEST(Routine, FirstStepRunsInTheCallingFrame) {
    TestWorld w;
    Host* host = w.Make("host")->AddBehaviour<Host>();
    int ticks = 0;
    RoutineHandle h = host->StartRoutine(Counter(&ticks));
    EXPECT_EQ(ticks, 1);
    w.Step(3);
    EXPECT_EQ(ticks, 4);
    EXPECT_TRUE(h.IsRunning());
}

TEST(Routine, StopsWithItsNodeDeactivatedOrDestroyedAndByHandle) {
    TestWorld w;
    Node* a = w.Make("a");
    Node* b = w.Make("b");
    Node* c = w.Make("c");
    int ta = 0, tb = 0, tc = 0;
    RoutineHandle ha = a->AddBehaviour<Host>()->StartRoutine(Counter(&ta));
    RoutineHandle hb = b->AddBehaviour<Host>()->StartRoutine(Counter(&tb));
    Host* hostC = c->AddBehaviour<Host>();
    RoutineHandle hc = hostC->StartRoutine(Counter(&tc));
    // Each counter is 2 after this frame: one tick from StartRoutine and one from the step. Any
    // later tick would show a routine that outlived its stop.
    w.Step();
    a->SetActive(false);
    b->Destroy();
    hostC->StopRoutine(hc);
    w.Step(3);
    EXPECT_EQ(ta, 2);
    EXPECT_EQ(tb, 2);  // destruction waits for the end of the frame, the routine stops with it
    EXPECT_EQ(tc, 2);
    EXPECT_FALSE(ha.IsRunning());
    EXPECT_FALSE(hb.IsRunning());
    EXPECT_FALSE(hc.IsRunning());
    // Reactivating does not bring a stopped routine back.
    a->SetActive(true);
    w.Step();
    EXPECT_EQ(ta, 2);
}

TEST(Routine, ScaledWaitsFreezeAtTimeScaleZeroWhileRealWaitsGoOn) {
    TestWorld w;
    Host* host = w.Make("host")->AddBehaviour<Host>();
    bool scaledDone = false, realDone = false;
    // The lambda captures nothing and takes the pointer as a parameter. The closure is a temporary
    // that dies with this statement, while the coroutine frame keeps its parameters; a captured
    // pointer would be read through a dead closure after the wait.
    host->StartRoutine([](bool* done) -> Routine {
        co_await WaitForSeconds(0.5f);
        *done = true;
    }(&scaledDone));
    host->StartRoutine([](bool* done) -> Routine {
        co_await WaitForSecondsRealtime(0.5f);
        *done = true;
    }(&realDone));
    // Both waits have already begun at this point, so the test covers a change of scale in the
    // middle of a wait.
    Time::SetTimeScale(0.0f);
    w.Step(60);
    EXPECT_FALSE(scaledDone);
    EXPECT_TRUE(realDone);
    Time::SetTimeScale(1.0f);
    // At about 1/60 s a frame, 29 frames make 0.483 s and 31 make 0.517 s. The checks sit on
    // either side of the 0.5 s wait and leave out frame 30, where rounding could tip it either
    // way.
    w.Step(29);
    EXPECT_FALSE(scaledDone);
    w.Step(2);
    EXPECT_TRUE(scaledDone);
}

TEST(Routine, WaitsForFixedStepsPredicatesAndOtherRoutines) {
    TestWorld w;
    Time::SetFixedDeltaTime(0.02f);
    Host* host = w.Make("host")->AddBehaviour<Host>();
    int steps = 0;
    host->StartRoutine([](int* n) -> Routine {
        for (;;) {
            co_await WaitForFixedUpdate();
            ++*n;
        }
    }(&steps));
    w.Step(5, 0.04f);  // two fixed steps a frame
    // 5 x 0.04 s is 0.2 s, which holds ten fixed steps of 0.02 s. The wait has to be met on each
    // of them; once a frame would give 5.
    EXPECT_EQ(steps, 10);

    bool flag = false, sawFlag = false;
    host->StartRoutine([](bool* f, bool* seen) -> Routine {
        // Named before it is awaited because the lambda captures f; the test
        // AWaitLetsGoOfWhatItsPredicateCapturesOnce gives the reason.
        auto flagSet = WaitUntil([f] { return *f; });
        co_await flagSet;
        *seen = true;
    }(&flag, &sawFlag));
    w.Step(3);
    EXPECT_FALSE(sawFlag);
    flag = true;
    w.Step();
    EXPECT_TRUE(sawFlag);

    std::vector<std::string> log;
    RoutineHandle child = host->StartRoutine(Trace(&log, "child", 3));
    host->StartRoutine([](RoutineHandle h, std::vector<std::string>* l) -> Routine {
        // Waits on the handle of a routine that is already running, unlike co_await on a Routine,
        // which starts the child itself.
        co_await WaitForRoutine(h);
        l->push_back("waiter");
    }(child, &log));
    // The child needs three frames to log its end, and the waiter may only log after that. Five
    // frames leave room for both.
    w.Step(5);
    EXPECT_EQ(log, (std::vector<std::string>{"child:start", "child:end", "waiter"}));
}

TEST(Routine, AWaitLetsGoOfWhatItsPredicateCapturesOnce) {
    // The wait is named before it is awaited: GCC 12 destroys a capturing lambda written inside the
    // co_await expression twice, which would release the captured state one time too many.
    auto waitFor = [](std::shared_ptr<bool> flag) -> Routine {
        RoutineAwaiter wait = WaitUntil([flag] { return *flag; });
        co_await wait;
        // Keeps the routine alive for one frame past the wait. The predicate's copy of the flag
        // can then be seen to go first (3 to 2), before the parameter goes with the routine (2 to
        // 1).
        co_await NextFrame();
    };
    struct Case {
        bool stop;  // stopped while waiting, or let the wait end
    };
    for (const Case& c : {Case{false}, Case{true}}) {
        TestWorld w;
        Host* host = w.Make("host")->AddBehaviour<Host>();
        auto flag = std::make_shared<bool>(false);
        RoutineHandle h = host->StartRoutine(waitFor(flag));
        w.Step(2);
        EXPECT_EQ(flag.use_count(), 3) << c.stop;  // ours, the routine's parameter, the predicate
        if (c.stop) {
            host->StopRoutine(h);
            w.Step();  // the scheduler drops a stopped routine's wait with its next pass
        } else {
            *flag = true;
            w.Step();
            EXPECT_TRUE(h.IsRunning());
            EXPECT_EQ(flag.use_count(), 2) << c.stop;  // the predicate goes when the wait ends
            w.Step();
        }
        EXPECT_FALSE(h.IsRunning()) << c.stop;
        EXPECT_EQ(flag.use_count(), 1) << c.stop;
    }
}

TEST(Routine, AwaitingAChildRunsItAndGoesOnWhenItEnds) {
    TestWorld w;
    Host* host = w.Make("host")->AddBehaviour<Host>();
    std::vector<std::string> log;
    host->StartRoutine([](std::vector<std::string>* l) -> Routine {
        co_await Trace(l, "instant", 0);
        co_await Trace(l, "slow", 2);
        l->push_back("parent:end");
    }(&log));
    // All three lines are logged inside StartRoutine. The child with 0 frames ends without
    // suspending, so the parent goes straight on and runs the slow one up to its first wait.
    EXPECT_EQ(log, (std::vector<std::string>{"instant:start", "instant:end", "slow:start"}));
    // The slow child ends in the second frame and the parent must go on in that same frame, or the
    // last line would still be "slow:end".
    w.Step(2);
    EXPECT_EQ(log.back(), "parent:end");
    EXPECT_EQ(w.tree.routines().Count(), 0);
}

TEST(Routine, StoppingAParentStopsTheChildItWaitsFor) {
    TestWorld w;
    Host* host = w.Make("host")->AddBehaviour<Host>();
    int ticks = 0;
    RoutineHandle parent = host->StartRoutine([](int* t) -> Routine { co_await Counter(t); }(&ticks));
    w.Step(2);
    host->StopRoutine(parent);
    w.Step(2);
    // One tick at the start and two from the first two frames. The two frames after the stop add
    // none, though only the parent's handle was stopped.
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(w.tree.routines().Count(), 0);
}

TEST(Routine, ARoutineCanStopItselfAndNotStartOnAnInactiveNode) {
    TestWorld w;
    Node* n = w.Make("n");
    Host* host = n->AddBehaviour<Host>();
    int after = 0;
    host->StartRoutine([](Host* h, int* a) -> Routine {
        co_await NextFrame();
        // The call returns into the routine it has just stopped, so code up to the next co_await
        // can still run. The increment behind that wait must not.
        h->StopAllRoutines();
        co_await NextFrame();
        ++*a;
    }(host, &after));
    w.Step(4);
    EXPECT_EQ(after, 0);

    n->SetActive(false);
    int ticks = 0;
    // On an inactive node not even the first step runs, so ticks stays 0 where an active node
    // would give 1.
    EXPECT_FALSE(host->StartRoutine(Counter(&ticks)).IsRunning());
    EXPECT_EQ(ticks, 0);
}

TEST(Routine, AnExceptionEndsOnlyThatRoutineWithALogLine) {
    TestWorld w;
    Host* host = w.Make("host")->AddBehaviour<Host>();
    LogCapture capture;
    RoutineHandle h = host->StartRoutine([]() -> Routine {
        co_await NextFrame();
        // Thrown after a wait, so it surfaces while w.Step() resumes the routine and not inside
        // StartRoutine. The step has to return normally for the checks to be reached.
        throw std::runtime_error("boom");
    }());
    w.Step(2);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(capture.Contains("boom"));
}

namespace {
// A behaviour whose member routines belong to it wherever they are started or awaited.
struct Worker : Behaviour {
    int ticks = 0;
    bool finished = false;
    // Counts before each wait, so ticks is 1 as soon as the routine is started or awaited.
    // finished is set only after all frames have passed, which tells a natural end from a stop.
    Routine Work(int frames) {
        for (int k = 0; k < frames; ++k) {
            ++ticks;
            co_await NextFrame();
        }
        finished = true;
    }
};
struct Boss : Behaviour {
    Worker* worker = nullptr;
    std::vector<std::string> log;
    // Work belongs to the worker although Lead is what runs it. The second log line shows that
    // Lead was resumed, whether Work ended or was stopped.
    Routine Lead() {
        log.push_back("lead:start");
        co_await worker->Work(5);
        log.push_back("lead:after work");
    }
};
}  // namespace

TEST(Routine, AMemberRoutineStopsWithItsOwnBehaviourWhereverItWasStarted) {
    struct Case {
        const char* name;
        bool stopWorkerNode;  // else the boss's node
    };
    for (Case c : {Case{"worker deactivated", true}, Case{"boss deactivated", false}}) {
        TestWorld w;
        Node* workerNode = w.Make("worker");
        Node* bossNode = w.Make("boss");
        Worker* worker = workerNode->AddBehaviour<Worker>();
        Boss* boss = bossNode->AddBehaviour<Boss>();
        boss->worker = worker;
        boss->StartRoutine(boss->Lead());
        w.Step(2);
        // One tick when Lead awaits Work and one in each of two frames. Work(5) has two ticks
        // left, so a child that kept running would reach 5 in the three frames below.
        ASSERT_EQ(worker->ticks, 3) << c.name;
        (c.stopWorkerNode ? workerNode : bossNode)->SetActive(false);
        w.Step(3);
        EXPECT_EQ(worker->ticks, 3) << c.name << ": the child stops either way";
        EXPECT_FALSE(worker->finished) << c.name;
        // Its own object gone, the boss goes on; the boss stopped, nothing goes on.
        const std::vector<std::string> expect =
            c.stopWorkerNode ? std::vector<std::string>{"lead:start", "lead:after work"}
                             : std::vector<std::string>{"lead:start"};
        EXPECT_EQ(boss->log, expect) << c.name;
        EXPECT_EQ(w.tree.routines().Count(), 0) << c.name;
    }
}

TEST(Routine, AMemberRoutineStartedOnAnotherBehaviourBelongsToItsOwn) {
    TestWorld w;
    Node* workerNode = w.Make("worker");
    Worker* worker = workerNode->AddBehaviour<Worker>();
    Host* host = w.Make("host")->AddBehaviour<Host>();
    RoutineHandle h = host->StartRoutine(worker->Work(100));
    // The routine was made by a member of worker, and that decides its owner, not the behaviour it
    // was started on.
    host->StopAllRoutines();
    EXPECT_TRUE(h.IsRunning()) << "the starter's StopAllRoutines leaves it";
    worker->StopAllRoutines();
    EXPECT_FALSE(h.IsRunning());

    // Nor does it start, or keep a parent waiting, while its own node is off.
    workerNode->SetActive(false);
    EXPECT_FALSE(host->StartRoutine(worker->Work(3)).IsRunning());
    bool after = false;
    host->StartRoutine([](Worker* wk, bool* a) -> Routine {
        co_await wk->Work(3);
        *a = true;
    }(worker, &after));
    // True without any Step: awaiting a routine that cannot start lets the parent go on at once,
    // inside StartRoutine.
    EXPECT_TRUE(after);
    // The single tick comes from Work(100) at its start. Neither Work(3) ran a step.
    EXPECT_EQ(worker->ticks, 1);
}
