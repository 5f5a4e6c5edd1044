#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/math/rect.h"
#include "engine/text/font.h"
#include "engine/text/markup.h"

namespace scorvex::engine {

inline constexpr float Unlimited = std::numeric_limits<float>::infinity();

struct TextStyle {
    std::string_view Family;
    float Size = 36;
    bool Bold = false;
    /// The height of a line, in font sizes.
    float LineHeight = 1.2f;
    /// Extra room after each letter, in font sizes.
    float Tracking = 0;
};

/// The room for a text, and what to do when it is too small.
struct TextFrame {
    Vec2 Size{Unlimited, Unlimited};
    /// From (0, 0), lower left, to (1, 1).
    Vec2 Alignment{0, 1};
    bool Wrap = false;
    /// How far the text may shrink to fit.
    float MinScale = 1;
    /// Cuts off what does not fit even then.
    bool Ellipsis = false;
};

struct PlacedGlyph {
    Font* Face = nullptr;
    std::uint32_t Id = 0;
    std::uint32_t Cluster = 0;
    /// On the baseline.
    Vec2 Pen;
    float Advance = 0;
    float Size = 0;
    std::optional<engine::Color> Color;
};

struct PlacedLine {
    /// The characters on the line, without the break that ends it.
    std::size_t Start = 0;
    std::size_t End = 0;
    std::size_t FirstGlyph = 0;
    std::size_t EndGlyph = 0;
    Rect Bounds;
};

/// Glyphs in their places, measured from the lower left corner of their frame.
struct PlacedText {
    std::vector<PlacedGlyph> Glyphs;
    /// Never empty.
    std::vector<PlacedLine> Lines;
    float Scale = 1;
    /// Whether an ellipsis stands for some of the text.
    bool IsCut = false;

    /// The line, without width, that stands before the character at `index`.
    Rect CaretAt(std::size_t index) const;
    float CaretX(const PlacedLine& line, std::size_t index) const;
    /// The caret place nearest to `point`.
    std::size_t IndexAt(Vec2 point) const;
};

/// A text turned into glyphs. Shaping is the costly step and depends on neither the frame nor the window, so a text is
/// shaped once and placed as often as needed.
class ShapedText {
public:
    ShapedText() = default;
    ShapedText(const StyledText& text, const TextStyle& style);

    /// The size at full scale, wrapped at `width`.
    Vec2 Measure(float width = Unlimited) const;
    PlacedText Place(const TextFrame& frame) const;

private:
    struct Glyph : ShapedGlyph {
        Font* Face = nullptr;
        float Size = 0;
        std::optional<engine::Color> Color;
        std::uint8_t Level = 0;
        bool IsSpace = false;
        bool IsNewline = false;
        bool MayBreakBefore = false;
    };
    struct Line {
        std::size_t First = 0;
        std::size_t End = 0;
        /// Without the spaces at its end.
        float Width = 0;
        float FontSize = 0;
        bool SplitsWord = false;
        bool HasEllipsis = false;
    };

    void AddSpan(const StyledText& text, std::size_t start, const TextSpan& span, const TextStyle& style,
                 const std::vector<std::uint8_t>& levels);
    void MarkBreaks(const std::u16string& characters);
    Line MakeLine(std::size_t first, std::size_t end) const;
    std::vector<Line> Break(float width) const;
    Vec2 SizeOf(const std::vector<Line>& lines) const;
    float FitScale(const TextFrame& frame) const;
    void Truncate(std::vector<Line>& lines, Vec2 room) const;
    void PlaceLine(const Line& line, Rect bounds, PlacedText& placed) const;

    std::vector<Glyph> glyphs_;
    Glyph ellipsis_;
    std::size_t length_ = 0;
    float size_ = 0;
    float lineHeight_ = 1;
    float capHeight_ = 0;
};

}  // namespace scorvex::engine
