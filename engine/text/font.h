#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vector.h"

namespace scorvex::engine {

/// A glyph as the shaper placed it; lengths are in ems.
struct ShapedGlyph {
    std::uint32_t Id = 0;
    /// Where its characters start in the text.
    std::uint32_t Cluster = 0;
    float Advance = 0;
    Vec2 Offset;
};

/// The coverage of a glyph's pixels, the top row first.
struct GlyphBitmap {
    int Width = 0;
    int Height = 0;
    /// From the pen to the upper left corner.
    int Left = 0;
    int Top = 0;
    std::vector<std::uint8_t> Coverage;
};

/// One face of an installed font. Faces are opened once and last as long as the program.
class Font {
public:
    /// The installed face that comes nearest. Fails only on a machine without any font.
    static Font& Find(std::string_view family, bool bold);
    /// The same, or the next best face when that one lacks `character`.
    static Font& Find(std::string_view family, bool bold, char32_t character);

    ~Font();

    /// A small number that tells the faces apart.
    int Id() const { return id_; }
    std::string Family() const;
    bool Has(char32_t character) const;
    /// The height of a capital letter, in ems.
    float CapHeight() const { return capHeight_; }

    /// Shapes a part of `text`. The glyphs come in reading order, whichever way that runs.
    std::vector<ShapedGlyph> Shape(std::u16string_view text, std::size_t start, std::size_t end, bool rightToLeft);
    /// `shift` moves the outline right by a part of a pixel.
    GlyphBitmap Rasterize(std::uint32_t glyph, float pixelSize, float shift);

private:
    class Library;
    struct Faces;

    Font(int id, std::unique_ptr<Faces> faces);

    int id_;
    std::unique_ptr<Faces> faces_;
    float capHeight_;
};

}  // namespace scorvex::engine
