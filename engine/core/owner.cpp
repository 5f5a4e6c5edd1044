#include "engine/core/owner.h"

#include <utility>

#include "base/failures.h"
#include "engine/core/handle.h"
#include "engine/tasks/task.h"

namespace scorvex::engine {

Owner::Owner() {
    Lifetime::Slot* slot = freeSlots_ ? std::exchange(freeSlots_, freeSlots_->NextFree) : new Lifetime::Slot;
    slot->Occupant = this;
    lifetime_.slot_ = slot;
    lifetime_.generation_ = slot->Generation;
}

Owner::~Owner() { EndLifetime(); }

void Owner::EndLifetime() {
    if (!IsAlive()) return;
    Lifetime::Slot* slot = lifetime_.slot_;
    ++slot->Generation;
    slot->Occupant = nullptr;
    slot->NextFree = std::exchange(freeSlots_, slot);

    for (const auto& entry : std::exchange(tasks_, {})) {
        if (const auto task = entry.lock()) task->Stop();
    }
    const auto released = std::exchange(kept_, {});
}

void Owner::Adopt(std::weak_ptr<TaskState> task) const {
    if (tasks_.size() == tasks_.capacity()) std::erase_if(tasks_, [](const auto& entry) { return entry.expired(); });
    tasks_.push_back(std::move(task));
}

void AnyHandle::FailAbsent() { throw NullReferenceException("The object was never set, or has been destroyed."); }

}  // namespace scorvex::engine
