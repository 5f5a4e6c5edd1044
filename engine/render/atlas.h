#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/assets/picture.h"
#include "engine/render/texture.h"

namespace scorvex::engine {

class Font;

/// A part of a texture. `Uv.Min` belongs to its lower left corner.
struct Sprite {
    std::shared_ptr<Texture> Page;
    Rect Uv{{0, 1}, {1, 0}};
    /// In pixels.
    Vec2 Size;
    /// For a glyph, the way from the pen to the lower left corner.
    Vec2 Bearing;
    /// Whether `Page` holds nothing else.
    bool IsAlone = false;
    /// For a picture: the part of it, from 0 to 1 across and down from its top left corner, outside which even a
    /// filtered read finds only clear texels, so that drawing there changes nothing. Empty when it is all clear.
    Rect Shows{{0, 0}, {1, 1}};
};

/// Packs glyphs and pictures, each at the very size it is shown at, into shared pages. That keeps them sharp in any
/// window, and lets one draw call serve a whole screen. A sprite holds until the next `BeginFrame`.
class Atlas {
public:
    static constexpr int PageSide = 2048;
    /// How many places within a pixel a glyph can start at.
    static constexpr int GlyphShifts = 3;

    /// Every page is white here, so plain shapes join the batch of any page.
    static constexpr Vec2 WhiteUv{2.0f / PageSide, 2.0f / PageSide};

    /// Drops large pictures that are no longer shown, and starts afresh when stale entries have spilled over.
    void BeginFrame();

    /// `picture` reduced to `pixelSize`; it is never enlarged.
    const Sprite& Get(const AssetRef<Picture>& picture, Vec2 pixelSize);
    /// A glyph whose pen stands `shift / GlyphShifts` of a pixel to the right.
    const Sprite& Get(Font& font, std::uint32_t glyph, float pixelSize, int shift);
    /// A page for plain shapes: `current` if that is one, so that the batch goes on.
    const std::shared_ptr<Texture>& PageLike(const Texture* current);

    /// Whether each picture, once reduced to a size, stays reduced for the rest of the process, for every atlas, as
    /// long as the picture is loaded (up to `KeptReductionBytes` of them, the least recently used going first). For a
    /// program that draws the same screens at several sizes over and over, as tests that shoot each screen at each
    /// size do; the game leaves it off, as it would hold every size's pixels beside the pages.
    static void KeepReductions(bool keep);
    static constexpr std::size_t KeptReductionBytes = std::size_t{512} << 20;

    /// How many shared pages there are; only tests ask.
    std::size_t PageCount() const { return pages_.size(); }
    /// Changes whenever the pages are started afresh, and with them every sprite.
    std::uint64_t Generation() const { return generation_; }

private:
    struct Shelf {
        int Top = 0;
        int Height = 0;
        int Used = 0;
    };
    struct Page {
        std::shared_ptr<Texture> Pixels;
        std::vector<Shelf> Shelves;
        int Used = 0;

        Shelf* FindShelf(int width, int height);
    };
    struct PictureEntry {
        std::weak_ptr<const Asset> Source;
        Sprite Packed;
        std::int64_t LastUsed = 0;
    };

    Page& AddPage();
    Sprite Pack(Texture::Patch padded);

    std::vector<Page> pages_;
    std::map<std::tuple<const Picture*, int, int>, PictureEntry> pictures_;
    std::unordered_map<std::uint64_t, Sprite> glyphs_;
    std::size_t pagesAllowed_ = 1;
    bool justRebuilt_ = false;
    std::uint64_t generation_ = 0;
    std::int64_t frame_ = 0;
};

/// Picks the scale to rasterise something at: the exact one while it rests, and one of a few steps while it grows or
/// shrinks, so that an animation does not fill the atlas.
class RasterScale {
public:
    float Follow(float wanted);

private:
    float last_ = 0;
    float chosen_ = 0;
};

}  // namespace scorvex::engine
