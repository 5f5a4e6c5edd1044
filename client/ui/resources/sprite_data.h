/*
 * Holds a picture and its tint as one value that can be compared and hashed, with IsDefined
 * marking the empty record apart; ToUiSpriteData builds one only from a picture that is there.
 */
#pragma once

#include <cstdint>
#include <functional>

#include "base/failures.h"
#include "client/ui/resources/resources.h"
#include "engine/math/color.h"

namespace scorvex {

/// A picture with a tint, or nothing.
struct UiSpriteData {
    static const UiSpriteData Empty;

    UiSpriteData() = default;
    UiSpriteData(PictureRef sprite, engine::Color color) : IsDefined(true), Sprite(std::move(sprite)), Color(color) {}

    bool operator==(const UiSpriteData&) const = default;
    /// Equal records have equal codes: the picture counts by identity.
    std::int32_t GetHashCode() const {
        // Unsigned arithmetic wraps on overflow, where signed overflow would be undefined.
        // Multiplying between the fields makes their order count, so red 1, green 0 need not hash
        // as red 0, green 1.
        std::uint32_t code = IsDefined ? 1u : 0u;
        for (const std::size_t field :
             {std::hash<const void*>{}(Sprite.Get()), std::hash<float>{}(Color.R), std::hash<float>{}(Color.G),
              std::hash<float>{}(Color.B), std::hash<float>{}(Color.A)}) {
            code = (code * 397u) ^ static_cast<std::uint32_t>(field);
        }
        return static_cast<std::int32_t>(code);
    }

    bool IsDefined = false;
    PictureRef Sprite;
    engine::Color Color = engine::Color::Clear();
};

inline const UiSpriteData UiSpriteData::Empty;

inline UiSpriteData ToUiSpriteData(PictureRef sprite, engine::Color color = engine::Color::White()) {
    RequireNotNull(sprite, "sprite");
    return {std::move(sprite), color};
}

}  // namespace scorvex
