#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/owner.h"

namespace scorvex::engine {

enum class TaskStatus { Pending, Succeeded, Failed, Canceled };

/// What the copies of a `Task` share. Only the task library uses it directly.
///
/// Whoever waits holds what it waits for, never the other way round, so a wait that nobody needs any more just goes
/// away. A coroutine holds its own state until it ends or is stopped.
class TaskState : public std::enable_shared_from_this<TaskState> {
public:
    ~TaskState();

    TaskStatus Status() const { return status_; }
    bool IsDone() const { return status_ != TaskStatus::Pending; }

    /// Each settles a pending task and continues those that wait for it; false when it was done already.
    bool Succeed();
    bool Fail(std::exception_ptr failure);
    bool Cancel();
    /// Cancels, and unwinds the coroutine without resuming it. It may be called from destructors, so those that wait
    /// hear of it only when tasks next run.
    void Stop();

    /// Calls `continuation` when the task is done, or at once if it is.
    void WhenDone(std::function<void()> continuation);
    /// Keeps `input` going until this task is done.
    void DependOn(std::shared_ptr<TaskState> input);
    /// The failure, or null. Whoever asks is responsible for it; a failure that nobody asks for is reported.
    std::exception_ptr TakeNoteOfFailure();
    void ThrowUnlessSucceeded();
    void ReportFailureAtOnce();

    // The coroutine's side.
    void Begin(std::coroutine_handle<> frame, const Owner* owner);
    /// Returns whether the coroutine has to suspend.
    bool Await(TaskState& awaited);
    void End(std::exception_ptr failure);

    /// Tells the waiters of stopped tasks.
    static void FinishStopped();
    static void StopAll();

private:
    bool Settle(TaskStatus status);
    void Continue();
    void Resume();
    bool TryUnwind();
    void DestroyFrame();

    TaskStatus status_ = TaskStatus::Pending;
    std::exception_ptr failure_;
    bool failureNoted_ = false;
    std::vector<std::function<void()>> continuations_;
    std::vector<std::shared_ptr<TaskState>> inputs_;

    std::coroutine_handle<> frame_;
    bool running_ = false;
    Lifetime owner_;
    /// The coroutine that this one awaits, when that is a mere part of it and stops with it.
    std::weak_ptr<TaskState> part_;
};

template <class T>
struct TaskStateOf : TaskState {
    std::optional<T> Value;
};

template <>
struct TaskStateOf<void> : TaskState {};

}  // namespace scorvex::engine
