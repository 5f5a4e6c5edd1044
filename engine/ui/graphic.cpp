/*
 * Draws pictures, render textures and flat shapes through the `Painter`. Images are fitted to
 * their box and drawn as one sprite, or as up to nine pieces when sliced. Plates are built from
 * rings of points at different insets, with equal counts, between which bands of quads form the
 * border and the soft edges; recent outlines are kept and reused while their inputs match. Both
 * kinds also add the fields behind their look to a `DrawnState`, in a fixed order, so that an
 * unchanged frame can be recognised.
 */
#include "engine/ui/graphic.h"

#include <numbers>

#include "base/text.h"
#include "engine/templates/setting.h"
#include "engine/ui/box.h"
#include "engine/ui/painter.h"

namespace scorvex::engine {
namespace {

// Sizes the fixed point arrays: four corners of at most 17 points each. `ArcSteps` never answers
// more, and a larger count would write past their end.
constexpr int MaxArcSteps = 16;

Vec2 PixelSizeOf(const Picture& picture) {
    return {static_cast<float>(picture.Width), static_cast<float>(picture.Height)};
}

/// The edge of a plate, anticlockwise from the lower left. Outlines that differ only in their insets have the same
/// number of points, so that the band between two is a row of quads.
class Outline {
public:
    /// The sides move in by `sideInset`, and the cuts by `cutInset`.
    Outline(const Plate& plate, const Rect& area, int steps, float sideInset, float cutInset) {
        // Stops at half the box, so that a large inset does not turn it inside out.
        const float inset = std::min({sideInset, area.Width() / 2, area.Height() / 2});
        const Rect rect{area.Min + Vec2{inset, inset}, area.Max - Vec2{inset, inset}};
        const float given[] = {plate.CutBottomLeft, plate.CutBottomRight, plate.CutTopRight, plate.CutTopLeft};
        // A radius shrinks by the inset, which keeps the arcs concentric. A straight cut grows by
        // its inset times the root of 2, less twice the side inset for the moved corner: with both
        // insets 2, a cut of 14 becomes 14 + 2.83 - 4 = 12.83.
        const float growth = plate.Rounded ? -inset : cutInset * std::numbers::sqrt2_v<float> - 2 * inset;

        float cuts[4];
        for (int i = 0; i < 4; ++i) cuts[i] = given[i] > 0 ? std::max(given[i] + growth, 0.0f) : 0;
        float room = 1;
        // Two cuts may not overlap on a side, so all shrink by the tightest ratio: a radius of 50
        // on a box of 60 by 60 needs 100 on each side, gets 0.6, and ends as 30, a disc.
        for (int i = 0; i < 4; ++i) {
            const float both = cuts[i] + cuts[(i + 1) % 4];
            if (both > 0) room = std::min(room, (i % 2 == 0 ? rect.Width() : rect.Height()) / both);
        }

        const Vec2 corners[] = {rect.Min, {rect.Max.X, rect.Min.Y}, rect.Max, {rect.Min.X, rect.Max.Y}};
        constexpr Vec2 Outwards[] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
        for (int i = 0; i < 4; ++i) {
            // Asks the given cut, not the shrunken one: a cut that an inset has reduced to 0 still
            // adds all its points, which keeps the counts of two rings equal.
            if (given[i] > 0) {
                AddArc(corners[i], Outwards[i] * (cuts[i] * room), Outwards[(i + 1) % 4] * (cuts[i] * room), steps);
            } else {
                Points[Count++] = corners[i];
            }
        }
    }

    Vec2 Points[4 * (MaxArcSteps + 1)];
    std::size_t Count = 0;

private:
    void AddArc(Vec2 corner, Vec2 from, Vec2 to, int steps) {
        // The arc turns around `corner - from - to`. Its ends are set without sine and cosine, so
        // no rounding of theirs moves them off the sides; with one step there are only the two
        // ends, a straight cut.
        Points[Count++] = corner - to;
        for (int step = 1; step < steps; ++step) {
            const float angle = Pi / 2 * static_cast<float>(step) / static_cast<float>(steps);
            Points[Count++] = corner + from * (std::cos(angle) - 1) + to * (std::sin(angle) - 1);
        }
        Points[Count++] = corner - from;
    }
};

/// An outline on the screen, with its colours.
struct Ring {
    Vertex Vertices[4 * (MaxArcSteps + 1)];
    std::size_t Count = 0;
};

void DrawBand(DrawList& list, const Ring& outer, const Ring& inner) {
    for (std::size_t i = 0; i < outer.Count; ++i) {
        const std::size_t next = (i + 1) % outer.Count;
        const Vertex quad[] = {outer.Vertices[i], outer.Vertices[next], inner.Vertices[next], inner.Vertices[i]};
        // The cross product of the diagonals is twice the quad's area. Where two rings share a
        // side, the quad between them is flat and is left out.
        const float area = Cross(quad[2].Position - quad[0].Position, quad[3].Position - quad[1].Position);
        if (std::abs(area) > 0.05f) list.Add(quad);
    }
}

float LargestCut(const Plate& plate) {
    return std::max({plate.CutTopLeft, plate.CutTopRight, plate.CutBottomRight, plate.CutBottomLeft});
}

/// Enough steps to keep a quarter circle within a fifth of a pixel of round.
int ArcSteps(const Plate& plate, const Rect& area, float scale) {
    if (!plate.Rounded) return 1;
    const float radius = std::min({LargestCut(plate), area.Width() / 2, area.Height() / 2}) * scale;
    return radius > 4 ? static_cast<int>(std::min(std::sqrt(radius) * 1.3f + 1, float{MaxArcSteps})) : 2;
}

}  // namespace

// Images

Vec2 Image::NativeSize() const {
    if (Texture) return {static_cast<float>(Texture->Width), static_cast<float>(Texture->Height)};
    return Picture ? Picture->Size() : Vec2{};
}

void Image::SetNativeSize() { GetBox().SetSize(NativeSize()); }

float Image::ContentWidth() const { return Fit == ImageFit::Contain ? NativeSize().X : 0; }

float Image::ContentHeight(float width) const {
    const float natural = ContentWidth();
    // Never asks for more than the native height: a picture of 200 by 100 wants 50 at a width of
    // 100, and 100 at 400.
    return natural > 0 ? NativeSize().Y * std::min(width / natural, 1.0f) : 0;
}

Rect Image::Fitted(const Rect& area) const {
    if (Fit != ImageFit::Contain && Fit != ImageFit::Cover) return area;
    const Vec2 native = NativeSize();
    // A picture of 100 by 100 in a box of 200 by 100 has scales of 2 and 1: `Contain` takes 1 and
    // fits inside, `Cover` takes 2 and becomes 200 by 200.
    const auto [least, most] = std::minmax({area.Width() / native.X, area.Height() / native.Y});
    const Vec2 size = native * (Fit == ImageFit::Cover ? most : least);
    // The room left over is shared out by `Align`. For `Cover` it is zero or negative, so the
    // image may start outside the box, and `Draw` crops what reaches beyond.
    const Vec2 corner = area.Min + (area.Size() - size) * PointOf(Align);
    return {corner, corner + size};
}

Sprite Image::SpriteFor(Painter& painter, Vec2 pixelSize) {
    if (Texture) return {.Page = Texture, .Size = NativeSize(), .IsAlone = true};
    const Vec2 full = PixelSizeOf(*Picture);
    const Vec2 scale{rasterX_.Follow(std::min(pixelSize.X / full.X, 1.0f)),
                     rasterY_.Follow(std::min(pixelSize.Y / full.Y, 1.0f))};
    return painter.Sprites.Get(Picture, full * scale);
}

void Image::Draw(Painter& painter, const Rect& area) {
    // Without a picture or texture the size is 0, and this returns before `Fitted` divides by it
    // or `SpriteFor` reads the picture.
    if (!(NativeSize().X > 0) || area.IsEmpty() || Color.A <= 0) return;
    // A texture has no border, so with `Sliced` it goes on below and is stretched, as `Fitted`
    // then answers the whole box.
    if (Fit == ImageFit::Sliced && !Texture) return DrawSliced(painter, painter.Snapped(area));

    const Rect whole = painter.SnappedSteady(Fitted(area));
    Rect shown = Fit == ImageFit::Contain ? whole : whole.Intersection(painter.Snapped(area));
    if (const Rect* painted = painter.PaintedArea(Texture.get())) {
        // The rest of the texture is clear, and drawing it would change no pixel but still cost each one. Two
        // texels more on each side keep what filtering blends in at the edges.
        constexpr float Reach = 2;
        const Vec2 size = NativeSize();
        const Vec2 toUnits{whole.Width() / size.X, whole.Height() / size.Y};
        const Vec2 min = whole.Min + (painted->Min - Vec2{Reach, Reach}) * toUnits;
        const Vec2 max = whole.Min + (painted->Max + Vec2{Reach, Reach}) * toUnits;
        shown = painted->IsEmpty() ? Rect{} : shown.Intersection({min, max});
    }
    if (shown.IsEmpty()) return;
    const Vec2 perUnit{1 / whole.Width(), 1 / whole.Height()};
    // The visible part as fractions of the whole: where the middle 100 of a height of 200 show,
    // 0.25 to 0.75.
    const Rect part{(shown.Min - whole.Min) * perUnit, (shown.Max - whole.Min) * perUnit};
    const Sprite sprite = SpriteFor(painter, whole.Size() * painter.Scale());
    painter.DrawSprite(sprite, shown, Color, part, !Texture && Picture->IsOpaque);
}

void Image::DrawSliced(Painter& painter, const Rect& area) {
    const Vec2 native = NativeSize();
    const Insets& border = Picture->Border;
    const Sprite sprite = SpriteFor(painter, native * painter.Scale());

    // A box too small for the borders squeezes them.
    const float squeeze = std::min(
        {1.0f, area.Width() / std::max(border.Horizontal(), 1.0f), area.Height() / std::max(border.Vertical(), 1.0f)});
    // Borders of 40 and 40 in a box 60 wide are squeezed by 0.75 to 30 each, which leaves a middle
    // of no width.
    const Rect middle = painter.Snapped(
        {area.Min + Vec2{border.Left, border.Bottom} * squeeze, area.Max - Vec2{border.Right, border.Top} * squeeze});
    const Vec2 edges[] = {area.Min, middle.Min, middle.Max, area.Max};
    const Vec2 parts[] = {{0, 0},
                          {border.Left / native.X, border.Bottom / native.Y},
                          {1 - border.Right / native.X, 1 - border.Top / native.Y},
                          {1, 1}};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const auto cell = [&](const Vec2* lines) {
                return Rect{{lines[column].X, lines[row].Y}, {lines[column + 1].X, lines[row + 1].Y}};
            };
            if (!cell(edges).IsEmpty()) painter.DrawSprite(sprite, cell(edges), Color, cell(parts));
        }
    }
}

void DrawnState::Add(const std::string& text) {
    // The length goes first, so that "ab" and "c" do not read the same as "a" and "bc".
    Add(text.size());
    if (at_ + text.size() <= bytes_.size() && bytes_.compare(at_, text.size(), text) == 0) {
        at_ += text.size();
        return;
    }
    Write(text.data(), text.size());
}

void DrawnState::Write(const void* bytes, std::size_t size) {
    changed_ = true;
    // Only grows here; `Finish` cuts off what an earlier, longer reading left.
    if (at_ + size > bytes_.size()) bytes_.resize(at_ + size);
    std::memcpy(bytes_.data() + at_, bytes, size);
    at_ += size;
}

bool Graphic::AddDrawnState(DrawnState& state) const {
    state.Add(Color);
    state.Add(Grey);
    state.Add(FillAmount);
    state.Add(FillFrom);
    return false;
}

bool Image::AddDrawnState(DrawnState& state) const {
    Graphic::AddDrawnState(state);
    state.Add(Picture.Get());
    state.Add(Texture.get());
    state.Add(NativeSize());
    state.Add(Fit);
    state.Add(Align);
    return true;
}

// Plates

bool Plate::AddDrawnState(DrawnState& state) const {
    Graphic::AddDrawnState(state);
    for (const float cut : {CutTopLeft, CutTopRight, CutBottomRight, CutBottomLeft}) state.Add(cut);
    state.Add(Rounded);
    state.Add(Border);
    state.Add(BorderColor);
    state.Add(Lip);
    state.Add(Gradient);
    state.Add(EndColor);
    return true;
}

std::vector<Vec2> Plate::InnerOutline(const Rect& area) const {
    const Outline outline(*this, area, ArcSteps(*this, area, 1), Border, Border);
    return {outline.Points, outline.Points + outline.Count};
}

void Plate::Draw(Painter& painter, const Rect& area) {
    constexpr float LipBrightness = 0.66f;
    if (area.IsEmpty()) return;
    // The rim is the full shape drawn darker, with the body laid over all but its lowest `Lip`
    // units: a lip of 4 on a height of 40 leaves a body of 36.
    if (Lip > 0) DrawShape(painter, painter.Snapped(area), LipBrightness);
    if (area.Height() > Lip) DrawShape(painter, painter.Snapped({area.Min + Vec2{0, Lip}, area.Max}), 1);
}

// Edges are smoothed by a band one pixel wide that fades out. Upright sides lie on pixel boundaries and need none.
void Plate::DrawShape(Painter& painter, const Rect& area, float brightness) {
    const engine::Color end = Gradient == Gradient::None ? Color : EndColor;
    // A clear fill is still drawn while the stencil is written, because the mask takes its form
    // from these vertices.
    const bool hasFill = Color.A > 0 || end.A > 0 || painter.List.Masking.Write != StencilWrite::None;
    const bool hasBorder = Border > 0 && BorderColor.A > 0;
    if (!hasFill && !hasBorder) return;

    const Vec2 scales = painter.Scale();
    const float scale = std::min(scales.X, scales.Y);
    const bool hasCuts = LargestCut(*this) > 0;
    // Arcs run smoothly into the sides, so a rounded plate gets its sides softened too.
    const bool sidesAreCrisp = painter.Transform.IsUpright() && !(Rounded && hasCuts);
    const int steps = ArcSteps(*this, area, scale);
    const engine::Color shade{brightness, brightness, brightness, 1};

    const auto fillAt = [&](Vec2 point) {
        if (Gradient == Gradient::Down) return Lerp(Color, end, InverseLerp(area.Max.Y, area.Min.Y, point.Y));
        if (Gradient == Gradient::Right) return Lerp(Color, end, InverseLerp(area.Min.X, area.Max.X, point.X));
        return Color;
    };
    // `blur` is in pixels, inwards; no `color` stands for the fill.
    const auto ring = [&](float inset, float blur, std::optional<engine::Color> color) {
        const float blurred = inset + blur / scale;
        // With crisp sides only the cuts move with the blur; the rings then share their sides, and
        // `DrawBand` drops the flat quads there. The points are copied below at once, as the next
        // call of `OutlineOf` may overwrite them.
        const std::vector<Vec2>& outline = OutlineOf(area, steps, sidesAreCrisp ? inset : blurred, blurred);
        Ring made{.Count = outline.size()};
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const Vec2 point = outline[i];
            made.Vertices[i] = painter.VertexAt(point, (color ? *color : fillAt(point)) * shade);
        }
        return made;
    };

    const bool isOpaque = sidesAreCrisp && !hasCuts && !hasBorder && Color.A >= 1 && end.A >= 1;
    painter.UsePlainColor(hasFill ? area : Rect{}, isOpaque);
    // Whole pixels, at least one: 1.5 units at a scale of 1.5 are 2.25 pixels, so 2, or 1.33
    // units.
    const float border = hasBorder ? std::max(std::round(Border * scale), 1.0f) / scale : 0;
    // Where edges are softened, a border of 3 pixels puts the rings 3.5, 2.5, 0.5 and -0.5 pixels
    // in: fill to border, solid border, then border to clear. At 1 pixel the solid band has no
    // width and only the two fades remain.
    const Ring body = ring(border, 0.5f, std::nullopt);
    if (hasFill) painter.List.Add({body.Vertices, body.Count});
    if (hasBorder) {
        const Ring inner = ring(border, -0.5f, BorderColor);
        const Ring outer = ring(0, 0.5f, BorderColor);
        DrawBand(painter.List, inner, body);
        DrawBand(painter.List, outer, inner);
        DrawBand(painter.List, ring(0, -0.5f, Color::Clear()), outer);
    } else if (hasCuts || !sidesAreCrisp) {
        DrawBand(painter.List, ring(0, -0.5f, Color::Clear()), body);
    }
}

// A plate draws up to eight outlines a frame: four rings for its body and four for its lip.
const std::vector<Vec2>& Plate::OutlineOf(const Rect& area, int steps, float sideInset, float cutInset) {
    constexpr std::size_t MostKept = 8;
    const OutlineShape shape{.Cuts = {CutTopLeft, CutTopRight, CutBottomRight, CutBottomLeft}, .Rounded = Rounded};
    // The corners are not part of each entry, so a change of them empties the whole store.
    if (!(shape == keptShape_)) {
        kept_.clear();
        nextKept_ = 0;
        keptShape_ = shape;
    }
    for (const KeptOutline& kept : kept_) {
        if (kept.Area == area && kept.Steps == steps && kept.SideInset == sideInset && kept.CutInset == cutInset) {
            return kept.Points;
        }
    }
    const Outline outline(*this, area, steps, sideInset, cutInset);
    // Once all are taken, the oldest makes way, in the room that it had: a plate that moves or grows at every frame
    // builds its outlines anew each time without asking for memory.
    KeptOutline* kept = nullptr;
    if (kept_.size() < MostKept) {
        kept = &kept_.emplace_back();
    } else {
        kept = &kept_[nextKept_];
        nextKept_ = (nextKept_ + 1) % MostKept;
    }
    KeptOutline& made = *kept;
    made.Area = area;
    made.Steps = steps;
    made.SideInset = sideInset;
    made.CutInset = cutInset;
    made.Points.assign(outline.Points, outline.Points + outline.Count);
    return made.Points;
}

bool Plate::ReadShorthand(std::string_view key, const Setting& value) {
    const bool isRadius = EqualsIgnoreCase(key, "Radius");
    if (!isRadius && !EqualsIgnoreCase(key, "Cut")) return false;
    Rounded = isRadius;
    if (value.IsScalar()) {
        CutTopLeft = CutBottomRight = value.AsFloat();
        // Writes 0 for a cut, so a number given earlier to these two corners does not remain.
        CutTopRight = CutBottomLeft = isRadius ? value.AsFloat() : 0;
        return true;
    }
    const std::vector<Setting>& corners = value.Items();
    if (corners.size() != 4) value.Fail("expected one number, or four clockwise from the upper left");
    CutTopLeft = corners[0].AsFloat();
    CutTopRight = corners[1].AsFloat();
    CutBottomRight = corners[2].AsFloat();
    CutBottomLeft = corners[3].AsFloat();
    return true;
}

}  // namespace scorvex::engine
