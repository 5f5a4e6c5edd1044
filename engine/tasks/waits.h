#pragma once

#include <functional>
#include <vector>

#include "engine/tasks/cancellation.h"
#include "engine/tasks/task.h"

// A wait is a task, so it can be awaited, kept or combined. It lasts only while somebody holds or awaits it.
// Waits end in the task step of a later frame, in the order they began.
namespace scorvex::engine {

[[nodiscard]] Task<> NextFrame(CancellationToken token = {});
[[nodiscard]] Task<> WaitFrames(int count, CancellationToken token = {});
/// Ends after this frame has been drawn.
[[nodiscard]] Task<> EndOfFrame();
/// Counts scaled frame time.
[[nodiscard]] Task<> WaitSeconds(float seconds, CancellationToken token = {});
[[nodiscard]] Task<> WaitUnscaledSeconds(float seconds, CancellationToken token = {});
/// Tests at once, then once a frame. A failure of the test fails the wait.
[[nodiscard]] Task<> WaitUntil(std::function<bool()> condition, CancellationToken token = {});
[[nodiscard]] Task<> WaitWhile(std::function<bool()> condition, CancellationToken token = {});

/// Succeeds when all have, and ends like the first that fails or is cancelled.
[[nodiscard]] Task<> WhenAll(std::vector<Task<>> tasks);
/// Ends like the first to end; its result is that one's index. Coroutines among the others go on.
[[nodiscard]] Task<std::size_t> WhenAny(std::vector<Task<>> tasks);
/// Waits for `task` to end in any way, and tells how. A failure is reported rather than thrown.
[[nodiscard]] Task<TaskStatus> WhenEnded(Task<> task);

/// Timers on scaled time. They end with `owner`, or when the returned task is stopped.
Task<> After(const Owner& owner, float seconds, std::function<void()> action);
Task<> Every(const Owner& owner, float seconds, std::function<void()> action);

}  // namespace scorvex::engine
