#pragma once

#include <cstring>
#include <string>
#include <type_traits>

#include "base/enums.h"
#include "engine/core/signal.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/scene/component.h"

namespace scorvex::engine {

class Box;

enum class Align { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
SCORVEX_ENUM(Align, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight)

/// The place in a rectangle, from (0, 0) at its lower left to (1, 1).
constexpr Vec2 PointOf(Align align) {
    const int index = static_cast<int>(align);
    return {static_cast<float>(index % 3) / 2, 1 - static_cast<float>(index / 3) / 2};
}

enum class Axis { Horizontal, Vertical };
SCORVEX_ENUM(Axis, Horizontal, Vertical)

constexpr float Along(Vec2 vector, Axis axis) { return axis == Axis::Horizontal ? vector.X : vector.Y; }
constexpr float& Along(Vec2* vector, Axis axis) { return axis == Axis::Horizontal ? vector->X : vector->Y; }

/// Whether two runs of `Size` bytes are the same, by words: for the few bytes of a value or two, where a call to
/// compare them would cost more than the compare.
template <std::size_t Size>
[[gnu::always_inline]] inline bool SameBytes(const void* first, const void* second) {
    const auto* a = static_cast<const unsigned char*>(first);
    const auto* b = static_cast<const unsigned char*>(second);
    std::uint64_t differ = 0;
    std::size_t i = 0;
    for (; i + sizeof differ <= Size; i += sizeof differ) {
        std::uint64_t x;
        std::uint64_t y;
        std::memcpy(&x, a + i, sizeof x);
        std::memcpy(&y, b + i, sizeof y);
        differ |= x ^ y;
    }
    for (; i < Size; ++i) differ |= a[i] ^ b[i];
    return differ == 0;
}

/// Remembers a few values, to tell when one of them changes.
class Snapshot {
public:
    template <class... Values>
    bool Changed(const Values&... values) {
        std::size_t offset = 0;
        if constexpr ((std::is_trivially_copyable_v<Values> && ...)) {
            // Laid end to end as below, but compared at once, and where they fit in place by a compare of a known
            // size, which takes a few loads.
            constexpr std::size_t size = (sizeof(Values) + ...);
            char packed[size];
            std::size_t at = 0;
            (..., (std::memcpy(packed + at, &values, sizeof values), at += sizeof values));
            if constexpr (size <= InPlace) {
                if (size_ == size && SameBytes<size>(inPlace_, packed)) return false;
            }
            return UpdateBytes(offset, packed, size);
        } else {
            bool changed = false;
            (..., (changed |= Update(offset, values)));
            return changed;
        }
    }

private:
    template <class Value>
        requires std::is_trivially_copyable_v<Value>
    bool Update(std::size_t& offset, const Value& value) {
        return UpdateBytes(offset, &value, sizeof value);
    }
    bool Update(std::size_t& offset, const std::string& text);
    bool UpdateBytes(std::size_t& offset, const void* bytes, std::size_t size);
    /// Makes room for `size` bytes, keeping those there.
    char* Grow(std::size_t size);

    /// Layout asks every element in every frame whether it changed: the few values of most are kept in place, beside
    /// the element's own fields, rather than in memory of their own.
    static constexpr std::size_t InPlace = 48;
    std::size_t size_ = 0;
    char inPlace_[InPlace];
    std::string bytes_;
};

/// A component of the user interface. Its settings are plain fields, which code, templates and animations simply
/// write: the element notices a change by itself, and only then is there new layout or shaping.
class Element : public Component {
public:
    /// The rectangle of this node; one that fills its parent is added when there is none.
    Box& GetBox() const;

    /// The size that the content would like, or 0 for no wish.
    virtual float ContentWidth() const { return 0; }
    virtual float ContentHeight(float /*width*/) const { return 0; }
    /// Whether anything that layout depends on has changed since the last call. An element that keeps this one has
    /// nothing that layout depends on, and is not asked again; an override does not call it.
    virtual bool TakeLayoutChange();
    bool HasLayoutInputs() const { return hasLayoutInputs_; }
    /// Multiplies the colours of this node and all below it.
    virtual Color Tint() const { return Color::White(); }
    /// Whether this node and all below it are drawn in grey.
    virtual bool Greys() const { return false; }

private:
    mutable Handle<Box> box_;
    bool hasLayoutInputs_ = true;
};

}  // namespace scorvex::engine
