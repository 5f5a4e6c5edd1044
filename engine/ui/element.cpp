/*
 * Keeps values as bytes laid end to end and reports when they differ from the last ones, and looks
 * up the box of an element once.
 */
#include "engine/ui/element.h"

#include <cstring>

#include "engine/ui/box.h"

namespace scorvex::engine {

bool Snapshot::Update(std::size_t& offset, const std::string& text) {
    const bool lengthChanged = Update(offset, text.size());
    // The bytes come first in the `||`, so that they are stored and the offset advances even when
    // the length changed.
    return UpdateBytes(offset, text.data(), text.size()) || lengthChanged;
}

bool Snapshot::UpdateBytes(std::size_t& offset, const void* bytes, std::size_t size) {
    const std::size_t start = std::exchange(offset, offset + size);
    char* kept = size_ <= InPlace ? inPlace_ : bytes_.data();
    if (offset <= size_ && std::memcmp(kept + start, bytes, size) == 0) return false;
    if (offset > size_) kept = Grow(offset);
    std::memcpy(kept + start, bytes, size);
    return true;
}

char* Snapshot::Grow(std::size_t size) {
    if (size > InPlace) {
        // Only the first growth past the in-place room copies from it.
        if (size_ <= InPlace) bytes_.assign(inPlace_, size_);
        bytes_.resize(size);
    }
    size_ = size;
    return size_ <= InPlace ? inPlace_ : bytes_.data();
}

bool Element::TakeLayoutChange() {
    hasLayoutInputs_ = false;
    return false;
}

Box& Element::GetBox() const {
    if (!box_) box_ = Box::Of(GetNode());
    return *box_;
}

}  // namespace scorvex::engine
