#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace scorvex::engine {

/// Pixels that live with the drawer, the top row first. Making and filling one needs no window: what is written
/// waits here until the texture is next drawn.
class Texture {
public:
    enum class Use {
        Sampled,
        Target,  ///< A render texture: it can be drawn into, and has depth and stencil.
    };

    /// A block of RGBA bytes with premultiplied alpha.
    struct Patch {
        int X = 0;
        int Y = 0;
        int Width = 0;
        int Height = 0;
        std::vector<std::uint8_t> Pixels;
    };

    Texture(int width, int height, Use use = Use::Sampled) : Width(width), Height(height), Usage(use) {}

    void Write(Patch patch) { pending_.push_back(std::move(patch)); }
    std::vector<Patch> TakePatches() { return std::exchange(pending_, {}); }
    /// Whether pixels are written that the drawer has not yet taken.
    bool HasPatches() const { return !pending_.empty(); }
    /// Those pixels, in the order written.
    const std::vector<Patch>& Patches() const { return pending_; }

    const int Width;
    const int Height;
    const Use Usage;
    /// For a render texture that a frame of the screen is drawn into to be read back: its rows go up from the bottom,
    /// as the window's do, so that an edge that runs through the centres of a row of pixels takes the same row as it
    /// does in the window. It is read back top row first all the same. Nothing draws from such a texture.
    bool RowsUp = false;
    /// Whether the texels about `Atlas::WhiteUv` are opaque white for good, so that a triangle that samples only there
    /// draws its plain colour.
    bool HasWhiteCorner = false;
    /// A rectangle of texels, counted from the top left corner as patches are.
    struct Block {
        int X = 0;
        int Y = 0;
        int Width = 0;
        int Height = 0;
    };
    /// Where every texel is opaque for good, so that a filtered read that takes in texels only from one of them gives
    /// an opaque colour. A read past the texture's edge takes the edge's texels, so a block may reach a texel past it.
    std::vector<Block> OpaqueBlocks;

private:
    std::vector<Patch> pending_;
};

}  // namespace scorvex::engine
