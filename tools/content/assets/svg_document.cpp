/*
 * Wraps the librsvg calls for parsing a document, reading its size and taking over its errors, so
 * that callers need not free anything by hand.
 */
#include "tools/content/assets/svg_document.h"

#include "base/text.h"

namespace scorvex::content {

SvgDocument ParseSvg(std::string_view svg, GError** error) {
    return SvgDocument(rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), error),
                       &g_object_unref);
}

std::string TakeMessage(GError* error, std::string_view otherwise) {
    // The text is copied into the returned string before `owned` goes out of scope and frees the
    // message it came from.
    const std::unique_ptr<GError, decltype(&g_error_free)> owned(error, &g_error_free);
    return std::string(TrimView(error ? error->message : otherwise));
}

std::optional<engine::Vec2> DesignSizeOf(RsvgHandle* document) {
    double width = 0;
    double height = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(document, &width, &height)) {
        gboolean hasViewBox = false;
        RsvgRectangle viewBox{};
        rsvg_handle_get_intrinsic_dimensions(document, nullptr, nullptr, nullptr, nullptr, &hasViewBox, &viewBox);
        // A root with only `viewBox="0 0 24 24"` counts as 24x24; the viewBox's origin plays no
        // part in the size.
        if (!hasViewBox) return std::nullopt;
        width = viewBox.width;
        height = viewBox.height;
    }
    return engine::Vec2{static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace scorvex::content
