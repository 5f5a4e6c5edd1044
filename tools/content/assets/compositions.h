#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace scorvex::engine {
class Setting;
}

namespace scorvex::content {

struct ComposedPicture {
    std::string Name;
    std::string Svg;
};

/// Makes the pictures of a `.pictures.yaml` file from drawn pieces and palettes:
///
///     pieces: _people.svg                  # an SVG file beside it; each piece is an element with an id
///     palette: {skin: E8B08A}              # fills `var(--skin)`; any other name is left to the theme
///     variants: {_blur: {blur: 14, density: 0.25}}   # each picture once more, under a longer name
///     variants: {_night: {under: [sky], over: [moon]}}  # or set among pieces behind and in front of it
///     pictures:
///       Ivan: {layers: [jacket, head, "cap rotate(4 200 120)"], skin: C98E63}   # bottom layer first
///
/// `pieces` is the text of the SVG file, whose root element gives the pictures their size.
std::vector<ComposedPicture> ComposePictures(const engine::Setting& recipe, std::string_view pieces);

}  // namespace scorvex::content
