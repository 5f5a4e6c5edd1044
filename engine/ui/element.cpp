#include "engine/ui/element.h"

#include <cstring>

#include "engine/ui/box.h"

namespace scorvex::engine {

bool Snapshot::Update(std::size_t& offset, const std::string& text) {
    const bool lengthChanged = Update(offset, text.size());
    return UpdateBytes(offset, text.data(), text.size()) || lengthChanged;
}

bool Snapshot::UpdateBytes(std::size_t& offset, const void* bytes, std::size_t size) {
    const std::size_t start = std::exchange(offset, offset + size);
    if (offset <= bytes_.size() && std::memcmp(bytes_.data() + start, bytes, size) == 0) return false;
    if (offset > bytes_.size()) bytes_.resize(offset);
    std::memcpy(bytes_.data() + start, bytes, size);
    return true;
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
