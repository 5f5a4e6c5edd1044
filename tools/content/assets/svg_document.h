#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <librsvg/rsvg.h>

#include "engine/math/vector.h"

namespace scorvex::content {

using SvgDocument = std::unique_ptr<RsvgHandle, decltype(&g_object_unref)>;

/// Parses an SVG document; null, with the parser's error in `error`, when it cannot.
SvgDocument ParseSvg(std::string_view svg, GError** error);

/// The error's message without white space at the ends, or `otherwise` where there is none; frees the error.
std::string TakeMessage(GError* error, std::string_view otherwise);

/// The document's size in design units: its width and height, or else its viewBox's; none without either.
std::optional<engine::Vec2> DesignSizeOf(RsvgHandle* document);

}  // namespace scorvex::content
