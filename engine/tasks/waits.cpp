/*
 * Makes waits and their combinations from plain task states, settled by polling or by other tasks.
 * Schedule lists a wait weakly; RunFrameWaits polls the list and drops entries that are done or no
 * longer held, while end-of-frame waits have a list of their own. Combinations are not polled:
 * Follow attaches a reaction to each input, and the reactions settle one shared outcome. The lists
 * are global, so Reset empties them after stopping the coroutines.
 */
#include "engine/tasks/waits.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/tasks/scheduler.h"

namespace scorvex::engine {
namespace {

/// Frame lengths are single precision, so ten frames of 0.1 s need a little slack to count as one second.
constexpr double TimeSlack = 1e-5;

struct Wait : TaskStateOf<void> {
    std::function<bool()> IsOver;
    CancellationToken Token;
    // RunFrameWaits skips a wait begun in the current frame: one from frame 10 is first polled in
    // frame 11, so a loop around NextFrame advances once a frame.
    std::int64_t StartFrame = Time::Frame();

    void Poll() {
        if (Token.IsCancellationRequested()) {
            Cancel();
            return;
        }
        try {
            if (!IsOver || IsOver()) Succeed();
        } catch (...) {
            Fail(std::current_exception());
        }
    }
};

std::vector<std::weak_ptr<Wait>> frameWaits;
std::vector<std::weak_ptr<Wait>> endOfFrameWaits;

std::shared_ptr<Wait> Schedule(std::function<bool()> isOver, CancellationToken token) {
    auto wait = std::make_shared<Wait>();
    wait->IsOver = std::move(isOver);
    wait->Token = std::move(token);
    if (wait->Token.IsCancellationRequested()) wait->Cancel();
    frameWaits.push_back(wait);
    return wait;
}

/// Passes the failure or cancellation of `input` on to `outcome`; true when there was neither.
bool PassOnMishap(TaskState& input, TaskState& outcome) {
    if (input.Status() == TaskStatus::Failed) outcome.Fail(input.TakeNoteOfFailure());
    if (input.Status() == TaskStatus::Canceled) outcome.Cancel();
    return input.Status() == TaskStatus::Succeeded;
}

/// Calls `react(input, outcome)` when `task` is done, if `outcome` is still wanted and pending by then.
template <class T, class Reaction>
void Follow(const Task<>& task, const std::shared_ptr<TaskStateOf<T>>& outcome, Reaction react) {
    auto input = task.State();
    if (!input) {
        // A default task has no state, so one that has already succeeded takes its place, and
        // `react` runs at once below.
        input = std::make_shared<TaskStateOf<void>>();
        input->Succeed();
    }
    outcome->DependOn(input);
    // The outcome holds the input through DependOn and the input stores this lambda, so a shared
    // pointer to either would close a cycle.
    input->WhenDone([source = input.get(), weakOutcome = std::weak_ptr(outcome), react] {
        const auto outcome = weakOutcome.lock();
        if (outcome && !outcome->IsDone()) react(*source, *outcome);
    });
}

}  // namespace

Task<> NextFrame(CancellationToken token) { return Task<>(Schedule(nullptr, std::move(token))); }

Task<> WaitFrames(int count, CancellationToken token) {
    if (count <= 0) return {};
    // Begun in frame 10 with a count of 3, the wait ends in frame 13.
    return Task<>(Schedule([last = Time::Frame() + count] { return Time::Frame() >= last; }, std::move(token)));
}

Task<> EndOfFrame() {
    const auto wait = std::make_shared<Wait>();
    endOfFrameWaits.push_back(wait);
    return Task<>(wait);
}

Task<> WaitSeconds(float seconds, CancellationToken token) {
    const double end = Time::Now() + seconds - TimeSlack;
    // With a NaN length the comparison is false and the wait ends; `>=` would never hold.
    return Task<>(Schedule([end] { return !(Time::Now() < end); }, std::move(token)));
}

Task<> WaitUnscaledSeconds(float seconds, CancellationToken token) {
    const double end = Time::UnscaledNow() + seconds - TimeSlack;
    return Task<>(Schedule([end] { return !(Time::UnscaledNow() < end); }, std::move(token)));
}

Task<> WaitUntil(std::function<bool()> condition, CancellationToken token) {
    const auto wait = Schedule(std::move(condition), std::move(token));
    wait->Poll();
    return Task<>(wait);
}

Task<> WaitWhile(std::function<bool()> condition, CancellationToken token) {
    return WaitUntil([condition = std::move(condition)] { return !condition(); }, std::move(token));
}

Task<> WhenAll(std::vector<Task<>> tasks) {
    if (tasks.empty()) return {};
    const auto all = std::make_shared<TaskStateOf<void>>();
    // Counts down successes only. After a mishap the outcome is done, Follow skips the remaining
    // reactions, and a later failure stays unnoted by this combination.
    const auto remaining = std::make_shared<std::size_t>(tasks.size());
    for (const Task<>& task : tasks) {
        Follow(task, all, [remaining](TaskState& input, TaskState& outcome) {
            if (PassOnMishap(input, outcome) && --*remaining == 0) outcome.Succeed();
        });
    }
    return Task<>(all);
}

Task<std::size_t> WhenAny(std::vector<Task<>> tasks) {
    if (tasks.empty()) throw ArgumentException("There is no task to wait for.", "tasks");
    const auto any = std::make_shared<TaskStateOf<std::size_t>>();
    for (std::size_t index = 0; index < tasks.size(); ++index) {
        Follow(tasks[index], any, [index](TaskState& input, TaskStateOf<std::size_t>& outcome) {
            // Stored before settling, because Succeed resumes waiters at once and they read it. If
            // tasks 1 and 2 are both done on entry, the result is 1, as Follow reacts in index
            // order.
            outcome.Value = index;
            if (PassOnMishap(input, outcome)) outcome.Succeed();
        });
    }
    return Task<std::size_t>(any);
}

Task<TaskStatus> WhenEnded(Task<> task) {
    const auto ended = std::make_shared<TaskStateOf<TaskStatus>>();
    // Registered before the reaction, so a failure is reported before those who await `ended` go
    // on. The reaction itself reads only the status.
    task.Forget();
    Follow(task, ended, [](TaskState& input, TaskStateOf<TaskStatus>& outcome) {
        outcome.Value = input.Status();
        outcome.Succeed();
    });
    return Task<TaskStatus>(ended);
}

Task<> After(const Owner& owner, float seconds, std::function<void()> action) {
    return WaitSeconds(seconds).Then(owner, std::move(action));
}

// The body does not use the owner: the promise's constructor finds it as the first argument and
// ties the coroutine to it.
Task<> Every(const Owner&, float seconds, std::function<void()> action) {
    double due = Time::Now();
    for (;;) {
        // Keeps the beat, but does not make up for beats missed in a long frame.
        due += seconds;
        // With a beat of 1 s due at 11 and reached at 11.25, the next is due at 12, a wait of 0.75
        // s. Reached only at 13.5, it moves to 14.5. Even at zero seconds the loop yields a frame
        // each time, since a new wait is not polled in its own frame.
        if (due <= Time::Now()) due = Time::Now() + seconds;
        co_await WaitSeconds(static_cast<float>(due - Time::Now()));
        RunGuarded("A repeating timer", action);
    }
}

void scheduler::RunFrameWaits() {
    // Waiters of stopped tasks go first. Waits that they begin join the list, but are not polled
    // in this frame.
    TaskState::FinishStopped();
    // By index, because resumed coroutines add waits.
    for (std::size_t i = 0, count = frameWaits.size(); i < count; ++i) {
        const auto wait = frameWaits[i].lock();
        if (wait && !wait->IsDone() && wait->StartFrame < Time::Frame()) wait->Poll();
    }
    std::erase_if(frameWaits, [](const std::weak_ptr<Wait>& entry) {
        const auto wait = entry.lock();
        return !wait || wait->IsDone();
    });
}

void scheduler::RunEndOfFrameWaits() {
    // The list is taken out first, so a coroutine that awaits EndOfFrame again lands in the next
    // call and cannot prolong this loop.
    for (const auto& entry : std::exchange(endOfFrameWaits, {})) {
        if (const auto wait = entry.lock()) wait->Succeed();
    }
}

void scheduler::Reset() {
    // Comes before the clearing, as locals destroyed here may still schedule waits, which then go
    // too.
    TaskState::StopAll();
    frameWaits.clear();
    endOfFrameWaits.clear();
}

}  // namespace scorvex::engine
