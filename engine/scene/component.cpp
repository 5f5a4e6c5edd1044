/*
 * Turns changes of a component's flags and of its node into hook calls. Setters and leaving only
 * record the new state, then CatchUp compares it with what the component last acted on and calls
 * the hooks for the difference. Hooks go through Call, which reports an exception and lets the
 * remaining steps go on.
 */
#include "engine/scene/component.h"

#include <fmt/format.h>

#include "base/class_name.h"
#include "base/record.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"

namespace scorvex::engine {

ComponentType::ComponentType(const std::type_info& type, const RecordType& (*table)(),
                             std::unique_ptr<Component> (*create)(), FrameHooks hooks)
    : Name(ClassName(type)), Table(table), Create(create), Hooks(hooks) {}

SCORVEX_RECORD(Component)

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Without a node only the flag is kept, since CatchUp reads the node.
    if (!node_) return;
    ++node_->scene_.structureVersion_;
    CatchUp();
}

void Component::Destroy() { node_->scene_.doomedComponents_.emplace_back(this); }

void Component::DestroyNow() {
    if (leaving_) return;
    TakeLeave();
    // A hook may have destroyed the whole node.
    if (!IsAlive()) return;
    std::erase(node_->components_, this);
    EndLifetime();
    node_->scene_.Retire(*this);
    node_->Notify(NodeChange::Components);
}

Task<> Component::StartRoutine(Task<> routine) {
    routine.Forget();
    if (leaving_ || !node_->IsActive()) routine.Stop();
    std::erase_if(routines_, [](const Task<>& task) { return task.IsDone(); });
    routines_.push_back(routine);
    return routine;
}

void Component::StopAllRoutines() {
    // The list is emptied before the first stop, so a routine that starts another while stopping
    // cannot upset this loop.
    for (const Task<>& routine : std::exchange(routines_, {})) routine.Stop();
}

bool Component::ReadShorthand(std::string_view, const Setting&) { return false; }

void Component::Expose(std::string name, std::function<void()> operation) {
    Expose(std::move(name), [operation = std::move(operation)](std::string_view) { operation(); });
}

void Component::Expose(std::string name, std::function<void(std::string_view)> operation) {
    std::erase_if(operations_, [&](const Operation& known) { return known.Name == name; });
    operations_.push_back({std::move(name), std::move(operation)});
}

bool Component::Receive(std::string_view name, std::string_view argument) {
    const auto found = std::ranges::find(operations_, name, &Operation::Name);
    if (found == operations_.end()) return false;
    try {
        // A copy, because the operation may expose its own name again, which erases the stored one
        // while it runs.
        const auto call = found->Call;
        call(argument);
    } catch (...) {
        ReportCaughtFailure();
    }
    return true;
}

void Component::ReportCaughtFailure() const {
    ReportFailure(std::current_exception(), fmt::format("{} on {}", TypeName(), node_->Path()));
}

void Component::CatchUp() {
    if (!created_ && !leaving_ && node_->IsActive()) {
        created_ = true;
        Call(&Component::OnCreated);
    }
    if (leaving_ || !node_->IsActive()) StopAllRoutines();

    // Worked out after OnCreated, which may itself call SetEnabled(false): running_ is then still
    // false, so neither OnEnabled nor OnDisabled comes.
    const bool shouldRun = created_ && enabled_ && !leaving_ && node_->IsActive();
    if (shouldRun == running_) return;
    running_ = shouldRun;
    if (running_) node_->scene_.Enlist(*this);
    if (!running_ && listed_) node_->scene_.listsHaveGaps_ = true;
    Call(running_ ? &Component::OnEnabled : &Component::OnDisabled);
}

void Component::TakeLeave() {
    // Setting the flag first makes CatchUp see a component that must not run, so OnDisabled comes
    // before OnDestroyed, and a second call does nothing.
    if (std::exchange(leaving_, true)) return;
    CatchUp();
    if (created_) Call(&Component::OnDestroyed);
}

}  // namespace scorvex::engine
