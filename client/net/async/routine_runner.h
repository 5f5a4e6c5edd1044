#pragma once

#include "client/net/async/coroutine.h"

namespace scorvex::detail {

/// Owns the frame of one routine and steps it. The update list owns the runner.
class RoutineRunner final : public IUpdatable {
public:
    static std::shared_ptr<RoutineRunner> Create(std::coroutine_handle<> handle, RoutineFrameBase& frame,
                                                 const Promise<>& outcome);
    /// One step of `promise`, if it is a routine's.
    static void Step(const Promise<>& promise);

    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;
    ~RoutineRunner() override;

    const Promise<>& Outcome() const { return outcome_; }

    void Update() override;
    /// Destroys the frame: at once, or when the step that asks for it is over.
    void Stop();

private:
    RoutineRunner(std::coroutine_handle<> handle, RoutineFrameBase& frame, const Promise<>& outcome)
        : handle_(handle), frame_(frame), outcome_(outcome) {}

    bool IsOver();
    void Advance();
    void Fail(std::exception_ptr failure);

    std::coroutine_handle<> handle_;
    RoutineFrameBase& frame_;
    Promise<> outcome_;
    std::optional<Promise<>> current_;
    bool running_ = false;
};

}  // namespace scorvex::detail
