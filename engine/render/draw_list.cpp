/*
 * Builds a frame's triangle list on the CPU and can replay stretches of it. A polygon is clipped,
 * dropped if it can show nothing, and stored as a triangle fan that joins the last batch when look
 * and mask match. Clip, mask and current material are state that must be set before adding. Two
 * counters tell readers what is still valid: the cover count dates marks, so one taken before the
 * list was emptied is recognised, and the serial names the contents for comparing lists. Code that
 * changes stored triangles has to keep both right.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <atomic>

namespace scorvex::engine {
namespace {

// Atomic, so lists made on different threads never draw the same number. Counting up before use
// means 0 is not handed out.
std::atomic<std::uint64_t> lastSerial{0};
std::atomic<std::uint64_t> lastSpanTag{0};

// Expects 0 to 1, as a cast from beyond a byte's range is undefined. Adding a half rounds to
// nearest: 0.5 gives 127.5, then 128.
std::uint8_t ToByte(float channel) { return static_cast<std::uint8_t>(channel * 255 + 0.5f); }

Vertex Between(const Vertex& a, const Vertex& b, float t) {
    Vertex mixed{Lerp(a.Position, b.Position, t), Lerp(a.Uv, b.Uv, t), {}, a.Grey, a.Rim, a.RimShift, a.Reads};
    // Bytes are mixed as floats and brought back to the 0 to 1 that `ToByte` takes. Halfway
    // between 0 and 255 is 127.5, stored as 128.
    for (std::size_t i = 0; i < mixed.Rgba.size(); ++i)
        mixed.Rgba[i] = ToByte(Lerp<float>(a.Rgba[i], b.Rgba[i], t) / 255);
    return mixed;
}

}  // namespace

std::array<std::uint8_t, 4> Premultiplied(Color color) {
    const float alpha = Clamp01(color.A);
    return {ToByte(Clamp01(color.R) * alpha), ToByte(Clamp01(color.G) * alpha), ToByte(Clamp01(color.B) * alpha),
            ToByte(alpha)};
}

std::uint64_t NewSpanTag() { return ++lastSpanTag; }

DrawList::SerialOf::SerialOf() : Value(++lastSerial) {}

// The triangles leave with the serial, so the source needs a new one; otherwise the emptied list
// would compare equal to this one.
DrawList::SerialOf::SerialOf(SerialOf&& other) noexcept : Value(other.Value), Shared(other.Shared) { other.Renew(); }

DrawList::SerialOf& DrawList::SerialOf::operator=(const SerialOf& other) {
    Value = other.Value;
    // Both sides are marked, since either may be the first to change, and whichever does must stop
    // using the common value.
    Shared = other.Shared = true;
    return *this;
}

DrawList::SerialOf& DrawList::SerialOf::operator=(SerialOf&& other) noexcept {
    // Without this, renewing `other` would renew this very list's serial though its triangles are
    // unchanged.
    if (this == &other) return *this;
    Value = other.Value;
    Shared = other.Shared;
    other.Renew();
    return *this;
}

void DrawList::SerialOf::Renew() {
    Value = ++lastSerial;
    Shared = false;
}

DrawList::DrawList() = default;

void DrawList::Reset(Vec2 targetSize) {
    Cover();
    // Must follow `Cover`, which sets the flag: an empty list has no opaque polygon under it yet.
    covered_ = false;
    targetSize_ = targetSize;
    Masking = {};
    Clip.clear();
    Use(nullptr);
}

// Leaves the material, clip and mask alone, and also `kept_`: `Add` calls this while its clipped
// polygon may still lie there.
void DrawList::Cover() {
    ++covers_;
    serial_.Renew();
    covered_ = true;
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    spans_.clear();
}

void DrawList::Use(const std::shared_ptr<Texture>& texture, bool blended, bool filtered, bool rimmed) {
    if (material_.Pixels != texture.get()) texture_ = texture;
    // Rebuilt whole, so fields not named here, such as `Beneath` and `Shaped`, fall back to their
    // defaults.
    material_ = {.Pixels = texture.get(), .Blended = blended, .Filtered = filtered, .Rimmed = rimmed};
}

void DrawList::AddTexelForPixel(Vec2 low, Vec2 high) {
    const Vec2 size = TargetSize();
    const std::array<std::uint8_t, 4> white{255, 255, 255, 255};
    const std::array<Vertex, 4> quad{{{low, {low.X / size.X, low.Y / size.Y}, white},
                                      {{high.X, low.Y}, {high.X / size.X, low.Y / size.Y}, white},
                                      {high, {high.X / size.X, high.Y / size.Y}, white},
                                      {{low.X, high.Y}, {low.X / size.X, high.Y / size.Y}, white}}};
    Add(quad);
}

void DrawList::Add(std::span<const Vertex> polygon) {
    // Clear colour blended over changes no pixel; a mask draws no colour, but marks the stencil.
    const auto isClear = [](const Vertex& corner) {
        return corner.Rgba == std::array<std::uint8_t, 4>{} && corner.Rim == std::array<std::uint8_t, 4>{};
    };
    if (material_.Blended && Masking.Write == StencilWrite::None && std::ranges::all_of(polygon, isClear)) return;
    // The result may point into `kept_`, so it holds only until the next clipping. An empty
    // polygon passes through untouched and is dropped by the size check.
    polygon = Clipped(polygon);
    if (polygon.size() < 3) return;
    // An opaque polygon over the whole target, such as the ground, leaves nothing of what came before.
    if (!material_.Blended && Masking == Stencil{} && Covers(polygon)) Cover();
    // A copy, or a list copied, no longer holds what the other does.
    if (serial_.Shared) serial_.Renew();
    // Only the last batch may be joined; adding to an earlier one would draw this polygon beneath
    // what came between.
    if (batches_.empty() || batches_.back().Look != material_ || batches_.back().Masking != Masking) {
        batches_.push_back({material_, Masking, texture_, static_cast<std::uint32_t>(indices_.size())});
    }

    const auto first = static_cast<std::uint32_t>(vertices_.size());
    const auto triangles = static_cast<std::uint32_t>(polygon.size() - 2);
    vertices_.insert(vertices_.end(), polygon.begin(), polygon.end());
    // A quad whose first vertex is 10 gives 10, 11, 12 and 10, 12, 13. `GoesOnPolygon` recognises
    // a polygon by this very order.
    for (std::uint32_t i = 1; i <= triangles; ++i) {
        indices_.push_back(first);
        indices_.push_back(first + i);
        indices_.push_back(first + i + 1);
    }
    batches_.back().IndexCount += 3 * triangles;
}

void DrawList::CopySince(const Mark& from, DrawnPiece& piece) const {
    piece.Covers = from.Covers != covers_;
    const std::size_t firstVertex = piece.Covers ? 0 : from.Vertices;
    const std::size_t firstIndex = piece.Covers ? 0 : from.Indices;
    piece.Vertices.assign(vertices_.begin() + static_cast<std::ptrdiff_t>(firstVertex), vertices_.end());
    piece.Indices.assign(indices_.begin() + static_cast<std::ptrdiff_t>(firstIndex), indices_.end());
    // Indices count from the piece's own first vertex, so none may refer to a vertex before the
    // mark. `At` picks its vertex to ensure that.
    for (std::uint32_t& index : piece.Indices) index -= static_cast<std::uint32_t>(firstVertex);
    piece.Runs.clear();
    for (const Batch& batch : batches_) {
        const std::size_t end = std::size_t{batch.FirstIndex} + batch.IndexCount;
        if (end <= firstIndex) continue;
        // A batch may straddle the mark: one of 30 indices starting at 0, with the mark at 12,
        // yields a run of 18.
        const std::size_t start = std::max<std::size_t>(batch.FirstIndex, firstIndex);
        piece.Runs.push_back({batch.Look, batch.Masking, batch.Held, static_cast<std::uint32_t>(end - start)});
    }
    piece.Look = material_;
    piece.Texture = texture_;
}

DrawList::Mark DrawList::At(std::size_t index) const {
    index = std::min(index, indices_.size());
    // A polygon's triangles all start at its first corner, which may come before the mark.
    const auto rest = std::span(indices_).subspan(index);
    const std::size_t firstVertex = rest.empty() ? vertices_.size() : *std::ranges::min_element(rest);
    return {covers_, firstVertex, index};
}

void DrawList::CopyUntil(const Mark& to, DrawnPiece& piece) const {
    // A mark from before the last cover refers to triangles that are gone, so nothing is taken.
    const std::size_t end = to.Covers == covers_ ? std::min(to.Indices, indices_.size()) : 0;
    const auto taken = std::span(indices_).first(end);
    piece.Covers = covered_;
    piece.Indices.assign(taken.begin(), taken.end());
    // Stopping after the highest vertex used is enough: cutting a quad after its first triangle
    // keeps 3 vertices. They start at the list's first, so the indices need no shift.
    const std::size_t vertices = taken.empty() ? 0 : std::size_t{*std::ranges::max_element(taken)} + 1;
    piece.Vertices.assign(vertices_.begin(), vertices_.begin() + static_cast<std::ptrdiff_t>(vertices));
    piece.Runs.clear();
    piece.Look = {};
    piece.Texture = nullptr;
    for (const Batch& batch : batches_) {
        if (batch.FirstIndex >= end) break;
        const std::uint32_t count = std::min<std::uint32_t>(batch.IndexCount, end - batch.FirstIndex);
        piece.Runs.push_back({batch.Look, batch.Masking, batch.Held, count});
        // Ends as the look of the last batch reached, standing for what was in use at the mark.
        piece.Look = batch.Look;
        piece.Texture = batch.Held;
    }
}

void DrawList::Add(const DrawnPiece& piece) {
    if (piece.Covers) Cover();
    if (!piece.Indices.empty()) {
        if (serial_.Shared) serial_.Renew();
        const auto first = static_cast<std::uint32_t>(vertices_.size());
        vertices_.insert(vertices_.end(), piece.Vertices.begin(), piece.Vertices.end());
        // The runs' triangles are the piece's indices in their order, all of them.
        auto at = static_cast<std::uint32_t>(indices_.size());
        indices_.insert(indices_.end(), piece.Indices.begin(), piece.Indices.end());
        // Undoes the rebasing: only the indices just appended move, by the number of vertices that
        // were there before them.
        for (std::uint32_t& index : std::span(indices_).subspan(at)) index += first;
        for (const DrawnPiece::Run& run : piece.Runs) {
            // Joined to the batch before, as its first polygon would have been.
            if (batches_.empty() || batches_.back().Look != run.Look || batches_.back().Masking != run.Masking) {
                batches_.push_back({run.Look, run.Masking, run.Held, at});
            }
            // Moves on even when the run joined a batch, so that the next new batch starts at its
            // own first index.
            at += run.IndexCount;
            batches_.back().IndexCount += run.IndexCount;
        }
    }
    material_ = piece.Look;
    if (texture_ != piece.Texture) texture_ = piece.Texture;
}

void DrawList::Tag(std::uint64_t tag, const Mark& from) {
    // A stale mark would make the subtractions below wrap around or tag the wrong triangles.
    if (from.Covers != covers_ || from.Indices >= indices_.size()) return;
    spans_.push_back(
        {tag, static_cast<std::uint32_t>(from.Indices), static_cast<std::uint32_t>(indices_.size() - from.Indices),
         static_cast<std::uint32_t>(from.Vertices), static_cast<std::uint32_t>(vertices_.size() - from.Vertices)});
}

void DrawList::TurnOver() {
    // Its corners are no longer those that were added since the serial was given, nor those that were tagged.
    serial_.Renew();
    spans_.clear();
    for (Vertex& vertex : vertices_) vertex.Position.Y = targetSize_.Y - vertex.Position.Y;
    for (HalfPlane& plane : Clip) {
        plane.Origin.Y = targetSize_.Y - plane.Origin.Y;
        // Mirroring swaps left and right, so the mirrored direction is also reversed to keep the
        // same side. At height 100, a plane through Y 30 facing (1, 0) keeps what is above; it
        // becomes Y 70 facing (-1, 0), keeping what is below.
        plane.Direction = {-plane.Direction.X, plane.Direction.Y};
    }
}

bool DrawList::Covers(std::span<const Vertex> polygon) const {
    // The centres of the four corner pixels lie on the same side of every edge.
    const Vec2 far = targetSize_ - Vec2{0.5f, 0.5f};
    const Vec2 corners[] = {{0.5f, 0.5f}, {far.X, 0.5f}, far, {0.5f, far.Y}};
    float side = 0;
    const Vertex* previous = &polygon.back();
    for (const Vertex& vertex : polygon) {
        const HalfPlane edge{previous->Position, vertex.Position - previous->Position};
        previous = &vertex;
        if (edge.Direction == Vec2{}) continue;
        for (const Vec2 corner : corners) {
            const float depth = edge.Depth(corner);
            if (depth == 0) continue;
            // The first centre off an edge sets the expected sign, so either winding works.
            // Centres exactly on an edge count as inside.
            if (side == 0) side = depth;
            if ((depth > 0) != (side > 0)) return false;
        }
    }
    // Stays 0 when no edge had a centre beside it, as when all corners coincide; that covers
    // nothing.
    return side != 0;
}

// Cuts by one plane after another, each taking the last one's result. A polygon cut away entirely
// comes back empty, and the planes left skip it, so `back` is not called on it.
std::span<const Vertex> DrawList::Clipped(std::span<const Vertex> polygon) {
    for (const HalfPlane& plane : Clip) {
        const auto isInside = [&](const Vertex& vertex) { return plane.Depth(vertex.Position) >= 0; };
        if (std::ranges::all_of(polygon, isInside)) continue;

        scratch_.clear();
        const Vertex* previous = &polygon.back();
        for (const Vertex& vertex : polygon) {
            const float from = plane.Depth(previous->Position);
            const float to = plane.Depth(vertex.Position);
            // The depths have different signs here, so the divisor is never 0. Depths 3 and -1 put
            // the new corner 3/4 of the way along.
            if ((from >= 0) != (to >= 0)) scratch_.push_back(Between(*previous, vertex, from / (from - to)));
            if (to >= 0) scratch_.push_back(vertex);
            previous = &vertex;
        }
        // The input may itself lie in `kept_`, so the output is written to `scratch_` and swapped
        // in only once the loop has finished reading.
        kept_.swap(scratch_);
        polygon = kept_;
    }
    return polygon;
}

}  // namespace scorvex::engine
