#include "engine/world/still_world.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/render/damage.h"
#include "engine/render/texture.h"

namespace scorvex::engine {

namespace {

/// How many frames in a row a renderer must paint the same, clear of all that changes, before it is drawn into the
/// still world, a second at the game's pace: a camera that moves by fits and starts does not send the world there and
/// back.
constexpr int QuietFrames = 30;
/// A renderer that what changes around it took back out of the still world soon after it went in, as a breathing ring
/// does to what it reaches at its largest only, waits twice as long before it goes in again, up to this many times as
/// long: each way costs the still world drawn anew.
constexpr int MostQuietWaits = 8;

}  // namespace

void StillWorld::Split(std::span<const WorldFrame> frames, std::span<KeptForCamera> keeps, Vec2 screen) {
    split_ = NoSplit;
    const auto first = std::ranges::find_if(frames, [](const Frame& frame) { return frame.Viewer && !frame.Target; });
    if (first == frames.end() || !first->Clears || first->Pixels != screen) return;
    if (!IsWholePixels(screen)) return;
    const int width = static_cast<int>(screen.X);
    const int height = static_cast<int>(screen.Y);
    if (!still_ || still_->Width != width || still_->Height != height) {
        still_ = std::make_shared<Texture>(width, height, Texture::Use::Target);
    }
    split_ = static_cast<std::size_t>(first - frames.begin());
    ++splits_;
    const Frame& frame = *first;
    isStill_.assign(frame.Runs.size(), false);
    over_.Clear();
    changing_.Clear();
    stillMade_.clear();
    stillKnown_ = true;
    std::vector<Kept>& kept = keeps[split_].Kept;
    for (std::size_t index = 0; index < frame.Runs.size(); ++index) {
        const Run& run = frame.Runs[index];
        bool plain = false;
        std::uint64_t hash = 0;
        Rect bounds;
        // What a renderer kept from the last frame is measured once.
        Kept* keptRun = run.Source && run.Slot < kept.size() && kept[run.Slot].Keyed && kept[run.Slot].Painted
                            ? &kept[run.Slot]
                            : nullptr;
        if (keptRun && keptRun->Measured) {
            plain = keptRun->Plain;
            hash = keptRun->Hash;
            bounds = keptRun->Area;
        } else {
            Measure(frame, run, plain, hash, bounds);
            if (keptRun) {
                keptRun->Measured = true;
                keptRun->Plain = plain;
                keptRun->Hash = hash;
                keptRun->Area = bounds;
            }
        }
        bool same = false;
        bool still = false;
        if (run.Source) {
            Quiet& quiet = kept[run.Slot].Quiet;
            // One that moved paints anew, whether or not its drawing held what it kept.
            same = plain && quiet.Seen == splits_ - 1 && quiet.Hash == hash && !kept[run.Slot].Shifted;
            quiet.Hash = hash;
            quiet.Seen = splits_;
            const int wait = QuietFrames * quiet.Waits;
            quiet.Frames = same && !changing_.Overlaps(bounds) ? std::min(quiet.Frames + 1, wait) : 0;
            still = quiet.Frames >= wait && !over_.Overlaps(bounds);
            if (still) {
                quiet.Still = std::min(quiet.Still + 1, wait);
            } else if (quiet.Still > 0) {
                // What changes around it counts, not a change of its own or of the view.
                if (same) quiet.Waits = quiet.Still < wait ? std::min(quiet.Waits * 2, MostQuietWaits) : 1;
                quiet.Still = 0;
            }
        }
        if (still) {
            isStill_[index] = true;
            if (keptRun) {
                stillMade_.push_back(keptRun->MadeSerial);
            } else {
                stillKnown_ = false;
            }
            continue;
        }
        over_.Add(bounds);
        if (!same) changing_.Add(bounds);
    }
    // While nothing keeps still, as while the camera moves, the screen draws the world as it is.
    if (std::ranges::find(isStill_, true) == isStill_.end()) split_ = NoSplit;
}

void StillWorld::Measure(const Frame& frame, const Run& run, bool& plain, std::uint64_t& hash, Rect& bounds) {
    const Frame& from = ShapesOf(frame, run);
    plain = run.Source != nullptr;
    hash = run.End - run.Begin;
    bounds = Spread::Nothing();
    for (std::uint32_t index = run.Begin; index < run.End; ++index) {
        const Shape& shape = from.Shapes[index];
        // What it draws only where a mask lets it, or from a texture that may change under it, or as glyphs
        // whose size the atlas gives, goes over the still world.
        plain = plain && (shape.Type == Kind::Plain || shape.Type == Kind::Pictured) && shape.Masking == Stencil{};
        hash = MixHash(hash, static_cast<std::uint64_t>(shape.Type) | std::uint64_t{shape.Count} << 8);
        const Picture* picture = shape.Type == Kind::Pictured ? from.PictureOf(shape).Get() : nullptr;
        const Texture* texture = shape.Type == Kind::Textured ? from.TextureOf(shape).get() : nullptr;
        hash = MixHash(hash, std::bit_cast<std::uintptr_t>(picture));
        hash = MixHash(hash, std::bit_cast<std::uintptr_t>(texture));
        hash = MixHash(hash, std::uint64_t{std::bit_cast<std::uint32_t>(shape.PixelSize.X)} << 32 |
                                 std::bit_cast<std::uint32_t>(shape.PixelSize.Y));
        if (shape.Rimmed) {
            hash = MixHash(hash, std::uint64_t{std::bit_cast<std::uint32_t>(shape.RimShift.X)} << 32 |
                                     std::bit_cast<std::uint32_t>(shape.RimShift.Y));
            hash = MixHash(hash, std::bit_cast<std::uint32_t>(shape.RimColor));
        }
        for (std::uint32_t i = shape.First; i < shape.First + shape.Count; ++i) {
            const Vertex& vertex = from.Vertices[i];
            plain = plain && std::isfinite(vertex.Position.X) && std::isfinite(vertex.Position.Y);
            bounds.Min = {std::min(bounds.Min.X, vertex.Position.X), std::min(bounds.Min.Y, vertex.Position.Y)};
            bounds.Max = {std::max(bounds.Max.X, vertex.Position.X), std::max(bounds.Max.Y, vertex.Position.Y)};
            // Its rim reaches as far as its picture moved by the rim's shift.
            if (shape.Rimmed) {
                const Vec2 moved = vertex.Position + shape.RimShift;
                bounds.Min = {std::min(bounds.Min.X, moved.X), std::min(bounds.Min.Y, moved.Y)};
                bounds.Max = {std::max(bounds.Max.X, moved.X), std::max(bounds.Max.Y, moved.Y)};
            }
            // A glyph is given by its pen, and its quad lies within twice its size of it.
            if (shape.Type == Kind::Glyph) {
                const Vec2 reach = shape.PixelSize * 2;
                bounds.Min = {std::min(bounds.Min.X, vertex.Position.X - reach.X),
                              std::min(bounds.Min.Y, vertex.Position.Y - reach.Y)};
                bounds.Max = {std::max(bounds.Max.X, vertex.Position.X + reach.X),
                              std::max(bounds.Max.Y, vertex.Position.Y + reach.Y)};
            }
            hash = MixVertex(hash, vertex);
        }
    }
    // A pixel more all round, for the rounding of the edges.
    bounds.Min = bounds.Min - Vec2{1, 1};
    bounds.Max = bounds.Max + Vec2{1, 1};
}

void StillWorld::DrawStill(DrawList& list, Atlas& atlas, Vec2 size, const Emitter& emit) {
    StillDrawn& drawn = stillDrawn_;
    const auto stillHeld = [&](const Used& used) {
        const Sprite& sprite = atlas.Get(used.Source, used.Size);
        return sprite.Page.get() == used.Page && sprite.Uv == used.Uv && sprite.Shows == used.Shows;
    };
    // Sprites on the atlas's shared pages stay where they are while its generation does, and one on a page of
    // its own is let go only after some seconds unasked: so the sprites are asked for again every so often, as
    // drawing the list anew would, so that the atlas keeps them, and not in every frame.
    const bool same = stillKnown_ && drawn.Known && drawn.Made == stillMade_ && drawn.From == &atlas &&
                      drawn.Generation == atlas.Generation() && drawn.List.TargetSize() == size;
    if (same && ++drawn.Unasked < StillAskFrames) {
        if (list.Serial() != drawn.List.Serial()) list = drawn.List;
        return;
    }
    drawn.Unasked = 0;
    if (same && std::ranges::all_of(drawn.Sprites, stillHeld)) {
        if (list.Serial() != drawn.List.Serial()) list = drawn.List;
        return;
    }
    list.Reset(size);
    drawn.Sprites.clear();
    emit(stillKnown_ ? &drawn.Sprites : nullptr);
    drawn.Known = stillKnown_;
    if (!drawn.Known) {
        drawn.List.Reset({});
        drawn.Sprites.clear();
        return;
    }
    drawn.Made = stillMade_;
    drawn.From = &atlas;
    drawn.Generation = atlas.Generation();
    drawn.List = list;
}

void StillWorld::ShowStill(DrawList& list) const {
    list.Use(still_, false, false);
    list.AddTexelForPixel();
}

}  // namespace scorvex::engine
