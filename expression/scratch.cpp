/*
 * Serves the memory of one evaluation from the heap once the buffer is full, and undoes it through
 * one linked list of cleanups, newest first.
 */
#include "expression/scratch.h"

#include <algorithm>

#include "base/failures.h"

namespace scorvex::expression {

// Two empty texts still give a present, empty text, not an absent one.
Slot Scratch::KeepText(std::string_view text, std::string_view appended) {
    const std::size_t size = text.size() + appended.size();
    char* kept = static_cast<char*>(Allocate(size));
    std::ranges::copy(appended, std::ranges::copy(text, kept).out);
    return Slot::OfText({kept, size});
}

std::span<Slot> Scratch::NewSlots(std::size_t count) {
    auto* slots = static_cast<Slot*>(Allocate(count * sizeof(Slot)));
    std::uninitialized_default_construct_n(slots, count);
    return {slots, count};
}

void* Scratch::AllocateOnHeap(std::size_t size) {
    heapBytes_ += size;
    // Tested before allocating, so an oversized request never reaches `new`. The sum covers heap
    // requests only, without their headers.
    if (heapBytes_ > MaxBytes) {
        throw InvalidOperationException("The formula needs too much memory.");
    }
    // A block starts with the cleanup that frees it. Whatever is put into the block comes later, and so goes first.
    constexpr std::size_t headerSize = (sizeof(Cleanup) + Alignment - 1) & ~(Alignment - 1);
    auto* block = new std::byte[headerSize + size];
    cleanups_ = new (block) Cleanup{[](void* bytes) { delete[] static_cast<std::byte*>(bytes); }, block, cleanups_};
    return block + headerSize;
}

void Scratch::RunCleanups() {
    while (cleanups_) {
        // Copied first, because the cleanup of a heap block frees the very memory that this record
        // lies in.
        const Cleanup cleanup = *cleanups_;
        cleanups_ = cleanup.Next;
        cleanup.Run(cleanup.Object);
    }
}

void Scratch::FailTooLong() { throw InvalidOperationException("The formula takes too many steps."); }

}  // namespace scorvex::expression
