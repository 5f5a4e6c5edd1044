#pragma once

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/picture.h"
#include "engine/render/damage.h"
#include "engine/render/draw_list.h"
#include "engine/render/occlusion.h"

namespace scorvex::engine {

/// Turns draw lists into OpenGL ES 3 calls. It needs a current context for all its life.
///
/// What each piece of a frame drawn by areas draws, and in which calls, is planned in `drawer.cpp`, which cuts
/// triangles to their pieces by `piece_cuts.h`; its programs are made in `drawer_programs.cpp`, its drawing state set
/// in `drawer_state.cpp`, and its buffers and textures written and read back in `drawer_upload.cpp`.
class Drawer {
public:
    Drawer();
    Drawer(const Drawer&) = delete;
    Drawer& operator=(const Drawer&) = delete;
    ~Drawer();

    /// Draws into a render texture, or into the window when there is no `target`. Without a `background` the list
    /// goes over what is there. Given `areas`, which must not overlap, it draws inside them only, and everywhere else
    /// leaves the pixels as they are.
    void Draw(const DrawList& list, const std::shared_ptr<Texture>& target, std::optional<Color> background,
              std::span<const PixelBox> areas = {});
    /// Draws the lists in turn, each over the one before, as that many calls of `Draw` would. Inside `areas`, what an
    /// opaque shape drawn later hides is not drawn at all. Given the lists `before` that the target shows, as this
    /// drawer drew them there last, a part of an area that an opaque shape covers in both, with the same triangles
    /// over it, is left as it is.
    void Draw(std::span<const DrawList* const> lists, const std::shared_ptr<Texture>& target,
              std::optional<Color> background, std::span<const PixelBox> areas = {},
              std::span<const DrawList* const> before = {});
    /// Moves the pixels of a render texture that it drew into by `right` and `up` pixels, in the target's own
    /// pixels from its lower left as a list places them; the pixels that nothing moved into keep what they held.
    /// False, with nothing moved, where it holds no pixels of that texture or the move takes them all off it.
    bool Scroll(const std::shared_ptr<Texture>& target, int right, int up);
    /// Once the areas of a render texture that `Scroll` moved have been drawn, and nothing else since: brings the copy
    /// of it turned over that fills the window up to date there, which the move moved with it.
    void MirrorAreas(const std::shared_ptr<Texture>& target, std::span<const PixelBox> areas);
    /// Reads a render texture back, the top row first.
    std::shared_ptr<Picture> Read(const std::shared_ptr<Texture>& target);
    /// Reads back what has been drawn into the window, of that size, the top row first.
    std::shared_ptr<Picture> ReadWindow(int width, int height);
    /// Frees the memory of textures that nobody holds any more.
    void ReleaseUnused();
    /// How many boxes of the window it has filled with a render texture's texels by copying them rather than drawing.
    /// There for checks.
    std::uint64_t BoxesCopied() const { return boxesCopied_; }
    /// How many calls it has made that draw triangles. There for checks.
    std::uint64_t CallsMade() const { return callsMade_; }

private:
    struct Program {
        unsigned Name = 0;
        int Projection = -1;
        /// The projection last given to it, which it keeps.
        mutable std::array<float, 4> Shown{NAN, NAN, NAN, NAN};
    };
    /// What the drawing state is known to be since a call started, so that a part sets only what it does not share with
    /// the one drawn before it.
    struct Applied {
        unsigned Program = 0;
        unsigned Texture = 0;
        unsigned Sampler = 0;
        unsigned Under = 0;
        std::optional<bool> Blends;
        std::optional<Stencil> Masking;
        /// The framebuffer bound for reading.
        unsigned Reads = 0;
    };
    /// The state that a part draws in.
    struct State {
        const Program* Program = nullptr;
        /// None where it reads no texture.
        unsigned Texture = 0;
        unsigned Sampler = 0;
        /// The texture under `Texture` that a shaped part reads too, none for the others.
        unsigned Under = 0;
        bool Blends = false;
        Stencil Masking;

        bool operator==(const State&) const = default;
    };
    struct Resident {
        std::weak_ptr<Texture> Source;
        unsigned Name = 0;
        unsigned Framebuffer = 0;
        unsigned DepthStencil = 0;
        /// Whether every texel is known to be opaque: written, all of it, with nothing but opaque texels.
        bool Opaque = false;
        /// Whether it holds blue, green and red in that order, as a render texture copied into the window does.
        bool Bgra = false;
        /// How many times it has been drawn into or written, and the count of draws into the window then.
        std::uint64_t Drawn = 0;
        std::uint64_t DrawnAt = 0;
        /// A copy of a render texture turned upside down, and the count of `Drawn` that it copies.
        unsigned Mirror = 0;
        unsigned MirrorFramebuffer = 0;
        std::uint64_t Mirrored = 0;
        /// The count of `Drawn` that a `Scroll` that moved the copy too left, until what came in is drawn there.
        std::uint64_t MirrorMoved = 0;

        void Release();
    };

    /// How a part reads its batch's texture.
    enum class Reading : std::uint8_t {
        AsBatch,
        /// Not at all: its triangles sample only the white corner of their page.
        None,
        /// Without filtering: its triangles show their texels one to a pixel, each on its pixel.
        Unfiltered,
    };
    /// Indices of a batch to draw in one call.
    struct Part {
        const Batch* Drawn = nullptr;
        std::uint32_t First = 0;
        std::uint32_t Count = 0;
        Reading Reads = Reading::AsBatch;
        /// Whether its triangles draw opaque colour on every pixel, so that blending would change nothing.
        bool Opaque = false;
        /// Whether any of its triangles takes colour out.
        bool Greys = true;
        /// Which of the lists drawn together it is of.
        std::uint32_t From = 0;
        /// Whether each of its triangles has one colour at all its corners.
        bool Flat = false;
    };
    static Program Link(const char* fragmentBody, bool greys = true, bool flat = false, bool rimmed = false);
    static Program LinkShaped(bool end, bool below);
    /// Gathers the triangles of the lists that reach into each area, less those that an occluder hides there:
    /// `parts_` for one piece of `occlusion_` after another, ending at `ends_`, with their indices in `selected_`.
    void Select(std::span<const DrawList* const> lists, std::span<const PixelBox> areas,
                std::span<const DrawList* const> before);
    /// Adds the parts for `count` indices of `batch` in `indices` from `first`: long runs of triangles that need not
    /// read the texture, need not filter it, or need not blend, apart from the rest. Drawn `within` a piece of the
    /// target, a run is long by the pixels that it covers there.
    void AddParts(const DrawList& list, const Batch& batch, std::span<const std::uint32_t> indices, std::uint32_t first,
                  std::uint32_t count, std::uint32_t from = 0, const PixelBox* within = nullptr);
    /// Draws each list whole over the one before, from a buffer of its own, once the target is bound.
    void DrawWhole(std::span<const DrawList* const> lists, const std::shared_ptr<Texture>& target,
                   std::optional<Color> background, const std::array<float, 4>& projection);
    /// Fills `steps_` with what each piece that is not kept draws, in its order, once `Select` has gathered its
    /// parts: a clear, then its parts, each list that masks after a clear of the stencil.
    void PlanSteps(std::span<const DrawList* const> lists, std::optional<Color> background);
    /// Fills `operations_` with what the steps do, copies and clears and calls of as many steps in one state as can
    /// share one, and `drawn_` and `cut_` with the triangles of those calls, cut to their pieces where they can be.
    void PlanOperations(std::span<const DrawList* const> lists, const std::shared_ptr<Texture>& target);
    /// Does the operations, once the buffers hold what they draw, each clear and call under its piece's scissor where
    /// it needs one.
    void RunOperations(const std::shared_ptr<Texture>& target, Vec2 size, std::optional<Color> background,
                       const std::array<float, 4>& projection);
    const Resident& Upload(const std::shared_ptr<Texture>& texture);
    /// Where the vertices of each list start in the vertex buffer, one list after another: `offsets_`, whose last
    /// is where the vertices that no list holds start.
    void PlaceVertices(std::span<const DrawList* const> lists);
    /// Puts the vertices of the lists one after another in the vertex buffer, from `offsets_`, writing only those
    /// that it does not hold there already, and `cut` after them: storage made anew each frame costs the software
    /// renderer more than the bytes written into it. Of a list drawn in the place of the one of `before` that the
    /// buffer holds, only the vertices that differ are written.
    void UploadVertices(std::span<const DrawList* const> lists, std::span<const Vertex> cut = {},
                        std::span<const DrawList* const> before = {});
    /// Writes the stretches of `vertices` that differ from `held`, which the buffer holds from `offset` on.
    void WriteChanged(std::span<const Vertex> vertices, std::span<const Vertex> held, std::uint32_t offset);
    void UploadIndices(std::span<const std::uint32_t> indices);
    /// Whether the first polygon of the part covers every pixel of a target of that size with opaque colour.
    static bool Hides(const DrawList& list, const Part& part, Vec2 size);
    /// A copy of a render texture's texels into a box of the window.
    struct Copy {
        unsigned From = 0;
        std::array<int, 4> Texels{};
        PixelBox Box;
    };
    /// How to copy the part's render texture into `box` of the window, rather than draw it there, where the part shows
    /// it unchanged and texel for pixel, either way up, over all of the box; none where it cannot. `corners` are the
    /// part's indices into `vertices`: a quad, or a triangle of one that holds the box alone.
    std::optional<Copy> CopyOf(const Part& part, std::span<const Vertex> vertices,
                               std::span<const std::uint32_t> corners, const PixelBox& box);
    void Blit(const Copy& copy);
    /// Binds the framebuffer that copies read from, where another is bound.
    void ReadFrom(unsigned framebuffer);
    /// Makes the resident render texture hold its channels in the window's order, keeping its pixels: the software
    /// renderer copies such a texture into the window by rows of memory, at a small share of what drawing it costs,
    /// and reads it back slower. Answers whether it could.
    bool Reorder(Resident& resident, int width, int height);
    /// The framebuffer of the resident render texture's copy turned upside down, as it is now, or none where the
    /// renderer cannot make one.
    unsigned Mirror(Resident& resident, int width, int height);
    State StateOf(const Part& part) const;
    void Apply(const Part& part, const std::array<float, 4>& projection);
    void Apply(const State& state, const std::array<float, 4>& projection);
    /// Sets the stencil test and what it writes, and whether colour is written.
    void ApplyStencil(Stencil stencil);

    Program plain_;
    Program textured_;
    Program masking_;
    /// As those two, for triangles that keep all their colour.
    Program plainInColour_;
    Program texturedInColour_;
    /// As those four, for triangles of one colour.
    Program plainFlat_;
    Program texturedFlat_;
    Program plainFlatInColour_;
    Program texturedFlatInColour_;
    /// Triangles drawn beneath texels that the target shows already, in those four ways.
    Program beneath_;
    Program beneathInColour_;
    Program beneathFlat_;
    Program beneathFlatInColour_;
    /// Pictures drawn over their rims, in those four ways.
    Program rimmed_;
    Program rimmedInColour_;
    Program rimmedFlat_;
    Program rimmedFlatInColour_;
    /// Shaped colour beneath the end over a texture of what lies under it, or over colour given at the corners; and
    /// the same with no end.
    Program shaped_;
    Program shapedOverColour_;
    Program shapedUnder_;
    Program shapedOnColour_;
    unsigned vertexArray_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    std::ptrdiff_t vertexCapacity_ = 0;
    std::ptrdiff_t indexCapacity_ = 0;
    /// What the vertex buffer holds for each list of the last upload: the list's serial, where its vertices start
    /// and how many of them.
    struct Held {
        std::uint64_t Serial = 0;
        std::uint32_t Offset = 0;
        std::uint32_t Count = 0;
    };
    std::vector<Held> held_;
    unsigned filtered_ = 0;
    /// For the atlas's pages, whose sides are a power of two, where the software renderer wraps a read round the
    /// texture for less than it keeps one to the edge. Nothing drawn from a page reads past its edge: each picture and
    /// glyph on it has a texel round it, and what the rim of a part reads beyond that it does not take.
    unsigned filteredPage_ = 0;
    unsigned unfiltered_ = 0;
    std::unordered_map<const Texture*, Resident> residents_;
    /// What `Scroll` copies a texture's pixels through, of the size and order of channels of the last it moved, and
    /// the count of draws into the window then: let go once it has not served for a while.
    struct ScrollCopy {
        unsigned Name = 0;
        unsigned Framebuffer = 0;
        int Width = 0;
        int Height = 0;
        bool Bgra = false;
        std::uint64_t UsedAt = 0;

        void Release();
    };
    ScrollCopy scrollCopy_;
    /// Whether render textures may hold their channels in the order of the window's.
    bool bgraTargets_ = false;
    /// How many times the window has been drawn into.
    std::uint64_t windowDraws_ = 0;
    std::uint64_t boxesCopied_ = 0;
    std::uint64_t callsMade_ = 0;
    /// Texels of a patch in that order.
    std::vector<std::uint8_t> swapped_;
    Applied applied_;
    /// A clear of a piece where there is no part, or a part drawn there.
    struct Step {
        std::uint32_t Piece = 0;
        const Part* Drawn = nullptr;
        bool ClearsColour = false;
        bool ClearsStencil = false;
        /// The state that the part draws in, and whether that is the rimmed one of the parts around it, with no rim.
        State In;
        bool WithoutRim = false;
    };
    /// Lets a small textured part between two rimmed ones of its piece draw in their state, with no rim, which draws
    /// its pixels alike: the three then go in one call.
    void JoinBetweenRims(std::span<const DrawList* const> lists, std::size_t first, const PixelBox& box);
    /// Whether parts in the state `between` draw the same pixels in the rimmed state `rimmed`, given no rim.
    bool DrawsAlikeRimmed(const State& between, const State& rimmed) const;
    std::vector<Step> steps_;
    /// What drawing by areas does, in its order: clears and copies within a piece, and calls that draw indices of
    /// `drawn_` in one state, under the scissor of a piece only where they are not cut to their pieces.
    struct Operation {
        enum class Kind : std::uint8_t { Clear, Copy, Draw };
        Kind Does = Kind::Draw;
        std::uint32_t Piece = 0;
        bool ClearsColour = false;
        bool ClearsStencil = false;
        Copy Copied;
        const Part* Drawn = nullptr;
        State In;
        bool Scissored = false;
        std::uint32_t First = 0;
        std::uint32_t Count = 0;
    };
    std::vector<Operation> operations_;
    std::vector<std::uint32_t> drawn_;
    /// The corners of triangles cut to their pieces, which the vertex buffer holds after the lists' own.
    std::vector<Vertex> cut_;
    /// The corners of a part drawn with no rim, and its triangles' indices into them.
    std::vector<Vertex> unrimmed_;
    std::vector<std::uint32_t> unrimmedCorners_;
    /// For each piece with steps left, where its next step is.
    std::vector<std::size_t> heads_;
    /// For each step, how many runs of steps in one state its piece has left from it on.
    std::vector<std::uint32_t> runsLeft_;
    std::vector<Part> parts_;
    std::vector<std::size_t> ends_;
    std::vector<std::uint32_t> selected_;
    /// The areas of a frame, largest first: less their sizes, and where each lies among them.
    std::vector<std::pair<std::int64_t, std::size_t>> largestFirst_;
    Occlusion occlusion_;
    std::vector<std::uint32_t> offsets_;
    /// The textures written, or drawn into, since the window was last drawn.
    std::vector<const Texture*> touched_;
    /// The picture that `Read` gave last.
    std::shared_ptr<Picture> lastRead_;
};

}  // namespace scorvex::engine
