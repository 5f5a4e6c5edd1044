#pragma once

#include <functional>
#include <memory>

#include "engine/tasks/task.h"

namespace scorvex::engine {

/// Runs `job` off the main thread, where it must not touch the scene or tasks. The task ends in a later frame, with
/// the job's failure if it has one. The job must own what it uses, since it runs even when nobody waits any more.
Task<> RunInBackground(std::function<void()> job);

/// The engine service behind `RunInBackground`. `Engine::Run` starts its threads. Until then each job runs on the main
/// thread in the next frame, so that frames stepped by hand come out the same every time.
class Workers final : public Owner {
public:
    Workers();
    ~Workers() override;

    void Start();
    Task<> Run(std::function<void()> job);

private:
    struct Pool;

    std::unique_ptr<Pool> pool_;
};

}  // namespace scorvex::engine
