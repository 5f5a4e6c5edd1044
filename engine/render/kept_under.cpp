#include "engine/render/kept_under.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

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

}  // namespace

bool KeptUnder::Update(const DrawList& list, bool allowed, const std::function<bool(const Texture&)>& redrawn) {
    const Vec2 size = list.TargetSize();
    if (!allowed || !list.IsCovered() || !IsWholePixels(size)) {
        Forget();
        return false;
    }
    const bool same = list.Serial() == serial_;
    serial_ = list.Serial();
    changingFrames_ = same ? 0 : changingFrames_ + 1;
    if (apart_ && !same) {
        // A change now and then, as of a counter's text, is split again: the texture is drawn anew only where its
        // triangles changed, and the screen only where those show. Canvases that change in frame after frame draw
        // into the screen themselves; one that changed again soon waits longer, since going apart and back each
        // draw the screen whole.
        if (changingFrames_ <= MostChangingFrames && Split(list)) return true;
        slow_ = apartFrames_ < QuietFrames * slow_ ? std::min(slow_ * 2, MostSlow) : 1;
        apart_ = false;
        quietFrames_ = 0;
        return false;
    }
    if (apart_) {
        apartFrames_ = std::min(apartFrames_ + 1, QuietFrames * MostSlow);
        return true;
    }
    if (!same) quietFrames_ = 0;
    const bool changes = std::ranges::any_of(
        list.Batches(), [&](const Batch& batch) { return IsRendered(batch) && redrawn(*batch.Held); });
    if (!changes || ++quietFrames_ < QuietFrames * slow_) return false;
    quietFrames_ = 0;
    apartFrames_ = 0;
    apart_ = Split(list);
    // A list that cannot be split is looked at again only after the longest wait.
    if (!apart_) slow_ = MostSlow;
    return apart_;
}

void KeptUnder::Forget() {
    apart_ = false;
    serial_ = 0;
    quietFrames_ = apartFrames_ = changingFrames_ = 0;
    slow_ = 1;
    if (target_) {
        target_.reset();
        under_.Reset({});
        over_.Reset({});
    }
}

bool KeptUnder::Split(const DrawList& list) {
    const std::span<const Vertex> vertices = list.Vertices();
    const std::span<const std::uint32_t> indices = list.Indices();
    const std::span<const Batch> batches = list.Batches();
    // A mask tests what was drawn before it, which the split would change.
    if (std::ranges::any_of(batches, [](const Batch& batch) { return batch.Masking != Stencil{}; })) return false;
    if (std::ranges::none_of(batches, IsRendered)) return false;
    DrawnPiece under{.Covers = true};
    DrawnPiece over;
    // The bounds of each polygon that goes over, and of them all.
    std::vector<Rect> lying;
    constexpr float Far = std::numeric_limits<float>::max();
    Rect all{{Far, Far}, {-Far, -Far}};
    for (const Batch& batch : batches) {
        const bool rendered = IsRendered(batch);
        const std::uint32_t end = batch.FirstIndex + batch.IndexCount;
        for (std::uint32_t first = batch.FirstIndex; first + 2 < end;) {
            const auto next = static_cast<std::uint32_t>(PolygonEnd(indices, first, end));
            Rect bounds{{Far, Far}, {-Far, -Far}};
            bool finite = true;
            for (std::uint32_t at = first; at < next; ++at) {
                const Vec2 corner = vertices[indices[at]].Position;
                finite = finite && std::isfinite(corner.X) && std::isfinite(corner.Y);
                bounds.Min = {std::min(bounds.Min.X, corner.X), std::min(bounds.Min.Y, corner.Y)};
                bounds.Max = {std::max(bounds.Max.X, corner.X), std::max(bounds.Max.Y, corner.Y)};
            }
            // Bounds that only touch share no pixel, and still count: the renderer rounds the corners.
            const auto overlaps = [&](const Rect& other) {
                return bounds.Min.X <= other.Max.X && other.Min.X <= bounds.Max.X && bounds.Min.Y <= other.Max.Y &&
                       other.Min.Y <= bounds.Max.Y;
            };
            if (rendered || !finite || (overlaps(all) && std::ranges::any_of(lying, overlaps))) {
                lying.push_back(bounds);
                all = {{std::min(all.Min.X, bounds.Min.X), std::min(all.Min.Y, bounds.Min.Y)},
                       {std::max(all.Max.X, bounds.Max.X), std::max(all.Max.Y, bounds.Max.Y)}};
                AddPolygon(list, batch, first, next, over);
            } else {
                AddPolygon(list, batch, first, next, under);
            }
            first = next;
        }
    }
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
    over_.Reset(size);
    over_.Use(target_, false, false);
    over_.AddTexelForPixel();
    over_.Add(over);
    return true;
}

}  // namespace scorvex::engine
