/*
 * Rasterises SVG text into a `Picture` whose pixel size is the document's design size times its
 * density. `ApplyThemeColors` works on the text alone and has to run first on a drawing that names
 * theme colours, since `DrawSvg` does not replace them. `DrawSvg` parses the document, reads its
 * own extra attributes straight from the root tag's text, checks size and border, and only then
 * lets `Paint` fill the pixels. Each failure leaves as a `ContentException` that starts with the
 * file's name.
 */
#include "tools/content/assets/svg.h"

#include <algorithm>
#include <cstring>

#include <fmt/format.h>

#include "base/text.h"
#include "engine/templates/theme.h"
#include "tools/content/assets/svg_document.h"

namespace scorvex::content {
namespace {

using engine::ContentException;
using engine::Picture;
using engine::Setting;

[[noreturn]] void Fail(std::string_view file, std::string_view reason) {
    throw ContentException(fmt::format("{}: {}", file, reason));
}

// Takes over `error`, which `TakeMessage` frees; a null one gives the general reason instead.
[[noreturn]] void Fail(std::string_view file, GError* error) { Fail(file, TakeMessage(error, "it cannot be drawn")); }

/// The numbers in an attribute of the root element, as a list; empty when there is no such attribute.
Setting RootNumbers(std::string_view svg, std::string_view attribute, std::string_view file) {
    // Only the text from the first `<svg` to the next '>' is searched, so attributes of nested
    // elements are not seen. Without such a tag the clamped position leaves an empty view, and the
    // result is an empty list.
    std::string_view tag = svg.substr(std::min(svg.find("<svg"), svg.size()));
    tag = tag.substr(0, tag.find('>'));
    const std::size_t name = tag.find(attribute);
    const std::size_t quote = name == std::string_view::npos ? name : tag.find_first_of("\"'", name);
    const std::string_view value =
        quote == std::string_view::npos ? "" : tag.substr(quote + 1, tag.find(tag[quote], quote + 1) - quote - 1);
    // Spaces and commas both separate numbers: `data-slice="8 4"` becomes "8, 4" and is parsed as
    // the list [8, 4].
    const std::string list = Join(", ", SplitAny(value, " ,", SplitOptions::RemoveEmptyEntries));
    return Setting::Parse("[" + list + "]", std::string(file));
}

void Paint(RsvgHandle* document, Picture& picture, std::string_view file) {
    picture.Pixels.resize(static_cast<std::size_t>(picture.Width) * picture.Height * 4);
    // The surface draws straight into `picture.Pixels` and does not own it, so the buffer must not
    // be resized while the surface lives. Rows are packed without padding, at four bytes a pixel.
    const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create_for_data(picture.Pixels.data(), CAIRO_FORMAT_ARGB32, picture.Width, picture.Height,
                                            picture.Width * 4),
        &cairo_surface_destroy);
    const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> painter(cairo_create(surface.get()), &cairo_destroy);
    // From here on drawing is in design units: at a density of 0.4, 1000 units cover 400 pixels.
    cairo_scale(painter.get(), picture.Density, picture.Density);

    const RsvgRectangle viewport{0, 0, picture.Size().X, picture.Size().Y};
    GError* error = nullptr;
    if (!rsvg_handle_render_document(document, painter.get(), &viewport, &error)) Fail(file, error);
    // Cairo may hold back drawing until a flush, so this has to come before the pixels are touched
    // directly.
    cairo_surface_flush(surface.get());

    // Cairo's pixels are premultiplied like ours, but lie in memory as BGRA.
    picture.IsOpaque = true;
    for (std::uint8_t *pixel = picture.Pixels.data(), *end = pixel + picture.Pixels.size(); pixel != end; pixel += 4) {
        std::swap(pixel[0], pixel[2]);
        picture.IsOpaque &= pixel[3] == 255;
    }
}

// CSS takes colour channels from 0 to 255 but alpha from 0 to 1, so only the channels are scaled:
// a red of 0.2 is written as 51, while the alpha goes out as it is.
std::string CssColor(engine::Color color) {
    const auto byte = [](float channel) { return RoundToInt(channel * 255); };
    return fmt::format("rgba({},{},{},{})", byte(color.R), byte(color.G), byte(color.B), color.A);
}

}  // namespace

std::string ApplyThemeColors(std::string_view svg, const engine::Theme& theme, std::string_view file) {
    constexpr std::string_view Opening = "var(--";
    std::string result;
    std::size_t done = 0;
    for (std::size_t start = svg.find(Opening); start != std::string_view::npos; start = svg.find(Opening, done)) {
        // Without a closing bracket the end is clamped to the last character, which keeps `done`
        // within the text. The name then runs on through the rest of the document, and the message
        // below shows only its first 40 characters.
        const std::size_t end = std::min(svg.find(')', start), svg.size() - 1);
        const std::string_view name = svg.substr(start + Opening.size(), end - start - Opening.size());
        const std::optional<engine::Color> color = theme.FindColor(name);
        if (!color) {
            const auto line = std::ranges::count(svg.substr(0, start), '\n') + 1;
            Fail(fmt::format("{}:{}", file, line), fmt::format("the theme has no colour '{}'", name.substr(0, 40)));
        }
        result.append(svg.substr(done, start - done)).append(CssColor(*color));
        // `done` marks how much of the source is dealt with. The search goes on from there in the
        // source, not in `result`, so inserted colours are never scanned again.
        done = end + 1;
    }
    return result.append(svg.substr(done));
}

Picture DrawSvg(std::string_view svg, std::string_view file) {
    if (svg.empty()) Fail(file, "it is empty");
    GError* error = nullptr;
    const SvgDocument document = ParseSvg(svg, &error);
    if (!document) Fail(file, error);

    Picture picture;
    const Setting density = RootNumbers(svg, "data-density", file);
    const Setting slice = RootNumbers(svg, "data-slice", file);
    if (!density.Items().empty()) picture.Density = density.Items().front().AsFloat();
    if (!slice.Items().empty()) picture.Border = slice.AsInsets();

    const std::optional<engine::Vec2> designSize = DesignSizeOf(document.get());
    if (!designSize) Fail(file, "it needs a width and a height, or a viewBox");
    const engine::Vec2 size = *designSize;
    // The density has to be known by now. One of zero or less gives a side below 1 and is refused
    // by the check that follows.
    picture.Width = RoundToInt(size.X * picture.Density);
    picture.Height = RoundToInt(size.Y * picture.Density);
    if (std::min(picture.Width, picture.Height) < 1 || std::max(picture.Width, picture.Height) > Picture::MaxSide) {
        Fail(file, fmt::format("a size of {}x{} pixels is not supported", picture.Width, picture.Height));
    }
    const engine::Insets& border = picture.Border;
    // The border is in design units and is compared with the unscaled size. The sides are also
    // tested one by one, because a left of -5 and a right of 5 would add up to a harmless 0.
    if (border.Horizontal() > size.X || border.Vertical() > size.Y ||
        std::min({border.Left, border.Top, border.Right, border.Bottom}) < 0) {
        Fail(file, "the slice border does not fit the picture");
    }
    Paint(document.get(), picture, file);
    return picture;
}

}  // namespace scorvex::content
