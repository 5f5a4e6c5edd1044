#include "engine/core/owner.h"

#include <memory>
#include <utility>
#include <vector>

#include "base/failures.h"
#include "engine/core/handle.h"
#include "engine/tasks/task.h"

namespace scorvex::engine {

Owner::Owner() {
    // Fresh slots are handed out from blocks, so that the slots of owners made one after another, as the parts of a
    // template's copy are, lie side by side: a frame that asks a list of them whether they are alive reads few cache
    // lines. Like the slots, the blocks are never freed.
    constexpr std::size_t SlotsABlock = 256;
    static Lifetime::Slot* next = nullptr;
    static std::size_t left = 0;
    Lifetime::Slot* slot = freeSlots_;
    if (slot) {
        freeSlots_ = slot->NextFree;
    } else {
        if (left == 0) {
            static auto* const blocks = new std::vector<std::unique_ptr<Lifetime::Slot[]>>();
            next = blocks->emplace_back(std::make_unique<Lifetime::Slot[]>(SlotsABlock)).get();
            left = SlotsABlock;
        }
        --left;
        slot = next++;
    }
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
