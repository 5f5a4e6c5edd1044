#include "client/ui/scene/delayed_calls.h"

#include "engine/tasks/waits.h"

namespace scorvex::ComponentExtend {
namespace {

engine::Task<> CallAfter(engine::Component& component, const engine::Task<>& wait, std::function<void()> func) {
    return component.StartRoutine(wait.Then(component, std::move(func)));
}

}  // namespace

engine::Task<> WaitFrame(engine::Component& component, std::function<void()> func, int frame) {
    return CallAfter(component, frame < 1 ? engine::Task<>() : engine::WaitFrames(frame), std::move(func));
}

engine::Task<> WaitTime(engine::Component& component, std::function<void()> func, float seconds) {
    return CallAfter(component, seconds > 0 ? engine::WaitSeconds(seconds) : engine::NextFrame(), std::move(func));
}

engine::Task<> WaitWhile(engine::Component& component, std::function<bool()> exp, std::function<void()> func) {
    // The test may capture the component, so it must not outlive it.
    const auto isDue = [life = component.GetLifetime(), exp = std::move(exp)] { return life.IsAlive() && exp(); };
    return CallAfter(component, engine::WaitUntil(isDue), std::move(func));
}

}  // namespace scorvex::ComponentExtend
