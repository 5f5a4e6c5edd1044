/*
 * Checks the asynchronous tools that the client's network code builds on: promises, a queue that
 * hands out promises, coroutines that are promises themselves, and the context that brings work to
 * the main thread. Little here moves on its own: coroutines, delays and posted work advance when a
 * test steps engine_, and time passes when it advances clock_. Several tests therefore write a
 * trace into a string, whose letters show what ran, in which order and in which frame.
 */
#include <thread>

#include "base/subscription.h"
#include "base/text.h"
#include "client/net/async/async_queue.h"
#include "client/net/async/coroutine.h"
#include "client/net/async/main_thread_context.h"
#include "client/net/logging/memory_logs.h"
#include "tests/client/net/net_fixture.h"

namespace scorvex {
namespace {

using test::FailureOf;
using testing::HasSubstr;

using Promises = test::NetFixture;
using Routines = test::NetFixture;
using MainThread = test::NetFixture;

std::exception_ptr Broken(const std::string& message = "Broken.") {
    return std::make_exception_ptr(IOException(message));
}

// Continuations run from the newest to the oldest, so 'b' comes before 'a'. One added after the
// result is set runs at once, which puts 'c' last and gives "bac".
TEST_F(Promises, CompleteOnceAndContinueNewestFirst) {
    const Promise<int> promise;
    std::string order;
    EXPECT_EQ(FailureOf([&] { promise.GetResult(); }), "Promise is not yet fulfilled.");
    promise.ContinueWith([&](const auto&) { order += 'a'; });
    // Its failure goes to the promise that ContinueWith returned. It runs between 'b' and 'a', and
    // 'a' still gets its turn.
    const auto thrown = promise.ContinueWith([](const auto&) { throw IOException("Broken."); });
    const auto doubled =
        promise.ContinueWith([&](const Promise<int>& done) { return order += 'b', done.GetResult() * 2; });
    {
        // The owner dies at the end of the block, before the result is set, and its continuation
        // goes with it: no '!' appears.
        const engine::Owner gone;
        promise.ContinueWith(gone, [&](const auto&) { order += '!'; });
    }
    promise.SetResult(4);
    promise.ContinueWith([&](const auto&) { order += 'c'; });

    EXPECT_EQ(order, "bac");
    EXPECT_EQ(doubled.GetResult(), 8);
    EXPECT_THROW(thrown.GetResult(), IOException);
    EXPECT_FALSE(promise.TrySetResult(5) || promise.TrySetFailed(Broken()));
    EXPECT_EQ(FailureOf([&] { promise.SetResult(5); }), "Promise is already fulfilled.");
    // Disposal keeps the result readable for ToString, but a later SetFailed now reports the
    // disposal instead of "already fulfilled".
    promise.Dispose();
    EXPECT_EQ(promise.ToString(), "Fulfilled promise, result=4.");
    EXPECT_THROW(promise.SetFailed(Broken()), ObjectDisposedException);
}

TEST_F(Promises, CombineOutcomes) {
    const Promise<> a, b, c, never;
    // The promise a is listed twice, yet its error is collected once, while b brings two errors of
    // its own: "a b1 b2".
    const auto all = Promise<>::WhenAll({a, b, a, c});
    const auto any = Promise<>::WhenAny(never, a);
    a.SetFailed(Broken("a"));
    b.SetFailed({Broken("b1"), Broken("b2")});
    EXPECT_EQ(FailureMessage(any.UnwrappedError()), "a");
    // Two failures do not end WhenAll early. It waits for c, whose disposal counts as an end but
    // adds no error.
    EXPECT_FALSE(all.IsCompleted());
    c.Dispose();

    EXPECT_THROW(all.GetResult(), AggregateException);
    EXPECT_EQ(Join(" ", FailureAs<AggregateException>(all.Error())->InnerExceptions(), FailureMessage), "a b1 b2");
    EXPECT_THROW(Promise<>::WhenAll({}), ArgumentOutOfRangeException);
}

TEST_F(Promises, ComeBackToTheMainThread) {
    AsyncQueue<int> queue;
    std::thread::id thread;
    const auto take = queue.DequeueAsync();
    take.ContinueWith([&](const auto&) { thread = std::this_thread::get_id(); });
    // The join makes sure that the item is in. The result is there at once, but the continuation
    // waits for the next Step on the main thread, and until then the id stays that of no thread.
    std::jthread([&] { queue.Enqueue(1); }).join();
    EXPECT_EQ(take.GetResult(), 1);
    EXPECT_EQ(thread, std::thread::id());
    engine_.Step();
    EXPECT_EQ(thread, std::this_thread::get_id());
}

// The promise is taken by value, so the coroutine's frame keeps its own handle however long it
// waits.
engine::Task<int> Await(Promise<int> promise) { co_return co_await promise; }

TEST_F(Promises, CanBeAwaitedByTasks) {
    const Promise<int> good, bad, dropped;
    const auto succeeding = Await(good), failing = Await(bad), cancelled = Await(dropped);
    good.SetResult(3);
    bad.SetFailed(Broken());
    dropped.Dispose();
    EXPECT_EQ(succeeding.Result(), 3);
    EXPECT_THROW(failing.Result(), AggregateException);
    EXPECT_THROW(cancelled.Result(), OperationCanceledException);

    // A promise disposed after it got its result can still be awaited, unlike the dropped one,
    // which was disposed while pending and cancels its task.
    good.Dispose();
    EXPECT_EQ(Await(good).Result(), 3);
}

TEST_F(Promises, QueueHandsOutItemsInOrderUntilClosed) {
    AsyncQueue<int> queue;
    queue.Enqueue(1);
    queue.Enqueue(2);
    EXPECT_EQ(queue.DequeueAsync().GetResult(), 1);
    EXPECT_EQ(queue.DequeueAsync().GetResult(), 2);
    const auto pending = queue.DequeueAsync();
    // Only one dequeue may be pending at a time.
    EXPECT_THROW(queue.DequeueAsync(), InvalidOperationException);

    // Closing fails the pending dequeue with the given error, and later calls get the same error,
    // apart from TryEnqueue, which returns false.
    queue.Close(Broken());
    EXPECT_THROW(pending.GetResult(), IOException);
    EXPECT_THROW(queue.DequeueAsync().GetResult(), IOException);
    EXPECT_THROW(queue.Enqueue(3), IOException);
    EXPECT_FALSE(queue.TryEnqueue(3));
}

// Works as a probe. The cleanUp subscription fires when the frame is destroyed, so "end" appears
// on success, failure and disposal alike, while "resumed" shows that the yielded source succeeded.
// The trace is held by reference and must outlive the routine.
Coroutine<int> Relay(Promise<int> source, std::string& trace) {
    const Subscription cleanUp([&] { trace += "end"; });
    trace += "start ";
    co_yield -1;
    co_yield source;
    trace += "resumed ";
    co_yield source.GetResult();
}

TEST_F(Routines, WaitForWhatTheyYieldAndEndWithTheLastValue) {
    const Promise<int> source;
    std::string trace;
    const auto routine = Relay(source, trace);
    EXPECT_EQ(trace, "");
    engine_.Step(5);
    source.SetResult(7);
    EXPECT_EQ(trace, "start ");
    engine_.Step(2);
    EXPECT_EQ(trace, "start resumed end");
    EXPECT_EQ(routine.GetResult(), 7);
    EXPECT_EQ(routine.ToString(), "Coroutine, complete");
    EXPECT_TRUE(source.IsDisposed());
}

// The routine fails at the yield, so "resumed" is missing. The second Relay has its error read by
// its continuation and stays out of the log, where only "Unread." is reported.
TEST_F(Routines, FailWithAYieldedPromiseAndWarnWhenNobodyLooks) {
    std::string trace, ignored;
    const auto source = Promise<int>::FromError(Broken("Unread."));
    const auto routine = Relay(source, trace);
    Relay(Promise<int>::FromError(Broken("Read.")), ignored).ContinueWith([](const auto& done) { done.Error(); });
    const auto shielded = routine.IgnoreFault();
    EXPECT_EQ(routine.ToString(), "Coroutine, running");
    engine_.Step(6);

    EXPECT_THAT(routine.ToString(), testing::StartsWith("Coroutine, error: "));
    EXPECT_THAT(routine.ToString(), HasSubstr("(Inner Exception #0) IOException: Unread.<---"));
    EXPECT_EQ(trace, "start end");
    EXPECT_EQ(routine.Error(), source.Error());
    EXPECT_NO_THROW(shielded.GetResult());
    EXPECT_EQ(MemoryLogs::Contents(),
              "01/15/2026 12:00:00 [Warnings] #Promises #Coroutine "
              "Coroutine was finished with error: IOException: Unread.\n");
}

// The loop counts first and yields afterwards, so the first pass already makes one step. The owner
// is what ends it: once it is destroyed, the counting stops.
Coroutine<> Count(const engine::Owner&, int& steps, std::function<void()> each = [] {}) {
    for (;; co_yield NextPass) ++steps, each();
}

Coroutine<> Nest(const engine::Owner& owner, int& steps) { co_yield Count(owner, steps); }

// The inner routine starts in the pass that yields it, which makes 1 step, and then advances twice
// in each pass: 1 + 2 = 3.
TEST_F(Routines, AYieldedRoutineStartsInTheSamePassAndThenRunsTwiceAsFast) {
    int steps = 0;
    auto owner = std::make_unique<engine::Owner>();
    const auto outer = Nest(*owner, steps);
    engine_.Step();
    EXPECT_EQ(steps, 1);
    engine_.Step();
    EXPECT_EQ(steps, 3);

    owner.reset();
    engine_.Step();
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(outer.IsDisposed());
}

TEST_F(Routines, EndWhenDisposedFromOutsideOrInside) {
    std::string trace;
    const auto waiting = Relay({}, trace);
    const engine::Owner owner;
    int steps = 0;
    // The callback needs the promise that Count has yet to return. That works because a routine
    // does not start before the first Step, when self is already filled.
    std::optional<Promise<>> self;
    self = Count(owner, steps, [&] { self->Dispose(); });
    engine_.Step(3);
    waiting.Dispose();
    EXPECT_EQ(trace, "start end");
    EXPECT_EQ(steps, 1);
}

// The 10 seconds pass before the first step and do not count. After it 2.9 seconds are too few,
// and 0.1 more makes the full 3.
TEST_F(Routines, DelaysCountFromTheFirstStep) {
    const auto delay = Promise<>::Delayed(TimeSpan::FromSeconds(3));
    for (const double seconds : {10.0, 2.9}) {
        clock_.Advance(TimeSpan::FromSeconds(seconds));
        engine_.Step();
    }
    EXPECT_FALSE(delay.IsCompleted());
    clock_.Advance(TimeSpan::FromSeconds(0.1));
    engine_.Step();
    EXPECT_TRUE(delay.IsCompleted());
}

// Uses an engine of its own, so that the test can destroy it while the routine waits. The frame is
// cleaned up, which adds "end", but the continuation's '!' is not.
TEST(RoutinesAtExit, AreDestroyedWithTheEngineWithoutRunningContinuations) {
    std::string trace;
    {
        test::TestEngine engine;
        Relay({}, trace).ContinueWith([&](const auto&) { trace += '!'; });
        engine.Step(3);
    }
    EXPECT_EQ(trace, "start end");
}

// The failing item takes one of the five places, so the first frame reaches "abcd". The second
// runs e and the item that posts f, and f itself waits for the third.
TEST_F(MainThread, RunsFiveItemsAFrameAndSurvivesFailures) {
    const auto context = MainThreadContext::GetOrCreate();
    std::string order;
    context->Post([] { throw IOException("Broken."); });
    for (const char name : std::string("abcde")) context->Post([&, name] { order += name; });
    context->Post([&] { context->Post([&] { order += 'f'; }); });
    for (int frame = 0; frame < 3; ++frame, order += '|') engine_.Step();

    EXPECT_EQ(order, "abcd|e|f|");
    EXPECT_THAT(MemoryLogs::Contents(), HasSubstr("while executing synchronized task at main thread:\r\n IOException"));
    context->Dispose();
    EXPECT_THROW(context->Post([] {}), InvalidOperationException);
}

TEST_F(MainThread, SendCarriesAFailureBackToItsThread) {
    const Promise<> sent;
    // The context is fetched in the capture, which is evaluated on the main thread. Send holds the
    // sender until the main thread has run the action, so the main thread must keep going in
    // Finish instead of joining first.
    const std::jthread sender([&, context = MainThreadContext::GetOrCreate()] {
        EXPECT_THROW(context->Send([] { throw IOException("Broken."); }), TargetInvocationException);
        sent.TrySetCompleted();
    });
    Finish(sent);
}

}  // namespace
}  // namespace scorvex
