#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <utility>

#include "expression/slot.h"

namespace scorvex::expression {

/// Holds the temporaries of one evaluation, and bounds what it may use up. It lives on the stack and only turns to
/// the heap for what does not fit there.
class Scratch {
public:
    static constexpr std::size_t MaxBytes = 16 << 20;
    static constexpr std::size_t MaxSteps = 100'000;

    Scratch() {}  // leaves the buffer untouched
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch() {
        if (cleanups_) {
            RunCleanups();
        }
    }

    /// Gives `value` an address that lasts until the evaluation ends.
    template <class T>
    const T& Keep(T value) {
        static_assert(alignof(T) <= Alignment);
        if constexpr (std::is_trivially_destructible_v<T>) {
            return *new (Allocate(sizeof(T))) T(std::move(value));
        } else {
            void* cleanup = Allocate(sizeof(Cleanup));
            T* kept = new (Allocate(sizeof(T))) T(std::move(value));
            cleanups_ = new (cleanup) Cleanup{[](void* object) { static_cast<T*>(object)->~T(); }, kept, cleanups_};
            return *kept;
        }
    }

    Slot KeepText(std::string_view text, std::string_view appended = {});

    /// Absent values.
    std::span<Slot> NewSlots(std::size_t count);

    /// Counts one turn of a loop; throws `InvalidOperationException` once there have been too many.
    void Step() {
        if (++steps_ > MaxSteps) {
            FailTooLong();
        }
    }

private:
    static constexpr std::size_t Alignment = alignof(std::max_align_t);

    struct Cleanup {
        void (*Run)(void*);
        void* Object;
        Cleanup* Next;
    };

    void* Allocate(std::size_t size) {
        size = (size + Alignment - 1) & ~(Alignment - 1);
        if (size > sizeof(buffer_) - used_) {
            return AllocateOnHeap(size);
        }
        return buffer_ + std::exchange(used_, used_ + size);
    }

    void* AllocateOnHeap(std::size_t size);
    void RunCleanups();
    [[noreturn]] static void FailTooLong();

    std::size_t used_ = 0;
    std::size_t heapBytes_ = 0;
    std::size_t steps_ = 0;
    Cleanup* cleanups_ = nullptr;
    alignas(Alignment) std::byte buffer_[1024];
};

}  // namespace scorvex::expression
