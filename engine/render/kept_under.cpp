#include "engine/render/kept_under.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "engine/render/damage.h"
#include "engine/render/still_start.h"

namespace scorvex::engine {
namespace {

/// A render texture, which may be drawn anew in any frame.
bool IsRendered(const Batch& batch) { return batch.Held && batch.Held->Usage == Texture::Use::Target; }

/// Adds to `piece` the polygon of `list` whose triangles, a fan about its first corner, run from the index `first` to
/// `next`, as `batch` draws it.
void AddPolygon(const DrawList& list, const Batch& batch, std::uint32_t first, std::uint32_t next, DrawnPiece& piece) {
    const std::span<const Vertex> vertices = list.Vertices();
    const std::span<const std::uint32_t> indices = list.Indices();
    if (piece.Runs.empty() || piece.Runs.back().Look != batch.Look || piece.Runs.back().Masking != batch.Masking) {
        piece.Runs.push_back({batch.Look, batch.Masking, batch.Held});
    }
    const auto base = static_cast<std::uint32_t>(piece.Vertices.size());
    piece.Vertices.push_back(vertices[indices[first]]);
    piece.Vertices.push_back(vertices[indices[first + 1]]);
    for (std::uint32_t at = first; at < next; at += 3) {
        const auto corner = static_cast<std::uint32_t>(piece.Vertices.size());
        piece.Vertices.push_back(vertices[indices[at + 2]]);
        piece.Indices.insert(piece.Indices.end(), {base, corner - 1, corner});
    }
    piece.Runs.back().IndexCount += next - first;
    piece.Look = batch.Look;
    piece.Texture = batch.Held;
}

/// The bounds of the polygon of `list` whose triangles run from the index `first` to `next`; none where a corner is
/// not a number.
std::optional<Rect> BoundsOf(const DrawList& list, std::uint32_t first, std::uint32_t next) {
    const std::span<const Vertex> vertices = list.Vertices();
    const std::span<const std::uint32_t> indices = list.Indices();
    constexpr float Far = std::numeric_limits<float>::max();
    Rect bounds{{Far, Far}, {-Far, -Far}};
    for (std::uint32_t at = first; at < next; ++at) {
        const Vec2 corner = vertices[indices[at]].Position;
        if (!std::isfinite(corner.X) || !std::isfinite(corner.Y)) return std::nullopt;
        bounds.Min = {std::min(bounds.Min.X, corner.X), std::min(bounds.Min.Y, corner.Y)};
        bounds.Max = {std::max(bounds.Max.X, corner.X), std::max(bounds.Max.Y, corner.Y)};
    }
    return bounds;
}

/// Bounds that only touch share no pixel, and still count: the renderer rounds the corners.
bool Overlap(const Rect& a, const Rect& b) {
    return a.Min.X <= b.Max.X && b.Min.X <= a.Max.X && a.Min.Y <= b.Max.Y && b.Min.Y <= a.Max.Y;
}

/// Calls `visit(batch, first, next)` for each polygon of `list` between the indices `from` and `to`, where polygons
/// start and end, in order.
template <typename Visit>
void ForEachPolygon(const DrawList& list, std::size_t from, std::size_t to, Visit&& visit) {
    const std::span<const std::uint32_t> indices = list.Indices();
    for (const Batch& batch : list.Batches()) {
        const std::size_t end = std::min<std::size_t>(batch.FirstIndex + batch.IndexCount, to);
        for (std::size_t first = std::max<std::size_t>(batch.FirstIndex, from); first + 2 < end;) {
            const std::size_t next = PolygonEnd(indices, first, end);
            visit(batch, static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(next));
            first = next;
        }
    }
}

}  // namespace

bool KeptUnder::Update(const DrawList& list, bool allowed, const std::function<bool(const Texture&)>& redrawn) {
    const Vec2 size = list.TargetSize();
    if (!allowed || !list.IsCovered() || !IsWholePixels(size) || std::ranges::none_of(list.Batches(), IsRendered)) {
        Forget();
        return false;
    }
    bool same = list.Serial() == serial_;
    serial_ = list.Serial();
    Alike alike = AllAlike;
    if (!same) {
        alike.Start = Damage::AlikeAtStart(before_, list);
        const std::size_t triangles = std::min(before_.Indices().size(), list.Indices().size()) / 3;
        // A list drawn anew as it was, as the canvases of a screen that came to rest may be, changes nothing.
        same = alike.Start == triangles && before_.Indices().size() == list.Indices().size();
        alike = same ? AllAlike : Alike{alike.Start, AlikeAtEnd(before_, list, triangles - alike.Start)};
        before_ = list;
    }
    if (apart_) return UpdateApart(list, same, alike);
    // Counted while the polygon that covers the screen keeps still; what changes after it goes over the texture.
    if (alike.Start * 3 < PolygonEnd(list.Indices(), 0, list.Indices().size())) {
        quietFrames_ = 0;
        still_ = AllAlike;
        return false;
    }
    still_ = {std::min(still_.Start, alike.Start), std::min(still_.End, alike.End)};
    const bool changes = std::ranges::any_of(
        list.Batches(), [&](const Batch& batch) { return IsRendered(batch) && redrawn(*batch.Held); });
    if (!changes || ++quietFrames_ < QuietFrames * slow_) return false;
    quietFrames_ = 0;
    apartFrames_ = 0;
    changingFrames_ = 0;
    apart_ = Split(list, still_);
    // A list that cannot be split is looked at again only after the longest wait.
    if (!apart_) slow_ = MostSlow;
    return apart_;
}

bool KeptUnder::UpdateApart(const DrawList& list, bool same, Alike alike) {
    apartFrames_ = std::min(apartFrames_ + 1, QuietFrames * MostSlow);
    still_ = {std::min(still_.Start, alike.Start), std::min(still_.End, alike.End)};
    const bool within = alike.Start * 3 >= changingFrom_ && alike.End * 3 >= tail_;
    if (same || (within && ShowChanging(list))) {
        changingFrames_ = 0;
        // What changed may have come to rest, as cards that slid in before a bar grew: once a while has passed, the
        // split is made again for what changed since, where that keeps a good share of the list more under the
        // texture. Each split draws the texture again where it changed, and the renderer turns all of it over again.
        const std::size_t count = list.Indices().size();
        const bool changing = changingFrom_ + tail_ < count;
        if (!changing || ++splitFrames_ < QuietFrames) return true;
        const Alike since = std::exchange(still_, AllAlike);
        splitFrames_ = 0;
        // The indices that changed since, within those that changed at the split.
        const std::size_t from = std::min(since.Start * 3, count);
        const std::size_t to = std::max(from, count - std::min(since.End * 3, count));
        const std::size_t changingThen = count - tail_ - changingFrom_;
        const std::size_t kept = changingThen - std::min(changingThen, to - from);
        if (kept < count / LeastKeptShare || Split(list, since)) return true;
    } else if (++changingFrames_ <= MostChangingFrames &&
               Split(list, changes_ ? Alike{std::min(alike.Start, changingFrom_ / 3), std::min(alike.End, tail_ / 3)}
                                    : alike)) {
        // A change now and then, as of a counter's text, is split again with what changed before: the texture is
        // drawn anew only where its triangles changed, and the screen only where those show.
        return true;
    }
    // Canvases that change elsewhere in frame after frame draw into the screen themselves; one that changed again
    // soon waits longer, since going apart and back each draw the screen whole.
    slow_ = apartFrames_ < QuietFrames * slow_ ? std::min(slow_ * 2, MostSlow) : 1;
    apart_ = false;
    quietFrames_ = 0;
    still_ = AllAlike;
    return false;
}

void KeptUnder::Forget() {
    apart_ = false;
    serial_ = 0;
    quietFrames_ = apartFrames_ = changingFrames_ = splitFrames_ = 0;
    slow_ = 1;
    still_ = AllAlike;
    if (target_) {
        target_.reset();
        under_.Reset({});
        over_.Reset({});
        before_.Reset({});
    }
}

bool KeptUnder::Split(const DrawList& list, Alike still) {
    const std::span<const std::uint32_t> indices = list.Indices();
    const std::span<const Batch> batches = list.Batches();
    // A mask tests what was drawn before it, which the split would change.
    if (std::ranges::any_of(batches, [](const Batch& batch) { return batch.Masking != Stencil{}; })) return false;
    const std::size_t count = indices.size();
    const std::size_t changeFrom = std::min(still.Start * 3, count);
    const std::size_t changeTo = std::max(changeFrom, count - std::min(still.End * 3, count));
    DrawnPiece under{.Covers = true};
    DrawnPiece changing;
    overBefore_ = {};
    overAfter_ = {};
    keptAfter_.clear();
    changingFrom_ = count;
    std::size_t changingTo = count;
    bool coverChanges = false;
    // The bounds of each polygon that goes over, and of them all.
    std::vector<Rect> lying;
    constexpr float Far = std::numeric_limits<float>::max();
    Rect all{{Far, Far}, {-Far, -Far}};
    ForEachPolygon(list, 0, count, [&](const Batch& batch, std::uint32_t first, std::uint32_t next) {
        const std::optional<Rect> found = BoundsOf(list, first, next);
        // A corner that is not a number may put the polygon anywhere.
        const Rect bounds = found.value_or(Rect{{-Far, -Far}, {Far, Far}});
        const auto overlaps = [&](const Rect& other) { return Overlap(bounds, other); };
        const bool changes = first < changeTo && next > changeFrom;
        const bool over =
            changes || IsRendered(batch) || !found || (overlaps(all) && std::ranges::any_of(lying, overlaps));
        if (over) {
            lying.push_back(bounds);
            all = {{std::min(all.Min.X, bounds.Min.X), std::min(all.Min.Y, bounds.Min.Y)},
                   {std::max(all.Max.X, bounds.Max.X), std::max(all.Max.Y, bounds.Max.Y)}};
        }
        if (changes) {
            coverChanges = coverChanges || first == 0;
            if (changingFrom_ == count) changingFrom_ = first;
            changingTo = next;
            AddPolygon(list, batch, first, next, changing);
        } else if (over) {
            AddPolygon(list, batch, first, next, changingFrom_ == count ? overBefore_ : overAfter_);
        } else {
            AddPolygon(list, batch, first, next, under);
            if (changingFrom_ != count) keptAfter_.push_back(bounds);
        }
    });
    if (coverChanges) return false;
    changes_ = changingFrom_ != count;
    tail_ = count - changingTo;
    splitFrames_ = 0;
    still_ = AllAlike;
    const Vec2 size = list.TargetSize();
    const int width = static_cast<int>(size.X);
    const int height = static_cast<int>(size.Y);
    if (!target_ || target_->Width != width || target_->Height != height) {
        target_ = std::make_shared<Texture>(width, height, Texture::Use::Target);
    }
    // Turned over, so that a quad shows the texture texel for pixel on the very pixels that the list would draw.
    under_.Reset(size);
    under_.Add(under);
    under_.TurnOver();
    ShowOver(changing, size);
    return true;
}

bool KeptUnder::ShowChanging(const DrawList& list) {
    const std::size_t count = list.Indices().size();
    if (count < changingFrom_ + tail_) return false;
    DrawnPiece changing;
    bool fits = true;
    ForEachPolygon(
        list, changingFrom_, count - tail_, [&](const Batch& batch, std::uint32_t first, std::uint32_t next) {
            if (!fits) return;
            const std::optional<Rect> bounds = BoundsOf(list, first, next);
            fits = batch.Masking == Stencil{} && bounds &&
                   std::ranges::none_of(keptAfter_, [&](const Rect& kept) { return Overlap(*bounds, kept); });
            if (fits) AddPolygon(list, batch, first, next, changing);
        });
    if (fits) ShowOver(changing, list.TargetSize());
    return fits;
}

void KeptUnder::ShowOver(const DrawnPiece& changing, Vec2 size) {
    over_.Reset(size);
    over_.Use(target_, false, false);
    over_.AddTexelForPixel();
    over_.Add(overBefore_);
    over_.Add(changing);
    over_.Add(overAfter_);
}

}  // namespace scorvex::engine
