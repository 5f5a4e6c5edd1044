#include "engine/render/atlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>

#include "engine/text/font.h"

namespace scorvex::engine {
namespace {

constexpr int Channels = 4;
/// Pictures with more pixels, or a longer side, than this get a texture of their own.
constexpr int LargestSharedArea = 480 * 480;
constexpr int LongestSharedSide = Atlas::PageSide - 16;
constexpr int WhiteSide = 4;
/// How many frames a large picture is kept after it was last shown, at least.
constexpr int GraceFrames = 180;
/// How often the pictures are looked over for those that are gone or no longer shown: a look goes over every one, and
/// a frame of a screen at rest costs little else. Those on the pages that were just dropped go at once.
constexpr int SweepFrames = 30;
/// Glyph sizes are told apart in quarters of a pixel.
constexpr float SizeSteps = 4;

Texture::Patch BlankPatch(int width, int height, std::uint8_t value = 0) {
    return {0, 0, width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * Channels), value)};
}

/// The source pixels that one reduced pixel covers, and how much each counts.
struct Footprint {
    int First = 0;
    std::vector<float> Weights;
};

std::vector<Footprint> Footprints(int from, int to) {
    const double step = static_cast<double>(from) / to;
    std::vector<Footprint> footprints;
    for (int i = 0; i < to; ++i) {
        const double start = i * step;
        const double end = std::min<double>(start + step, from);
        Footprint& footprint = footprints.emplace_back(Footprint{static_cast<int>(start)});
        for (double edge = footprint.First; edge < end; ++edge) {
            footprint.Weights.push_back(static_cast<float>((std::min(edge + 1, end) - std::max(edge, start)) / step));
        }
    }
    return footprints;
}

/// Averages over the exact area of each new pixel, which is what drawing the art at that size would have given.
Texture::Patch Reduce(const Picture& picture, int width, int height) {
    if (width == picture.Width && height == picture.Height) return {0, 0, width, height, picture.Pixels};

    Texture::Patch reduced = BlankPatch(width, height);
    std::uint8_t* out = reduced.Pixels.data();
    const std::vector<Footprint> columns = Footprints(picture.Width, width);
    const int stride = picture.Width * Channels;
    std::vector<float> merged(static_cast<std::size_t>(stride));
    float* const sums = merged.data();

    for (const Footprint& rows : Footprints(picture.Height, height)) {
        std::memset(sums, 0, merged.size() * sizeof(float));
        const std::uint8_t* source = picture.Pixels.data() + std::ptrdiff_t{rows.First} * stride;
        for (const float weight : rows.Weights) {
            for (int i = 0; i < stride; ++i) sums[i] += weight * source[i];
            source += stride;
        }
        for (const Footprint& column : columns) {
            const float* in = sums + column.First * Channels;
            float pixel[Channels] = {0.5f, 0.5f, 0.5f, 0.5f};
            const float* const end = column.Weights.data() + column.Weights.size();
            for (const float* weight = column.Weights.data(); weight != end; ++weight) {
                for (float& channel : pixel) channel += *weight * *in++;
            }
            for (const float channel : pixel) *out++ = static_cast<std::uint8_t>(channel);
        }
    }
    return reduced;
}

/// Repeats the outermost pixels, so that filtering does not pull in a neighbour.
Texture::Patch WithRepeatedEdge(const Texture::Patch& patch) {
    Texture::Patch padded = BlankPatch(patch.Width + 2, patch.Height + 2);
    const std::size_t stride = static_cast<std::size_t>(patch.Width) * Channels;
    std::uint8_t* out = padded.Pixels.data();
    for (int y = -1; y <= patch.Height; ++y) {
        const std::uint8_t* row = &patch.Pixels[static_cast<std::size_t>(std::clamp(y, 0, patch.Height - 1)) * stride];
        out = std::copy_n(row, Channels, out);
        out = std::copy_n(row, stride, out);
        out = std::copy_n(row + stride - Channels, Channels, out);
    }
    return padded;
}

Texture::Patch WithClearEdge(const GlyphBitmap& bitmap) {
    Texture::Patch padded = BlankPatch(bitmap.Width + 2, bitmap.Height + 2);
    const std::uint8_t* coverage = bitmap.Coverage.data();
    for (int y = 1; y <= bitmap.Height; ++y) {
        std::uint8_t* out = padded.Pixels.data() + (y * padded.Width + 1) * Channels;
        for (int x = 0; x < bitmap.Width; ++x, out += Channels) std::memset(out, *coverage++, Channels);
    }
    return padded;
}

/// Where `patch` may show: a filtered read takes in texels up to half a texel beyond the last one that is not clear.
/// Two texels are left round the visible ones, as with one the renderer's rounding of the cut corners still changed a
/// pixel beside a turned or squeezed picture by a few levels.
Rect ShownPart(const Texture::Patch& patch) {
    int left = patch.Width;
    int right = -1;
    int top = patch.Height;
    int bottom = -1;
    const std::uint8_t* texel = patch.Pixels.data();
    for (int y = 0; y < patch.Height; ++y) {
        for (int x = 0; x < patch.Width; ++x, texel += Channels) {
            // Premultiplied: a texel that is clear in alpha may still add colour.
            if ((texel[0] | texel[1] | texel[2] | texel[3]) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return {};
    const auto across = [](int from, int to, int side) {
        const auto scale = static_cast<float>(side);
        return std::pair(static_cast<float>(std::max(from - 2, 0)) / scale,
                         static_cast<float>(std::min(to + 3, side)) / scale);
    };
    const auto [u0, u1] = across(left, right, patch.Width);
    const auto [v0, v1] = across(top, bottom, patch.Height);
    return {{u0, v0}, {u1, v1}};
}

/// The largest rectangle of `patch` whose texels are all opaque; empty when none is.
Texture::Block OpaquePart(const Texture::Patch& patch) {
    // Row by row, how many opaque texels each column has in a row up to it, and the widest rectangle on those heights.
    // It looks at every texel of every picture that is packed, so it goes by plain pointers.
    const auto columns = static_cast<std::size_t>(patch.Width) + 1;
    std::vector<int> held(columns * 2, 0);
    int* const heights = held.data();
    int* const rising = heights + columns;
    Texture::Block best;
    const std::uint8_t* texel = patch.Pixels.data();
    for (int y = 0; y < patch.Height; ++y) {
        for (int x = 0; x < patch.Width; ++x, texel += Channels) heights[x] = texel[3] == 255 ? heights[x] + 1 : 0;
        int risen = 0;
        for (int x = 0; x <= patch.Width; ++x) {
            while (risen > 0 && heights[rising[risen - 1]] >= heights[x]) {
                const int height = heights[rising[--risen]];
                const int left = risen == 0 ? 0 : rising[risen - 1] + 1;
                if ((x - left) * height > best.Width * best.Height) best = {left, y + 1 - height, x - left, height};
            }
            rising[risen++] = x;
        }
    }
    return best;
}

/// Notes on the sprite's page where the opaque part of its picture lies, the picture's top left texel lying at
/// `origin`, and one texel further where the part meets the picture's edge, as a read there takes the edge's texels
/// again.
void NoteOpaque(const Sprite& sprite, Texture::Block block, int width, int height, int originX, int originY) {
    if (!sprite.Page || block.Width <= 0 || block.Height <= 0) return;
    const int right = block.X + block.Width;
    const int bottom = block.Y + block.Height;
    block.X = originX + block.X - (block.X == 0 ? 1 : 0);
    block.Y = originY + block.Y - (block.Y == 0 ? 1 : 0);
    block.Width = originX + right + (right == width ? 1 : 0) - block.X;
    block.Height = originY + bottom + (bottom == height ? 1 : 0) - block.Y;
    sprite.Page->OpaqueBlocks.push_back(block);
}

Sprite Alone(Texture::Patch patch) {
    Sprite sprite{.Page = std::make_shared<Texture>(patch.Width, patch.Height),
                  .Size = {static_cast<float>(patch.Width), static_cast<float>(patch.Height)},
                  .IsAlone = true};
    sprite.Page->Write(std::move(patch));
    return sprite;
}

/// A picture reduced to a size, with what packing it needs to know of it.
struct Reduction {
    Texture::Patch Patch;
    Rect Shows;
    Texture::Block Opaque;
};

Reduction Reduced(const Picture& picture, int width, int height) {
    Reduction reduction{.Patch = Reduce(picture, width, height)};
    reduction.Shows = picture.IsOpaque ? Rect{{0, 0}, {1, 1}} : ShownPart(reduction.Patch);
    reduction.Opaque = OpaquePart(reduction.Patch);
    return reduction;
}

/// The reductions that `Atlas::KeepReductions` keeps.
class KeptReductions {
public:
    static KeptReductions& Current() {
        static KeptReductions kept;
        return kept;
    }

    bool IsOn = false;

    const Reduction& Get(const AssetRef<Picture>& picture, int width, int height) {
        Kept& kept = kept_[{picture.Get(), width, height}];
        if (kept.Source.expired()) {
            bytes_ -= kept.Reduced.Patch.Pixels.size();
            kept = {picture.Pointer(), Reduced(*picture, width, height)};
            bytes_ += kept.Reduced.Patch.Pixels.size();
        }
        kept.LastUsed = ++uses_;
        if (bytes_ > Atlas::KeptReductionBytes) Trim();
        return kept.Reduced;
    }

    void Clear() {
        kept_.clear();
        bytes_ = 0;
    }

private:
    struct Kept {
        std::weak_ptr<const Asset> Source;
        Reduction Reduced;
        std::uint64_t LastUsed = 0;
    };

    /// Drops those of pictures that are gone, then the least recently used, down to three quarters of the bytes.
    void Trim() {
        std::vector<std::pair<std::uint64_t, const Key*>> byUse;
        for (auto it = kept_.begin(); it != kept_.end();) {
            if (it->second.Source.expired()) {
                bytes_ -= it->second.Reduced.Patch.Pixels.size();
                it = kept_.erase(it);
            } else {
                byUse.emplace_back(it->second.LastUsed, &it->first);
                ++it;
            }
        }
        std::ranges::sort(byUse);
        // The newest is the one being asked for: it stays.
        for (std::size_t i = 0; i + 1 < byUse.size() && bytes_ > Atlas::KeptReductionBytes / 4 * 3; ++i) {
            const auto found = kept_.find(*byUse[i].second);
            bytes_ -= found->second.Reduced.Patch.Pixels.size();
            kept_.erase(found);
        }
    }

    using Key = std::tuple<const Picture*, int, int>;
    std::map<Key, Kept> kept_;
    std::size_t bytes_ = 0;
    std::uint64_t uses_ = 0;
};

int SideWithin(float wanted, int most) {
    return wanted > 1 ? static_cast<int>(std::min(wanted + 0.5f, static_cast<float>(most))) : 1;
}

}  // namespace

void Atlas::BeginFrame() {
    ++frame_;
    if (std::exchange(justRebuilt_, false)) {
        // One frame needs this much. Leave room to grow, or it would all be rebuilt again at once.
        const bool isTight = pages_.empty() || pages_.back().Used > PageSide * 3 / 4;
        pagesAllowed_ = pages_.size() + (isTight ? 1 : 0);
    }
    if (pages_.size() > pagesAllowed_) {
        pages_.clear();
        glyphs_.clear();
        justRebuilt_ = true;
        ++generation_;
    }
    if (!justRebuilt_ && frame_ % SweepFrames != 0) return;
    std::erase_if(pictures_, [&](const auto& keyed) {
        const PictureEntry& entry = keyed.second;
        return entry.Source.expired() || (entry.Packed.IsAlone ? frame_ - entry.LastUsed > GraceFrames : justRebuilt_);
    });
}

const Sprite& Atlas::Get(const AssetRef<Picture>& picture, Vec2 pixelSize) {
    const int width = SideWithin(pixelSize.X, picture->Width);
    const int height = SideWithin(pixelSize.Y, picture->Height);
    PictureEntry& entry = pictures_[{picture.Get(), width, height}];
    if (entry.Source.expired()) {
        KeptReductions& kept = KeptReductions::Current();
        Reduction made;
        const Reduction& reduced =
            kept.IsOn ? kept.Get(picture, width, height) : (made = Reduced(*picture, width, height));
        const Rect shows = reduced.Shows;
        const Texture::Block opaque = reduced.Opaque;
        const bool isLarge = width * height > LargestSharedArea || std::max(width, height) > LongestSharedSide;
        // A large picture that is being scaled comes at a new size each frame: a texture of its own at each size
        // would stay for the grace frames, so the sizes that this frame has not shown go now.
        if (isLarge) {
            const auto* key = picture.Get();
            for (auto other = pictures_.lower_bound({key, 0, 0});
                 other != pictures_.end() && std::get<0>(other->first) == key;) {
                const bool goes =
                    &other->second != &entry && other->second.Packed.IsAlone && other->second.LastUsed < frame_;
                other = goes ? pictures_.erase(other) : std::next(other);
            }
        }
        entry = {picture.Pointer(), isLarge ? Alone(kept.IsOn ? reduced.Patch : std::move(made.Patch))
                                            : Pack(WithRepeatedEdge(reduced.Patch))};
        entry.Packed.Shows = shows;
        // A packed picture's texels start a texel in from its padded patch.
        const Rect& uv = entry.Packed.Uv;
        const int originX = isLarge ? 0 : static_cast<int>(std::lround(uv.Min.X * PageSide));
        const int originY = isLarge ? 0 : static_cast<int>(std::lround(uv.Max.Y * PageSide));
        NoteOpaque(entry.Packed, opaque, width, height, originX, originY);
    }
    entry.LastUsed = frame_;
    return entry.Packed;
}

const Sprite& Atlas::Get(Font& font, std::uint32_t glyph, float pixelSize, int shift) {
    const int size = SideWithin(pixelSize * SizeSteps, 0x3FFF);
    const std::uint64_t key = static_cast<std::uint64_t>(font.Id()) << 48 | std::uint64_t{glyph} << 16 |
                              static_cast<std::uint64_t>(size << 2 | shift);
    const auto [entry, isNew] = glyphs_.try_emplace(key);
    if (!isNew) return entry->second;

    const GlyphBitmap bitmap =
        font.Rasterize(glyph, static_cast<float>(size) / SizeSteps, static_cast<float>(shift) / GlyphShifts);
    if (!bitmap.Coverage.empty() && std::max(bitmap.Width, bitmap.Height) <= LongestSharedSide) {
        entry->second = Pack(WithClearEdge(bitmap));
        entry->second.Bearing = {static_cast<float>(bitmap.Left), static_cast<float>(bitmap.Top - bitmap.Height)};
    }
    return entry->second;
}

const std::shared_ptr<Texture>& Atlas::PageLike(const Texture* current) {
    for (const Page& page : pages_) {
        if (page.Pixels.get() == current) return page.Pixels;
    }
    return pages_.empty() ? AddPage().Pixels : pages_.front().Pixels;
}

Atlas::Page& Atlas::AddPage() {
    Page& page = pages_.emplace_back(Page{std::make_shared<Texture>(PageSide, PageSide), {}, WhiteSide});
    page.Pixels->Write(BlankPatch(WhiteSide, WhiteSide, 255));
    page.Pixels->HasWhiteCorner = true;
    return page;
}

Atlas::Shelf* Atlas::Page::FindShelf(int width, int height) {
    const int rounded = (height + 7) / 8 * 8;
    for (Shelf& shelf : Shelves) {
        const bool suits = shelf.Height >= height && shelf.Height <= rounded + rounded / 3;
        if (suits && shelf.Used + width <= PageSide) return &shelf;
    }
    if (Used + rounded > PageSide) return nullptr;
    return &Shelves.emplace_back(Shelf{std::exchange(Used, Used + rounded), rounded});
}

Sprite Atlas::Pack(Texture::Patch padded) {
    Page* page = nullptr;
    Shelf* shelf = nullptr;
    for (std::size_t i = 0; !shelf; ++i) {
        page = i < pages_.size() ? &pages_[i] : &AddPage();
        shelf = page->FindShelf(padded.Width, padded.Height);
    }
    padded.X = std::exchange(shelf->Used, shelf->Used + padded.Width);
    padded.Y = shelf->Top;

    const Vec2 size{static_cast<float>(padded.Width - 2), static_cast<float>(padded.Height - 2)};
    const Vec2 topLeft{static_cast<float>(padded.X + 1), static_cast<float>(padded.Y + 1)};
    page->Pixels->Write(std::move(padded));
    return {page->Pixels, {(topLeft + Vec2{0, size.Y}) / PageSide, (topLeft + Vec2{size.X, 0}) / PageSide}, size};
}

void Atlas::KeepReductions(bool keep) {
    KeptReductions& kept = KeptReductions::Current();
    kept.IsOn = keep;
    if (!keep) kept.Clear();
}

float RasterScale::Follow(float wanted) {
    if (!(wanted > 0)) return 0;
    const bool rests = std::abs(wanted - std::exchange(last_, wanted)) < wanted * 1e-5f;
    if (rests || chosen_ == 0) {
        chosen_ = wanted;
    } else if (wanted > chosen_ * 1.2f || wanted < chosen_ / 2) {
        chosen_ = std::exp2(std::ceil(std::log2(wanted)));
    }
    return chosen_;
}

}  // namespace scorvex::engine
