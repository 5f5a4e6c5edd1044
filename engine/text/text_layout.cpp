/*
 * Shapes styled text into glyphs, breaks them into lines, fits the lines to a frame and gives each
 * glyph a position. The constructor does the shaping; Place then picks a scale, breaks at the
 * frame's width divided by that scale, cuts if asked to, and sets the lines from the top down,
 * with Y pointing up. Glyphs stay in reading order with advances at full scale, and PlaceLine
 * alone puts them in visual order. The placed result maps between character indices and points for
 * carets.
 */
#include "engine/text/text_layout.h"

#include <numeric>

#include <unicode/ubidi.h>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "base/failures.h"

namespace scorvex::engine {
namespace {

/// Keeps a text from breaking or shrinking in a box of its own measured size.
constexpr float Tolerance = 0.05f;
constexpr float ShrinkStep = 0.04f;
/// The part of a font size that letters really fill. The rest of a line may hang out of the box.
constexpr float InkHeight = 0.85f;

/// The direction of each character, odd for right to left. Paragraphs run from left to right.
std::vector<std::uint8_t> DirectionLevels(const std::u16string& characters) {
    constexpr char16_t FirstRightToLeft = 0x590;
    std::vector<std::uint8_t> levels(characters.size());
    // Text without such characters keeps level 0 throughout and skips the bidi pass. Surrogates
    // lie above the limit, so text with emoji takes the full path.
    if (std::ranges::all_of(characters, [](char16_t unit) { return unit < FirstRightToLeft; })) return levels;

    UErrorCode status = U_ZERO_ERROR;
    const icu::LocalUBiDiPointer bidi(ubidi_open());
    ubidi_setPara(bidi.getAlias(), characters.data(), static_cast<int>(characters.size()), 0, nullptr, &status);
    const UBiDiLevel* found = ubidi_getLevels(bidi.getAlias(), &status);
    // If the analysis fails, the levels stay 0 and the text runs from left to right.
    if (U_SUCCESS(status)) std::copy_n(found, levels.size(), levels.begin());
    return levels;
}

// One breaker serves all texts, so each use has to set its own text first.
UBreakIterator& LineBreaker() {
    static const icu::LocalUBreakIteratorPointer breaker([] {
        UErrorCode status = U_ZERO_ERROR;
        return ubrk_open(UBRK_LINE, "", nullptr, 0, &status);
    }());
    return Dereference(breaker.getAlias());
}

/// Accents and joiners stay with the font of the letter that they belong to.
bool FollowsPreviousFace(UChar32 character) { return (U_GET_GC_MASK(character) & (U_GC_M_MASK | U_GC_CF_MASK)) != 0; }

float Finite(float room) { return std::isinf(room) ? 0 : room; }

}  // namespace

// Shaping

ShapedText::ShapedText(const StyledText& text, const TextStyle& style)
    : length_(text.Characters.size()), size_(style.Size), lineHeight_(style.LineHeight) {
    capHeight_ = Font::Find(style.Family, style.Bold).CapHeight();
    const std::vector<std::uint8_t> levels = DirectionLevels(text.Characters);
    std::size_t start = 0;
    for (const TextSpan& span : text.Spans) AddSpan(text, std::exchange(start, span.End), span, style, levels);
    // Needs the glyphs of all spans, since it compares each glyph with the one before it.
    MarkBreaks(text.Characters);

    Font& face = Font::Find(style.Family, style.Bold, U'…');
    ellipsis_ = {face.Shape(u"…", 0, 1, false).at(0), &face, size_};
    ellipsis_.Advance *= size_;
}

// Splits the span into runs of one face and one direction level and shapes each run whole. If the
// main face lacks the middle letter of "abc", that gives up to three runs.
void ShapedText::AddSpan(const StyledText& text, std::size_t start, const TextSpan& span, const TextStyle& style,
                         const std::vector<std::uint8_t>& levels) {
    const std::u16string& characters = text.Characters;
    const bool bold = style.Bold || span.Bold;
    const float size = span.Size.value_or(style.Size);
    Font& main = Font::Find(style.Family, bold);

    Font* face = &main;
    const auto shapeUpTo = [&](std::size_t end) {
        // Nothing has been gathered yet when the first character already needs another face.
        if (start == end) return;
        for (const ShapedGlyph& shaped : face->Shape(characters, start, end, levels[start] % 2 == 1)) {
            Glyph glyph{shaped, face, size, span.Color, levels[start]};
            const char16_t first = characters[shaped.Cluster];
            glyph.IsNewline = first == u'\n';
            glyph.IsSpace = u_isWhitespace(first);
            // Control characters take no room, except a tab, which is one em wide. At size 40 with
            // tracking 0.1 a tab advances (1 + 0.1) * 40 = 44.
            if (u_charType(first) == U_CONTROL_CHAR) glyph.Advance = first == u'\t' ? 1 : 0;
            // Whoever reads the placed glyphs has to expect a null face for spaces and control
            // characters.
            if (glyph.IsSpace || u_charType(first) == U_CONTROL_CHAR) glyph.Face = nullptr;
            // Glyphs without an advance, such as newlines, get no tracking either. From here on
            // advances are in full-scale units, not ems.
            glyph.Advance = (glyph.Advance + (glyph.Advance > 0 ? style.Tracking : 0)) * size;
            glyph.Offset *= size;
            glyphs_.push_back(glyph);
        }
        start = end;
    };

    for (std::size_t next = start; next < span.End;) {
        const std::size_t here = next;
        UChar32 character = 0;
        // Steps over a whole code point, so a run cannot end inside a surrogate pair.
        U16_NEXT(characters, next, span.End, character);
        if (FollowsPreviousFace(character) && levels[here] == levels[start]) continue;
        const auto code = static_cast<char32_t>(character);
        Font* const wanted = code < ' ' || main.Has(code) ? &main : &Font::Find(style.Family, bold, code);
        // The finished run is shaped before `face` changes, because shapeUpTo uses the face that
        // is current.
        if (wanted != face || levels[here] != levels[start]) shapeUpTo(here);
        face = wanted;
    }
    shapeUpTo(span.End);
}

// Walks the break boundaries and the glyphs side by side, which relies on clusters that rise in
// reading order. The first glyph gets no mark, and neither does a later glyph of the same cluster,
// so a cluster is not torn apart.
void ShapedText::MarkBreaks(const std::u16string& characters) {
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator* const breaker = &LineBreaker();
    ubrk_setText(breaker, characters.data(), static_cast<int>(characters.size()), &status);
    int boundary = ubrk_first(breaker);
    for (std::size_t i = 1; i < glyphs_.size(); ++i) {
        const int cluster = static_cast<int>(glyphs_[i].Cluster);
        while (boundary != UBRK_DONE && boundary < cluster) boundary = ubrk_next(breaker);
        glyphs_[i].MayBreakBefore = boundary == cluster && glyphs_[i - 1].Cluster != glyphs_[i].Cluster;
    }
}

// Lines

ShapedText::Line ShapedText::MakeLine(std::size_t first, std::size_t end) const {
    // An empty line takes the style's size, so a blank line keeps its height.
    Line line{first, end, 0, first == end ? size_ : 0};
    float pen = 0;
    for (std::size_t i = first; i < end; ++i) {
        pen += glyphs_[i].Advance;
        // Spaces count once a visible glyph follows. Advances of 10, 5 (space), 10 and 5 (space)
        // give a width of 25, not 30.
        if (!glyphs_[i].IsSpace) line.Width = pen;
        line.FontSize = std::max(line.FontSize, glyphs_[i].Size);
    }
    return line;
}

// Fills each line as far as it goes, then returns to the last allowed break. With advances of 10
// and width 50, "aa bbb" overflows at its last letter, so the line ends after the space and the
// walk resumes at the first 'b'.
std::vector<ShapedText::Line> ShapedText::Break(float width) const {
    std::vector<Line> lines;
    std::size_t first = 0;
    std::size_t lastChance = 0;
    float pen = 0;
    for (std::size_t i = 0; i < glyphs_.size();) {
        const Glyph& glyph = glyphs_[i];
        if (glyph.MayBreakBefore) lastChance = i;
        pen += glyph.Advance;
        // Spaces may hang over the edge. A line takes at least one glyph before it can overflow,
        // so the loop moves on even when the width is 0.
        const bool overflows =
            pen > width + Tolerance && !glyph.IsSpace && i > first && glyph.Cluster != glyphs_[i - 1].Cluster;
        if (!overflows && !glyph.IsNewline) {
            ++i;
            continue;
        }
        // Without a break after the line's start the word itself is cut, just before the glyph
        // that overflows.
        const bool splitsWord = overflows && lastChance <= first;
        const std::size_t end = overflows && !splitsWord ? lastChance : i;
        lines.push_back(MakeLine(first, end));
        lines.back().SplitsWord = splitsWord;
        // A newline belongs to no line and is skipped; after an overflow the glyph at `end` starts
        // the next line.
        i = lastChance = first = overflows ? end : end + 1;
        pen = 0;
    }
    // Added even when no glyphs remain, so there is at least one line, and a text that ends in a
    // newline gets an empty last line.
    lines.push_back(MakeLine(first, glyphs_.size()));
    return lines;
}

Vec2 ShapedText::SizeOf(const std::vector<Line>& lines) const {
    Vec2 size;
    for (const Line& line : lines) size = {std::max(size.X, line.Width), size.Y + line.FontSize * lineHeight_};
    return size;
}

Vec2 ShapedText::Measure(float width) const { return SizeOf(Break(width)); }

// Fitting

float ShapedText::FitScale(const TextFrame& frame) const {
    const float least = std::clamp(frame.MinScale, 0.05f, 1.0f);
    // The last line needs room for its ink alone. One line of size 40 at line height 1.2 is 48
    // high but needs 48 - 40 * 0.35 - 0.05 = 33.95.
    const auto needed = [&](const std::vector<Line>& lines) {
        return SizeOf(lines) - Vec2{Tolerance, Tolerance + lines.back().FontSize * (lineHeight_ - InkHeight)};
    };
    if (!frame.Wrap) {
        const Vec2 size = needed(Break(Unlimited));
        // Half of the tolerance is added back, so a line shrunk to fit is about 0.025 wider than
        // the room. Truncate lets 0.05 pass and does not cut it.
        const float fitting =
            std::min(size.X > 0 ? frame.Size.X / (size.X + Tolerance / 2) : 1, size.Y > 0 ? frame.Size.Y / size.Y : 1);
        return std::clamp(fitting, least, 1.0f);
    }

    // Shrinking to keep words whole is worth it only if it succeeds.
    std::optional<float> withSplitWords;
    // A smaller scale leaves more room per line, so each step breaks the text anew: a frame 200
    // wide breaks at 250 when the scale is 0.8.
    for (float scale = 1;; scale = std::max(scale - ShrinkStep, least)) {
        const std::vector<Line> lines = Break(frame.Size.X / scale);
        if (needed(lines).Y * scale <= frame.Size.Y) {
            if (std::ranges::none_of(lines, &Line::SplitsWord)) return scale;
            // Remembers the largest scale that fits with split words, for when no smaller one
            // keeps them whole.
            if (!withSplitWords) withSplitWords = scale;
        }
        if (!(scale > least)) return withSplitWords.value_or(least);
    }
}

// Keeps the first line however low the room is. A further line needs room for its ink: at size 40
// and line height 1.2 the second needs 48 + 34 = 82.
void ShapedText::Truncate(std::vector<Line>& lines, Vec2 room) const {
    std::size_t kept = 1;
    for (float above = lines[0].FontSize * lineHeight_; kept < lines.size(); ++kept) {
        if (above + lines[kept].FontSize * InkHeight > room.Y + 2 * Tolerance) break;
        above += lines[kept].FontSize * lineHeight_;
    }
    const bool dropped = kept < lines.size();
    lines.resize(kept);

    for (Line& line : lines) {
        // The last kept line gets an ellipsis even if it fits, when lines below it were dropped.
        if (line.Width <= room.X + Tolerance && !(dropped && &line == &lines.back())) continue;
        std::size_t end = line.First;
        // Starts at the ellipsis's width to reserve its place: with 100 of room and an ellipsis of
        // 12, the glyphs may fill 88.
        float pen = ellipsis_.Advance;
        while (end < line.End && (pen += glyphs_[end].Advance) <= room.X) ++end;
        while (end > line.First && glyphs_[end - 1].IsSpace) --end;
        line.Width = MakeLine(line.First, end).Width + ellipsis_.Advance;
        line.End = end;
        line.HasEllipsis = true;
    }
}

// Placing

PlacedText ShapedText::Place(const TextFrame& frame) const {
    PlacedText placed{.Scale = FitScale(frame)};
    // Lines are broken and cut at full scale in an enlarged room; positions are scaled down
    // afterwards.
    const Vec2 room = frame.Size / placed.Scale;
    std::vector<Line> lines = Break(frame.Wrap ? room.X : Unlimited);
    if (frame.Ellipsis) Truncate(lines, room);
    placed.IsCut = std::ranges::any_of(lines, &Line::HasEllipsis);

    const float height = SizeOf(lines).Y * placed.Scale;
    // The upper edge of the block. With a frame 100 high, text 40 high and alignment 0.5 it is 70,
    // which leaves 30 above and below.
    float top = (Finite(frame.Size.Y) - height) * frame.Alignment.Y + height;
    for (const Line& line : lines) {
        const Vec2 size = Vec2{line.Width, line.FontSize * lineHeight_} * placed.Scale;
        const Vec2 corner{(Finite(frame.Size.X) - size.X) * frame.Alignment.X, top - size.Y};
        PlaceLine(line, {corner, corner + size}, placed);
        top = corner.Y;
    }
    return placed;
}

void ShapedText::PlaceLine(const Line& line, Rect bounds, PlacedText& placed) const {
    const auto characterAt = [&](std::size_t glyph) -> std::size_t {
        // A line that ends after the last glyph ends at the text's length.
        return glyph < glyphs_.size() ? glyphs_[glyph].Cluster : length_;
    };
    // Capitals stand in the middle of the line, whatever the font's own idea of it.
    Vec2 pen{bounds.Min.X, bounds.Center().Y - capHeight_ * line.FontSize * placed.Scale / 2};
    const auto add = [&](const Glyph& glyph) {
        const float advance = glyph.Advance * placed.Scale;
        placed.Glyphs.push_back({glyph.Face, glyph.Id, glyph.Cluster, pen + glyph.Offset * placed.Scale, advance,
                                 glyph.Size * placed.Scale, glyph.Color});
        pen.X += advance;
    };

    const std::span glyphs = std::span(glyphs_).subspan(line.First, line.End - line.First);
    std::vector<std::uint8_t> levels;
    for (const Glyph& glyph : glyphs) levels.push_back(glyph.Level);
    std::vector<std::int32_t> order(glyphs.size());
    std::iota(order.begin(), order.end(), 0);
    // Reordering has to follow the line breaking, since right-to-left runs are reversed within
    // their line. Levels 0, 1, 1 give the order 0, 2, 1.
    ubidi_reorderVisual(levels.data(), static_cast<int>(levels.size()), order.data());

    const std::size_t firstGlyph = placed.Glyphs.size();
    for (const std::int32_t index : order) add(glyphs[static_cast<std::size_t>(index)]);
    placed.Lines.push_back({characterAt(line.First), characterAt(line.End), firstGlyph, placed.Glyphs.size(), bounds});
    // Added after the line's glyph range is recorded, so carets and hit tests pass over the
    // ellipsis.
    if (line.HasEllipsis) add(ellipsis_);
}

// Carets

float PlacedText::CaretX(const PlacedLine& line, std::size_t index) const {
    float x = line.Bounds.Min.X;
    for (std::size_t i = line.FirstGlyph; i < line.EndGlyph; ++i) {
        // An index inside a cluster counts the whole glyph: with a ligature for characters 2 and
        // 3, the caret for 3 stands after it.
        if (Glyphs[i].Cluster < index) x += Glyphs[i].Advance;
    }
    return x;
}

// At a wrap, where one line's end is the next one's start, the caret goes to the later line.
Rect PlacedText::CaretAt(std::size_t index) const {
    const PlacedLine* line = &Lines.front();
    while (line != &Lines.back() && line[1].Start <= index) ++line;
    const float x = CaretX(*line, index);
    return {{x, line->Bounds.Min.Y}, {x, line->Bounds.Max.Y}};
}

std::size_t PlacedText::IndexAt(Vec2 point) const {
    // Y points up, so the search goes down the lines. A point above the text takes the first line
    // and one below it the last.
    const PlacedLine* line = &Lines.front();
    while (line != &Lines.back() && point.Y < line->Bounds.Min.Y) ++line;
    for (std::size_t i = line->FirstGlyph; i < line->EndGlyph; ++i) {
        // The middle of a glyph decides whether the caret goes before it or further on.
        if (point.X < Glyphs[i].Pen.X + Glyphs[i].Advance / 2) return Glyphs[i].Cluster;
    }
    // The end of a wrapped line is the start of the next, so stay before the space that it broke at.
    const bool isWrapped = line != &Lines.back() && line[1].Start == line->End;
    return isWrapped ? Glyphs[line->EndGlyph - 1].Cluster : line->End;
}

}  // namespace scorvex::engine
