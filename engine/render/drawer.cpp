#include "engine/render/drawer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include <GLES3/gl3.h>
#include <fmt/format.h>

#include "base/failures.h"
#include "engine/render/atlas.h"

namespace scorvex::engine {
namespace {

static_assert((Atlas::PageSide & (Atlas::PageSide - 1)) == 0, "pages are read wrapping round");

/// From GL_EXT_texture_format_BGRA8888.
constexpr GLenum BgraFormat = 0x80E1;

constexpr const char* VertexSource = R"(#version 300 es
uniform vec4 projection;
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 inUv;
layout(location = 2) in vec4 inColor;
layout(location = 3) in float inGrey;
out vec2 uv;
COLOR out vec4 color;
flat out float grey;
RIMS_OUT
void main() {
    gl_Position = vec4(position * projection.xy + projection.zw, 0.0, 1.0);
    uv = inUv;
    color = inColor;
    grey = inGrey;
    RIMS_SET
})";
// What a part drawn over its rim takes from its corners, alike at all of them.
constexpr const char* RimsOut = R"(layout(location = 4) in vec4 inRim;
layout(location = 5) in vec2 inRimShift;
layout(location = 6) in vec4 inReads;
flat out vec4 rim;
flat out vec2 rimShift;
flat out vec2 facing;
flat out vec4 bounds;)";
// The polygon covers no more than the rectangle of the page that the part reads, `inReads`, and that rectangle moved by
// the rim's shift: a pixel lies beyond the part only past the sides that the shift moves towards, and beyond the rim
// only past the others. Across and down the page, `facing` is the way the shift goes, and `bounds` how far `uv`
// turned that way may go within the part, then how far `uv` turned back may go within the rim.
constexpr const char* RimsSet = R"(rim = inRim; rimShift = inRimShift;
    facing = vec2(inRimShift.x < 0.0 ? -1.0 : 1.0, inRimShift.y < 0.0 ? -1.0 : 1.0);
    bounds = vec4(max(facing * inReads.xy, facing * inReads.zw),
                  max(-facing * (inReads.xy + inRimShift), -facing * (inReads.zw + inRimShift)));)";

constexpr const char* FragmentStart = R"(#version 300 es
precision highp float;
uniform highp sampler2D pixels;
in vec2 uv;
COLOR in vec4 color;
flat in float grey;
out vec4 result;
)";
constexpr const char* Fading =
    "vec4 faded(vec4 c) { return vec4(mix(c.rgb, vec3(dot(c.rgb, vec3(0.3, 0.59, 0.11))), grey), c.a); }\n";
constexpr const char* NotFading = "vec4 faded(vec4 c) { return c; }\n";

constexpr const char* PlainBody = "void main() { result = faded(color); }";
constexpr const char* TexturedBody = "void main() { result = faded(texture(pixels, uv) * color); }";
// Colour blended beneath texels that the target already shows over what lies under it: with texels e over a pixel
// p, drawing c over p and then e gives e + (1 - e.a) (c + (1 - c.a) p), which is this blended over e + (1 - e.a) p.
constexpr const char* BeneathBody =
    "void main() { vec4 c = faded(color); vec4 e = texture(pixels, uv); result = vec4(c.a * e.rgb + (1.0 - e.a) * "
    "c.rgb, "
    "c.a); }";
// The texels over the rim, which is the rim's colour times the coverage `rimShift` back: blended, as drawing the rim
// and then the texels over it would give. Neither takes what it reads beyond the part's rectangle, where the texels of
// other pictures lie; each compares only the two sides of it that the polygon reaches past, all four in one step.
constexpr const char* RimmedBody = R"(flat in vec4 rim;
flat in vec2 rimShift;
flat in vec2 facing;
flat in vec4 bounds;
void main() {
    vec4 c = texture(pixels, uv) * color;
    float r = texture(pixels, uv - rimShift).a;
    vec2 toward = uv * facing;
    bvec4 inside = lessThanEqual(vec4(toward, -toward), bounds);
    c = inside.x && inside.y ? c : vec4(0.0);
    r = inside.z && inside.w ? r : 0.0;
    result = faded(c + (1.0 - c.a) * r * rim);
})";
// Plain colour over a convex shape whose edges fade over a pixel, the colour taken as far in as the pixel lies from the
// nearest edge, beneath the texels `e` of the end that the target shows over what lies under it, `p`: written whole,
// as drawing it blended beneath `e` over a target that held `e` over `p` would leave the pixel. What lies under comes
// from a texture that holds the end over it, or, where it is an opaque colour that changes evenly across the target,
// from the corners; there may be no end.
constexpr const char* ShapedVertex = R"(#version 300 es
uniform vec4 projection;
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 inUnder;
layout(location = 2) in vec4 inColor;
layout(location = 5) in vec2 inUnderBlue;
layout(location = 6) in vec4 inInside;
flat out vec4 color;
out vec4 under;
out vec4 inside;
void main() {
    gl_Position = vec4(position * projection.xy + projection.zw, 0.0, 1.0);
    color = inColor;
    under = vec4(inUnder, inUnderBlue);
    inside = inInside;
})";
constexpr const char* ShapedFragment = R"(precision highp float;
uniform highp sampler2D pixels;
uniform highp sampler2D below;
flat in vec4 color;
in vec4 under;
in vec4 inside;
out vec4 result;
void main() {
    vec4 c = color * clamp(min(min(inside.x, inside.y), min(inside.z, inside.w)), 0.0, 1.0);
    ivec2 at = ivec2(gl_FragCoord.xy);
#ifdef END
    vec4 e = texelFetch(pixels, at, 0);
#ifdef BELOW
    vec4 p = texelFetch(below, at, 0);
    result = vec4(c.a * e.rgb + (1.0 - e.a) * c.rgb + (1.0 - c.a) * p.rgb, c.a + (1.0 - c.a) * p.a);
#else
    result = e + (1.0 - e.a) * (c + (1.0 - c.a) * under);
#endif
#else
#ifdef BELOW
    vec4 p = texelFetch(below, at, 0);
#else
    vec4 p = under;
#endif
    result = c + (1.0 - c.a) * p;
#endif
})";
constexpr const char* MaskingBody = "void main() { if (texture(pixels, uv).a < 0.5) discard; result = color; }";

void Attach(GLuint program, GLenum kind, const std::string& source) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    glDeleteShader(shader);
}

/// Links the program of the shaders attached to it, or fails with what the driver says.
void LinkOrFail(GLuint program) {
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[1024] = "";
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        throw InvalidOperationException(fmt::format("A shader does not build: {}", log));
    }
}

GLuint MakeSampler(GLint filter, GLint wrap = GL_CLAMP_TO_EDGE) {
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
    return sampler;
}

void DescribeAttribute(GLuint index, GLint count, GLenum type, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, count, type, type != GL_FLOAT, sizeof(Vertex), reinterpret_cast<void*>(offset));
}

/// A run of triangles that read their texture more cheaply than their batch is drawn by a call of its own only when it
/// covers this many pixels: a call costs more than reading the texture over a small area.
constexpr float LeastRunPixels = 64 * 64;
/// How many pixels a textured part may cover to be drawn with no rim in the rimmed state of the parts around it.
constexpr float MostUnrimmedPixels = 64 * 64;
/// Reads of a part drawn with no rim that bound nothing it reads.
constexpr float Unbounded = 1e6f;
/// How far, in pixels, a corner may lie from where it would show its texel on a pixel.
constexpr float Snap = 1.0f / 64;

/// Where a triangle shows the texels of a texture of `texels` one to a pixel, each centred on a pixel, so that
/// filtering would read each texel alone: the offset that takes a pixel's column to its texel's, and the sum that takes
/// it to its row's, where the rows go down the target as in a render texture, or the offset, where they go up.
struct Placement {
    Vec2 Offset;
    bool RowsDown = false;

    bool operator==(const Placement&) const = default;
};

/// The whole number nearest to `x` where `x` lies near one, as the library's rounding gives it; only whether that lies
/// within `Snap` of `x` tells. Every triangle drawn by areas asks it, and the library's call cost as much as the rest.
float NearWhole(float x) {
    // From 2^23 on every float is whole; below it, adding a half is exact enough for the cast to round.
    constexpr float Whole = 8388608;
    if (!(std::abs(x) < Whole)) return x;
    return static_cast<float>(static_cast<std::int32_t>(x + (x < 0 ? -0.5f : 0.5f)));
}

std::optional<Placement> PlacementOf(std::span<const Vertex> vertices, const std::uint32_t* corners, Vec2 texels) {
    for (const float up : {1.0f, -1.0f}) {
        const auto offset = [&](std::uint32_t corner) {
            const Vertex& vertex = vertices[corner];
            return Vec2{vertex.Position.X - vertex.Uv.X * texels.X, vertex.Position.Y + up * vertex.Uv.Y * texels.Y};
        };
        const Vec2 first = offset(corners[0]);
        const Vec2 rounded{NearWhole(first.X), NearWhole(first.Y)};
        if (Distance(first, rounded) <= Snap && Distance(offset(corners[1]), first) <= Snap &&
            Distance(offset(corners[2]), first) <= Snap) {
            return Placement{rounded, up > 0};
        }
    }
    return std::nullopt;
}

/// Whether a triangle shows the texels of a texture of `texels` one to a pixel, upright or upside down.
bool Coincides(std::span<const Vertex> vertices, const std::uint32_t* corners, Vec2 texels) {
    return PlacementOf(vertices, corners, texels).has_value();
}

/// Whether the convex polygon of the indices `fan`, less `base`, holds the rectangle from `low` to `high`.
bool Holds(std::span<const Vertex> vertices, std::span<const std::uint32_t> fan, std::uint32_t base, Vec2 low,
           Vec2 high) {
    const auto at = [&](std::size_t i) { return vertices[fan[i] - base].Position; };
    // The polygon's corners are the first triangle's three and the last corner of each triangle of the fan after it,
    // read where they lie rather than copied, as this is asked at every copy of a frame.
    const std::size_t corners = PolygonEnd(fan, 0, fan.size()) / 3 + 2;
    const auto polygon = [&](std::size_t k) { return k < 3 ? at(k) : at(3 * k - 4); };
    float twiceArea = 0;
    for (std::size_t i = 0; i < corners; ++i) twiceArea += Cross(polygon(i), polygon((i + 1) % corners));
    const float turn = twiceArea > 0 ? 1.0f : -1.0f;
    // A convex polygon holds the rectangle when it holds its corners; every pixel centre then lies half a pixel inside.
    for (const Vec2 corner : {low, Vec2{high.X, low.Y}, high, Vec2{low.X, high.Y}}) {
        Vec2 previous = polygon(corners - 1);
        for (std::size_t i = 0; i < corners; ++i) {
            const Vec2 next = polygon(i);
            if (!(turn * Cross(next - previous, corner - previous) >= 0)) return false;
            previous = next;
        }
    }
    return true;
}

/// The pixels of a triangle, or at most those of its bounds that lie in `box`: a run drawn within a small piece of the
/// target costs the pixels of the piece, however large its triangles.
float PixelsWithin(std::span<const Vertex> vertices, const std::uint32_t* corners, const PixelBox* box) {
    const float area = Occlusion::AreaOf(vertices, corners);
    if (!box) return area;
    const Rect bounds = Occlusion::BoundsOf(vertices, corners);
    const float width =
        std::min(bounds.Max.X, static_cast<float>(box->Right)) - std::max(bounds.Min.X, static_cast<float>(box->Left));
    const float height =
        std::min(bounds.Max.Y, static_cast<float>(box->Top)) - std::max(bounds.Min.Y, static_cast<float>(box->Bottom));
    return width > 0 && height > 0 ? std::min(area, width * height) : 0;
}

/// Whether two corners differ in no more than where they lie and what they read there.
bool AlikeButPlaced(const Vertex& a, const Vertex& b) {
    return a.Rgba == b.Rgba && a.Grey == b.Grey && a.Rim == b.Rim && a.RimShift == b.RimShift && a.Reads == b.Reads;
}

/// Whether a point lies on the grid of 1/256 pixel on which the renderer places corners. An edge between two such
/// corners may pass exactly through pixel centres, where the rule for centres on an edge decides which pixels it draws.
bool OnCornerGrid(Vec2 point) {
    const auto on = [](float x) { return x * 256 == std::floor(x * 256); };
    return on(point.X) && on(point.Y);
}

bool Within(Vec2 point, const PixelBox& box) {
    return point.X >= static_cast<float>(box.Left) && point.X <= static_cast<float>(box.Right) &&
           point.Y >= static_cast<float>(box.Bottom) && point.Y <= static_cast<float>(box.Top);
}

bool Within(const Rect& bounds, const PixelBox& box) { return Within(bounds.Min, box) && Within(bounds.Max, box); }

/// Whether every corner of the triangles from `first` to `end` of `corners`, indices of `vertices`, lies within `box`.
bool AllWithin(std::span<const Vertex> vertices, std::span<const std::uint32_t> corners, std::size_t first,
               std::size_t end, const PixelBox& box) {
    return std::ranges::all_of(corners.subspan(first, end - first),
                               [&](std::uint32_t corner) { return Within(vertices[corner].Position, box); });
}

/// Adds the rectangle of `quad`, whose first edge goes along a row where `across` and along a column otherwise, as
/// much of it as lies within `box`: its corners moved to the box, with their texels, and its two triangles. Nothing
/// where it lies outside.
void AddRectangleWithin(const std::array<const Vertex*, 4>& quad, bool across, const PixelBox& box,
                        std::uint32_t cutBase, std::vector<Vertex>& cut, std::vector<std::uint32_t>& indices) {
    const float left = static_cast<float>(box.Left);
    const float right = static_cast<float>(box.Right);
    const float bottom = static_cast<float>(box.Bottom);
    const float top = static_cast<float>(box.Top);
    const Vertex& a = *quad[0];
    const Vertex& c = *quad[2];
    const auto add = [&](const Vertex& vertex) {
        cut.push_back(vertex);
        return cutBase + static_cast<std::uint32_t>(cut.size() - 1);
    };
    const float low = std::max(std::min(a.Position.X, c.Position.X), left);
    const float high = std::min(std::max(a.Position.X, c.Position.X), right);
    const float under = std::max(std::min(a.Position.Y, c.Position.Y), bottom);
    const float over = std::min(std::max(a.Position.Y, c.Position.Y), top);
    if (low < high && under < over) {
        std::array<std::uint32_t, 4> moved{};
        for (std::size_t k = 0; k < 4; ++k) {
            const Vertex& corner = *quad[k];
            // The corners beside it along the rows and along the columns.
            const Vertex& row = *quad[across ? k ^ 1 : 3 - k];
            const Vertex& column = *quad[across ? 3 - k : k ^ 1];
            Vertex placed = corner;
            placed.Position = {std::clamp(corner.Position.X, left, right), std::clamp(corner.Position.Y, bottom, top)};
            if (placed.Position.X != corner.Position.X) {
                placed.Uv += (row.Uv - corner.Uv) * (placed.Position.X - corner.Position.X) /
                             (row.Position.X - corner.Position.X);
            }
            if (placed.Position.Y != corner.Position.Y) {
                placed.Uv += (column.Uv - corner.Uv) * (placed.Position.Y - corner.Position.Y) /
                             (column.Position.Y - corner.Position.Y);
            }
            moved[k] = add(placed);
        }
        for (const std::size_t k : {0, 1, 2, 0, 2, 3}) indices.push_back(moved[k]);
    }
}

/// A corner of a polygon as it is cut: where it lies and what it reads there. Its fields are left unset until written,
/// as the polygons of every cut are held in arrays larger than most of them need.
struct CutCorner {
    float X;
    float Y;
    float U;
    float V;

    Vec2 Position() const { return {X, Y}; }
};

/// Whether a cut corner of an edge between corners on the renderer's grid lies off the edge or off the grid: the
/// renderer would then take the pixel centres on the edge, or a hair beside it, otherwise than for the whole.
bool MovesOffTheEdge(Vec2 in, Vec2 out, Vec2 corner) {
    if (!OnCornerGrid(in) || !OnCornerGrid(out)) return false;
    // Exact in doubles for the differences of such floats.
    const auto across = [](Vec2 a, Vec2 b, Vec2 c) {
        return (double{b.X} - a.X) * (double{c.Y} - a.Y) - (double{b.Y} - a.Y) * (double{c.X} - a.X);
    };
    return !OnCornerGrid(corner) || across(in, out, corner) != 0;
}

/// What of the convex polygon of `count` corners lies on the side of the line where the coordinate `Axis` (0 for x)
/// is `edge` that it keeps, above it where `KeepsAbove`, into `next`: answers how many corners that has. Each new
/// corner is found from the corner inside towards the one outside, so that an edge that two polygons share is cut at
/// the same point in both; `moved` turns true where one lies where the renderer would draw the edge otherwise.
template <int Axis, bool KeepsAbove>
std::size_t CutBySide(const CutCorner* polygon, std::size_t count, float edge, CutCorner* next, bool& moved) {
    const auto along = [](const CutCorner& corner) { return Axis == 0 ? corner.X : corner.Y; };
    const auto keeps = [&](const CutCorner& corner) {
        return KeepsAbove ? along(corner) >= edge : along(corner) <= edge;
    };
    // Multiplied before it is divided, a corner where an edge between whole or half pixels crosses the box at a whole
    // or half pixel lies exactly there, as the corners of a cut plate's slanted edges do.
    const auto crossing = [&](const CutCorner& in, const CutCorner& out) {
        const float run = edge - along(in);
        const float span = along(out) - along(in);
        CutCorner corner{in.X + (out.X - in.X) * run / span, in.Y + (out.Y - in.Y) * run / span,
                         in.U + (out.U - in.U) * run / span, in.V + (out.V - in.V) * run / span};
        (Axis == 0 ? corner.X : corner.Y) = edge;
        moved = moved || MovesOffTheEdge(in.Position(), out.Position(), corner.Position());
        return corner;
    };
    std::size_t kept = 0;
    const CutCorner* previous = &polygon[count - 1];
    bool keptPrevious = keeps(*previous);
    for (std::size_t k = 0; k < count; ++k) {
        const CutCorner& now = polygon[k];
        const bool keptNow = keeps(now);
        if (keptNow) {
            if (!keptPrevious) next[kept++] = crossing(now, *previous);
            next[kept++] = now;
        } else if (keptPrevious) {
            next[kept++] = crossing(*previous, now);
        }
        previous = &now;
        keptPrevious = keptNow;
    }
    return kept;
}

/// The most corners of a polygon that is cut to a box in one piece; one of more is cut triangle by triangle.
constexpr std::size_t MostCutCorners = 12;

/// Adds what of the convex polygon of `corners` lies within `box`, as a polygon cut by each side of the box in turn
/// whose corners go to `cut`, counted from `cutBase` on; answers false, having added nothing, where it cannot be cut
/// exactly. Its corners must show alike all that they do not interpolate.
bool AddCutWithin(std::span<const Vertex* const> corners, const PixelBox& box, std::uint32_t cutBase,
                  std::vector<Vertex>& cut, std::vector<std::uint32_t>& indices) {
    const float left = static_cast<float>(box.Left);
    const float right = static_cast<float>(box.Right);
    const float bottom = static_cast<float>(box.Bottom);
    const float top = static_cast<float>(box.Top);
    // What the renderer makes of a corner that is no finite number is its own affair.
    for (const Vertex* corner : corners) {
        if (corner->Rgba != corners.front()->Rgba) return false;
        if (!std::isfinite(corner->Position.X) || !std::isfinite(corner->Position.Y)) return false;
    }
    // What a corner shows alike at all of the polygon's is taken from the one whose flat values the renderer uses, the
    // last. Each side adds a corner at most. The polygon cut so far and the one that a side cuts from it trade places.
    std::array<std::array<CutCorner, MostCutCorners + 4>, 2> polygons;
    CutCorner* polygon = polygons[0].data();
    CutCorner* next = polygons[1].data();
    std::size_t count = corners.size();
    Rect bounds{corners.front()->Position, corners.front()->Position};
    for (std::size_t k = 0; k < count; ++k) {
        const Vertex& corner = *corners[k];
        polygon[k] = {corner.Position.X, corner.Position.Y, corner.Uv.X, corner.Uv.Y};
        bounds = {{std::min(bounds.Min.X, corner.Position.X), std::min(bounds.Min.Y, corner.Position.Y)},
                  {std::max(bounds.Max.X, corner.Position.X), std::max(bounds.Max.Y, corner.Position.Y)}};
    }
    bool moved = false;
    // A side that the bounds lie within keeps the polygon as it is.
    const auto side = [&](auto cutBySide, bool within, float edge) {
        if (count < 3 || within) return;
        count = cutBySide(polygon, count, edge, next, moved);
        std::swap(polygon, next);
    };
    side(CutBySide<0, true>, bounds.Min.X >= left, left);
    side(CutBySide<0, false>, bounds.Max.X <= right, right);
    side(CutBySide<1, true>, bounds.Min.Y >= bottom, bottom);
    side(CutBySide<1, false>, bounds.Max.Y <= top, top);
    if (moved) return false;
    if (count < 3) return true;
    const auto first = static_cast<std::uint32_t>(cut.size());
    cut.resize(cut.size() + count, *corners.back());
    for (std::size_t k = 0; k < count; ++k) {
        cut[first + k].Position = polygon[k].Position();
        cut[first + k].Uv = {polygon[k].U, polygon[k].V};
    }
    for (std::uint32_t k = 1; k + 1 < count; ++k) {
        indices.push_back(cutBase + first);
        indices.push_back(cutBase + first + k);
        indices.push_back(cutBase + first + k + 1);
    }
    return true;
}

/// How far, in texels, the corners of a polygon may lie off the plane of its first triangle's texels for its triangles
/// to be taken as one, cut to a box in one piece: each pixel then reads what it read, but for rounding.
constexpr double FlatTexels = 1.0 / 256;

/// Whether the corners of the polygon whose triangles are `corners`, indices of `vertices`, show the texels of a
/// texture of `texels` on one plane, as those of a flat picture do, and alike all that they do not interpolate.
bool IsFlatPolygon(std::span<const Vertex> vertices, std::span<const std::uint32_t> corners, Vec2 texels) {
    const Vertex& a = vertices[corners[0]];
    const Vertex& b = vertices[corners[1]];
    const Vertex& c = vertices[corners[2]];
    // The texels at a point as a + s (b - a) + t (c - a), in doubles.
    const double ux = double{b.Position.X} - a.Position.X;
    const double uy = double{b.Position.Y} - a.Position.Y;
    const double vx = double{c.Position.X} - a.Position.X;
    const double vy = double{c.Position.Y} - a.Position.Y;
    const double turn = ux * vy - uy * vx;
    if (!(std::abs(turn) > 0)) return false;
    double most = 0;
    // The corners after the first triangle's are the last of each triangle after it.
    for (std::size_t at = 5; at < corners.size(); at += 3) {
        const Vertex& d = vertices[corners[at]];
        if (!AlikeButPlaced(a, d) || d.Rgba != a.Rgba) return false;
        const double dx = double{d.Position.X} - a.Position.X;
        const double dy = double{d.Position.Y} - a.Position.Y;
        const double s = (dx * vy - dy * vx) / turn;
        const double t = (ux * dy - uy * dx) / turn;
        const double x = a.Uv.X + s * (double{b.Uv.X} - a.Uv.X) + t * (double{c.Uv.X} - a.Uv.X);
        const double y = a.Uv.Y + s * (double{b.Uv.Y} - a.Uv.Y) + t * (double{c.Uv.Y} - a.Uv.Y);
        most = std::max({most, std::abs(x - d.Uv.X) * texels.X, std::abs(y - d.Uv.Y) * texels.Y});
    }
    return AlikeButPlaced(a, b) && AlikeButPlaced(a, c) && most <= FlatTexels;
}

/// Where the triangles of `corners`, indices of `vertices`, lie within `box`: the indices of those wholly inside it,
/// from `base` on, and polygons cut from the others, whose corners go to `cut` and are counted from `cutBase` on.
/// Drawn without a scissor, they draw the pixels that they would under the box's scissor: its edges lie between pixel
/// centres, and what a cut corner interpolates lies on the plane of its triangle. Colour is mixed in bytes, so a
/// triangle whose corners differ in colour cannot be cut exactly, nor one with a corner that is no finite number, nor
/// one whose edge between corners on the renderer's grid is cut where the renderer cannot place a corner on it:
/// answers false, having added some, on the first such that reaches out of the box. `texels` is the size of the texture
/// that they read.
bool CutTo(std::span<const Vertex> vertices, std::span<const std::uint32_t> corners, std::uint32_t base,
           const PixelBox& box, Vec2 texels, std::uint32_t cutBase, std::vector<Vertex>& cut,
           std::vector<std::uint32_t>& indices) {
    // The end of the last polygon looked at: the triangles before it that are left are cut one by one.
    std::size_t alone = 0;
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
        const Vertex& a = vertices[corners[i]];
        const Vertex& b = vertices[corners[i + 1]];
        const Vertex& c = vertices[corners[i + 2]];
        const bool inside = Within(a.Position, box) && Within(b.Position, box) && Within(c.Position, box);
        // A rectangle laid as two triangles from its first corner stays one, with its corners moved to the box: the
        // renderer fills a rectangle faster than triangles of the same pixels.
        if (i + 5 < corners.size() && corners[i + 3] == corners[i] && corners[i + 4] == corners[i + 2]) {
            const Vertex& d = vertices[corners[i + 5]];
            const std::array<const Vertex*, 4> quad{&a, &b, &c, &d};
            const bool across = a.Position.Y == b.Position.Y && b.Position.X == c.Position.X &&
                                c.Position.Y == d.Position.Y && d.Position.X == a.Position.X;
            const bool upwards = a.Position.X == b.Position.X && b.Position.Y == c.Position.Y &&
                                 c.Position.X == d.Position.X && d.Position.Y == a.Position.Y;
            if ((across || upwards) && a.Uv + c.Uv == b.Uv + d.Uv && AlikeButPlaced(a, b) && AlikeButPlaced(a, c) &&
                AlikeButPlaced(a, d) && std::isfinite(a.Position.X) && std::isfinite(a.Position.Y) &&
                std::isfinite(c.Position.X) && std::isfinite(c.Position.Y)) {
                if (inside && Within(d.Position, box)) {
                    for (std::size_t k = i; k < i + 6; ++k) indices.push_back(base + corners[k]);
                    i += 3;
                    continue;
                }
                AddRectangleWithin(quad, across, box, cutBase, cut, indices);
                i += 3;
                continue;
            }
        }
        // A polygon whose triangles show their texels on one plane is cut in one piece, into fewer triangles than its
        // triangles cut one by one, each of which the renderer sets up on its own.
        if (i >= alone) {
            alone = PolygonEnd(corners, i, corners.size());
            if (alone > i + 3 && (alone - i) / 3 + 2 <= MostCutCorners &&
                !AllWithin(vertices, corners, i, alone, box) &&
                IsFlatPolygon(vertices, corners.subspan(i, alone - i), texels)) {
                std::array<const Vertex*, MostCutCorners> polygon{&a, &b};
                std::size_t count = 2;
                for (std::size_t k = i + 2; k < alone; k += 3) polygon[count++] = &vertices[corners[k]];
                if (AddCutWithin(std::span(polygon.data(), count), box, cutBase, cut, indices)) {
                    i = alone - 3;
                    continue;
                }
            }
        }
        if (inside) {
            for (std::size_t k = i; k < i + 3; ++k) indices.push_back(base + corners[k]);
            continue;
        }
        const std::array<const Vertex*, 3> triangle{&a, &b, &c};
        if (!AddCutWithin(triangle, box, cutBase, cut, indices)) return false;
    }
    return true;
}

bool IsOpaque(std::span<const std::uint8_t> rgba) {
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        if (rgba[i] != 255) return false;
    }
    return !rgba.empty();
}

void Switch(GLenum feature, bool on) { on ? glEnable(feature) : glDisable(feature); }

void SetStencil(Stencil stencil) {
    constexpr GLenum Operations[] = {GL_KEEP, GL_INCR, GL_DECR, GL_REPLACE};
    const bool tests = stencil.Level > 0 && stencil.Write != StencilWrite::Set;
    // Where a shape overlaps itself, it must still raise the stencil only once.
    glStencilFunc(tests || stencil.Write == StencilWrite::Raise ? GL_EQUAL : GL_ALWAYS, stencil.Level, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, Operations[static_cast<int>(stencil.Write)]);
    Switch(GL_STENCIL_TEST, stencil != Stencil{});
    const GLboolean paints = stencil.Write == StencilWrite::None;
    glColorMask(paints, paints, paints, paints);
}

bool Masks(const DrawList& list) {
    return std::ranges::any_of(list.Batches(), [](const Batch& batch) { return batch.Masking != Stencil{}; });
}

bool ClearsColour(const DrawList& list, std::optional<Color> background) { return background && !list.IsCovered(); }

void Clear(bool colour, bool stencil, std::optional<Color> background) {
    GLbitfield buffers = 0;
    if (colour) {
        const Color color = *background * background->A;
        glClearColor(color.R, color.G, color.B, background->A);
        buffers |= GL_COLOR_BUFFER_BIT;
    }
    if (stencil) buffers |= GL_STENCIL_BUFFER_BIT;
    if (buffers != 0) glClear(buffers);
}

}  // namespace

Drawer::Drawer()
    : plain_(Link(PlainBody)),
      textured_(Link(TexturedBody)),
      masking_(Link(MaskingBody)),
      plainInColour_(Link(PlainBody, false)),
      texturedInColour_(Link(TexturedBody, false)),
      plainFlat_(Link(PlainBody, true, true)),
      texturedFlat_(Link(TexturedBody, true, true)),
      plainFlatInColour_(Link(PlainBody, false, true)),
      texturedFlatInColour_(Link(TexturedBody, false, true)),
      beneath_(Link(BeneathBody)),
      beneathInColour_(Link(BeneathBody, false)),
      beneathFlat_(Link(BeneathBody, true, true)),
      beneathFlatInColour_(Link(BeneathBody, false, true)),
      rimmed_(Link(RimmedBody, true, false, true)),
      rimmedInColour_(Link(RimmedBody, false, false, true)),
      rimmedFlat_(Link(RimmedBody, true, true, true)),
      rimmedFlatInColour_(Link(RimmedBody, false, true, true)),
      shaped_(LinkShaped(true, true)),
      shapedOverColour_(LinkShaped(true, false)),
      shapedUnder_(LinkShaped(false, true)),
      shapedOnColour_(LinkShaped(false, false)) {
    filtered_ = MakeSampler(GL_LINEAR);
    filteredPage_ = MakeSampler(GL_LINEAR, GL_REPEAT);
    unfiltered_ = MakeSampler(GL_NEAREST);
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    DescribeAttribute(0, 2, GL_FLOAT, offsetof(Vertex, Position));
    DescribeAttribute(1, 2, GL_FLOAT, offsetof(Vertex, Uv));
    DescribeAttribute(2, 4, GL_UNSIGNED_BYTE, offsetof(Vertex, Rgba));
    DescribeAttribute(3, 1, GL_FLOAT, offsetof(Vertex, Grey));
    DescribeAttribute(4, 4, GL_UNSIGNED_BYTE, offsetof(Vertex, Rim));
    DescribeAttribute(5, 2, GL_FLOAT, offsetof(Vertex, RimShift));
    DescribeAttribute(6, 4, GL_FLOAT, offsetof(Vertex, Reads));
    glDisable(GL_DITHER);
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    bgraTargets_ =
        extensions && std::string_view(extensions).find("GL_EXT_texture_format_BGRA8888") != std::string_view::npos;
}

Drawer::~Drawer() {
    for (auto& [texture, resident] : residents_) resident.Release();
    for (const Program& program : {plain_,
                                   textured_,
                                   masking_,
                                   plainInColour_,
                                   texturedInColour_,
                                   plainFlat_,
                                   texturedFlat_,
                                   plainFlatInColour_,
                                   texturedFlatInColour_,
                                   beneath_,
                                   beneathInColour_,
                                   beneathFlat_,
                                   beneathFlatInColour_,
                                   rimmed_,
                                   rimmedInColour_,
                                   rimmedFlat_,
                                   rimmedFlatInColour_,
                                   shaped_,
                                   shapedOverColour_,
                                   shapedUnder_,
                                   shapedOnColour_}) {
        glDeleteProgram(program.Name);
    }
    glDeleteSamplers(1, &filtered_);
    glDeleteSamplers(1, &filteredPage_);
    glDeleteSamplers(1, &unfiltered_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

Drawer::Program Drawer::Link(const char* fragmentBody, bool greys, bool flat, bool rimmed) {
    const GLuint program = glCreateProgram();
    // A colour that is the same at every corner need not be mixed for each pixel, which costs a software renderer a
    // fifth of a battle's frame.
    const auto withColour = [&](std::string source) {
        return source.replace(source.find("COLOR"), 5, flat ? "flat" : "");
    };
    std::string vertex = withColour(VertexSource);
    vertex.replace(vertex.find("RIMS_OUT"), 8, rimmed ? RimsOut : "");
    vertex.replace(vertex.find("RIMS_SET"), 8, rimmed ? RimsSet : "");
    Attach(program, GL_VERTEX_SHADER, vertex);
    Attach(program, GL_FRAGMENT_SHADER,
           withColour(std::string(FragmentStart) + (greys ? Fading : NotFading) + fragmentBody));
    LinkOrFail(program);
    return {program, glGetUniformLocation(program, "projection")};
}

Drawer::Program Drawer::LinkShaped(bool end, bool below) {
    const GLuint program = glCreateProgram();
    Attach(program, GL_VERTEX_SHADER, ShapedVertex);
    Attach(program, GL_FRAGMENT_SHADER,
           std::string("#version 300 es\n") + (end ? "#define END\n" : "") + (below ? "#define BELOW\n" : "") +
               ShapedFragment);
    LinkOrFail(program);
    // What lies under the end reads from the second unit.
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "below"), 1);
    glUseProgram(0);
    return {program, glGetUniformLocation(program, "projection")};
}

void Drawer::Draw(const DrawList& list, const std::shared_ptr<Texture>& target, std::optional<Color> background,
                  std::span<const PixelBox> areas) {
    const DrawList* const lists[] = {&list};
    Draw(lists, target, background, areas);
}

void Drawer::Draw(std::span<const DrawList* const> lists, const std::shared_ptr<Texture>& target,
                  std::optional<Color> background, std::span<const PixelBox> areas,
                  std::span<const DrawList* const> before) {
    if (target && target->Usage != Texture::Use::Target) throw ArgumentException("Not a render texture.", "target");
    if (lists.empty()) return;
    // Before the target is bound: making a render texture binds another, and writing to a texture waits for its users.
    for (const DrawList* list : lists) {
        for (const Batch& batch : list->Batches()) {
            if (batch.Held) Upload(batch.Held);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target ? Upload(target).Framebuffer : 0);
    if (target) {
        Resident& drawn = residents_.at(target.get());
        ++drawn.Drawn;
        drawn.DrawnAt = windowDraws_;
    } else {
        ++windowDraws_;
    }
    if (target && std::ranges::find(touched_, target.get()) == touched_.end()) touched_.push_back(target.get());
    const Vec2 size = lists.front()->TargetSize();
    glViewport(0, 0, static_cast<GLsizei>(size.X), static_cast<GLsizei>(size.Y));
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Uploads bound textures of their own, and the state is not known to be what the last call left.
    applied_ = {};
    applied_.Reads = target ? residents_.at(target.get()).Framebuffer : 0;
    // A texture has its top row first, and a window its bottom row.
    const float up = target ? -1 : 1;
    const std::array<float, 4> projection{2 / size.X, up * 2 / size.Y, -1, -up};
    if (areas.empty()) {
        DrawWhole(lists, target, background, projection);
    } else {
        // Inside areas, each draws only the triangles that reach into it, from one buffer for all the lists.
        Select(lists, areas, before);
        PlaceVertices(lists);
        PlanSteps(lists, background);
        PlanOperations(lists, target);
        UploadVertices(lists, cut_, before);
        UploadIndices(drawn_);
        RunOperations(target, size, background, projection);
    }
    // Copies into the window leave the framebuffer that they read from bound, rather than binding it and back for each
    // box, which cost the software renderer a twentieth of each copy.
    if (!target) {
        ReadFrom(0);
        touched_.clear();
    }
}

void Drawer::DrawWhole(std::span<const DrawList* const> lists, const std::shared_ptr<Texture>& target,
                       std::optional<Color> background, const std::array<float, 4>& projection) {
    const Vec2 size = lists.front()->TargetSize();
    const PixelBox whole{0, 0, static_cast<int>(size.X), static_cast<int>(size.Y)};
    // The parts of one list after another, the first of them `cleared` already.
    const auto drawParts = [&](const DrawList& list, std::span<const Part> parts, std::uint32_t cleared) {
        for (const Part& part : parts) {
            // A list that masks starts on a clear stencil.
            if (part.From != cleared && Masks(*lists[part.From])) {
                ApplyStencil({});
                Clear(false, true, std::nullopt);
            }
            cleared = part.From;
            if (!target) {
                if (const auto copy =
                        CopyOf(part, list.Vertices(), list.Indices().subspan(part.First, part.Count), whole)) {
                    Blit(*copy);
                    continue;
                }
            }
            Apply(part, projection);
            ++callsMade_;
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(part.Count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(part.First * sizeof(std::uint32_t)));
        }
    };
    for (std::size_t i = 0; i < lists.size(); ++i) {
        const DrawList& list = *lists[i];
        const DrawList* const alone[] = {&list};
        UploadVertices(alone);
        UploadIndices(list.Indices());
        parts_.clear();
        for (const Batch& batch : list.Batches())
            AddParts(list, batch, list.Indices(), batch.FirstIndex, batch.IndexCount);
        // A clear writes only what the mask of the last batch lets through. What the first polygon hides needs none.
        ApplyStencil({});
        const bool hidden = !parts_.empty() && Hides(list, parts_.front(), size);
        Clear(i == 0 && ClearsColour(list, background) && !hidden, Masks(list), background);
        drawParts(list, parts_, 0);
        ApplyStencil({});
    }
}

void Drawer::PlanSteps(std::span<const DrawList* const> lists, std::optional<Color> background) {
    const std::span<const Occlusion::Piece> pieces = occlusion_.Pieces();
    steps_.clear();
    std::size_t start = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::size_t end = std::exchange(start, ends_[i]);
        if (pieces[i].Kept) continue;
        const auto piece = static_cast<std::uint32_t>(i);
        // Where an occluder hides all that came before it, nothing needs clearing.
        const bool colour = pieces[i].From == 0 && ClearsColour(*lists.front(), background);
        const bool stencil = Masks(*lists.front());
        if (colour || stencil) steps_.push_back({piece, nullptr, colour, stencil});
        std::uint32_t cleared = 0;
        const std::size_t first = steps_.size();
        for (const Part& part : std::span(parts_).subspan(end, ends_[i] - end)) {
            if (part.From != cleared && Masks(*lists[part.From])) steps_.push_back({piece, nullptr, false, true});
            cleared = part.From;
            steps_.push_back({.Piece = piece, .Drawn = &part, .In = StateOf(part)});
        }
        JoinBetweenRims(lists, first, pieces[i].Box);
    }
}

bool Drawer::DrawsAlikeRimmed(const State& between, const State& rimmed) const {
    // The rimmed programs draw the picture times the colour, over the rim times its coverage: with a clear rim and
    // reads that bound nothing, that is the textured program of the same kind's colour.
    const std::array<std::pair<const Program*, const Program*>, 4> kinds{
        {{&textured_, &rimmed_},
         {&texturedInColour_, &rimmedInColour_},
         {&texturedFlat_, &rimmedFlat_},
         {&texturedFlatInColour_, &rimmedFlatInColour_}}};
    const bool kin = std::ranges::any_of(
        kinds, [&](const auto& kind) { return kind.first == between.Program && kind.second == rimmed.Program; });
    return kin && between.Texture == rimmed.Texture && between.Sampler == rimmed.Sampler &&
           between.Blends == rimmed.Blends && between.Masking == rimmed.Masking && between.Under == rimmed.Under;
}

void Drawer::JoinBetweenRims(std::span<const DrawList* const> lists, std::size_t first, const PixelBox& box) {
    for (std::size_t k = first + 1; k + 1 < steps_.size(); ++k) {
        Step& step = steps_[k];
        const Step& before = steps_[k - 1];
        const Step& after = steps_[k + 1];
        if (!step.Drawn || !before.Drawn || !after.Drawn || before.In != after.In || step.In == before.In ||
            !DrawsAlikeRimmed(step.In, before.In)) {
            continue;
        }
        // Drawn rimmed, each of its pixels reads the picture twice, which costs less than a call only over a few
        // pixels.
        const Part& part = *step.Drawn;
        const std::span<const Vertex> vertices = lists[part.From]->Vertices();
        float pixels = 0;
        for (std::uint32_t at = part.First; at + 2 < part.First + part.Count; at += 3)
            pixels += PixelsWithin(vertices, &selected_[at], &box);
        if (!(pixels <= MostUnrimmedPixels)) continue;
        step.In = before.In;
        step.WithoutRim = true;
    }
}

void Drawer::PlanOperations(std::span<const DrawList* const> lists, const std::shared_ptr<Texture>& target) {
    const std::span<const Occlusion::Piece> pieces = occlusion_.Pieces();
    // Pieces never overlap, so what one draws may come before or after what another draws. The state is set once for
    // the next steps of every piece that take the same, rather than in each piece, and the triangles of those steps,
    // cut to their pieces, go in one call with no scissor: a change of state or of the scissor costs the software
    // renderer a copy of its state at its next draw, and each call some thousands of instructions besides its
    // triangles'.
    heads_.clear();
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        if (i == 0 || steps_[i].Piece != steps_[i - 1].Piece) heads_.push_back(i);
    }
    operations_.clear();
    drawn_.clear();
    cut_.clear();
    using Kind = Operation::Kind;
    const auto plan = [&](const Step& step) {
        const PixelBox& box = pieces[step.Piece].Box;
        if (!step.Drawn) {
            operations_.push_back({.Does = Kind::Clear,
                                   .Piece = step.Piece,
                                   .ClearsColour = step.ClearsColour,
                                   .ClearsStencil = step.ClearsStencil});
            return;
        }
        const Part& part = *step.Drawn;
        std::span<const Vertex> vertices = lists[part.From]->Vertices();
        std::span<const std::uint32_t> corners = std::span(selected_).subspan(part.First, part.Count);
        std::uint32_t base = offsets_[part.From];
        if (step.WithoutRim) {
            // Its corners anew, with a clear rim that reads as far as the page goes, after the lists' own.
            unrimmed_.clear();
            unrimmedCorners_.clear();
            for (const std::uint32_t corner : corners) {
                Vertex vertex = vertices[corner];
                vertex.Rim = {};
                vertex.RimShift = {};
                vertex.Reads = {{-Unbounded, -Unbounded}, {Unbounded, Unbounded}};
                unrimmedCorners_.push_back(static_cast<std::uint32_t>(unrimmed_.size()));
                unrimmed_.push_back(vertex);
            }
            base = offsets_.back() + static_cast<std::uint32_t>(cut_.size());
            cut_.insert(cut_.end(), unrimmed_.begin(), unrimmed_.end());
            vertices = unrimmed_;
            corners = unrimmedCorners_;
        }
        if (!target && !step.WithoutRim) {
            if (const auto copy = CopyOf(part, vertices, corners, box)) {
                operations_.push_back({.Does = Kind::Copy, .Piece = step.Piece, .Copied = *copy});
                return;
            }
        }
        const auto first = static_cast<std::uint32_t>(drawn_.size());
        const std::size_t cutFirst = cut_.size();
        // Where it reads no texture its corners read the white corner of a page, if anything.
        const Texture* const texture = part.Drawn->Held.get();
        const Vec2 texels = texture ? Vec2{static_cast<float>(texture->Width), static_cast<float>(texture->Height)}
                                    : Vec2{Atlas::PageSide, Atlas::PageSide};
        const bool scissored = !CutTo(vertices, corners, base, box, texels, offsets_.back(), cut_, drawn_);
        if (scissored) {
            // Drawn as it is under the piece's scissor.
            drawn_.resize(first);
            cut_.resize(cutFirst);
            for (const std::uint32_t corner : corners) drawn_.push_back(base + corner);
        }
        const auto count = static_cast<std::uint32_t>(drawn_.size()) - first;
        if (count == 0) return;
        const State& state = step.In;
        if (!operations_.empty()) {
            Operation& last = operations_.back();
            if (last.Does == Kind::Draw && last.In == state && last.Scissored == scissored &&
                (!scissored || last.Piece == step.Piece)) {
                last.Count += count;
                return;
            }
        }
        operations_.push_back({.Does = Kind::Draw,
                               .Piece = step.Piece,
                               .Drawn = &part,
                               .In = state,
                               .Scissored = scissored,
                               .First = first,
                               .Count = count});
    };
    const auto sameState = [&](const Step& a, const Step& b) {
        if (!a.Drawn || !b.Drawn) return !a.Drawn && !b.Drawn;
        return a.In == b.In;
    };
    // How many runs of steps in one state the piece of each step has left from it on.
    runsLeft_.resize(steps_.size());
    for (std::size_t i = steps_.size(); i-- > 0;) {
        const bool last = i + 1 == steps_.size() || steps_[i + 1].Piece != steps_[i].Piece;
        runsLeft_[i] = last ? 1 : runsLeft_[i + 1] + (sameState(steps_[i], steps_[i + 1]) ? 0 : 1);
    }
    while (!heads_.empty()) {
        // The piece with the most runs left leads, the first such where several have as many: the others' steps in
        // its state go in the call with its own, where leading with another state would leave each of its runs to a
        // call of its own, as a box around a figure with a picture under its rimmed parts and another over them would
        // among boxes around figures with none under them.
        const std::size_t lead =
            *std::ranges::max_element(heads_, std::less{}, [&](std::size_t head) { return runsLeft_[head]; });
        const Step leading = steps_[lead];
        std::size_t kept = 0;
        for (std::size_t head : heads_) {
            const std::uint32_t piece = steps_[head].Piece;
            for (; head < steps_.size() && steps_[head].Piece == piece && sameState(steps_[head], leading); ++head)
                plan(steps_[head]);
            if (head < steps_.size() && steps_[head].Piece == piece) heads_[kept++] = head;
        }
        heads_.resize(kept);
    }
}

void Drawer::RunOperations(const std::shared_ptr<Texture>& target, Vec2 size, std::optional<Color> background,
                           const std::array<float, 4>& projection) {
    const std::span<const Occlusion::Piece> pieces = occlusion_.Pieces();
    using Kind = Operation::Kind;
    // The piece that the scissor test is on for, if it is on.
    std::optional<std::uint32_t> scissored;
    const auto scissor = [&](std::optional<std::uint32_t> piece) {
        if (scissored == piece) return;
        if (!piece) {
            glDisable(GL_SCISSOR_TEST);
        } else {
            if (!scissored) glEnable(GL_SCISSOR_TEST);
            const PixelBox& box = pieces[*piece].Box;
            const int bottom = target ? static_cast<int>(size.Y) - box.Top : box.Bottom;
            glScissor(box.Left, bottom, box.Right - box.Left, box.Top - box.Bottom);
        }
        scissored = piece;
    };
    for (const Operation& operation : operations_) {
        switch (operation.Does) {
            case Kind::Clear:
                scissor(operation.Piece);
                // A clear writes only what the colour mask lets through.
                ApplyStencil({});
                Clear(operation.ClearsColour, operation.ClearsStencil, background);
                break;
            case Kind::Copy:
                // A copy writes only its own box, and one under another piece's scissor would write nothing.
                if (scissored && *scissored != operation.Piece) scissor(std::nullopt);
                Blit(operation.Copied);
                break;
            case Kind::Draw:
                scissor(operation.Scissored ? std::optional(operation.Piece) : std::nullopt);
                Apply(operation.In, projection);
                ++callsMade_;
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(operation.Count), GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(std::uintptr_t{operation.First} * sizeof(std::uint32_t)));
                break;
        }
    }
    scissor(std::nullopt);
    ApplyStencil({});
}

void Drawer::PlaceVertices(std::span<const DrawList* const> lists) {
    offsets_.assign(1, 0);
    for (const DrawList* list : lists)
        offsets_.push_back(offsets_.back() + static_cast<std::uint32_t>(list->Vertices().size()));
}

void Drawer::WriteChanged(std::span<const Vertex> vertices, std::span<const Vertex> held, std::uint32_t offset) {
    static_assert(sizeof(Vertex) == 52, "corners compared as bytes have no padding");
    // Each write costs the driver about what copying a stretch this long does, so stretches are compared, and written
    // whole, that long.
    constexpr std::size_t Stretch = 16;
    const auto differs = [&](std::size_t at) {
        const std::size_t end = std::min(held.size(), at + Stretch);
        return std::memcmp(&vertices[at], &held[at], (end - at) * sizeof(Vertex)) != 0;
    };
    for (std::size_t at = 0; at < held.size();) {
        const std::size_t first = at;
        while (at < held.size() && differs(at)) at += Stretch;
        if (at == first) {
            at += Stretch;
            continue;
        }
        const std::size_t end = std::min(held.size(), at);
        glBufferSubData(GL_ARRAY_BUFFER,
                        (std::ptrdiff_t{offset} + static_cast<std::ptrdiff_t>(first)) * std::ptrdiff_t{sizeof(Vertex)},
                        std::ssize(std::as_bytes(vertices.subspan(first, end - first))), vertices.data() + first);
    }
}

void Drawer::UploadVertices(std::span<const DrawList* const> lists, std::span<const Vertex> cut,
                            std::span<const DrawList* const> before) {
    PlaceVertices(lists);
    const auto bytes = static_cast<std::ptrdiff_t>(offsets_.back() + cut.size()) * std::ptrdiff_t{sizeof(Vertex)};
    if (bytes > vertexCapacity_) {
        // New storage holds nothing yet; it grows by half again, so that lists that grow a little do not make more.
        vertexCapacity_ = std::max(bytes, vertexCapacity_ + vertexCapacity_ / 2);
        glBufferData(GL_ARRAY_BUFFER, vertexCapacity_, nullptr, GL_DYNAMIC_DRAW);
        held_.clear();
    }
    held_.resize(lists.size());
    for (std::size_t i = 0; i < lists.size(); ++i) {
        const std::span<const Vertex> vertices = lists[i]->Vertices();
        const Held now{lists[i]->Serial(), offsets_[i], static_cast<std::uint32_t>(vertices.size())};
        // A list that kept its serial holds the vertices it held, and maybe more after them.
        const Held& was = held_[i];
        std::uint32_t kept =
            was.Serial == now.Serial && was.Offset == now.Offset && was.Count <= now.Count ? was.Count : 0;
        // A list drawn anew in the place of the one shown before it mostly holds the same corners, as a battle's
        // world does from one frame to the next: only those that differ are written.
        if (kept == 0 && i < before.size() && was.Count > 0 && was.Serial == before[i]->Serial() &&
            was.Offset == now.Offset && was.Count <= before[i]->Vertices().size()) {
            kept = std::min(was.Count, now.Count);
            WriteChanged(vertices.first(kept), before[i]->Vertices().first(kept), now.Offset);
        }
        if (kept < now.Count) {
            glBufferSubData(GL_ARRAY_BUFFER, std::ptrdiff_t{now.Offset + kept} * std::ptrdiff_t{sizeof(Vertex)},
                            std::ssize(std::as_bytes(vertices.subspan(kept))), vertices.data() + kept);
        }
        held_[i] = now;
    }
    if (!cut.empty()) {
        glBufferSubData(GL_ARRAY_BUFFER, std::ptrdiff_t{offsets_.back()} * std::ptrdiff_t{sizeof(Vertex)},
                        std::ssize(std::as_bytes(cut)), cut.data());
    }
}

void Drawer::UploadIndices(std::span<const std::uint32_t> indices) {
    const std::ptrdiff_t bytes = std::ssize(std::as_bytes(indices));
    if (bytes > indexCapacity_) {
        indexCapacity_ = std::max(bytes, indexCapacity_ + indexCapacity_ / 2);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexCapacity_, nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes > 0) glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, bytes, indices.data());
}

void Drawer::Select(std::span<const DrawList* const> lists, std::span<const PixelBox> areas,
                    std::span<const DrawList* const> before) {
    selected_.clear();
    parts_.clear();
    ends_.clear();
    occlusion_.Start();
    // A frame's pieces are few, and the areas take them in turn: the largest, where a card's plate may hide the most,
    // go first, before a few thin boxes of a ring's edges beside it take them all. The areas do not overlap, so the
    // order that they are drawn in changes no pixel. Areas of the same size keep their order, by where they lie among
    // the frame's, rather than by a stable sort, which would take memory of its own at every frame.
    largestFirst_.clear();
    for (std::size_t i = 0; i < areas.size(); ++i) largestFirst_.emplace_back(-areas[i].Area(), i);
    std::ranges::sort(largestFirst_);
    for (const auto& [size, at] : largestFirst_) {
        const PixelBox& area = areas[at];
        const std::size_t firstPiece = occlusion_.Pieces().size();
        occlusion_.CutArea(lists, area, before, touched_);
        const std::span<const Occlusion::Reaching> reaching = occlusion_.Triangles();
        for (const Occlusion::Piece& piece : occlusion_.Pieces().subspan(firstPiece)) {
            if (piece.Kept) {
                ends_.push_back(parts_.size());
                continue;
            }
            const bool whole = piece.Box == area;
            for (std::size_t i = 0; i < reaching.size();) {
                const Batch& batch = *reaching[i].Drawn;
                const std::uint32_t from = reaching[i].From;
                // What writes the stencil is drawn under an occluder too, for what tests it after.
                const bool kept = batch.Masking.Write != StencilWrite::None;
                const auto first = static_cast<std::uint32_t>(selected_.size());
                const std::span<const std::uint32_t> indices = lists[from]->Indices();
                // A triangle that cannot draw in the piece is left out, but for half of a rectangle whose other half
                // can: the rectangle, whole, is copied into the piece from its render texture or moved to the piece's
                // edges, where a lone triangle of it is drawn as a triangle.
                const std::size_t run = i;
                const auto touches = [&](std::size_t k) {
                    return Within(reaching[k].Bounds, piece.Box) ||
                           Occlusion::Touches(lists[from]->Vertices(), &indices[reaching[k].First], piece.Box);
                };
                const auto halves = [&](std::size_t k, std::size_t other) {
                    if (other < run || other >= reaching.size() || reaching[other].Drawn != &batch) return false;
                    const std::uint32_t earlier = reaching[std::min(k, other)].First;
                    const std::uint32_t later = reaching[std::max(k, other)].First;
                    return later == earlier + 3 && GoesOnPolygon(indices, earlier, later);
                };
                for (; i < reaching.size() && reaching[i].Drawn == &batch; ++i) {
                    const Occlusion::Reaching& triangle = reaching[i];
                    if (!kept && Occlusion::TurnOf(from, triangle.First) < piece.From) continue;
                    if (!whole && !Occlusion::Reaches(triangle.Bounds, piece.Box)) continue;
                    if (!touches(i) && !(i > run && halves(i, i - 1) && touches(i - 1)) &&
                        !(halves(i, i + 1) && touches(i + 1))) {
                        continue;
                    }
                    selected_.push_back(indices[triangle.First]);
                    selected_.push_back(indices[triangle.First + 1]);
                    selected_.push_back(indices[triangle.First + 2]);
                }
                const auto count = static_cast<std::uint32_t>(selected_.size()) - first;
                if (count > 0) AddParts(*lists[from], batch, selected_, first, count, from, &piece.Box);
            }
            ends_.push_back(parts_.size());
        }
    }
}

void Drawer::AddParts(const DrawList& list, const Batch& batch, std::span<const std::uint32_t> indices,
                      std::uint32_t first, std::uint32_t count, std::uint32_t from, const PixelBox* within) {
    const std::uint32_t end = first + count;
    // Masks read the texture's alpha, and only an atlas page is known to be white in its corner.
    const bool white = batch.Held && batch.Held->HasWhiteCorner;
    const bool filtered = batch.Held && batch.Look.Filtered;
    // Blended, opaque colour over texels that are all opaque, or over none, replaces what lies under it.
    const bool opaqueTexels = batch.Held && residents_.at(batch.Look.Pixels).Opaque;
    const bool mayHide = batch.Look.Blended && (white || opaqueTexels || !batch.Held);
    const std::span<const Vertex> vertices = list.Vertices();
    if ((!white && !filtered && !mayHide) || batch.Masking.Write != StencilWrite::None || batch.Look.Beneath ||
        batch.Look.Rimmed || batch.Look.Shaped) {
        // Such as a texture shown texel for pixel over the screen: the renderer spares the shading of each pixel that
        // the fading would cost.
        const bool greys = std::ranges::any_of(indices.subspan(first, count),
                                               [&](std::uint32_t corner) { return vertices[corner].Grey != 0; });
        bool flat = true;
        for (std::uint32_t at = first; at + 2 < end && flat; at += 3) {
            flat = vertices[indices[at]].Rgba == vertices[indices[at + 1]].Rgba &&
                   vertices[indices[at]].Rgba == vertices[indices[at + 2]].Rgba;
        }
        parts_.push_back({&batch, first, count, Reading::AsBatch, false, greys, from, flat});
        return;
    }
    const Vec2 texels =
        batch.Held ? Vec2{static_cast<float>(batch.Held->Width), static_cast<float>(batch.Held->Height)} : Vec2{};
    struct Way {
        Reading Reads = Reading::AsBatch;
        bool Opaque = false;
        bool Greys = true;
        bool Flat = false;

        bool operator==(const Way&) const = default;
    };
    const auto wayOf = [&](std::uint32_t at) {
        Way way;
        if (white && Occlusion::IsPlain(vertices, &indices[at])) {
            way.Reads = Reading::None;
        } else if (filtered && Coincides(vertices, &indices[at], texels)) {
            way.Reads = Reading::Unfiltered;
        }
        way.Opaque = mayHide && (way.Reads == Reading::None || !batch.Held || opaqueTexels) &&
                     vertices[indices[at]].Rgba[3] == 255 && vertices[indices[at + 1]].Rgba[3] == 255 &&
                     vertices[indices[at + 2]].Rgba[3] == 255;
        way.Greys = vertices[indices[at]].Grey != 0 || vertices[indices[at + 1]].Grey != 0 ||
                    vertices[indices[at + 2]].Grey != 0;
        way.Flat = vertices[indices[at]].Rgba == vertices[indices[at + 1]].Rgba &&
                   vertices[indices[at]].Rgba == vertices[indices[at + 2]].Rgba;
        return way;
    };
    const std::size_t before = parts_.size();
    // Runs too small for a call of their own join the runs next to them under the batch's way, and that call is drawn
    // with the least that all of its triangles need: the same call, with the cheaper shader and no blending where
    // none of them asks for it.
    Way joined;
    const auto add = [&](std::uint32_t begin, std::uint32_t stop, Way way, Way needs) {
        if (parts_.size() > before && joined == way) {
            Part& part = parts_.back();
            part.Count += stop - begin;
            if (part.Reads != needs.Reads) part.Reads = Reading::AsBatch;
            part.Opaque = part.Opaque && needs.Opaque;
            part.Greys = part.Greys || needs.Greys;
            part.Flat = part.Flat && needs.Flat;
        } else {
            parts_.push_back({&batch, begin, stop - begin, needs.Reads, needs.Opaque, needs.Greys, from, needs.Flat});
            joined = way;
        }
    };
    // Each triangle's way is worked out once: the one that ends a run starts the next.
    Way way = count > 0 ? wayOf(first) : Way{};
    for (std::uint32_t i = first; i < end;) {
        const std::uint32_t start = i;
        const Way run = way;
        float pixels = 0;
        for (; i < end; i += 3) {
            if (i > start && (way = wayOf(i)) != run) break;
            pixels += PixelsWithin(vertices, &indices[i], within);
        }
        add(start, i, pixels < LeastRunPixels ? Way{} : run, run);
    }
}

bool Drawer::Hides(const DrawList& list, const Part& part, Vec2 size) {
    if (!part.Opaque || part.Drawn->Masking != Stencil{}) return false;
    return Holds(list.Vertices(), list.Indices().subspan(part.First, part.Count), 0, {0, 0}, size);
}

std::optional<Drawer::Copy> Drawer::CopyOf(const Part& part, std::span<const Vertex> vertices,
                                           std::span<const std::uint32_t> corners, const PixelBox& box) {
    const Batch& batch = *part.Drawn;
    const Texture* const texture = batch.Held.get();
    // A quad, or one of its triangles alone: a box on one side of the quad's diagonal reaches only that one.
    if ((corners.size() != 6 && corners.size() != 3) || !texture || texture->Usage != Texture::Use::Target ||
        part.Reads == Reading::None || batch.Masking != Stencil{} || (batch.Look.Blended && !part.Opaque) ||
        batch.Look.Shaped) {
        return std::nullopt;
    }
    constexpr std::array<std::uint8_t, 4> White{255, 255, 255, 255};
    for (const std::uint32_t corner : corners) {
        const Vertex& vertex = vertices[corner];
        if (vertex.Rgba != White || vertex.Grey != 0) return std::nullopt;
    }
    const Vec2 texels{static_cast<float>(texture->Width), static_cast<float>(texture->Height)};
    const std::optional<Placement> placed = PlacementOf(vertices, &corners[0], texels);
    const Vec2 low{static_cast<float>(box.Left), static_cast<float>(box.Bottom)};
    const Vec2 high{static_cast<float>(box.Right), static_cast<float>(box.Top)};
    if (!placed || (corners.size() == 6 && PlacementOf(vertices, &corners[3], texels) != placed) ||
        !Holds(vertices, corners, 0, low, high)) {
        return std::nullopt;
    }
    const int column = static_cast<int>(placed->Offset.X);
    const int rows = static_cast<int>(placed->Offset.Y);
    const int left = box.Left - column;
    const int right = box.Right - column;
    // The rows of the texture that the box shows, from the pixel row y: `rows - y - 1` where they go down the window,
    // `y - rows` where they go up.
    const int first = placed->RowsDown ? rows - box.Top : box.Bottom - rows;
    const int last = placed->RowsDown ? rows - box.Bottom : box.Top - rows;
    if (left < 0 || right > texture->Width || first < 0 || last > texture->Height) return std::nullopt;
    Resident& resident = residents_.at(texture);
    if (!resident.Bgra && !Reorder(resident, texture->Width, texture->Height)) return std::nullopt;
    // The software renderer copies into the window fast only where the copy turns the rows over, as it does for a
    // texture whose rows go down the window. One whose rows go up is copied from a copy of it turned over, made once
    // it has kept still for a frame, so that one drawn into at every frame is never turned over for nothing.
    unsigned from = resident.Framebuffer;
    if (!placed->RowsDown) {
        if (resident.Mirrored != resident.Drawn && resident.DrawnAt + 1 >= windowDraws_) return std::nullopt;
        from = Mirror(resident, texture->Width, texture->Height);
        if (from == 0) return std::nullopt;
    }
    if (placed->RowsDown) return Copy{from, {left, last, right, first}, box};
    const int height = texture->Height;
    return Copy{from, {left, height - first, right, height - last}, box};
}

void Drawer::Blit(const Copy& copy) {
    ++boxesCopied_;
    ApplyStencil({});
    ReadFrom(copy.From);
    const auto& [left, bottom, right, top] = copy.Texels;
    glBlitFramebuffer(left, bottom, right, top, copy.Box.Left, copy.Box.Bottom, copy.Box.Right, copy.Box.Top,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void Drawer::ReadFrom(unsigned framebuffer) {
    if (applied_.Reads == framebuffer) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    applied_.Reads = framebuffer;
}

bool Drawer::Reorder(Resident& resident, int width, int height) {
    if (!bgraTargets_) return false;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    applied_.Texture = name;
    glTexImage2D(GL_TEXTURE_2D, 0, BgraFormat, width, height, 0, BgraFormat, GL_UNSIGNED_BYTE, nullptr);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, resident.DepthStencil);
    if (glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // The renderer does not draw into textures of that order.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &name);
        bgraTargets_ = false;
        return false;
    }
    const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resident.Framebuffer);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (scissored) glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    applied_.Reads = 0;
    glDeleteFramebuffers(1, &resident.Framebuffer);
    glDeleteTextures(1, &resident.Name);
    resident.Name = name;
    resident.Framebuffer = framebuffer;
    resident.Bgra = true;
    return true;
}

unsigned Drawer::Mirror(Resident& resident, int width, int height) {
    if (resident.MirrorFramebuffer == 0) {
        if (!bgraTargets_) return 0;
        glGenTextures(1, &resident.Mirror);
        glBindTexture(GL_TEXTURE_2D, resident.Mirror);
        applied_.Texture = resident.Mirror;
        glTexImage2D(GL_TEXTURE_2D, 0, BgraFormat, width, height, 0, BgraFormat, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &resident.MirrorFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resident.MirrorFramebuffer);
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resident.Mirror, 0);
        const bool complete = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        if (!complete) {
            glDeleteFramebuffers(1, &resident.MirrorFramebuffer);
            glDeleteTextures(1, &resident.Mirror);
            resident.Mirror = resident.MirrorFramebuffer = 0;
            bgraTargets_ = false;
            return 0;
        }
        resident.Mirrored = resident.Drawn - 1;
    }
    if (resident.Mirrored != resident.Drawn) {
        const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
        glDisable(GL_SCISSOR_TEST);
        ReadFrom(resident.Framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resident.MirrorFramebuffer);
        glBlitFramebuffer(0, 0, width, height, 0, height, width, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        if (scissored) glEnable(GL_SCISSOR_TEST);
        resident.Mirrored = resident.Drawn;
    }
    return resident.MirrorFramebuffer;
}

Drawer::State Drawer::StateOf(const Part& part) const {
    const Batch& batch = *part.Drawn;
    const bool masks = batch.Masking.Write != StencilWrite::None;
    const bool reads = batch.Held && part.Reads != Reading::None;
    State state;
    const Program& plain =
        part.Flat ? (part.Greys ? plainFlat_ : plainFlatInColour_) : (part.Greys ? plain_ : plainInColour_);
    const Program& textured =
        part.Flat ? (part.Greys ? texturedFlat_ : texturedFlatInColour_) : (part.Greys ? textured_ : texturedInColour_);
    const Program& beneath =
        part.Flat ? (part.Greys ? beneathFlat_ : beneathFlatInColour_) : (part.Greys ? beneath_ : beneathInColour_);
    const Program& rimmed =
        part.Flat ? (part.Greys ? rimmedFlat_ : rimmedFlatInColour_) : (part.Greys ? rimmed_ : rimmedInColour_);
    if (batch.Look.Shaped) {
        const bool end = batch.Look.Pixels != nullptr;
        const bool below = batch.Look.Under != nullptr;
        state.Program = end ? (below ? &shaped_ : &shapedOverColour_) : (below ? &shapedUnder_ : &shapedOnColour_);
        if (end) state.Texture = residents_.at(batch.Look.Pixels).Name;
        if (below) state.Under = residents_.at(batch.Look.Under).Name;
        state.Sampler = unfiltered_;
        state.Masking = batch.Masking;
        return state;
    }
    state.Program = !reads               ? &plain
                    : masks              ? &masking_
                    : batch.Look.Beneath ? &beneath
                    : batch.Look.Rimmed  ? &rimmed
                                         : &textured;
    if (reads) {
        state.Texture = residents_.at(batch.Look.Pixels).Name;
        const bool filtered = batch.Look.Filtered && part.Reads != Reading::Unfiltered;
        state.Sampler = !filtered ? unfiltered_ : batch.Look.Pixels->HasWhiteCorner ? filteredPage_ : filtered_;
    }
    state.Blends = batch.Look.Blended && !part.Opaque;
    state.Masking = batch.Masking;
    return state;
}

void Drawer::Apply(const Part& part, const std::array<float, 4>& projection) { Apply(StateOf(part), projection); }

void Drawer::Apply(const State& state, const std::array<float, 4>& projection) {
    const Program& program = *state.Program;
    if (applied_.Program != program.Name) {
        glUseProgram(program.Name);
        applied_.Program = program.Name;
    }
    if (program.Shown != projection) {
        glUniform4fv(program.Projection, 1, projection.data());
        program.Shown = projection;
    }
    if (state.Texture != 0) {
        if (applied_.Texture != state.Texture) {
            glBindTexture(GL_TEXTURE_2D, state.Texture);
            applied_.Texture = state.Texture;
        }
        if (applied_.Sampler != state.Sampler) {
            glBindSampler(0, state.Sampler);
            applied_.Sampler = state.Sampler;
        }
    }
    if (state.Under != 0 && applied_.Under != state.Under) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, state.Under);
        glBindSampler(1, unfiltered_);
        glActiveTexture(GL_TEXTURE0);
        applied_.Under = state.Under;
    }
    if (applied_.Blends != state.Blends) {
        Switch(GL_BLEND, state.Blends);
        applied_.Blends = state.Blends;
    }
    ApplyStencil(state.Masking);
}

void Drawer::ApplyStencil(Stencil stencil) {
    if (applied_.Masking == stencil) return;
    SetStencil(stencil);
    applied_.Masking = stencil;
}

const Drawer::Resident& Drawer::Upload(const std::shared_ptr<Texture>& texture) {
    Resident& resident = residents_[texture.get()];
    if (resident.Source.expired()) {
        // An earlier texture may have had the same address.
        resident.Release();
        resident.Source = texture;
        glGenTextures(1, &resident.Name);
        glBindTexture(GL_TEXTURE_2D, resident.Name);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, texture->Width, texture->Height);
    }
    if (texture->Usage == Texture::Use::Target && resident.Framebuffer == 0) {
        glGenRenderbuffers(1, &resident.DepthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, resident.DepthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, texture->Width, texture->Height);
        glGenFramebuffers(1, &resident.Framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, resident.Framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resident.Name, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, resident.DepthStencil);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            resident.Release();
            throw InvalidOperationException(
                fmt::format("A render texture of {}x{} cannot be made.", texture->Width, texture->Height));
        }
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (texture->HasPatches() && std::ranges::find(touched_, texture.get()) == touched_.end()) {
        touched_.push_back(texture.get());
    }
    if (texture->HasPatches()) {
        ++resident.Drawn;
        resident.DrawnAt = windowDraws_;
    }
    for (const Texture::Patch& patch : texture->TakePatches()) {
        // Opaque once written whole with opaque texels, as long as what is written after is opaque too.
        const bool whole =
            patch.X == 0 && patch.Y == 0 && patch.Width == texture->Width && patch.Height == texture->Height;
        if (texture->Usage == Texture::Use::Sampled && (whole || resident.Opaque)) {
            resident.Opaque = IsOpaque(patch.Pixels);
        }
        glBindTexture(GL_TEXTURE_2D, resident.Name);
        const std::uint8_t* pixels = patch.Pixels.data();
        if (resident.Bgra) {
            swapped_.assign(patch.Pixels.begin(), patch.Pixels.end());
            for (std::size_t i = 0; i + 3 < swapped_.size(); i += 4) std::swap(swapped_[i], swapped_[i + 2]);
            pixels = swapped_.data();
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, patch.X, patch.Y, patch.Width, patch.Height,
                        resident.Bgra ? BgraFormat : GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
    return resident;
}

std::shared_ptr<Picture> Drawer::Read(const std::shared_ptr<Texture>& target) {
    if (Dereference(target.get()).Usage != Texture::Use::Target) {
        throw ArgumentException("Not a render texture.", "target");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, Upload(target).Framebuffer);
    auto picture = std::make_shared<Picture>();
    picture->Width = target->Width;
    picture->Height = target->Height;
    // The bytes of the last picture read serve again once nobody else holds it: clearing 8 MB for each frame read
    // back at 1920x1080 is work that the frame does not need.
    if (lastRead_.use_count() == 1) picture->Pixels = std::move(lastRead_->Pixels);
    picture->Pixels.resize(static_cast<std::size_t>(target->Width) * static_cast<std::size_t>(target->Height) * 4);
    glReadPixels(0, 0, target->Width, target->Height, GL_RGBA, GL_UNSIGNED_BYTE, picture->Pixels.data());
    lastRead_ = picture;
    return picture;
}

std::shared_ptr<Picture> Drawer::ReadWindow(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    auto picture = std::make_shared<Picture>();
    picture->Width = width;
    picture->Height = height;
    const auto row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(height));
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    picture->Pixels.resize(pixels.size());
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>((static_cast<std::size_t>(height) - 1 - y) * row), row,
                    picture->Pixels.begin() + static_cast<std::ptrdiff_t>(y * row));
    }
    return picture;
}

void Drawer::ReleaseUnused() {
    for (auto& [texture, resident] : residents_) {
        if (resident.Source.expired()) resident.Release();
    }
    std::erase_if(residents_, [](const auto& keyed) { return keyed.second.Name == 0; });
}

void Drawer::Resident::Release() {
    glDeleteFramebuffers(1, &MirrorFramebuffer);
    glDeleteTextures(1, &Mirror);
    glDeleteFramebuffers(1, &Framebuffer);
    glDeleteRenderbuffers(1, &DepthStencil);
    glDeleteTextures(1, &Name);
    *this = {};
}

}  // namespace scorvex::engine
