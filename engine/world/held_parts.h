#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/render/draw_list.h"

namespace scorvex::engine {

/// Keeps the parts that a camera draws where they were last drawn while they move by less than `Reach` pixels from
/// there. A figure that idles moves its parts by a tenth of a pixel or less a frame: drawn where they are, they change
/// every pixel they cover by a step or two of filtering in each frame, and a window that draws only what changed then
/// draws every figure whole in every frame. Held, a part's corners are those that it was drawn with, so its triangles
/// are the same as before and nothing is drawn there. As soon as any corner is farther than `Reach` from where it was
/// drawn, or anything else about the part changed, it is drawn where it is, and held there. So motion is never late
/// by more than `Reach`, and never stops or slows: a tenth of a pixel a frame shows as a step of a little more than
/// half a pixel every six frames.
///
/// A corner that a part shares with the part of the same renderer drawn just before it, or with its first, as the
/// pieces of a ring or the faces of a box share their edges, goes where that part put it, so that the two still meet
/// when one of them is held and the other is not.
///
/// Every drawing of one step places its parts alike, against what the step before drew, so that a frame drawn whole
/// shows what the same frame drawn by its changes shows. A camera whose view or target changed holds nothing.
class HeldParts {
public:
    /// In pixels: half of one, the most that drawing a part on the nearest pixel would move it. Held as far as that,
    /// the idling figures of a battle at rest at 1280x720 redraw 11.8k pixels a frame, where held a quarter pixel they
    /// redrew 18.6k.
    static constexpr float Reach = 0.5f;

    /// All of a part but its corners' places, which must stay the same for it to be held.
    struct Look {
        std::uint8_t Kind = 0;
        /// The picture, texture or font that it shows.
        const void* Shows = nullptr;
        std::uint32_t Glyph = 0;
        Vec2 Size;
        Stencil Masking;
        bool Rimmed = false;
        Vec2 RimShift;
        std::array<std::uint8_t, 4> RimColor{};

        friend bool operator==(const Look&, const Look&) = default;
    };

    /// Starts a drawing of the camera `viewer` into `target` (none for the screen) in the cameras step `step`, while
    /// its view is the one of `viewSerial`.
    void Begin(std::uint64_t step, const void* viewer, const void* target, std::uint64_t viewSerial);
    /// Moves `corners`, those of the part `index` of what `source` paints, back to where they were last drawn if each
    /// of them lies within `Reach` of there and all else is as it was; and notes where the part is drawn now. Returns
    /// how far it moved the farthest corner (infinity where one is no number): a part given again within `Reach` less
    /// that of every corner of where it was given is held again.
    float Place(const void* source, std::uint32_t index, const Look& look, std::span<Vertex> corners);
    /// Places a part as `Place` does, where the caller knows that its corners and look are given as they were in the
    /// drawing before, which placed it: it goes where that drawing put it, as `Place` would put it, without looking
    /// at each corner. Nothing is placed, and none is returned, where that drawing has no such part.
    std::optional<float> PlaceAgain(const void* source, std::uint32_t index, const Look& look,
                                    std::span<Vertex> corners);
    /// A part as it is given: its look and how many corners it has.
    struct Given {
        Look Looks;
        std::uint32_t Count = 0;
    };
    /// Places every part of `source`, `parts` in their order from the first, as `PlaceAgain` places each where the
    /// caller knows that they are given as they were in the drawing before, corners and all: they go where that
    /// drawing put them, which is what it noted of them, in one copy. False, with nothing placed, where that drawing
    /// has no such parts in a row.
    bool PlaceAllAgain(const void* source, std::span<const Given> parts);
    /// How many parts the drawing so far put where they were last drawn.
    std::size_t HeldCount() const { return held_; }

private:
    struct Item {
        const void* Source = nullptr;
        std::uint32_t Index = 0;
        Look Looks;
        std::uint32_t First = 0;
        std::uint32_t Count = 0;
    };
    struct Drawn {
        std::vector<Item> Items;
        std::vector<Vertex> Corners;
        void Clear() {
            Items.clear();
            Corners.clear();
        }
    };
    struct Key {
        const void* Source;
        std::uint32_t Index;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

    /// What the step before drew of the part, if it did.
    const Item* Find(const void* source, std::uint32_t index);
    /// Starts on a part of `source`, which meets the corners of the parts of the same source before it.
    void Meet(const void* source);
    /// Notes where the part is drawn now, and where its corners were given and went, for the next part of the same
    /// source to meet them; returns how far the farthest corner went.
    float Note(const void* source, std::uint32_t index, const Look& look, std::span<const Vertex> corners);

    /// What the last step that drew drew, and what this one draws.
    Drawn last_;
    Drawn now_;
    /// The parts come in the same order from frame to frame as a rule: the next one of `last_` is looked at first,
    /// then those up to `NearParts` before or after it, and only once those miss are its parts found by their key.
    std::size_t next_ = 0;
    static constexpr std::size_t NearParts = 8;
    std::unordered_map<Key, std::uint32_t, KeyHash> where_;
    bool indexed_ = false;
    std::uint64_t step_ = ~std::uint64_t{0};
    const void* viewer_ = nullptr;
    const void* target_ = nullptr;
    std::uint64_t viewSerial_ = 0;
    std::size_t held_ = 0;
    /// Where the corners of the first and of the last part of the renderer drawn last were, and where they went, for
    /// the next part of the same renderer to meet them.
    struct Met {
        Vec2 Was;
        Vec2 Went;
    };
    const void* metSource_ = nullptr;
    std::size_t metParts_ = 0;
    std::vector<Met> first_;
    std::vector<Met> lastMet_;
    std::vector<Met> placed_;
};

}  // namespace scorvex::engine
