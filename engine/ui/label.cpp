/*
 * Shapes, places and draws a text through two caches. `Shaped` rebuilds the glyphs when the text
 * or a font setting changes, `Placed` fits them to a box when the shape, the size or a placement
 * setting changes, and `Draw` paints selection, shadow and glyphs from the result. `shapeCount_`
 * ties the caches together: a new shaping raises it, which makes the placed text stale. Layout
 * queries read the natural size that `Shaped` stores on the way.
 */
#include "engine/ui/label.h"

#include "base/text.h"
#include "engine/ui/painter.h"

namespace scorvex::engine {
namespace {

/// Larger glyphs are magnified from this size.
constexpr float MaxGlyphPixels = 480;
constexpr float CaretWidth = 3;

/// A side of no length sets no limit.
float Room(float size) { return size > 0 ? size : Unlimited; }

/// Maps one character to one, so that the spans stay where they are.
void MakeUpperCase(std::u16string& characters) {
    for (char16_t& unit : characters) {
        // Works on single UTF-16 units; a capital that does not fit into one leaves the unit as it
        // was.
        const char32_t upper = ToUpper(char32_t{unit});
        if (upper <= 0xFFFF) unit = static_cast<char16_t>(upper);
    }
}

}  // namespace

const ShapedText& Label::Shaped() const {
    // A setting used in this block must be listed here too, or changing it would leave the old
    // glyphs in place.
    if (shapedFrom_.Changed(FontSize, Bold, UpperCase, Markup, LineHeight, Tracking, Font, Text)) {
        StyledText styled = Markup ? ParseMarkup(Text) : PlainText(Text);
        // Comes after parsing, so that tags are read as they were written.
        if (UpperCase) MakeUpperCase(styled.Characters);
        shaped_ = ShapedText(styled, {Font, FontSize, Bold, LineHeight, Tracking});
        naturalSize_ = shaped_.Measure();
        ++shapeCount_;
    }
    return shaped_;
}

const PlacedText& Label::Placed(Vec2 size) const {
    const ShapedText& shaped = Shaped();
    if (placedFrom_.Changed(shapeCount_, size, Align, Wrap, MinScale, Ellipsis)) {
        placed_ = shaped.Place({{Room(size.X), Room(size.Y)}, PointOf(Align), Wrap, MinScale, Ellipsis});
    }
    return placed_;
}

float Label::ContentWidth() const {
    // Called for its side effect: it brings `naturalSize_` up to date.
    Shaped();
    return naturalSize_.X;
}

float Label::ContentHeight(float width) const {
    const ShapedText& shaped = Shaped();
    // Only a wrapping text in less than its natural width needs measuring anew. A width of 0 sets
    // no limit here, as in `Placed`.
    return Wrap && width < naturalSize_.X ? shaped.Measure(Room(width)).Y : naturalSize_.Y;
}

bool Label::TakeLayoutChange() {
    Shaped();
    // A counter that keeps its width needs no layout; a wrapped text may break anew whatever its width.
    return seen_.Changed(naturalSize_, Wrap ? shapeCount_ : 0);
}

// Names the settings that drawing uses beyond those of `Graphic`; a new one that alters the
// picture belongs here as well.
bool Label::AddDrawnState(DrawnState& state) const {
    Graphic::AddDrawnState(state);
    state.Add(Text);
    state.Add(Font);
    state.Add(FontSize);
    state.Add(Bold);
    state.Add(UpperCase);
    state.Add(Markup);
    state.Add(LineHeight);
    state.Add(Tracking);
    state.Add(Align);
    state.Add(Wrap);
    state.Add(MinScale);
    state.Add(Ellipsis);
    state.Add(ShadowColor);
    state.Add(ShadowOffset);
    state.Add(Selected.has_value());
    if (Selected) {
        state.Add(Selected->Anchor);
        state.Add(Selected->Caret);
        state.Add(Selected->ShowCaret);
        state.Add(Selected->Color);
    }
    state.Add(Scroll);
    return true;
}

void Label::Draw(Painter& painter, const Rect& area) {
    // An empty text with a selection goes on, since its caret may have to be shown.
    if (Text.empty() && !Selected) return;
    const PlacedText& placed = Placed(area.Size());
    const Vec2 origin = area.Min + Scroll;
    const Vec2 scales = painter.Scale();
    // Follows the larger of the two scales, so that the more stretched axis decides the glyph
    // size.
    const float scale = raster_.Follow(std::max(scales.X, scales.Y));
    if (Selected) DrawSelection(painter, placed, origin);
    if (ShadowColor.A > 0) DrawGlyphs(painter, placed, origin + ShadowOffset, scale, true);
    DrawGlyphs(painter, placed, origin, scale, false);
}

void Label::DrawGlyphs(Painter& painter, const PlacedText& placed, Vec2 origin, float scale, bool asShadow) const {
    const Affine& transform = painter.Transform;
    // Upright and equally scaled on both axes, to within a thousandth: at a scale of 2 each may be
    // off by less than 0.002.
    const bool atRest = transform.IsUpright() && std::abs(transform.Right.X - scale) < scale * 1e-3f &&
                        std::abs(transform.Up.Y - scale) < scale * 1e-3f;
    // Takes corners that `transform` has already turned into pixels, so it must not apply the
    // transform again.
    Painter inPixels = painter;
    inPixels.Transform = {};

    for (const PlacedGlyph& glyph : placed.Glyphs) {
        if (!glyph.Face) continue;
        // A glyph's own color still fades with the label: 0.5 in a label of 0.5 gives 0.25. The
        // shadow is in turn scaled by that alpha.
        const engine::Color own = glyph.Color ? glyph.Color->WithAlpha(glyph.Color->A * Color.A) : Color;
        const engine::Color color = asShadow ? ShadowColor.WithAlpha(ShadowColor.A * own.A) : own;
        const float pixelSize = std::min(glyph.Size * scale, MaxGlyphPixels);
        const Vec2 pen = origin + glyph.Pen;

        // A glyph at the size cap has to be magnified, so it takes the other branch even at rest.
        if (atRest && pixelSize < MaxGlyphPixels) {
            // Texel for pixel: the baseline lies on a pixel boundary, and the glyph itself is shifted along it.
            const Vec2 exact = transform.Apply(pen);
            // Half a step is added so that cutting off rounds to the nearest shift. If there were
            // 4 shifts, 10.30 would become 10.425 and give pixel 10 with shift 1, which is 10.25.
            // The factor 0.999 keeps the shift below `GlyphShifts`.
            const float x = exact.X + 0.5f / Atlas::GlyphShifts;
            const float left = std::floor(x);
            const int shift = static_cast<int>(Clamp01(x - left) * 0.999f * Atlas::GlyphShifts);
            const Sprite& sprite = painter.Sprites.Get(*glyph.Face, glyph.Id, pixelSize, shift);
            const Vec2 corner = Vec2{left, std::floor(exact.Y + 0.5f)} + sprite.Bearing;
            if (sprite.Page) inPixels.DrawSprite(sprite, {corner, corner + sprite.Size}, color);
        } else if (const Sprite& sprite = painter.Sprites.Get(*glyph.Face, glyph.Id, pixelSize, 0); sprite.Page) {
            // Label units per sprite pixel. A glyph of size 400 at scale 2 is capped from 800 to
            // 480 pixels, so a sprite 240 pixels wide covers 200 units.
            const float unit = glyph.Size / pixelSize;
            const Vec2 corner = pen + sprite.Bearing * unit;
            painter.DrawSprite(sprite, {corner, corner + sprite.Size * unit}, color);
        }
    }
}

void Label::DrawSelection(Painter& painter, const PlacedText& placed, Vec2 origin) const {
    const auto [first, last] = std::minmax(Selected->Anchor, Selected->Caret);
    for (const PlacedLine& line : placed.Lines) {
        const std::size_t start = std::max(first, line.Start);
        const std::size_t end = std::min(last, line.End);
        // Skips lines outside the selection, and all of them when anchor and caret coincide.
        if (start >= end) continue;
        // Sorted because the end may lie left of the start. The braces matter: this form of
        // `minmax` returns values, while the one with two arguments would keep references to
        // temporaries.
        const auto [left, right] = std::minmax({placed.CaretX(line, start), placed.CaretX(line, end)});
        painter.FillRect({origin + Vec2{left, line.Bounds.Min.Y}, origin + Vec2{right, line.Bounds.Max.Y}},
                         Selected->Color);
    }
    if (Selected->ShowCaret) {
        const Rect caret = placed.CaretAt(Selected->Caret);
        painter.FillRect({origin + caret.Min, origin + caret.Max + Vec2{CaretWidth, 0}}, Color);
    }
}

}  // namespace scorvex::engine
