#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace scorvex::engine {

class Owner;
class TaskState;

/// Tells whether an owner still exists. Cheap to copy, and safe to keep for ever.
class Lifetime {
public:
    Lifetime() = default;

    bool IsAlive() const { return slot_ && slot_->Generation == generation_; }
    /// The owner, or null once it has ended.
    Owner* GetOwner() const { return IsAlive() ? slot_->Occupant : nullptr; }
    std::size_t Hash() const { return reinterpret_cast<std::uintptr_t>(slot_) / sizeof(Slot) * 31 + generation_; }

    friend bool operator==(const Lifetime&, const Lifetime&) = default;

private:
    friend class Owner;

    /// Slots are reused but never freed, so a stale lifetime always has something to compare with.
    struct Slot {
        Owner* Occupant = nullptr;
        std::uint64_t Generation = 0;
        Slot* NextFree = nullptr;
    };

    Slot* slot_ = nullptr;
    std::uint64_t generation_ = 0;
};

/// Something that handles can point to, and that tasks, timers and subscriptions end with. Nodes and components are
/// owners; any other main-thread class may derive from it. A coroutine that is a member function of an owner, or
/// takes one by reference as its first argument, belongs to it without further ado.
class Owner {
public:
    Owner();
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;
    virtual ~Owner();

    const Lifetime& GetLifetime() const { return lifetime_; }
    bool IsAlive() const { return lifetime_.IsAlive(); }

    /// Holds a subscription, or anything else that cleans up in its destructor, until this owner ends.
    template <class Resource>
    void Keep(Resource resource) const {
        if (IsAlive()) kept_.push_back(std::make_shared<Resource>(std::move(resource)));
    }

protected:
    /// Makes handles absent, stops tasks and releases what is kept. The destructor does so too, but only after the
    /// members of derived classes are gone: call it earlier if the locals of a suspended task touch those.
    void EndLifetime();

private:
    friend class TaskState;

    void Adopt(std::weak_ptr<TaskState> task) const;

    static inline Lifetime::Slot* freeSlots_ = nullptr;
    Lifetime lifetime_;
    mutable std::vector<std::weak_ptr<TaskState>> tasks_;
    mutable std::vector<std::shared_ptr<void>> kept_;
};

}  // namespace scorvex::engine
