/*
 * Checks the coroutine tasks: how results, failures and cancellation reach a waiter, and who ends
 * a task that still waits. Tasks start when called and go on as Step runs frames, which last 0.1
 * seconds unless a length is given. Most tests count frames in a coroutine that never returns and
 * writes its count when it is unwound, so the number tells in which frame it was stopped. Timers,
 * background work and tweens are tested on the same base.
 */
#include <thread>

#include <gmock/gmock.h>
#include <sys/resource.h>
#include <unistd.h>

#include "base/subscription.h"
#include "engine/animation/tween.h"
#include "engine/core/time.h"
#include "engine/scene/component.h"
#include "engine/tasks/waits.h"
#include "engine/tasks/workers.h"
#include "tests/support/engine/engine_fixture.h"

namespace scorvex::engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

Task<int> Answer(float seconds, int answer) {
    co_await WaitSeconds(seconds);
    if (answer < 0) throw InvalidOperationException("no answer");
    co_return answer;
}

Task<int> Sum(Task<int> a, Task<int> b) {
    // Both tasks are already running when they are passed in, so awaiting them in turn adds no
    // delay; only the order in which their outcomes are seen is fixed.
    const int first = co_await a;
    co_return first + co_await b;
}

/// Counts frames into a variable of whoever awaits it.
Task<> Count(int& frames, std::function<void()> each = [] {}) {
    // Has no end of its own, so it leaves only by being unwound. The callback runs before the
    // count: a frame in which it destroys the owner is still counted.
    for (;;) {
        co_await NextFrame();
        each();
        ++frames;
    }
}

struct Actor : Component {
    /// Writes how many frames it saw when it is unwound.
    Task<> Act(int& seen, std::function<void()> each = [] {}) {
        int frames = 0;
        // Runs its function when the coroutine's locals are destroyed, however that comes about.
        // It is declared after frames and so goes first, while frames can still be read.
        const Subscription unwinding([&] { seen = frames; });
        co_await Count(frames, each);
    }

    Task<> Await(Task<> task) { co_await task; }
};

class TaskTest : public testing::Test, protected test::TestEngine {
protected:
    Actor& actor_ = Node::Create("actor").AddComponent<Actor>();
    // Stays -1 until a counting coroutine has been unwound, which tells "not stopped yet" from
    // "stopped after no frames".
    int seen_ = -1;
};

TEST_F(TaskTest, ResultsAndFailuresReachTheWaiter) {
    CompletionSource<int> source;
    const Task<int> sum = Sum(Answer(0.5f, 2), source.AsTask());
    const Task<int> failing = Sum(CompletedTask(1), Answer(0.1f, -1));
    Step(5);
    // The first half is there after 0.5 seconds, but the source has no result yet, and asking a
    // pending task for one throws.
    EXPECT_THROW(sum.Result(), InvalidOperationException);
    EXPECT_TRUE(source.TrySetResult(40));
    // The first outcome stands; a later one is refused and changes nothing.
    EXPECT_FALSE(source.TrySetCanceled());
    EXPECT_EQ(sum.Result(), 42);
    EXPECT_EQ(test::FailureOf([&] { failing.Result(); }), "no answer");
    EXPECT_THAT(TakeLog(), IsEmpty());
}

TEST_F(TaskTest, DelaysCountScaledTimeFromTheNextFrame) {
    Time::SetScale(0.5f);
    const Task<> scaled = WaitSeconds(1);
    const Task<> unscaled = WaitUnscaledSeconds(1);
    Step(59, 1.0f / 60);
    EXPECT_FALSE(unscaled.IsDone());
    Step(1, 1.0f / 60);
    EXPECT_TRUE(unscaled.IsDone());
    // At half speed a second of scaled time takes 120 frames of 1/60: 60 above, and 60 from here
    // on.
    Step(59, 1.0f / 60);
    EXPECT_FALSE(scaled.IsDone());
    Step(1, 1.0f / 60);
    EXPECT_TRUE(scaled.IsDone());

    Task<> begunInInput;
    // Posted work runs within the coming step. A wait for the next frame that begins there must
    // not be met by that same frame.
    Engine::Current().MainThread()->Post([&] { begunInInput = NextFrame(); });
    Step();
    EXPECT_TRUE(begunInInput.IsPending());
}

TEST_F(TaskTest, AFailureThatNobodyAwaitsIsReportedOnce) {
    Answer(0.1f, -1);
    // Holding the task is not awaiting it, so its failure is reported as well, after 0.2 seconds.
    // TakeLog empties the log, so each check sees only what is new.
    const Task<> kept = actor_.StartRoutine(Answer(0.2f, -1));
    Step();
    EXPECT_THAT(TakeLog(), ElementsAre(HasSubstr("no answer")));
    Step(3);
    EXPECT_THAT(TakeLog(), ElementsAre(HasSubstr("no answer")));
}

TEST_F(TaskTest, ATokenCancelsTheWaitAndThoseBehindItSilently) {
    const CancellationSource source;
    const Task<> waiter = actor_.Await(WaitUntil([] { return false; }, source.Token()));
    Step();
    source.Cancel();
    Step();
    EXPECT_EQ(waiter.Status(), TaskStatus::Canceled);
    EXPECT_THROW(waiter.Result(), OperationCanceledException);
    // A wait that begins with a token already cancelled is over at once, without a frame.
    EXPECT_EQ(WaitSeconds(1, source.Token()).Status(), TaskStatus::Canceled);
    EXPECT_THAT(TakeLog(), IsEmpty());
}

TEST_F(TaskTest, AMemberCoroutineEndsWithItsObjectAndCancelsItsWaiters) {
    Actor& other = Node::Create("other").AddComponent<Actor>();
    const Task<> waiter = other.Await(actor_.Act(seen_));
    Step(2);
    actor_.GetNode().Destroy();
    Step();
    // Destroy takes effect only once the frame has run, so the third frame still counts, unlike
    // with DestroyNow.
    EXPECT_EQ(seen_, 3);
    Step();
    EXPECT_EQ(waiter.Status(), TaskStatus::Canceled);
}

TEST_F(TaskTest, AnOwnerMayBeDestroyedFromInsideTheTaskItAwaits) {
    actor_.Act(seen_, [&] { actor_.GetNode().DestroyNow(); });
    Step(3);
    // The part went on to its next wait, with the locals of its caller still there.
    EXPECT_EQ(seen_, 1);
}

TEST_F(TaskTest, AnotherOwnersWorkOutlivesItsWaiter) {
    Actor& other = Node::Create("other").AddComponent<Actor>();
    const auto waitFor = [](Actor&, Actor& worker, int& seen) -> Task<> { co_await worker.Act(seen); };
    waitFor(other, actor_, seen_);
    other.GetNode().DestroyNow();
    Step(4);
    actor_.DestroyNow();
    // Destroying the waiter's owner leaves the work it awaited running: all four frames are
    // counted before the worker itself goes.
    EXPECT_EQ(seen_, 4);
}

TEST_F(TaskTest, ARoutineAlsoStopsWhenItsNodeIsSwitchedOff) {
    int plainSeen = -1;
    const Task<> plain = actor_.Act(plainSeen);
    actor_.StartRoutine(actor_.Act(seen_));
    Step();
    // Disabling the component alone stops neither, so frame 2 counts for both. Switching the node
    // off ends the routine at 2, while the plain task goes on to 3.
    actor_.SetEnabled(false);
    Step();
    actor_.GetNode().SetActive(false);
    Step();
    plain.Stop();
    EXPECT_EQ(seen_, 2);
    EXPECT_EQ(plainSeen, 3);
}

TEST_F(TaskTest, ReplacingAKeptTaskStopsTheOldWorkWhereItWaits) {
    int newSeen = -1;
    Task<> slot;
    ReplaceTask(slot, actor_.Act(seen_));  // a default slot takes the work as it is
    Step(2);
    ReplaceTask(slot, actor_.Act(newSeen));
    Step(3);
    EXPECT_EQ(seen_, 2);  // unwound at once, and counted no further
    EXPECT_TRUE(slot.IsPending());

    // Without a successor the old work is still stopped, and the slot is left as a finished task.
    ReplaceTask(slot);
    EXPECT_EQ(newSeen, 3);
    EXPECT_TRUE(slot.IsDone());
    const Task<> finished = WaitFrames(1);
    Step();
    slot = finished;
    ReplaceTask(slot, WaitFrames(1));
    // Replacing a task that has already ended must not turn its outcome into a cancellation.
    EXPECT_EQ(finished.Status(), TaskStatus::Succeeded);
    EXPECT_TRUE(slot.IsPending());
    EXPECT_THAT(TakeLog(), IsEmpty());
}

TEST_F(TaskTest, WhenAnyDropsTheWaitsThatLost) {
    int polls = 0;
    const Task<std::size_t> any = WhenAny({WaitUntil([&] { return ++polls < 0; }), Answer(0.2f, 1)});
    Step(5);
    EXPECT_EQ(any.Result(), 1u);
    // Three polls in five frames: the losing wait is stopped when the answer arrives after 0.2
    // seconds.
    EXPECT_EQ(polls, 3);
    // A default task counts as done, so it wins at once, by its index.
    EXPECT_EQ(WhenAny({WaitSeconds(1), Task<>()}).Result(), 1u);
}

TEST_F(TaskTest, WhenAllWaitsForAllButNotAfterAFailure) {
    const Task<> all = WhenAll({Answer(0.1f, 1), WaitFrames(3), Task<>()});
    const Task<> failing = WhenAll({WaitSeconds(9), Answer(0.1f, -1)});
    // WhenEnded makes the cancellation an ordinary result instead of passing it on to whoever
    // waits.
    const Task<TaskStatus> ended = WhenEnded(actor_.Act(seen_));
    actor_.Destroy();
    Step(2);
    EXPECT_FALSE(all.IsDone());
    EXPECT_THROW(failing.Result(), InvalidOperationException);
    EXPECT_EQ(ended.Result(), TaskStatus::Canceled);
    Step();
    EXPECT_EQ(all.Status(), TaskStatus::Succeeded);
}

TEST_F(TaskTest, TimersKeepTheirBeatAndEndWithTheirOwner) {
    int beats = 0;
    int rings = 0;
    {
        const Owner owner;
        Every(owner, 0.25f, [&] { ++beats; });
        After(owner, 0.5f, [&] { ++rings; });
        After(owner, 3, [&] { ++rings; });
        Step(20);
    }
    Step(20);
    // Twenty frames make 2 seconds, so 2 / 0.25 = 8 beats. The beat due at 0.25 comes in the frame
    // at 0.3, yet the next is due at 0.5; counting anew from each late frame would give only 6.
    // The ring due at 3 seconds is lost with its owner.
    EXPECT_EQ(beats, 8);
    EXPECT_EQ(rings, 1);
}

TEST_F(TaskTest, BackgroundWorkRunsOnAnotherThreadAndBringsBackItsFailure) {
    Engine::Current().Service<Workers>().Start();
    std::thread::id worker;
    const Task<> job = RunInBackground([&] {
        worker = std::this_thread::get_id();
        throw IOException("disk");
    });
    while (!job.IsDone()) Step();
    EXPECT_THROW(job.Result(), IOException);
    EXPECT_NE(worker, std::this_thread::get_id());
}

TEST_F(TaskTest, BackgroundThreadsTakeTheirPriorityBeforeTheNextJob) {
    auto& workers = Engine::Current().Service<Workers>();
    workers.Start();
    const auto niceness = [this] {
        int seen = 0;
        // On Linux niceness belongs to a thread, so it has to be read from inside the job, by the
        // thread's own id.
        const Task<> job = RunInBackground([&] { seen = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())); });
        while (!job.IsDone()) Step();
        job.Result();
        return seen;
    };
    const int normal = niceness();
    workers.SetPriority(ThreadPriority::Low);
    // Both threads may take the job; each lowers itself once it is its turn.
    EXPECT_EQ(niceness(), normal + 10);
    EXPECT_EQ(niceness(), normal + 10);
}

// Makes its own engine instead of using the fixture, as the engine has to end within the test. The
// pointer copied into the coroutine shows whether its frame was freed: 2 owners while it waits, 1
// afterwards.
TEST(TaskShutdownTest, TheEngineUnwindsWhatStillWaits) {
    const auto waitForEver = [](std::shared_ptr<int>) -> Task<> { co_await CompletionSource<>(); };
    const auto held = std::make_shared<int>();
    {
        const test::TestEngine engine;
        waitForEver(held);
        EXPECT_EQ(held.use_count(), 2);
    }
    EXPECT_EQ(held.use_count(), 1);
}

TEST_F(TaskTest, ATweenEasesToExactlyItsEnd) {
    Node& node = actor_.GetNode();
    const Task<> tween = TweenPosition(node, {100, 0.1f, 0}, 0.4f, Ease::InQuad);
    Step(2);
    // Halfway through, InQuad gives 0.5 * 0.5 = 0.25 of the way.
    EXPECT_NEAR(node.LocalPosition().X, 25, 1e-3);
    Step(2);
    EXPECT_TRUE(tween.IsDone());
    EXPECT_EQ(node.LocalPosition(), (Vec3{100, 0.1f, 0}));

    // Two full turns end in the orientation they start from, so the angles themselves must be
    // eased: 3/8 of 720 is 270.
    TweenRotation(node, {}, {0, 0, 720}, 0.8f, Ease::Linear);
    Step(3);
    EXPECT_NEAR(node.LocalRotation().Euler().Z, 270, 0.01);
}

TEST(EaseTest, EveryCurveIsContinuousFromZeroToOne) {
    for (int index = 0; index < static_cast<int>(Ease::Hold); ++index) {
        for (int step = 0; step < 1000; ++step) {
            const auto at = [&](int i) { return Evaluate(static_cast<Ease>(index), static_cast<float>(i) / 1000); };
            // A step of 1/1000 may change the value by 0.02 at most, which leaves room for steep
            // curves but not for a jump.
            ASSERT_NEAR(at(step), at(step + 1), 0.02) << index << " at " << step;
        }
    }
    // 4 * 0.25^3 = 0.0625; the name is found whatever its case.
    EXPECT_FLOAT_EQ(Evaluate(*FindEase("inoutcubic"), 0.25f), 0.0625f);
    EXPECT_EQ(FindEase("OutBounce"), Ease::OutBounce);
}

}  // namespace
}  // namespace scorvex::engine
