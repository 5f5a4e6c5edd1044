#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/picture.h"
#include "engine/core/owner.h"
#include "engine/render/atlas.h"
#include "engine/render/damage.h"
#include "engine/render/draw_list.h"
#include "engine/render/kept_under.h"

namespace scorvex::engine {

class Drawer;

struct WindowOptions {
    std::string Title;
    int Width = 1280;
    int Height = 720;
    /// Needs no display, takes no input, leaves the size of the screen alone and draws only for `Capture`.
    bool Offscreen = false;
};

/// The size of a window asked for on a screen whose usable area is given: the size asked for where it fits; on a
/// screen of the other orientation (a tall screen for a wide window), the size turned to its shape first; on a screen
/// still too small, that shape made small enough to be seen whole.
std::pair<int, int> FitWindowSize(const WindowOptions& options, int usableWidth, int usableHeight);

/// The game's window: it feeds `Input` and `Screen`, reports pause, focus and quit, and draws the canvases. A frame
/// that would show what is on screen already is neither drawn nor shown, so a still screen costs next to nothing.
/// Open it with `engine.AddService<Window>(options)` after the `Device`; an engine runs just as well without one.
///
/// What it keeps drawn for the screen's canvases from frame to frame, the still canvases and the still start and end,
/// is in `window_kept.cpp`.
class Window final : public Owner {
public:
    /// Fails when there is no display or no OpenGL ES 3.
    explicit Window(const WindowOptions& options);
    ~Window() override;

    /// Draws the canvases as they are now, at the size of the screen, and reads them back.
    std::shared_ptr<Picture> Capture();
    /// Lays the frame out as `Capture` would, without drawing it. Text and pictures take their exact size once they
    /// have been at rest for a frame, so a capture straight after this shows them as a still screen does.
    void Prepare();
    /// Draws the frame on screen and shows it, unless it would show what is there already; answers whether it did.
    /// The window does this at the end of every frame; an offscreen one leaves it to its owner.
    bool Present();
    /// The drawer that draws the frames. There for checks and benches.
    Drawer& GetDrawer() const { return *drawer_; }
    /// What was drawn last over the world, on screen or for `Capture`: the canvases, turned over while they are kept
    /// in a texture of their own.
    const DrawList& LastFrame() const { return lastCanvases_->List; }
    /// The world that was drawn last under the canvases of the screen. There for checks and benches.
    const DrawList& LastWorld() const { return last_->World; }

    /// Asks for this frame to be drawn and shown even if its draw lists are those of the frame on screen: for pixels
    /// that change where the lists cannot see them. Anything may raise it, at any point of a frame; written textures
    /// and a changed window raise it themselves.
    void MarkFrameDirty() { frameDirty_ = true; }
    /// How many frames have been drawn on screen and shown. There for checks and benches.
    std::int64_t FramesShown() const { return framesShown_; }
    /// Whether a frame draws only what changed since the last, since the window keeps what it shows. A window that
    /// found at its start that it does not looks again once it keeps still, and may find that it does.
    bool DrawsChangesOnly() const;
    /// What the window shows, read back: only where it keeps what it shows. There for checks.
    std::shared_ptr<Picture> ReadShown();
    /// Lets the canvases of the screen keep their pixels in a texture of their own, while they keep still over a world
    /// that does not: a frame drawn by its changes then shows them in one layer over what changed in the world, in
    /// place of every triangle of theirs there. A window that keeps what it shows does it unless told otherwise; an
    /// offscreen one leaves it to its owner.
    void KeepStillCanvases(bool keep) { keepsStillCanvases_ = keep; }
    /// Whether the frame composed last showed the canvases of the screen from that texture. There for checks.
    bool CanvasesKeptApart() const { return canvasesApart_; }
    /// Whether the frame composed last showed the first triangles of the screen's canvases from a texture of their
    /// own, as it does while they keep still under others that change, over no world; only where it keeps still
    /// canvases apart too. There for checks.
    bool StartKeptApart() const { return startApart_; }
    /// Whether the last triangles that keep still over what changes are kept apart from it too. There for checks.
    bool EndKeptApart() const { return keptEnd_ > 0; }
    /// Whether a texture holds the still start alone, which it does only while the screen reads it. There for checks.
    bool HoldsStillStart() const { return stillStart_ != nullptr; }
    /// Whether the frame shown last drew, of shapes of plain colour whose edges fade out that turn between a still
    /// start and end, only the pixels near their edges. There for checks.
    bool DrewEdgesOnly() const { return drewEdges_; }
    /// Whether the frame shown last moved the pixels of the world's still texture, as the still world moved by whole
    /// pixels, rather than drawing it. There for checks.
    bool MovedStillWorld() const { return movedStill_; }
    /// Where the frame shown last was drawn: none when it was drawn whole. There for checks and benches.
    const std::optional<std::vector<PixelBox>>& ShownAreas() const { return shownAreas_; }

    /// Shows where no canvas draws.
    Color Background = Color::Black();

private:
    class Surface;
    /// What one target gets in a frame: a render texture, or the screen when there is none. The world lies under the
    /// canvases.
    struct Layer {
        std::shared_ptr<Texture> Target;
        /// Whether a camera draws into the target, and whether one drew.
        bool HasCameras = false;
        bool HasWorld = false;
        DrawList World;
        std::optional<Color> WorldBackground;
        bool HasCanvases = false;
        DrawList List;

        friend bool operator==(const Layer&, const Layer&) = default;
    };

    void PumpEvents();
    /// Fills `layers` with the frame as the canvases draw it now: the render textures first, the screen last.
    void Compose(std::vector<Layer>& layers);
    /// Whether the canvases of the screen, as `list` holds them, go into a texture of their own that the screen
    /// shows over the world: while they keep still over a world, and the world under them need not. Counts the
    /// frames for it.
    bool UpdateCanvasesApart(const DrawList& list, bool overWorld);
    /// Makes `list` a copy of `from`, unless it is one already.
    static void CopyUnlessHeld(DrawList& list, const DrawList& from);
    /// Fills the screen's list with what shows `canvases` from their texture over the world.
    void ShowCanvasesApart(const DrawList& canvases, DrawList& screen) const;
    /// Whether the first triangles of the screen's canvases, as `list` holds them, go into a texture of their own that
    /// the screen shows under the rest of them: while those keep still under triangles that change, over no world
    /// (`alone`) and from an opaque polygon over the whole screen on. Counts the frames for it.
    bool UpdateStillStart(const DrawList& list, bool alone);
    /// While the start is apart: puts the last triangles of `list`, once they have kept still as long, into a texture
    /// of their own too, which the screen shows over what changes, and takes them back among the rest when they change.
    void UpdateStillEnd(const DrawList& list);
    /// Counts no frames for it any more, and lets its textures go.
    void ForgetStillStart();
    /// Fills `overStillStart_` with what the screen draws over the still start of `canvases`: the texture of the start,
    /// or of the start with the end over it, and then the rest.
    void ShowStillStart(const DrawList& canvases);
    /// The layer that holds what the screen's canvases draw.
    const Layer& CanvasesOf(const std::vector<Layer>& layers) const;
    bool ShowsNothingNew(const std::vector<Layer>& layers) const;
    /// Whether pixels were written into a texture that the layer draws.
    static bool IsWritten(const Layer& layer);
    /// Whether the world shows under the layer's canvases.
    static bool ShowsWorld(const Layer& layer);
    /// Where the screen changes from the frame `before`, once `redrawn_` holds the render textures drawn anew; none
    /// for the whole screen.
    std::optional<std::span<const PixelBox>> ChangedAreas(const std::vector<Layer>& layers,
                                                          const std::vector<Layer>& before);
    /// Fills `redrawn_` with the render textures whose pixels change from the frame `before`, and where.
    void FindRedrawnTextures(const std::vector<Layer>& layers, const std::vector<Layer>& before);
    /// How the pixels of a texture change in this frame, once `redrawn_` holds the render textures drawn before it.
    Damage::Rewrite RewriteOf(const Texture& texture);
    /// Where the pixels that wait to be written into a texture lie, as `Damage` takes them.
    std::span<const PixelBox> PatchedAreas(const Texture& texture);
    /// Answers where the screen was drawn, none for all of it. `screenKept` tells whether the screen still shows
    /// the frame `before`, as the render textures do.
    std::optional<std::span<const PixelBox>> Render(const std::vector<Layer>& layers,
                                                    const std::shared_ptr<Texture>& screenTarget,
                                                    const std::vector<Layer>* before, bool screenKept);

    std::unique_ptr<Surface> surface_;
    std::unique_ptr<Drawer> drawer_;
    Atlas atlas_;
    /// The frame on screen, and the next one.
    std::vector<Layer> shown_;
    std::vector<Layer> next_;
    std::vector<Layer> captured_;
    /// The targets of the last captures, one for each size: a test shoots each screen at a few sizes.
    static constexpr std::size_t MostCaptureTargets = 4;
    std::vector<std::shared_ptr<Texture>> captureTargets_;
    Layer empty_;
    Color shownBackground_ = Color::Black();
    Damage damage_;
    /// A render texture that is drawn anew in this frame: only in `Areas`, or whole when there are none. Its pixels
    /// change only in `Changed`, or anywhere when there are none.
    struct Redrawn {
        const Texture* Target = nullptr;
        std::vector<PixelBox> Areas;
        std::vector<PixelBox> Changed;
    };
    std::vector<Redrawn> redrawn_;
    /// Which still world the world's still texture holds, as the world names them, since it was last drawn; and,
    /// where this frame's is that one moved by whole pixels, the texture and by how much, rightwards and upwards: its
    /// pixels are moved, and only what came into the screen is drawn.
    std::optional<std::int64_t> stillHolds_;
    struct Scrolled {
        const Texture* Of = nullptr;
        int X = 0;
        int Y = 0;
    };
    std::optional<Scrolled> scrolled_;
    bool movedStill_ = false;
    /// Notes which still world the still texture holds once the frame of `layers` is drawn or found the same.
    void NoteStillHeld(const std::vector<Layer>& layers);
    /// The areas of the textures written since they were last drawn, worked out for this frame.
    std::vector<std::pair<const Texture*, std::vector<PixelBox>>> patched_;
    /// What finds the changes in each render texture, which keeps what it worked out for the next frame.
    std::vector<std::pair<const Texture*, std::unique_ptr<Damage>>> textureDamage_;
    /// The layer drawn last, on screen or for `Capture`, and the one of it that holds the screen's canvases.
    const Layer* last_ = &empty_;
    const Layer* lastCanvases_ = &empty_;
    /// Whether the canvases of the screen may keep their pixels in a texture of their own, and whether the frame
    /// composed last showed them from it; the texture, while they keep still over a world that does not; and the serial
    /// of their list, with for how many frames in a row it has been the same, or changed.
    bool keepsStillCanvases_ = false;
    bool canvasesApart_ = false;
    std::shared_ptr<Texture> stillCanvases_;
    std::uint64_t canvasSerial_ = 0;
    int quietCanvasFrames_ = 0;
    int changingCanvasFrames_ = 0;
    /// What the canvases of the screen drew last, unless the screen's layer took it; and, while they are kept apart,
    /// that list turned over and what shows their texture on the screen, with the serial of the list and the texture
    /// that those were made for.
    DrawList screenCanvases_;
    DrawList turnedOver_;
    DrawList showsApart_;
    std::uint64_t apartFrom_ = 0;
    const Texture* apartTexture_ = nullptr;
    /// While the first triangles of the screen's canvases keep still under others that change, as a burst of rays
    /// turns over a still backdrop: whether they are apart, their texture, what draws them there, and what the screen
    /// draws, the texture and then the rest, with the serial of the list that it was made from. The canvases as they
    /// drew last tell how many triangles at their start kept still, and for how many frames in a row.
    bool startApart_ = false;
    std::shared_ptr<Texture> stillStart_;
    DrawList stillStartList_;
    DrawList overStillStart_;
    std::uint64_t overFrom_ = 0;
    DrawList canvasesBefore_;
    std::size_t stillTriangles_ = 0;
    int stillStartFrames_ = 0;
    /// For how many frames that changed the start has stayed apart since it went, and how many times as long as at
    /// first it waits to go apart again, for one that went back soon.
    int apartFrames_ = 0;
    int slowStart_ = 1;
    /// The pixels shown in the frames since the start last changed, which tell whether keeping it apart would spare
    /// more than its copies cost.
    std::int64_t waitedPixels_ = 0;
    /// While the start is apart, the last triangles that keep still as long over those that change: their texture,
    /// shown blended over the cells of the screen that they reach, what draws them there and the quads that show it;
    /// how many triangles at the end kept still, for how many frames in a row, and how many of them are apart; and
    /// whether those that keep still reach every cell of the screen, which keeps them among the rest.
    std::shared_ptr<Texture> stillEnd_;
    DrawList stillEndList_;
    DrawnPiece showsEnd_;
    std::size_t endTriangles_ = 0;
    std::size_t keptEnd_ = 0;
    int stillEndFrames_ = 0;
    /// How many frames the end has been apart, and how many times as long as at first it waits to go apart again.
    int endApartFrames_ = 0;
    int slowEnd_ = 1;
    bool endSpansScreen_ = false;
    /// While the end is apart: the start with the end over it, in a texture of its own, and what draws it there; and
    /// whether the screen shows that, with the triangles between them drawn beneath the end's texels.
    std::shared_ptr<Texture> stillBoth_;
    DrawList stillBothList_;
    bool beneathEnd_ = false;
    /// Boxes that hold all of the end that is not clear.
    std::vector<PixelBox> endReach_;
    /// Boxes where the end is opaque, whatever lies under it.
    std::vector<PixelBox> endOpaque_;
    /// A shape of plain colour whose edges fade out over a pixel, as the triangles drawn beneath the end draw a turning
    /// ray: the corners where the fade ends and where the colour is whole, and for each edge how far in a point lies,
    /// 0 where the fade ends and 1 where the colour is whole, as a x + b y + c.
    struct Fringe {
        std::size_t Corners = 0;
        std::array<Vec2, 4> Outer;
        std::array<Vec2, 4> Inner;
        std::array<std::array<float, 3>, 4> Inside;
        std::array<std::uint8_t, 4> Rgba{};
    };
    /// Whether the triangles of `rest` are all such shapes, each with its faded edges, and which: into `fringes`.
    static bool FindFringes(const DrawnPiece& rest, std::vector<Fringe>& fringes);
    /// Fills `fringeList_` with what draws the pixels that change where the shapes of the frame on screen become those
    /// of the frame composed last, and `fringeBoxes_` with where shapes meet, which the lists draw as they are; answers
    /// whether it could.
    bool DrawFringes(Vec2 size);
    /// Where the start is one opaque polygon over the screen whose colour changes evenly across it, that colour, for
    /// each of red, green, blue and alpha as a x + b y + c: the shapes are then drawn over it without reading it.
    std::optional<std::array<std::array<float, 3>, 4>> startColour_;
    /// While the rays between the start and the end are such shapes: those of the frame composed last and of the frame
    /// on screen, each with what they lie between, 0 for none; what redraws the pixels that change between them, the
    /// boxes where shapes meet, the boxes of all that it draws, and the indices of its parts where the end is clear
    /// while it is made. Whether the frame being drawn, and the one shown last, drew the shapes so.
    std::vector<Fringe> fringes_;
    std::vector<Fringe> shownFringes_;
    std::uint64_t fringesOver_ = 0;
    std::uint64_t shownFringesOver_ = 0;
    DrawList fringeList_;
    std::vector<PixelBox> fringeBoxes_;
    std::vector<PixelBox> fringeAreas_;
    std::vector<std::uint32_t> fringeIndices_;
    bool drawsEdges_ = false;
    bool drewEdges_ = false;
    /// What keeps still under the render textures that the screen shows, over no world.
    KeptUnder keptUnder_;
    bool frameDirty_ = true;
    std::int64_t framesShown_ = 0;
    std::optional<std::vector<PixelBox>> shownAreas_;
};

}  // namespace scorvex::engine
