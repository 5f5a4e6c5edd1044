#pragma once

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
