/*
 * Moves each task from pending to one final status and drives the coroutine behind it, if there is
 * one. A promise calls Begin at creation, Await at a co_await and End at the final suspension;
 * settling runs the stored continuations, which resume the waiting coroutines. Stop settles too,
 * but leaves continuations, and frames that cannot go yet, to a ledger that FinishStopped works
 * through later. Nothing here locks, so tasks belong to one thread.
 */
#include "engine/tasks/task.h"

#include <unordered_set>

#include "base/failures.h"
#include "engine/core/log.h"

namespace scorvex::engine {
namespace {

struct Ledger {
    // Plain pointers stay valid because the promise in a live frame holds the state, and
    // DestroyFrame removes the entry before the frame goes.
    std::unordered_set<TaskState*> Coroutines;
    std::vector<std::shared_ptr<TaskState>> Stopped;
};

// Never destroyed: static owners may still stop their tasks while the process ends.
Ledger& TheLedger() {
    static auto* const ledger = new Ledger;
    return *ledger;
}

bool IsCancellation(const std::exception_ptr& failure) { return FailureAs<OperationCanceledException>(failure); }

void ReportUnobserved(const std::exception_ptr& failure) {
    const auto& listeners = UnobservedTaskFailure();
    if (!listeners.HasListeners()) return ReportFailure(failure, "A task that nobody awaited");
    try {
        listeners.Raise(failure);
    } catch (...) {
        ReportFailure(std::current_exception(), "A listener of unobserved task failures");
    }
}

}  // namespace

Signal<const std::exception_ptr&>& UnobservedTaskFailure() {
    // Never destroyed, like the ledger: a task may end while the process does.
    static auto* const signal = new Signal<const std::exception_ptr&>;
    return *signal;
}

TaskState::~TaskState() {
    if (failure_ && !failureNoted_) ReportUnobserved(failure_);
}

bool TaskState::Succeed() { return Settle(TaskStatus::Succeeded); }

bool TaskState::Cancel() { return Settle(TaskStatus::Canceled); }

bool TaskState::Fail(std::exception_ptr failure) {
    if (!failure) throw ArgumentNullException("failure");
    if (IsDone()) return false;
    // This carries cancellation along a chain: awaiting a cancelled task throws, the exception
    // leaves the waiter's coroutine, and End brings it here to become Canceled, with no failure
    // kept to report.
    if (IsCancellation(failure)) return Cancel();
    failure_ = std::move(failure);
    return Settle(TaskStatus::Failed);
}

bool TaskState::Settle(TaskStatus status) {
    if (IsDone()) return false;
    status_ = status;
    Continue();
    return true;
}

void TaskState::Continue() {
    const auto self = shared_from_this();
    inputs_.clear();
    for (const auto& continuation : std::exchange(continuations_, {})) RunGuarded("After a task", continuation);
}

void TaskState::Stop() {
    if (IsDone()) return;
    const auto self = shared_from_this();
    status_ = TaskStatus::Canceled;
    inputs_.clear();
    if (!TryUnwind() || !continuations_.empty()) TheLedger().Stopped.push_back(self);
}

// A frame stays while it runs, and while a part of it does, because the part may refer to its locals.
bool TaskState::TryUnwind() {
    if (running_) return false;
    if (const auto part = part_.lock()) {
        part->Stop();
        if (!part->TryUnwind()) return false;
    }
    DestroyFrame();
    return true;
}

void TaskState::DestroyFrame() {
    if (!frame_) return;
    TheLedger().Coroutines.erase(this);
    // Emptied before the destroy, since destructors of locals may lead back here. The frame's
    // reference to this state goes too, so each caller holds its own.
    std::exchange(frame_, {}).destroy();
}

void TaskState::FinishStopped() {
    for (const auto& task : std::exchange(TheLedger().Stopped, {})) {
        if (task->TryUnwind()) {
            task->Continue();
        } else {
            // Goes to the fresh list, so a frame that is still running is tried again at the next
            // call, not in this loop.
            TheLedger().Stopped.push_back(task);
        }
    }
}

void TaskState::StopAll() {
    std::vector<std::shared_ptr<TaskState>> tasks;
    for (TaskState* task : TheLedger().Coroutines) tasks.push_back(task->shared_from_this());
    for (const auto& task : tasks) task->Stop();
    for (const auto& task : std::exchange(TheLedger().Stopped, {})) task->TryUnwind();
}

void TaskState::WhenDone(std::function<void()> continuation) {
    if (IsDone()) {
        continuation();
    } else {
        continuations_.push_back(std::move(continuation));
    }
}

void TaskState::DependOn(std::shared_ptr<TaskState> input) {
    if (!IsDone()) inputs_.push_back(std::move(input));
}

std::exception_ptr TaskState::TakeNoteOfFailure() {
    if (failure_) failureNoted_ = true;
    return failure_;
}

void TaskState::ThrowUnlessSucceeded() {
    if (status_ == TaskStatus::Pending) throw InvalidOperationException("The task has no result yet.");
    if (status_ == TaskStatus::Canceled) throw OperationCanceledException();
    if (status_ == TaskStatus::Failed) std::rethrow_exception(TakeNoteOfFailure());
}

void TaskState::ReportFailureAtOnce() {
    // A plain `this` will do, as the state itself stores the continuation; a shared pointer would
    // make a pending state hold itself. A waiter registered earlier runs first and notes the
    // failure, so nothing is reported then.
    WhenDone([this] {
        if (failure_ && !failureNoted_) ReportUnobserved(TakeNoteOfFailure());
    });
}

void TaskState::Begin(std::coroutine_handle<> frame, const Owner* owner) {
    frame_ = frame;
    running_ = true;
    TheLedger().Coroutines.insert(this);
    if (!owner) return;
    owner_ = owner->GetLifetime();
    if (owner->IsAlive()) {
        owner->Adopt(weak_from_this());
    } else {
        // With running_ set this only marks the task cancelled: the body still runs until it
        // reaches Await or End, where the frame is destroyed.
        Stop();
    }
}

bool TaskState::Await(TaskState& awaited) {
    // A waiter stopped while running has to suspend even if the awaited task is done, because its
    // frame is destroyed from there.
    if (awaited.IsDone() && !IsDone()) return false;

    // Two holders, its own frame and our awaiter, mean that nobody else has an interest in that coroutine.
    const bool isPart = awaited.frame_ && awaited.weak_from_this().use_count() == 2 &&
                        (awaited.owner_ == Lifetime() || awaited.owner_ == owner_);
    part_ = isPart ? awaited.weak_from_this() : std::weak_ptr<TaskState>();
    // Has to come before TryUnwind, which refuses a running coroutine.
    running_ = false;

    if (IsDone()) {
        shared_from_this()->TryUnwind();
    } else {
        awaited.WhenDone([waiter = weak_from_this()] {
            if (const auto task = waiter.lock()) task->Resume();
        });
    }
    return true;
}

void TaskState::Resume() {
    if (IsDone()) return;
    part_.reset();
    running_ = true;
    frame_.resume();
}

void TaskState::End(std::exception_ptr failure) {
    const auto self = shared_from_this();
    running_ = false;
    // This destroys the promise too, hence `self` and a `failure` passed by value. Locals are gone
    // before any waiter resumes.
    DestroyFrame();
    if (!failure) {
        Succeed();
    } else if (!Fail(failure) && !IsCancellation(failure)) {
        ReportFailure(failure, "A task that was being stopped");
    }
}

Task<> detail::WithoutResult(std::shared_ptr<TaskState> state) {
    if (!state) return {};
    const auto outcome = std::make_shared<TaskStateOf<void>>();
    outcome->DependOn(state);
    state->WhenDone([source = state.get(), weakOutcome = std::weak_ptr(outcome)] {
        const auto outcome = weakOutcome.lock();
        // Returning here leaves the failure unnoted, so the source still reports it.
        if (!outcome || outcome->IsDone()) return;
        switch (source->Status()) {
            case TaskStatus::Failed: outcome->Fail(source->TakeNoteOfFailure()); break;
            case TaskStatus::Canceled: outcome->Cancel(); break;
            default: outcome->Succeed();
        }
    });
    return Task<>(outcome);
}

}  // namespace scorvex::engine
