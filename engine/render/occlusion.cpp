#include "engine/render/occlusion.h"

#include <limits>
#include <optional>
#include <utility>

namespace scorvex::engine {
namespace {

/// An occluder hides what lies under it only where it covers this many pixels of an area: each piece that it cuts off
/// costs a pass over the triangles there.
constexpr std::int64_t LeastHiddenPixels = 32 * 32;
/// Nor where it hides less than a quarter of the box that it would cut.
constexpr std::int64_t LeastHiddenShare = 4;
/// How far inside an occluder's edges, in pixels, the centre of a pixel that it hides must lie, since the renderer
/// moves corners to its own grid of subpixels.
constexpr float Inset = 1.0f / 32;

/// Whether the triangle of `a` whose first index is `first` has the corners of that of `b` whose first index is
/// `other`.
bool SameCorners(const DrawList& a, std::uint32_t first, const DrawList& b, std::uint32_t other) {
    for (std::uint32_t corner = 0; corner < 3; ++corner) {
        if (a.Vertices()[a.Indices()[first + corner]] != b.Vertices()[b.Indices()[other + corner]]) return false;
    }
    return true;
}

/// Where the triangle of `list` whose first index is `first`, drawn by `drawn`, comes in `was`: the first index there
/// of a triangle with the same corners in a batch of the same look and mask, none where there is none. Most often it
/// keeps its place in the list, or moves a little as what comes before it grows or shrinks, so the search goes both
/// ways from that place.
std::optional<std::uint32_t> PlaceBefore(const DrawList& list, std::uint32_t first, const Batch& drawn,
                                         const DrawList& was) {
    const std::span<const Batch> batches = was.Batches();
    const auto count = static_cast<std::int64_t>(was.Indices().size());
    // The list before may end before where the triangle lies now: the search then starts from its last triangle, and
    // goes on while either way may still come to one of it.
    const auto place = static_cast<std::int64_t>(first);
    for (std::int64_t step = std::max<std::int64_t>(0, place - (count - 3)); place - step >= 0 || place + step < count;
         step += 3) {
        for (const std::int64_t other : {place - step, place + step}) {
            if (other < 0 || other >= count) continue;
            if (!SameCorners(list, first, was, static_cast<std::uint32_t>(other))) continue;
            const auto after =
                std::ranges::upper_bound(batches, static_cast<std::uint32_t>(other), {}, &Batch::FirstIndex);
            if (after == batches.begin()) continue;
            const auto batch = after - 1;
            if (batch->Look == drawn.Look && batch->Masking == drawn.Masking) return static_cast<std::uint32_t>(other);
        }
    }
    return std::nullopt;
}

/// The least and the most x where a horizontal line at `y` crosses the convex polygon; empty when it misses.
std::pair<float, float> SliceAt(std::span<const Vec2> polygon, float y) {
    float low = std::numeric_limits<float>::max();
    float high = std::numeric_limits<float>::lowest();
    const Vec2* previous = &polygon.back();
    for (const Vec2& corner : polygon) {
        const Vec2 a = *previous;
        previous = &corner;
        if (std::min(a.Y, corner.Y) > y || std::max(a.Y, corner.Y) < y) continue;
        const float x = a.Y == corner.Y ? a.X : a.X + (corner.X - a.X) * (y - a.Y) / (corner.Y - a.Y);
        const float other = a.Y == corner.Y ? corner.X : x;
        low = std::min({low, x, other});
        high = std::max({high, x, other});
    }
    return {low, high};
}

/// Whether the point lies inside the convex polygon, at least `inset` pixels from each of its edges.
bool IsWellInside(std::span<const Vec2> polygon, Vec2 point, float inset) {
    float twiceArea = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) twiceArea += Cross(polygon[i], polygon[(i + 1) % polygon.size()]);
    const float turn = twiceArea > 0 ? 1.0f : -1.0f;
    const Vec2* previous = &polygon.back();
    for (const Vec2& corner : polygon) {
        const Vec2 edge = corner - *previous;
        const float length = edge.Length();
        if (length > 0 && turn * Cross(edge, point - *previous) < inset * length) return false;
        previous = &corner;
    }
    return true;
}

}  // namespace

void Occlusion::Start() {
    pieces_.clear();
    ++starts_;
    // Bounds not asked for in the last starts are of lists no longer drawn: they make room for those drawn now.
    for (Measured& measured : measured_) {
        if (measured.Used + KeptStarts < starts_) measured.Serial = 0;
    }
}

const Occlusion::Measured& Occlusion::Measure(const DrawList& list) {
    // A list keeps its serial while triangles are added to it, and those before keep their places.
    const auto found = std::ranges::find_if(measured_, [&](const Measured& measured) {
        return measured.Serial == list.Serial() && measured.Triangles.size() == list.Indices().size() / 3;
    });
    if (found != measured_.end()) {
        found->Used = starts_;
        return *found;
    }
    auto free = std::ranges::find(measured_, std::uint64_t{0}, &Measured::Serial);
    if (free == measured_.end()) free = measured_.insert(measured_.end(), Measured{});
    Measured& measured = *free;
    measured.Serial = list.Serial();
    measured.Used = starts_;
    const std::span<const Vertex> vertices = list.Vertices();
    const std::span<const std::uint32_t> indices = list.Indices();
    measured.Triangles.clear();
    measured.Runs.clear();
    // Runs start empty, so that a corner that is no number, whose triangle reaches nothing, leaves the bounds of the
    // rest of its run as they are.
    constexpr float Far = std::numeric_limits<float>::infinity();
    Rect run{{Far, Far}, {-Far, -Far}};
    for (std::uint32_t i = 0; i + 2 < indices.size(); i += 3) {
        const Rect bounds = BoundsOf(vertices, &indices[i]);
        measured.Triangles.push_back(bounds);
        run = {{std::min(run.Min.X, bounds.Min.X), std::min(run.Min.Y, bounds.Min.Y)},
               {std::max(run.Max.X, bounds.Max.X), std::max(run.Max.Y, bounds.Max.Y)}};
        if (measured.Triangles.size() % RunLength == 0)
            measured.Runs.push_back(std::exchange(run, {{Far, Far}, {-Far, -Far}}));
    }
    if (measured.Triangles.size() % RunLength != 0) measured.Runs.push_back(run);
    return measured;
}

template <typename Visit>
bool Occlusion::VisitReaching(const DrawList& list, const PixelBox& box, std::uint32_t from, Visit visit) {
    const Measured& measured = Measure(list);
    const std::span<const Batch> batches = list.Batches();
    // The runs go across the batches, which are often shorter than a run: a run that misses the box is passed over
    // whichever batches draw it, and the batch of each triangle that reaches it is found going on from the last.
    auto batch = batches.begin();
    const auto count = static_cast<std::uint32_t>(measured.Triangles.size());
    for (std::uint32_t run = from / 3 / RunLength; run < measured.Runs.size(); ++run) {
        if (!Reaches(measured.Runs[run], box)) continue;
        const std::uint32_t end = std::min(count, (run + 1) * RunLength);
        for (std::uint32_t triangle = std::max(from / 3, run * RunLength); triangle < end; ++triangle) {
            const Rect& bounds = measured.Triangles[triangle];
            if (!Reaches(bounds, box)) continue;
            const std::uint32_t first = triangle * 3;
            while (batch != batches.end() && batch->FirstIndex + batch->IndexCount <= first) ++batch;
            if (batch == batches.end()) return true;
            if (batch->FirstIndex <= first && !visit(*batch, first, bounds)) return false;
        }
    }
    return true;
}

void Occlusion::CutArea(std::span<const DrawList* const> lists, const PixelBox& area,
                        std::span<const DrawList* const> before, std::span<const Texture* const> written) {
    reaching_.clear();
    for (std::uint32_t from = 0; from < lists.size(); ++from) {
        VisitReaching(*lists[from], area, 0, [&](const Batch& batch, std::uint32_t first, const Rect& bounds) {
            reaching_.push_back({&batch, from, first, bounds});
            return true;
        });
    }
    FindOccluders(lists);
    const std::size_t firstPiece = pieces_.size();
    Cut(area, 0, false, 0);
    for (std::size_t p = firstPiece; p < pieces_.size(); ++p) {
        Piece& piece = pieces_[p];
        piece.Kept = piece.Hidden && !before.empty() && DrawsAsBefore(piece, lists, before, written);
    }
}

void Occlusion::FindOccluders(std::span<const DrawList* const> lists) {
    occluders_.clear();
    corners_.clear();
    for (std::size_t i = 0; i < reaching_.size();) {
        const Reaching& head = reaching_[i];
        const Batch& batch = *head.Drawn;
        const std::span<const Vertex> vertices = lists[head.From]->Vertices();
        const std::span<const std::uint32_t> indices = lists[head.From]->Indices();
        // A polygon is a fan of triangles that share its first corner, each starting where the last ended; those of
        // its triangles that reach into the area make a convex polygon too.
        std::size_t next = i + 1;
        while (next < reaching_.size() && reaching_[next].Drawn == &batch &&
               reaching_[next].First == reaching_[next - 1].First + 3 &&
               GoesOnPolygon(indices, head.First, reaching_[next].First)) {
            ++next;
        }
        const std::size_t begin = std::exchange(i, next);
        float pixels = 0;
        bool opaque = true;
        for (std::size_t k = begin; k < next && opaque; ++k) {
            opaque = IsOpaque(batch, vertices, &indices[reaching_[k].First]);
            pixels += AreaOf(vertices, &indices[reaching_[k].First]);
        }
        // A corner that is no number, or lies infinitely far, leaves its triangles undrawn: they hide nothing.
        if (!opaque || !std::isfinite(pixels) || pixels < static_cast<float>(LeastHiddenPixels)) continue;
        Occluder occluder{TurnOf(head.From, head.First), static_cast<std::uint32_t>(corners_.size()), 0, head.Bounds};
        corners_.push_back(vertices[indices[head.First]].Position);
        corners_.push_back(vertices[indices[head.First + 1]].Position);
        for (std::size_t k = begin; k < next; ++k) {
            const Reaching& triangle = reaching_[k];
            corners_.push_back(vertices[indices[triangle.First + 2]].Position);
            occluder.Bounds = {{std::min(occluder.Bounds.Min.X, triangle.Bounds.Min.X),
                                std::min(occluder.Bounds.Min.Y, triangle.Bounds.Min.Y)},
                               {std::max(occluder.Bounds.Max.X, triangle.Bounds.Max.X),
                                std::max(occluder.Bounds.Max.Y, triangle.Bounds.Max.Y)}};
        }
        occluder.End = static_cast<std::uint32_t>(corners_.size());
        occluders_.push_back(occluder);
    }
}

PixelBox Occlusion::Inside(const Occluder& occluder, const PixelBox& box) const {
    const std::span<const Vec2> polygon(corners_.data() + occluder.Begin, occluder.End - occluder.Begin);
    // Rows whose centres lie within the occluder's height.
    const int low = std::max(box.Bottom, static_cast<int>(std::ceil(occluder.Bounds.Min.Y - 0.5f)));
    const int high = std::min(box.Top, static_cast<int>(std::floor(occluder.Bounds.Max.Y + 0.5f)));
    PixelBox best;
    if (high - low <= 0) return best;
    // Fewer rows may leave more columns, where the polygon narrows at the top or the bottom.
    for (const int share : {0, 8, 4}) {
        const int trim = share == 0 ? 0 : (high - low) / share;
        const int bottom = low + trim;
        const int top = high - trim;
        if (top <= bottom) continue;
        const auto [lowLeft, lowRight] = SliceAt(polygon, static_cast<float>(bottom) + 0.5f);
        const auto [highLeft, highRight] = SliceAt(polygon, static_cast<float>(top) - 0.5f);
        const float left = std::max(lowLeft, highLeft);
        const float right = std::min(lowRight, highRight);
        if (!(right > left)) continue;
        PixelBox candidate{std::max(box.Left, static_cast<int>(std::ceil(left - 0.5f))), bottom,
                           std::min(box.Right, static_cast<int>(std::floor(right - 0.5f)) + 1), top};
        // By convexity, the polygon holds every pixel centre between those of the corners when it holds those.
        const auto holds = [&](const PixelBox& area) {
            const float l = static_cast<float>(area.Left) + 0.5f;
            const float b = static_cast<float>(area.Bottom) + 0.5f;
            const float r = static_cast<float>(area.Right) - 0.5f;
            const float t = static_cast<float>(area.Top) - 0.5f;
            return std::ranges::all_of(std::array{Vec2{l, b}, Vec2{r, b}, Vec2{r, t}, Vec2{l, t}},
                                       [&](Vec2 centre) { return IsWellInside(polygon, centre, Inset); });
        };
        // Pixels on the very edge may fall outside by their distance from it.
        for (int tries = 0; tries < 2 && !candidate.IsEmpty() && !holds(candidate); ++tries) {
            candidate = {candidate.Left + 1, candidate.Bottom + 1, candidate.Right - 1, candidate.Top - 1};
        }
        if (!candidate.IsEmpty() && holds(candidate) && candidate.Area() > best.Area()) best = candidate;
    }
    return best;
}

// The rows are those that `Inside` looks at; the columns lie within the bounds too, give or take a pixel and more for
// the rounding of where the polygon's edges cross a row.
double Occlusion::MostInside(const Rect& bounds, const PixelBox& box) {
    const auto span = [](double low, double high, int from, int to) {
        return std::max(0.0, std::min(high, static_cast<double>(to)) - std::max(low, static_cast<double>(from)));
    };
    const double rounding = 1 + 1e-5 * std::max(std::abs(bounds.Min.X), std::abs(bounds.Max.X));
    const double columns = span(std::ceil(bounds.Min.X - 0.5f) - rounding,
                                std::floor(bounds.Max.X - 0.5f) + 1 + rounding, box.Left, box.Right);
    const double rows = span(std::ceil(bounds.Min.Y - 0.5f), std::floor(bounds.Max.Y + 0.5f), box.Bottom, box.Top);
    return columns * rows;
}

void Occlusion::Cut(const PixelBox& box, Turn from, bool covered, int depth) {
    // An occluder that hides the whole box cuts nothing off, so it costs no pass of its own however small the box: the
    // twinkle of a star over a card then draws from the card on, not from the screen's background.
    const bool mayCut = pieces_.size() + 5 <= MostPieces;
    if (depth < MostCuts && pieces_.size() < MostPieces) {
        const Occluder* best = nullptr;
        PixelBox hidden;
        for (const Occluder& occluder : occluders_) {
            if (occluder.Drawn <= from || !Reaches(occluder.Bounds, box)) continue;
            // Its bounds tell the most that it may hide of the box: one that could hide no more than the best so far,
            // or too little to be worth a cut, is passed over without the closer look, which would pass it over too.
            const double most = MostInside(occluder.Bounds, box);
            if (most <= static_cast<double>(hidden.Area()) ||
                (most < static_cast<double>(box.Area()) &&
                 (!mayCut || most < static_cast<double>(LeastHiddenPixels) ||
                  most * LeastHiddenShare < static_cast<double>(box.Area())))) {
                continue;
            }
            const PixelBox inside = Inside(occluder, box);
            const bool whole = inside == box;
            // A small share of the box would cost more passes than it spares.
            if ((!whole &&
                 (!mayCut || inside.Area() < LeastHiddenPixels || inside.Area() * LeastHiddenShare < box.Area())) ||
                inside.Area() <= hidden.Area()) {
                continue;
            }
            // Worth a piece of its own only where it hides something drawn.
            const bool hides = std::ranges::any_of(reaching_, [&](const Reaching& triangle) {
                const Turn turn = TurnOf(triangle.From, triangle.First);
                return turn >= from && turn < occluder.Drawn && triangle.Drawn->Masking.Write == StencilWrite::None &&
                       Reaches(triangle.Bounds, inside);
            });
            if (!hides) continue;
            best = &occluder;
            hidden = inside;
        }
        if (best) {
            const Turn hiding = best->Drawn;
            Cut(hidden, hiding, true, depth + 1);
            for (const PixelBox& rest : {PixelBox{box.Left, box.Bottom, box.Right, hidden.Bottom},
                                         PixelBox{box.Left, hidden.Top, box.Right, box.Top},
                                         PixelBox{box.Left, hidden.Bottom, hidden.Left, hidden.Top},
                                         PixelBox{hidden.Right, hidden.Bottom, box.Right, hidden.Top}}) {
                if (!rest.IsEmpty()) Cut(rest, from, covered, depth + 1);
            }
            return;
        }
    }
    pieces_.push_back({box, from, covered});
}

bool Occlusion::DrawsAsBefore(const Piece& piece, std::span<const DrawList* const> lists,
                              std::span<const DrawList* const> before, std::span<const Texture* const> written) {
    if (before.size() != lists.size()) return false;
    // The triangles over the piece now, from the occluder on.
    std::size_t next = 0;
    const auto nextNow = [&]() -> const Reaching* {
        for (; next < reaching_.size(); ++next) {
            const Reaching& triangle = reaching_[next];
            if (TurnOf(triangle.From, triangle.First) >= piece.From && Reaches(triangle.Bounds, piece.Box)) {
                return &reaching_[next++];
            }
        }
        return nullptr;
    };
    const Reaching* now = nextNow();
    if (!now) return false;
    // Where the same triangle comes before, everything after it must be the same too.
    const std::uint32_t list = now->From;
    const std::optional<std::uint32_t> placed = PlaceBefore(*lists[list], now->First, *now->Drawn, *before[list]);
    if (!placed) return false;
    const std::uint32_t at = *placed;
    const auto isWritten = [&](const Batch& batch) {
        return batch.Held && std::ranges::find(written, batch.Held.get()) != written.end();
    };
    for (std::uint32_t from = list; from < before.size(); ++from) {
        const DrawList& earlier = *before[from];
        // A list of the same serial holds the same triangles: those over the piece are those that reach it now.
        if (earlier.Serial() == lists[from]->Serial() && earlier.Indices().size() == lists[from]->Indices().size() &&
            (from != list || at == now->First)) {
            for (; now && now->From == from; now = nextNow()) {
                if (now->Drawn->Masking != Stencil{} || isWritten(*now->Drawn)) return false;
            }
            continue;
        }
        const bool same = VisitReaching(
            earlier, piece.Box, from == list ? at : 0, [&](const Batch& batch, std::uint32_t first, const Rect&) {
                // A mask depends on what drew the stencil before the occluder, and a texture on what wrote it.
                if (!now || now->From != from || now->Drawn->Masking != Stencil{} || batch.Masking != Stencil{} ||
                    now->Drawn->Look != batch.Look || !SameCorners(*lists[from], now->First, earlier, first) ||
                    isWritten(batch)) {
                    return false;
                }
                now = nextNow();
                return true;
            });
        if (!same) return false;
    }
    return now == nullptr;
}

}  // namespace scorvex::engine
