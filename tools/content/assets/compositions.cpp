#include "tools/content/assets/compositions.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "base/text.h"
#include "engine/templates/setting.h"

namespace scorvex::content {
namespace {

using engine::Setting;

constexpr std::string_view LayersKey = "layers";

/// An SVG file taken apart: the attributes of its root element, and what is inside.
struct Sheet {
    std::string_view Attributes;
    std::string_view Body;
};

Sheet OpenSheet(std::string_view svg, const Setting& place) {
    const auto root = svg.find("<svg");
    const auto rootEnd = svg.find('>', root);
    const auto end = svg.rfind("</svg>");
    if (rootEnd == svg.npos || end == svg.npos || end < rootEnd) place.Fail("that is not an SVG file");
    return {svg.substr(root + 4, rootEnd - root - 4), svg.substr(rootEnd + 1, end - rootEnd - 1)};
}

std::string Layers(const Setting& list, const Sheet& sheet) {
    std::string layers;
    for (const Setting& layer : list.Items()) {
        const std::string_view text = layer.AsText();
        const auto id = text.substr(0, text.find(' '));
        if (!Contains(sheet.Body, fmt::format(" id=\"{}\"", id))) layer.Fail(fmt::format("there is no piece '{}'", id));
        layers += fmt::format("<use href=\"#{}\" transform=\"translate(0){}\"/>", id, text.substr(id.size()));
    }
    return layers;
}

/// A colour is six hex digits, or the name of another one of the palette or the theme.
std::string Painted(std::string svg, const Setting& picture, const Setting& palette) {
    for (const Setting& entry : picture.Entries()) {
        if (entry.Key() != LayersKey && !palette.Find(entry.Key())) entry.Fail("the palette has no such colour");
    }
    // Last to first, so that a colour may be named after one listed before it.
    for (auto entry = palette.Entries().rbegin(); entry != palette.Entries().rend(); ++entry) {
        const auto color = picture.TextOr(entry->Key(), entry->AsText());
        const bool isHex =
            color.size() == 6 && std::ranges::all_of(color, [](unsigned char c) { return std::isxdigit(c); });
        svg = Replace(svg, "var(--" + entry->Key() + ")", isHex ? "#" + color : "var(--" + color + ")");
    }
    return svg;
}

std::string Document(const Sheet& sheet, std::string_view layers, const Setting* variant) {
    if (!variant) return fmt::format("<svg{}><defs>{}</defs>{}</svg>", sheet.Attributes, sheet.Body, layers);

    variant->AllowOnly({"blur", "density", "under", "over"});
    if (variant->Find("under") || variant->Find("over")) {
        // A setting for the picture: pieces behind it and in front of it.
        if (variant->Find("blur")) variant->Fail("a variant either blurs the picture or sets it among other pieces");
        const auto around = [&](std::string_view key) {
            const Setting* list = variant->Find(key);
            return list ? Layers(*list, sheet) : std::string();
        };
        return fmt::format("<svg data-density=\"{}\"{}><defs>{}</defs>{}{}{}</svg>", variant->FloatOr("density", 1),
                           sheet.Attributes, sheet.Body, around("under"), layers, around("over"));
    }
    // A blur thins out at the edges, so it lies over the sharp picture.
    return fmt::format(
        "<svg data-density=\"{0}\"{1}><defs>{2}<filter id=\"variant\"><feGaussianBlur "
        "stdDeviation=\"{3}\"/></filter></defs>"
        "{4}<g filter=\"url(#variant)\">{4}</g></svg>",
        variant->FloatOr("density", 1), sheet.Attributes, sheet.Body, variant->FloatOr("blur", 0), layers);
}

}  // namespace

std::vector<ComposedPicture> ComposePictures(const Setting& recipe, std::string_view pieces) {
    recipe.AllowOnly({"pieces", "palette", "variants", "pictures"});
    const Sheet sheet = OpenSheet(pieces, recipe.Require("pieces"));
    const Setting& palette = recipe.Require("palette");

    std::vector<ComposedPicture> pictures;
    for (const Setting& picture : recipe.EntriesOf("pictures")) {
        const auto layers = Layers(picture.Require(LayersKey), sheet);
        pictures.push_back({picture.Key(), Painted(Document(sheet, layers, nullptr), picture, palette)});
        for (const Setting& variant : recipe.EntriesOf("variants")) {
            pictures.push_back(
                {picture.Key() + variant.Key(), Painted(Document(sheet, layers, &variant), picture, palette)});
        }
    }
    return pictures;
}

}  // namespace scorvex::content
