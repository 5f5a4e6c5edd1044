#pragma once

#include <string>
#include <string_view>

#include "engine/assets/picture.h"

namespace scorvex::engine {
class Theme;
}

namespace scorvex::content {

/// Puts the theme's colour in place of each `var(--name)`. `file` is named in a failure.
std::string ApplyThemeColors(std::string_view svg, const engine::Theme& theme, std::string_view file);

/// Draws an SVG document, whose size is in design units. Its root element may give `data-density`, the pixels per
/// unit, and `data-slice`, the border as "left top right bottom", "horizontal vertical" or one width.
/// It cannot refer to other files.
engine::Picture DrawSvg(std::string_view svg, std::string_view file);

}  // namespace scorvex::content
