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

/// How far off whole pixels a move of the view may be for the still world to be moved by whole pixels with it: the
/// camera's place goes through a few products on its way to the view, which leave it a little off.
constexpr float WholePixelSlack = 1.0f / 256;
/// How many places a moved still world draws anew at most, besides what came into the screen.
constexpr std::size_t MostScrollRedrawn = 16;

/// Whether the orthographic view `to` is `from` moved, and only moved: what either shows, the other shows as much
/// moved across the screen.
bool OnlyMoved(const View& from, const View& to) {
    return from.Orthographic && to.Orthographic && from.Right == to.Right && from.Up == to.Up &&
           from.Forward == to.Forward && from.UnitsPerPixel == to.UnitsPerPixel && from.Near == to.Near &&
           from.Far == to.Far && from.Pixels == to.Pixels && to.UnitsPerPixel > 0;
}

/// How many whole pixels rightwards and upwards everything in the view `from` shows moved in the view `to`, where
/// `to` is `from` moved across the screen alone, by whole pixels; none otherwise.
std::optional<std::array<int, 2>> WholePixelsMoved(const View& from, const View& to) {
    if (!OnlyMoved(from, to)) return std::nullopt;
    // A point shows where the view's place moved from, away from the way that the view looks: its depth, which
    // changes for all alike, leaves the order and the pixels as they are.
    const Vec3 moved = from.Position - to.Position;
    const float x = Dot(moved, to.Right) / to.UnitsPerPixel;
    const float y = Dot(moved, to.Up) / to.UnitsPerPixel;
    const float wholeX = std::round(x);
    const float wholeY = std::round(y);
    if (!(std::abs(x - wholeX) <= WholePixelSlack && std::abs(y - wholeY) <= WholePixelSlack)) return std::nullopt;
    if (std::abs(wholeX) > 1e6f || std::abs(wholeY) > 1e6f) return std::nullopt;
    return std::array<int, 2>{static_cast<int>(wholeX), static_cast<int>(wholeY)};
}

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
    // Whether the view moved by whole pixels across the screen alone since the split just before, as far as from
    // where it stood once it last moved otherwise: what kept still then and changed but for the view is the same
    // picture moved by as much.
    const View& view = keeps[split_].Last;
    const bool follows = lastSplit_ == splits_ - 1 && viewer_ == frame.Viewer.Get();
    // What changed but for a view that only moved keeps its place in the still world, which is drawn anew where the
    // view did not move by whole pixels: a glide that ends off them, or a drag, leaves it apart.
    const bool onlyMoved = follows && OnlyMoved(lastView_, view);
    lastView_ = view;
    const std::optional<std::array<int, 2>> moved = follows ? WholePixelsMoved(anchor_, view) : std::nullopt;
    std::array<int, 2> step{};
    if (moved) {
        step = {(*moved)[0] - moved_[0], (*moved)[1] - moved_[1]};
        moved_ = *moved;
    } else {
        anchor_ = view;
        moved_ = {};
    }
    const bool scrolls = step != std::array<int, 2>{};
    stillSlots_.clear();
    stillBounds_.clear();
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
            // While the view only moves, one that changed but for the view paints the same, moved as much.
            const bool sameButMoved = onlyMoved && kept[run.Slot].MovedWithView;
            same =
                plain && quiet.Seen == splits_ - 1 && (quiet.Hash == hash || sameButMoved) && !kept[run.Slot].Shifted;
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
            stillSlots_.push_back(run.Slot);
            stillBounds_.push_back(bounds);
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
    lastSplit_ = splits_;
    viewer_ = frame.Viewer.Get();
    // While nothing keeps still, as while the camera zooms, the screen draws the world as it is.
    if (stillSlots_.empty()) {
        split_ = NoSplit;
        lastStillSlots_.clear();
        lastStillBounds_.clear();
        return;
    }
    // The renderers kept still, each the same but for the view that moved: the texture of the split before, moved,
    // holds all of this one that lay on the screen then, but where a renderer came into the still world or left it,
    // or two that overlap were sorted the other way (renderers at one depth may be, from frame to frame). Those
    // places are drawn anew, as long as they are few.
    const auto changedPlaces = [&]() -> bool {
        scrollRedrawn_.clear();
        placeBefore_.assign(kept.size(), -1);
        for (std::size_t at = 0; at < lastStillSlots_.size(); ++at) {
            if (lastStillSlots_[at] >= kept.size()) return false;
            placeBefore_[lastStillSlots_[at]] = static_cast<int>(at);
        }
        const Vec2 shift{static_cast<float>(step[0]), static_cast<float>(step[1])};
        std::vector<bool>& stays = stays_;
        stays.assign(lastStillSlots_.size(), false);
        for (std::size_t i = 0; i < stillSlots_.size(); ++i) {
            const int before = placeBefore_[stillSlots_[i]];
            if (before < 0) {
                scrollRedrawn_.push_back(stillBounds_[i]);
            } else {
                stays[static_cast<std::size_t>(before)] = true;
            }
        }
        // One that left is drawn anew where it was, moved as far.
        for (std::size_t at = 0; at < lastStillSlots_.size(); ++at) {
            if (stays[at]) continue;
            const Rect& was = lastStillBounds_[at];
            scrollRedrawn_.push_back({was.Min + shift, was.Max + shift});
        }
        for (std::size_t i = 0; i < stillSlots_.size(); ++i) {
            const int first = placeBefore_[stillSlots_[i]];
            if (first < 0) continue;
            for (std::size_t j = i + 1; j < stillSlots_.size(); ++j) {
                const int second = placeBefore_[stillSlots_[j]];
                if (second < 0 || first < second) continue;
                const Rect& a = stillBounds_[i];
                const Rect& b = stillBounds_[j];
                if (a.Min.X <= b.Max.X && b.Min.X <= a.Max.X && a.Min.Y <= b.Max.Y && b.Min.Y <= a.Max.Y) {
                    scrollRedrawn_.push_back(a);
                    scrollRedrawn_.push_back(b);
                }
            }
        }
        // Where much changed, the texture is drawn anew by its changes, as it would be without the move.
        float area = 0;
        for (const Rect& rect : scrollRedrawn_) area += std::max(0.0f, rect.Width()) * std::max(0.0f, rect.Height());
        return scrollRedrawn_.size() <= MostScrollRedrawn && area <= screen.X * screen.Y / 4;
    };
    // In the pixels of the texture's list, which is upside down.
    if (scrolls && changedPlaces()) {
        scroll_ = Scroll{step[0], -step[1], splits_ - 1, splits_, scrollRedrawn_};
        for (Rect& rect : scroll_->Redrawn) {
            rect = {{rect.Min.X, screen.Y - rect.Max.Y}, {rect.Max.X, screen.Y - rect.Min.Y}};
        }
    }
    lastStillSlots_.swap(stillSlots_);
    lastStillBounds_.swap(stillBounds_);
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
