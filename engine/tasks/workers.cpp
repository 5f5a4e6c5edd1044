#include "engine/tasks/workers.h"

#include <condition_variable>
#include <deque>
#include <future>
#include <thread>

#include "engine/core/engine.h"
#include "engine/tasks/waits.h"

namespace scorvex::engine {

struct Workers::Pool {
    static constexpr int ThreadCount = 2;

    Pool() {
        for (int i = 0; i < ThreadCount; ++i) Threads.emplace_back([this](std::stop_token stop) { Work(stop); });
    }

    std::future<void> Add(std::function<void()> job) {
        const std::scoped_lock lock(Mutex);
        Arrived.notify_one();
        return Jobs.emplace_back(std::move(job)).get_future();
    }

    void Work(const std::stop_token& stop) {
        std::unique_lock lock(Mutex);
        while (Arrived.wait(lock, stop, [this] { return !Jobs.empty(); }) && !stop.stop_requested()) {
            std::packaged_task<void()> job = std::move(Jobs.front());
            Jobs.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
    }

    std::mutex Mutex;
    std::condition_variable_any Arrived;
    std::deque<std::packaged_task<void()>> Jobs;
    std::vector<std::jthread> Threads;
};

Workers::Workers() = default;

Workers::~Workers() = default;

void Workers::Start() {
    if (!pool_) pool_ = std::make_unique<Pool>();
}

Task<> Workers::Run(std::function<void()> job) {
    if (!pool_) {
        co_await NextFrame();
        job();
        co_return;
    }
    std::future<void> outcome = pool_->Add(std::move(job));
    do {
        co_await NextFrame();
    } while (outcome.wait_for(std::chrono::seconds(0)) != std::future_status::ready);
    outcome.get();
}

Task<> RunInBackground(std::function<void()> job) { return Engine::Current().Service<Workers>().Run(std::move(job)); }

}  // namespace scorvex::engine
