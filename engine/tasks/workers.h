#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "base/enums.h"
#include "engine/tasks/task.h"

namespace scorvex::engine {

/// Runs `job` off the main thread, where it must not touch the scene or tasks. The task ends in a later frame, with
/// the job's failure if it has one. The job must own what it uses, since it runs even when nobody waits any more.
Task<> RunInBackground(std::function<void()> job);

/// How the system schedules the background threads against the others, as loading and decoding go there.
enum class ThreadPriority : std::int32_t { Low = 0, BelowNormal = 1, Normal = 2, High = 4 };
SCORVEX_ENUM(ThreadPriority, Low, BelowNormal, Normal, High)

/// The engine service behind `RunInBackground`. `Engine::Run` starts its threads. Until then each job runs on the main
/// thread in the next frame, so that frames stepped by hand come out the same every time.
class Workers final : public Owner {
public:
    Workers();
    ~Workers() override;

    void Start();
    Task<> Run(std::function<void()> job);

    /// Each thread takes it before its next job. Raising it, back to normal or above, needs a right that a user
    /// seldom has; without it the threads stay where they were.
    void SetPriority(ThreadPriority priority) { priority_ = priority; }
    ThreadPriority Priority() const { return priority_; }

private:
    struct Pool;

    std::unique_ptr<Pool> pool_;
    std::atomic<ThreadPriority> priority_ = ThreadPriority::Normal;
};

}  // namespace scorvex::engine
