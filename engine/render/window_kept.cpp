#include <algorithm>
#include <bit>
#include <cmath>

#include <boost/container/small_vector.hpp>

#include "engine/render/occlusion.h"
#include "engine/render/polygon_cuts.h"
#include "engine/render/still_start.h"
#include "engine/render/window.h"

namespace scorvex::engine {
namespace {

/// How many frames in a row the canvases of the screen must draw the same over a world before they keep their pixels
/// in a texture of their own, and in how many in a row they may change while they are kept there: leaving the texture
/// and coming back each draw the screen whole, so neither happens at every pause of an animation.
constexpr int QuietCanvasFrames = 30;
constexpr int MostChangingCanvasFrames = 2;
/// The least area of an opaque polygon of such canvases that is worth hiding the world under it: the drawer takes no
/// smaller one.
constexpr float LeastOccludingPixels = 32 * 32;

/// How many frames in a row the canvases of the screen must change, while the same triangles at their start keep
/// still, before those go into a texture of their own: coming to it draws the screen whole once.
constexpr int QuietStartFrames = 15;
/// Going apart and back draws the screen whole twice. A start that changes again before it has stayed apart for as
/// many frames as it took to go apart waits twice as long the next time, up to this many times as long: one that
/// changed every 20 frames drew twice the pixels of the screen drawn without it.
constexpr int MostSlowStart = 8;
/// Each box that the kept start is copied into costs a copy of its own where drawing the start there would cost little
/// more: the start goes apart only where the frames shown while it waited changed at least this share of the screen
/// on the whole. The league popup's turning rays change 37% of it, and the popup took 10.3% of a core apart against
/// 11.8%; the before-battle screen's turning marks change 3.5%, and it took 0.5-0.8 points more apart than not.
constexpr std::int64_t LeastChangedShare = 8;

/// The side of the cells of the screen, in pixels, over which the texture of still canvases is shown where they draw.
constexpr int CanvasCell = 32;
/// The same for the texture of the canvases' still end, which shows in every changed box of a frame: the league
/// popup's glow, badge and texts over the turning rays took 4% fewer instructions a frame in cells of 16 than of 32.
constexpr int EndCell = 16;
/// How many pixels joining two of the boxes that the end reaches may add, for fewer cuts of what goes beneath it.
constexpr std::int64_t EndReachSpare = 64 * 64;

/// Makes `texture` a render target of `width` by `height` unless it is one of that size already.
void KeepTargetSized(std::shared_ptr<Texture>& texture, int width, int height) {
    if (!texture || texture->Width != width || texture->Height != height) {
        texture = std::make_shared<Texture>(width, height, Texture::Use::Target);
    }
}

/// Whether a triangle among `from` to `to`, indices of `list`, draws a mask or is masked.
bool Masks(const DrawList& list, std::size_t from, std::size_t to) {
    return std::ranges::any_of(list.Batches(), [&](const Batch& batch) {
        return batch.FirstIndex < to && batch.FirstIndex + batch.IndexCount > from && batch.Masking != Stencil{};
    });
}

}  // namespace

void Window::ShowStillStart(const DrawList& canvases) {
    // The texture, texel for pixel and unblended over the whole screen, and then the rest. Where the end is apart too
    // and the rest is plain colour, the texture holds the end over the start and the rest goes beneath the end's
    // texels: a changed box then shades only what changes in it, not the end over all of it.
    const Vec2 size = canvases.TargetSize();
    overStillStart_.Reset(size);
    DrawnPiece rest;
    canvases.CopySince(canvases.At(stillTriangles_ * 3), rest);
    DropLast(rest, keptEnd_ * 3);
    // Shapes whose edges fade, such as turning rays, change only near their edges: the frames between two of them
    // need only those pixels drawn, from the textures of the end and of the start with the end over it, where the
    // shapes lie as they did.
    const bool fringed = keptEnd_ > 0 && FindFringes(rest, fringes_);
    beneathEnd_ = keptEnd_ > 0 && PutBeneath(rest, stillEnd_, size, endReach_);
    fringesOver_ = 0;
    if (fringed && beneathEnd_) {
        // What the shapes lie between: the textures of the end and of the start with it, as drawn, and the size.
        for (const std::uint64_t value :
             {std::uint64_t{reinterpret_cast<std::uintptr_t>(stillBoth_.get())}, stillBothList_.Serial(),
              std::uint64_t{reinterpret_cast<std::uintptr_t>(stillEnd_.get())}, stillEndList_.Serial(),
              std::uint64_t{std::bit_cast<std::uint32_t>(size.X)} << 32 | std::bit_cast<std::uint32_t>(size.Y)}) {
            fringesOver_ = MixHash(fringesOver_, value);
        }
        fringesOver_ = std::max<std::uint64_t>(fringesOver_, 1);
    }
    // The start alone is a texture of the screen's size that nothing reads while the end lies over it in the third
    // one; made again when it is needed, it is drawn whole in that frame.
    if (beneathEnd_) {
        stillStart_.reset();
    } else {
        KeepTargetSized(stillStart_, static_cast<int>(size.X), static_cast<int>(size.Y));
    }
    overStillStart_.Use(beneathEnd_ ? stillBoth_ : stillStart_, false, false);
    overStillStart_.AddTexelForPixel();
    overStillStart_.Add(rest);
    if (keptEnd_ > 0 && !beneathEnd_) overStillStart_.Add(showsEnd_);
    overFrom_ = canvases.Serial();
}

void Window::ShowCanvasesApart(const DrawList& canvases, DrawList& screen) const {
    const Vec2 size = canvases.TargetSize();
    screen.Reset(size);
    // Where a polygon of the canvases draws opaque colour whatever lies under it, their texture is opaque too. The
    // same polygon under the texture, in any colour, then hides the world there from the drawer, which leaves what it
    // drew there as it is while nothing over it changes.
    screen.Use(nullptr, false);
    std::array<Vertex, 16> polygon;
    const std::span<const Vertex> vertices = canvases.Vertices();
    const std::span<const std::uint32_t> indices = canvases.Indices();
    for (const Batch& batch : canvases.Batches()) {
        const std::uint32_t end = batch.FirstIndex + batch.IndexCount;
        for (std::uint32_t first = batch.FirstIndex; first < end;) {
            const auto next = static_cast<std::uint32_t>(PolygonEnd(indices, first, end));
            const std::uint32_t begin = std::exchange(first, next);
            const std::size_t corners = (next - begin) / 3 + 2;
            if (corners > polygon.size()) continue;
            float pixels = 0;
            bool opaque = true;
            for (std::uint32_t at = begin; at < next && opaque; at += 3) {
                opaque = Occlusion::IsOpaque(batch, vertices, &indices[at]);
                pixels += Occlusion::AreaOf(vertices, &indices[at]);
            }
            if (!opaque || !(pixels >= LeastOccludingPixels)) continue;
            polygon[0] = vertices[indices[begin]];
            polygon[1] = vertices[indices[begin + 1]];
            for (std::uint32_t at = begin, corner = 2; at < next; at += 3)
                polygon[corner++] = vertices[indices[at + 2]];
            for (std::size_t corner = 0; corner < corners; ++corner) {
                polygon[corner].Rgba = {0, 0, 0, 255};
                polygon[corner].Uv = {};
                polygon[corner].Grey = 0;
            }
            screen.Add(std::span(polygon.data(), corners));
        }
    }
    // The texture shows over the cells of the screen that the canvases' triangles reach, texel for pixel. Elsewhere
    // it is clear, and blending it there would change no pixel; a box around an idling figure where no canvas lies
    // draws one layer less.
    ShowOverCells(canvases, stillCanvases_, screen, CanvasCell);
}

bool Window::UpdateCanvasesApart(const DrawList& list, bool overWorld) {
    const Vec2 size = list.TargetSize();
    const bool same = list.Serial() == canvasSerial_;
    canvasSerial_ = list.Serial();
    quietCanvasFrames_ = same ? std::min(quietCanvasFrames_ + 1, QuietCanvasFrames) : 0;
    changingCanvasFrames_ = same ? 0 : changingCanvasFrames_ + 1;
    // Only a window that draws its changes gains by it, and only where the canvases lie over a world.
    if (!keepsStillCanvases_ || !overWorld || list.Indices().empty() || !IsWholePixels(size)) {
        canvasesApart_ = false;
        return false;
    }
    const int width = static_cast<int>(size.X);
    const int height = static_cast<int>(size.Y);
    if (!canvasesApart_ && quietCanvasFrames_ >= QuietCanvasFrames) {
        canvasesApart_ = true;
        KeepTargetSized(stillCanvases_, width, height);
    }
    // Canvases that move draw into the screen themselves; what changes now and then is drawn by its changes there.
    if (canvasesApart_ && (changingCanvasFrames_ > MostChangingCanvasFrames || stillCanvases_->Width != width ||
                           stillCanvases_->Height != height)) {
        canvasesApart_ = false;
    }
    return canvasesApart_;
}

bool Window::UpdateStillStart(const DrawList& list, bool alone) {
    const Vec2 size = list.TargetSize();
    // Only a window that draws its changes gains by it, and only where an opaque polygon hides all that comes before
    // it: the texture then holds what the screen would.
    if (!keepsStillCanvases_ || !alone || !list.IsCovered() || !IsWholePixels(size)) {
        ForgetStillStart();
        return false;
    }
    const int width = static_cast<int>(size.X);
    const int height = static_cast<int>(size.Y);
    if (list.Serial() == canvasesBefore_.Serial()) return startApart_;
    const bool comparable = canvasesBefore_.IsCovered() && canvasesBefore_.TargetSize() == size;
    const std::size_t alike = comparable ? Damage::AlikeAtStart(canvasesBefore_, list) : 0;
    const std::size_t triangles = std::min(list.Indices().size(), canvasesBefore_.Indices().size()) / 3;
    const std::size_t alikeAtEnd =
        comparable && alike < triangles ? AlikeAtEnd(canvasesBefore_, list, triangles - alike) : 0;
    // A list made again as it was changes nothing.
    const bool same = comparable && list.Indices().size() == canvasesBefore_.Indices().size() && alike == triangles;
    canvasesBefore_ = list;
    if (same) return startApart_;
    const std::span<const std::uint32_t> indices = list.Indices();
    stillEndFrames_ = alikeAtEnd == endTriangles_ ? std::min(stillEndFrames_ + 1, QuietStartFrames * MostSlowStart) : 0;
    endTriangles_ = alikeAtEnd;
    if (stillEndFrames_ == 0) endSpansScreen_ = false;
    // A change among the first triangles draws them into the screen again.
    if (startApart_ && alike < stillTriangles_) {
        startApart_ = false;
        slowStart_ = apartFrames_ < QuietStartFrames * slowStart_ ? std::min(slowStart_ * 2, MostSlowStart) : 1;
    }
    if (startApart_) apartFrames_ = std::min(apartFrames_ + 1, QuietStartFrames * MostSlowStart);
    if (!startApart_) {
        keptEnd_ = 0;
        // The start holds at least the polygon that covers the screen, and draws no mask that the rest might test.
        const std::size_t cover = PolygonEnd(indices, 0, indices.size());
        if (alike * 3 < cover || Masks(list, 0, alike * 3)) {
            stillTriangles_ = 0;
            stillStartFrames_ = 0;
            return false;
        }
        stillStartFrames_ =
            alike == stillTriangles_ ? std::min(stillStartFrames_ + 1, QuietStartFrames * MostSlowStart) : 0;
        stillTriangles_ = alike;
        // The pixels of each frame shown since the start kept still, the whole screen for one shown whole.
        if (stillStartFrames_ == 0) waitedPixels_ = 0;
        if (stillStartFrames_ >= 2) {
            const std::int64_t screen = std::int64_t{width} * height;
            std::int64_t shown = shownAreas_ ? 0 : screen;
            if (shownAreas_) {
                for (const PixelBox& box : *shownAreas_) shown += box.Area();
            }
            waitedPixels_ += std::min(shown, screen);
        }
        if (stillStartFrames_ < QuietStartFrames * slowStart_) return false;
        if (waitedPixels_ * LeastChangedShare < std::int64_t{width} * height * (stillStartFrames_ - 1)) {
            stillStartFrames_ = 0;
            waitedPixels_ = 0;
            return false;
        }
        startApart_ = true;
        apartFrames_ = 0;
        KeepTargetSized(stillStart_, width, height);
        // Turned over, so that a quad shows the texture texel for pixel on the very pixels that the list would draw.
        DrawnPiece start;
        list.CopyUntil(list.At(stillTriangles_ * 3), start);
        startColour_ = EvenColourOf(start);
        stillStartList_.Reset(size);
        stillStartList_.Add(start);
        stillStartList_.TurnOver();
        overFrom_ = 0;
    }
    UpdateStillEnd(list);
    return true;
}

void Window::UpdateStillEnd(const DrawList& list) {
    const Vec2 size = list.TargetSize();
    const int width = static_cast<int>(size.X);
    const int height = static_cast<int>(size.Y);
    const std::span<const std::uint32_t> indices = list.Indices();
    // The last triangles go apart too once they have kept still as long, and come back among the rest when they change.
    // Each time the end goes apart or back, what the screen copies its start from changes and the screen is drawn
    // whole: one that changed again before it had kept still apart as long as it waited waits twice as long the next
    // time, up to as many times as the start.
    if (endTriangles_ < keptEnd_) {
        slowEnd_ = endApartFrames_ < QuietStartFrames * slowEnd_ ? std::min(slowEnd_ * 2, MostSlowStart) : 1;
        keptEnd_ = 0;
        overFrom_ = 0;
    }
    if (keptEnd_ > 0) endApartFrames_ = std::min(endApartFrames_ + 1, QuietStartFrames * MostSlowStart);
    const std::size_t endFrom = indices.size() - endTriangles_ * 3;
    if (keptEnd_ != endTriangles_ && !endSpansScreen_ && stillEndFrames_ >= QuietStartFrames * slowEnd_ &&
        !Masks(list, endFrom, indices.size())) {
        DrawnPiece end;
        list.CopySince(list.At(endFrom), end);
        DrawList endList;
        endList.Reset(size);
        endList.Add(end);
        std::vector<PixelBox> reach = CellsReached(endList, EndCell);
        // An end that reaches every cell, as a dim over the whole screen does, would be blended over every box that
        // changes in place of being drawn there, which spares nothing, and going apart or back would draw the whole
        // screen: it stays among the rest until it changes.
        std::int64_t reached = 0;
        for (const PixelBox& box : reach) reached += box.Area();
        endSpansScreen_ = reached >= std::int64_t{width} * height;
        if (endSpansScreen_) return;
        keptEnd_ = endTriangles_;
        endApartFrames_ = 0;
        overFrom_ = 0;
        KeepTargetSized(stillEnd_, width, height);
        stillEndList_ = std::move(endList);
        KeepTargetSized(stillBoth_, width, height);
        DrawnPiece start;
        list.CopyUntil(list.At(stillTriangles_ * 3), start);
        stillBothList_.Reset(size);
        stillBothList_.Add(start);
        stillBothList_.Add(end);
        stillBothList_.TurnOver();
        DrawList shows;
        shows.Reset(size);
        ShowOver(reach, stillEnd_, shows);
        // Few boxes, each a little larger: a polygon beneath the end is cut at every side of every box that it
        // crosses.
        endReach_ = std::move(reach);
        endOpaque_ = OpaqueOf(end);
        JoinClose(endReach_, EndReachSpare);
        shows.CopyUntil(shows.At(shows.Indices().size()), showsEnd_);
        stillEndList_.TurnOver();
    }
}

bool Window::FindFringes(const DrawnPiece& rest, std::vector<Fringe>& fringes) {
    fringes.clear();
    std::size_t at = 0;
    for (const DrawnPiece::Run& run : rest.Runs) {
        if (!run.Look.Blended || run.Masking != Stencil{} || run.Look.Beneath || run.Look.Rimmed || run.Look.Shaped)
            return false;
        for (std::size_t i = at; i < at + run.IndexCount; ++i) {
            const Vertex& corner = rest.Vertices[rest.Indices[i]];
            if (corner.Grey != 0) return false;
            if (run.Look.Pixels && (!run.Held || !run.Held->HasWhiteCorner || corner.Uv != Atlas::WhiteUv))
                return false;
        }
        at += run.IndexCount;
    }
    // The polygons, in their order.
    struct Polygon {
        boost::container::small_vector<const Vertex*, 4> Corners;
        bool Taken = false;
    };
    boost::container::small_vector<Polygon, 64> polygons;
    for (std::size_t first = 0; first + 2 < rest.Indices.size();) {
        const std::size_t next = PolygonEnd(rest.Indices, first, rest.Indices.size());
        Polygon& polygon = polygons.emplace_back();
        polygon.Corners.push_back(&rest.Vertices[rest.Indices[first]]);
        polygon.Corners.push_back(&rest.Vertices[rest.Indices[first + 1]]);
        for (std::size_t corner = first; corner < next; corner += 3)
            polygon.Corners.push_back(&rest.Vertices[rest.Indices[corner + 2]]);
        if (polygon.Corners.size() > 4) return false;
        first = next;
    }
    const std::array<std::uint8_t, 4> clear{};
    for (Polygon& body : polygons) {
        if (body.Taken) continue;
        const std::array<std::uint8_t, 4> rgba = body.Corners.front()->Rgba;
        if (rgba[3] == 0 || std::ranges::any_of(body.Corners, [&](const Vertex* at) { return at->Rgba != rgba; }))
            continue;
        body.Taken = true;
        Fringe& fringe = fringes.emplace_back();
        fringe.Corners = body.Corners.size();
        fringe.Rgba = rgba;
        for (std::size_t i = 0; i < fringe.Corners; ++i) fringe.Inner[i] = body.Corners[i]->Position;
        // Each edge fades over a quad from the edge, in the colour, to where the fade ends, clear.
        for (std::size_t i = 0; i < fringe.Corners; ++i) {
            const Vec2 from = fringe.Inner[i];
            const Vec2 to = fringe.Inner[(i + 1) % fringe.Corners];
            const auto fade = std::ranges::find_if(polygons, [&](const Polygon& quad) {
                if (quad.Taken || quad.Corners.size() != 4) return false;
                return quad.Corners[0]->Rgba == clear && quad.Corners[1]->Rgba == clear &&
                       quad.Corners[2]->Rgba == rgba && quad.Corners[3]->Rgba == rgba &&
                       quad.Corners[2]->Position == to && quad.Corners[3]->Position == from;
            });
            if (fade == polygons.end()) return false;
            fade->Taken = true;
            const Vec2 outerFrom = fade->Corners[0]->Position;
            const Vec2 outerTo = fade->Corners[1]->Position;
            if (i > 0 && fringe.Outer[i] != outerFrom) return false;
            fringe.Outer[i] = outerFrom;
            if (i + 1 < fringe.Corners) {
                fringe.Outer[i + 1] = outerTo;
            } else if (outerTo != fringe.Outer[0]) {
                return false;
            }
            // 0 along the outer side of the quad and 1 along its inner side, which lie side by side.
            const Vec2 along = outerTo - outerFrom;
            const float length = along.Length();
            if (!(length > 0)) return false;
            const Vec2 normal{-along.Y / length, along.X / length};
            const float width = Dot(normal, from - outerFrom);
            const float widthTo = Dot(normal, to - outerFrom);
            if (!(std::abs(width) > 1e-3f) || std::abs(width - widthTo) > 1e-3f * std::abs(width) + 1e-4f) return false;
            fringe.Inside[i] = {normal.X / width, normal.Y / width, -Dot(normal, outerFrom) / width};
        }
    }
    return !fringes.empty() && std::ranges::all_of(polygons, &Polygon::Taken);
}

bool Window::DrawFringes(Vec2 size) {
    if (fringes_.size() != shownFringes_.size()) return false;
    // Where each shape changes: wherever either frame fades it or only one of them shows it, within the least convex
    // polygon that holds both, less where both show its colour whole.
    struct Change {
        Outline Hull;
        Outline Whole;
        PixelBox Box;
    };
    boost::container::small_vector<Change, 16> changes;
    for (std::size_t i = 0; i < fringes_.size(); ++i) {
        const Fringe& now = fringes_[i];
        const Fringe& was = shownFringes_[i];
        if (now.Corners != was.Corners || now.Rgba != was.Rgba) return false;
        Outline corners;
        for (std::size_t corner = 0; corner < now.Corners; ++corner) {
            corners.push_back(now.Outer[corner]);
            corners.push_back(was.Outer[corner]);
        }
        Change& change = changes.emplace_back();
        change.Hull = HullOf(std::move(corners));
        if (change.Hull.empty()) return false;
        change.Whole = Common(std::span(now.Inner.data(), now.Corners), std::span(was.Inner.data(), was.Corners));
        change.Box = PixelsOf(change.Hull, size);
    }
    // Where two of them meet, each pixel takes both: such boxes are drawn as the lists draw them.
    fringeBoxes_.clear();
    for (std::size_t i = 0; i < changes.size(); ++i) {
        for (std::size_t j = i + 1; j < changes.size(); ++j) {
            if (!changes[i].Box.Overlaps(changes[j].Box)) continue;
            const Outline common = Common(changes[i].Hull, changes[j].Hull);
            if (common.empty()) continue;
            PixelBox box = PixelsOf(common, size);
            box = {std::max(box.Left - 1, 0), std::max(box.Bottom - 1, 0), std::min(box.Right + 1, int(size.X)),
                   std::min(box.Top + 1, int(size.Y))};
            if (!box.IsEmpty()) fringeBoxes_.push_back(box);
        }
    }
    // Boxes that overlap become one, so that none is drawn twice.
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < fringeBoxes_.size() && !joined; ++i) {
            for (std::size_t j = i + 1; j < fringeBoxes_.size() && !joined; ++j) {
                if (!fringeBoxes_[i].Overlaps(fringeBoxes_[j])) continue;
                fringeBoxes_[i] = fringeBoxes_[i].Union(fringeBoxes_[j]);
                fringeBoxes_.erase(fringeBoxes_.begin() + static_cast<std::ptrdiff_t>(j));
                joined = true;
            }
        }
    }
    fringeAreas_ = fringeBoxes_;
    // Where the end is clear, nothing of it need be read; under it, what lies there comes from the texture that holds
    // the end over it, or from the start's colour where that changes evenly.
    const Material beneath{.Pixels = stillEnd_.get(),
                           .Blended = false,
                           .Filtered = false,
                           .Shaped = true,
                           .Under = startColour_ ? nullptr : stillBoth_.get()};
    Material bare = beneath;
    bare.Pixels = nullptr;
    DrawnPiece piece{.Look = beneath, .Texture = stillEnd_};
    piece.Runs.push_back({bare, {}, nullptr, 0});
    piece.Runs.push_back({beneath, {}, stillEnd_, 0});
    std::vector<std::uint32_t>& outside = fringeIndices_;
    outside.clear();
    const auto add = [&](const Outline& part, const Fringe& fringe, bool underEnd) {
        const auto first = static_cast<std::uint32_t>(piece.Vertices.size());
        for (const Vec2 at : part) {
            Vertex& corner = piece.Vertices.emplace_back();
            corner.Position = at;
            corner.Rgba = fringe.Rgba;
            if (startColour_) {
                std::array<float, 4> under{};
                for (std::size_t channel = 0; channel < 4; ++channel) {
                    const auto& [a, b, c] = (*startColour_)[channel];
                    under[channel] = a * at.X + b * at.Y + c;
                }
                corner.Uv = {under[0], under[1]};
                corner.RimShift = {under[2], under[3]};
            }
            std::array<float, 4> inside{2, 2, 2, 2};
            for (std::size_t edge = 0; edge < fringe.Corners; ++edge) {
                const auto& [a, b, c] = fringe.Inside[edge];
                inside[edge] = a * at.X + b * at.Y + c;
            }
            corner.Reads = {{inside[0], inside[1]}, {inside[2], inside[3]}};
        }
        std::vector<std::uint32_t>& into = underEnd ? piece.Indices : outside;
        for (std::uint32_t corner = 1; corner + 1 < part.size(); ++corner)
            into.insert(into.end(), {first, first + corner, first + corner + 1});
        fringeAreas_.push_back(PixelsOf(part, size));
    };
    // Cuts each of `parts` along the boxes, into `within` and what is left outside them.
    boost::container::small_vector<Outline, 16> left;
    const auto cut = [&](boost::container::small_vector<Outline, 16>& parts, std::span<const PixelBox> boxes,
                         boost::container::small_vector<Outline, 16>* within) {
        for (const PixelBox& box : boxes) {
            left.clear();
            for (Outline& part : parts) {
                if (!PixelsOf(part, size).Overlaps(box)) {
                    left.push_back(std::move(part));
                    continue;
                }
                const std::array<std::array<float, 3>, 4> sides{{{1, 0, -static_cast<float>(box.Left)},
                                                                 {-1, 0, static_cast<float>(box.Right)},
                                                                 {0, 1, -static_cast<float>(box.Bottom)},
                                                                 {0, -1, static_cast<float>(box.Top)}}};
                Outline inside = std::move(part);
                for (const auto& side : sides) {
                    Outline beyond = SideOfLine(inside, side, false);
                    if (!beyond.empty()) left.push_back(std::move(beyond));
                    inside = SideOfLine(inside, side, true);
                    if (inside.empty()) break;
                }
                if (within && !inside.empty()) within->push_back(std::move(inside));
            }
            std::swap(parts, left);
        }
    };
    boost::container::small_vector<Outline, 16> parts;
    boost::container::small_vector<Outline, 16> underEnd;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        // The hull less where the colour is whole in both: what lies beyond each of the edges of that, which overlap
        // near its corners. Parts cut one after another along lines that are neither upright nor level would meet
        // along edges that one of them has a corner on and the other not, where a pixel centre right on the edge may
        // fall between them; a pixel of two parts is written the same by both.
        parts.clear();
        if (changes[i].Whole.empty()) {
            parts.push_back(changes[i].Hull);
        } else {
            for (const auto& edge : EdgesOf(changes[i].Whole)) {
                Outline beyond = SideOfLine(changes[i].Hull, edge, false);
                if (!beyond.empty()) parts.push_back(std::move(beyond));
            }
        }
        // Less the boxes where shapes meet and where the end is opaque, and apart where the end may show.
        cut(parts, fringeBoxes_, nullptr);
        cut(parts, endOpaque_, nullptr);
        underEnd.clear();
        cut(parts, endReach_, &underEnd);
        for (const Outline& part : parts) add(part, fringes_[i], false);
        for (const Outline& part : underEnd) add(part, fringes_[i], true);
    }
    // The parts where the end is clear first.
    piece.Runs[0].IndexCount = static_cast<std::uint32_t>(outside.size());
    piece.Runs[1].IndexCount = static_cast<std::uint32_t>(piece.Indices.size());
    piece.Indices.insert(piece.Indices.begin(), outside.begin(), outside.end());
    std::erase_if(piece.Runs, [](const DrawnPiece::Run& run) { return run.IndexCount == 0; });
    std::erase_if(fringeAreas_, [](const PixelBox& box) { return box.IsEmpty(); });
    fringeList_.Reset(size);
    fringeList_.Add(piece);
    return true;
}

void Window::ForgetStillStart() {
    startApart_ = false;
    startColour_.reset();
    fringesOver_ = 0;
    stillTriangles_ = endTriangles_ = keptEnd_ = 0;
    stillStartFrames_ = stillEndFrames_ = apartFrames_ = endApartFrames_ = 0;
    waitedPixels_ = 0;
    slowStart_ = slowEnd_ = 1;
    endSpansScreen_ = false;
    if (!canvasesBefore_.Indices().empty()) canvasesBefore_.Reset({});
    beneathEnd_ = false;
    endReach_.clear();
    endOpaque_.clear();
    // Textures of the screen's size are worth keeping only for a screen that may use them again soon.
    if (stillStart_ || stillEnd_) {
        stillStart_.reset();
        stillEnd_.reset();
        stillBoth_.reset();
        stillStartList_.Reset({});
        stillEndList_.Reset({});
        stillBothList_.Reset({});
        overStillStart_.Reset({});
        showsEnd_ = {};
        overFrom_ = 0;
    }
}

}  // namespace scorvex::engine
