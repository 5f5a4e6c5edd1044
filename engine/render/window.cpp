#include "engine/render/window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <GLES3/gl3.h>
#include <SDL.h>
#include <boost/container/small_vector.hpp>
#include <dlfcn.h>
#include <fmt/format.h>
#include <link.h>

#include "base/failures.h"
#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/render/drawer.h"
#include "engine/render/occlusion.h"
#include "engine/render/shown_pixels.h"
#include "engine/ui/input.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_system.h"
#include "engine/world/world.h"

namespace scorvex::engine {
namespace {

constexpr int LeastWidth = 640;
constexpr int LeastHeight = 360;
/// The share of the screen that a window too big for it takes, leaving room for the frame and the panels.
constexpr double ShareOfASmallScreen = 0.9;

// Keys go by their place on the keyboard, so that shortcuts work in any layout.
constexpr std::pair<SDL_Scancode, Key> NamedKeys[] = {
    {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_AC_BACK, Key::Back},
    {SDL_SCANCODE_RETURN, Key::Enter},
    {SDL_SCANCODE_KP_ENTER, Key::Enter},
    {SDL_SCANCODE_TAB, Key::Tab},
    {SDL_SCANCODE_SPACE, Key::Space},
    {SDL_SCANCODE_BACKSPACE, Key::Backspace},
    {SDL_SCANCODE_DELETE, Key::Delete},
    {SDL_SCANCODE_LEFT, Key::Left},
    {SDL_SCANCODE_RIGHT, Key::Right},
    {SDL_SCANCODE_UP, Key::Up},
    {SDL_SCANCODE_DOWN, Key::Down},
    {SDL_SCANCODE_HOME, Key::Home},
    {SDL_SCANCODE_END, Key::End},
    {SDL_SCANCODE_PAGEUP, Key::PageUp},
    {SDL_SCANCODE_PAGEDOWN, Key::PageDown},
    {SDL_SCANCODE_LSHIFT, Key::LeftShift},
    {SDL_SCANCODE_RSHIFT, Key::RightShift},
    {SDL_SCANCODE_LCTRL, Key::LeftControl},
    {SDL_SCANCODE_RCTRL, Key::RightControl},
    {SDL_SCANCODE_LALT, Key::LeftAlt},
    {SDL_SCANCODE_RALT, Key::RightAlt},
    {SDL_SCANCODE_0, Key::Digit0},
};

constexpr std::tuple<SDL_Scancode, SDL_Scancode, Key> KeyRuns[] = {
    {SDL_SCANCODE_A, SDL_SCANCODE_Z, Key::A},
    {SDL_SCANCODE_1, SDL_SCANCODE_9, Key::Digit1},
    {SDL_SCANCODE_F1, SDL_SCANCODE_F12, Key::F1},
};

std::optional<Key> KeyOf(SDL_Scancode code) {
    for (const auto& [named, key] : NamedKeys) {
        if (code == named) return key;
    }
    for (const auto& [first, last, key] : KeyRuns) {
        if (code >= first && code <= last) return static_cast<Key>(static_cast<int>(key) + (code - first));
    }
    return std::nullopt;
}

std::optional<PointerButton> ButtonOf(int button) {
    if (button == SDL_BUTTON_LEFT) return PointerButton::Primary;
    if (button == SDL_BUTTON_RIGHT) return PointerButton::Secondary;
    if (button == SDL_BUTTON_MIDDLE) return PointerButton::Middle;
    return std::nullopt;
}

[[noreturn]] void Fail(std::string_view what) {
    throw InvalidOperationException(fmt::format("{}: {}", what, SDL_GetError()));
}

/// Graphics drivers keep caches in globals that they never free, so unloading one along with its window would turn
/// those into leaks.
void KeepLibrariesLoaded() {
    std::vector<std::string> names;
    const auto note = [](dl_phdr_info* library, std::size_t, void* list) {
        static_cast<std::vector<std::string>*>(list)->emplace_back(library->dlpi_name);
        return 0;
    };
    dl_iterate_phdr(note, &names);
    for (const std::string& name : names) dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

/// The software renderer spreads a frame over a thread for every core unless told otherwise. A frame drawn by its
/// changes is too small for that: waking the threads costs more than they save. A battle at rest took 39% of a core
/// at 1280x720 on 15 threads and 28% on 2, which still draw a whole 1920x1080 battle in 11 ms. Other renderers do
/// not read the setting, and one that the user made stays.
constexpr const char* SoftwareRendererThreads = "2";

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

/// Boxes drawn in a frame go to the display as one that holds them all where that adds no more than this share of the
/// window's pixels: a battle whose fighters stir in two places took 8.7-10.2% of a core at 1280x720 shown in one box,
/// against 10.1-10.5% in two, while the display spent 0.1% of a core more.
constexpr std::int64_t SpareShownShare = 4;

/// The side of the cells of the screen, in pixels, over which the texture of still canvases is shown where they draw.
constexpr int CanvasCell = 32;
/// The same for the texture of the canvases' still end, which shows in every changed box of a frame: the league
/// popup's glow, badge and texts over the turning rays took 4% fewer instructions a frame in cells of 16 than of 32.
constexpr int EndCell = 16;
/// How many pixels joining two of the boxes that the end reaches may add, for fewer cuts of what goes beneath it.
constexpr std::int64_t EndReachSpare = 64 * 64;

/// Keeps SDL's video running.
class Video {
public:
    explicit Video(bool offscreen) {
        // Before the first context, which reads it; setenv leaves a value that is already there.
        setenv("LP_NUM_THREADS", SoftwareRendererThreads, 0);
        // A window for the display, opened after one without it, must not land on the driver that one chose.
        if (offscreen) {
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        } else {
            SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        }
        // A test must still die of the signal that is meant to end it.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, offscreen ? "1" : "0");
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail("There is no display");
    }
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;
    ~Video() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

/// How many pixels more a copy to the display may take to spare another copy. Each copy waits for the display to
/// answer: the twenty-four bulbs of the casino's rim, copied each by itself, took nearly a fifth of the game's time at
/// rest. The pixels themselves go through memory that the display shares with the game.
constexpr std::int64_t PixelsWorthACopy = 256 * 256;

/// Shows rectangles of what is drawn in the window without showing the rest, where the window's context is a GLX one
/// with GLX_MESA_copy_sub_buffer, as the software renderer's is: a swap sends every pixel of the window to the
/// display, which costs a still battle more than drawing what changed in it.
class AreaShower {
public:
    /// For the context that is current, ready only if it has what it needs.
    static AreaShower ForCurrentContext() {
        AreaShower shower;
        for (const char* name : {"libGLX.so.0", "libGL.so.1"}) {
            if (void* library = dlopen(name, RTLD_LAZY | RTLD_NOLOAD)) {
                shower.Find(library);
                dlclose(library);
                if (shower.IsReady()) break;
            }
        }
        return shower;
    }

    bool IsReady() const { return copy_ != nullptr; }

    /// The boxes, from the lower left corner of the window, and maybe pixels around them: outside the boxes, what is
    /// drawn there is what the display shows already.
    void Show(std::span<const PixelBox> boxes) {
        shown_.assign(boxes.begin(), boxes.end());
        JoinClose(shown_, PixelsWorthACopy);
        for (const PixelBox& box : shown_)
            copy_(display_, drawable_, box.Left, box.Bottom, box.Right - box.Left, box.Top - box.Bottom);
    }

private:
    using Lookup = void* (*)(const unsigned char*);
    using Current = void* (*)();
    using CurrentDrawable = unsigned long (*)();
    using QueryContext = int (*)(void*, void*, int, int*);
    using QueryExtensions = const char* (*)(void*, int);
    using CopySubBuffer = void (*)(void*, unsigned long, int, int, int, int);

    template <typename Function>
    static Function Symbol(void* library, const char* name) {
        return reinterpret_cast<Function>(dlsym(library, name));
    }

    void Find(void* library) {
        const auto lookup = Symbol<Lookup>(library, "glXGetProcAddressARB");
        const auto context = Symbol<Current>(library, "glXGetCurrentContext");
        const auto display = Symbol<Current>(library, "glXGetCurrentDisplay");
        const auto drawable = Symbol<CurrentDrawable>(library, "glXGetCurrentDrawable");
        const auto query = Symbol<QueryContext>(library, "glXQueryContext");
        const auto extensions = Symbol<QueryExtensions>(library, "glXQueryExtensionsString");
        // Not a GLX context when there is none current: the window's is then another kind.
        if (!lookup || !context || !display || !drawable || !query || !extensions || !context()) return;
        constexpr int Screen = 0x800C;
        int screen = 0;
        if (query(display(), context(), Screen, &screen) != 0) return;
        const char* named = extensions(display(), screen);
        if (!named || std::string_view(named).find("GLX_MESA_copy_sub_buffer") == std::string_view::npos) return;
        display_ = display();
        drawable_ = drawable();
        copy_ = reinterpret_cast<CopySubBuffer>(lookup(reinterpret_cast<const unsigned char*>("glXCopySubBufferMESA")));
    }

    void* display_ = nullptr;
    unsigned long drawable_ = 0;
    CopySubBuffer copy_ = nullptr;
    std::vector<PixelBox> shown_;
};

/// Tells whether an X display has events for the program, where the window's context is a GLX one. Pumping the events
/// reads the display's connection several times over in every frame, a tenth of what a battle at rest costs the game
/// itself; one read tells whether there is anything to pump.
class EventWatch {
public:
    /// For the context that is current; one that is no GLX context on an X display is pumped in every frame.
    static EventWatch ForCurrentContext() {
        EventWatch watch;
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || std::string_view(driver) != "x11") return watch;
        void* glx = dlopen("libGLX.so.0", RTLD_LAZY | RTLD_NOLOAD);
        if (!glx) glx = dlopen("libGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
        void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        if (glx && x11) {
            const auto display = reinterpret_cast<void* (*)()>(dlsym(glx, "glXGetCurrentDisplay"));
            watch.display_ = display ? display() : nullptr;
            watch.queued_ = reinterpret_cast<Queued>(dlsym(x11, "XEventsQueued"));
        }
        if (glx) dlclose(glx);
        if (x11) dlclose(x11);
        if (!watch.display_) watch.queued_ = nullptr;
        return watch;
    }

    /// Whether to pump the events now: when the display has sent some, and every few frames besides, for the work that
    /// the pump does of its own (focus that changes a moment after its event, signals, the screen saver).
    bool ShouldPump() {
        if (!queued_ || ++quietFrames_ >= MostQuietFrames || queued_(display_, QueuedAfterReading) > 0) {
            quietFrames_ = 0;
            return true;
        }
        return false;
    }

private:
    using Queued = int (*)(void*, int);
    /// The events already read, and those that one read of the connection brings, without sending what waits to go.
    static constexpr int QueuedAfterReading = 1;
    static constexpr int MostQuietFrames = 8;

    void* display_ = nullptr;
    Queued queued_ = nullptr;
    int quietFrames_ = 0;
};

/// The square cells of the target, `cell` pixels wide, that the triangles of `drawn` reach, as rectangles that do not
/// overlap: each run of reached cells in a row goes on through the rows above that have the same run.
std::vector<PixelBox> CellsReached(const DrawList& drawn, int cell) {
    const Vec2 size = drawn.TargetSize();
    const std::span<const Vertex> vertices = drawn.Vertices();
    const std::span<const std::uint32_t> indices = drawn.Indices();
    const int columns = (static_cast<int>(size.X) + cell - 1) / cell;
    const int rows = (static_cast<int>(size.Y) + cell - 1) / cell;
    std::vector<bool> reached(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    const auto cellOf = [cell](float at, int count) {
        return std::clamp(static_cast<int>(std::floor(at / cell)), 0, count - 1);
    };
    for (std::size_t at = 0; at + 2 < indices.size(); at += 3) {
        const Vec2 a = vertices[indices[at]].Position;
        const Vec2 b = vertices[indices[at + 1]].Position;
        const Vec2 c = vertices[indices[at + 2]].Position;
        const int left = cellOf(std::min({a.X, b.X, c.X}), columns);
        const int right = cellOf(std::max({a.X, b.X, c.X}), columns);
        const int bottom = cellOf(std::min({a.Y, b.Y, c.Y}), rows);
        const int top = cellOf(std::max({a.Y, b.Y, c.Y}), rows);
        for (int row = bottom; row <= top; ++row) {
            for (int column = left; column <= right; ++column)
                reached[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + column] = true;
        }
    }
    std::vector<PixelBox> boxes;
    const auto add = [&](int fromColumn, int toColumn, int fromRow, int toRow) {
        boxes.push_back({fromColumn * cell, fromRow * cell, std::min(toColumn * cell, static_cast<int>(size.X)),
                         std::min(toRow * cell, static_cast<int>(size.Y))});
    };
    struct Run {
        int From;
        int To;
        int FirstRow;
    };
    std::vector<Run> open;
    std::vector<Run> next;
    for (int row = 0; row <= rows; ++row) {
        next.clear();
        for (int column = 0; row < rows && column < columns;) {
            const auto isReached = [&](int at) {
                return reached[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + at];
            };
            if (!isReached(column)) {
                ++column;
                continue;
            }
            const int from = column;
            while (column < columns && isReached(column)) ++column;
            const auto same =
                std::ranges::find_if(open, [&](const Run& run) { return run.From == from && run.To == column; });
            next.push_back({from, column, same == open.end() ? row : same->FirstRow});
            if (same != open.end()) same->To = -1;
        }
        for (const Run& run : open) {
            if (run.To >= 0) add(run.From, run.To, run.FirstRow, row);
        }
        std::swap(open, next);
    }
    return boxes;
}

/// Makes `texture` a render target of `width` by `height` unless it is one of that size already.
void KeepTargetSized(std::shared_ptr<Texture>& texture, int width, int height) {
    if (!texture || texture->Width != width || texture->Height != height) {
        texture = std::make_shared<Texture>(width, height, Texture::Use::Target);
    }
}

/// Adds to `screen` the quads that show `texture`, which holds what is drawn turned over, texel for pixel and blended,
/// over `boxes`.
void ShowOver(std::span<const PixelBox> boxes, const std::shared_ptr<Texture>& texture, DrawList& screen) {
    screen.Use(texture, true, false);
    for (const PixelBox& box : boxes) {
        screen.AddTexelForPixel({static_cast<float>(box.Left), static_cast<float>(box.Bottom)},
                                {static_cast<float>(box.Right), static_cast<float>(box.Top)});
    }
}

/// Adds to `screen` the quads that show `texture`, which holds what `drawn` draws turned over, texel for pixel and
/// blended, over the square cells of the screen, `cell` pixels wide, that the triangles of `drawn` reach.
void ShowOverCells(const DrawList& drawn, const std::shared_ptr<Texture>& texture, DrawList& screen, int cell) {
    ShowOver(CellsReached(drawn, cell), texture, screen);
}

/// How many triangles at the ends of both lists, up to `most`, draw alike: the same corners, in batches of the same
/// way, each as many triangles from the end.
std::size_t AlikeAtEnd(const DrawList& before, const DrawList& now, std::size_t most) {
    const std::span<const std::uint32_t> beforeIndices = before.Indices();
    const std::span<const std::uint32_t> nowIndices = now.Indices();
    const std::span<const Batch> beforeBatches = before.Batches();
    const std::span<const Batch> nowBatches = now.Batches();
    most = std::min({most, beforeIndices.size() / 3, nowIndices.size() / 3});
    std::size_t beforeBatch = beforeBatches.size();
    std::size_t nowBatch = nowBatches.size();
    std::size_t triangles = 0;
    for (; triangles < most; ++triangles) {
        const std::size_t was = beforeIndices.size() - 3 * (triangles + 1);
        const std::size_t is = nowIndices.size() - 3 * (triangles + 1);
        while (beforeBatch > 0 && beforeBatches[beforeBatch - 1].FirstIndex > was) --beforeBatch;
        while (nowBatch > 0 && nowBatches[nowBatch - 1].FirstIndex > is) --nowBatch;
        if (beforeBatch == 0 || nowBatch == 0) break;
        const Batch& a = beforeBatches[beforeBatch - 1];
        const Batch& b = nowBatches[nowBatch - 1];
        if (a.Look != b.Look || a.Masking != b.Masking) break;
        bool same = true;
        for (std::size_t corner = 0; corner < 3 && same; ++corner) {
            same = std::memcmp(&before.Vertices()[beforeIndices[was + corner]],
                               &now.Vertices()[nowIndices[is + corner]], sizeof(Vertex)) == 0;
        }
        if (!same) break;
    }
    return triangles;
}

/// Leaves out the last `indices` of what `piece` holds.
void DropLast(DrawnPiece& piece, std::size_t indices) {
    indices = std::min(indices, piece.Indices.size());
    piece.Indices.resize(piece.Indices.size() - indices);
    while (indices > 0 && !piece.Runs.empty()) {
        DrawnPiece::Run& run = piece.Runs.back();
        const auto taken = static_cast<std::uint32_t>(std::min<std::size_t>(run.IndexCount, indices));
        run.IndexCount -= taken;
        indices -= taken;
        if (run.IndexCount == 0) piece.Runs.pop_back();
    }
}

/// A convex polygon as it is cut along the sides of boxes. Those of the canvases have a few corners, and one is cut at
/// every frame that a burst of rays turns: they are kept out of the heap.
using CutPolygon = boost::container::small_vector<Vertex, 8>;

/// Where the edge from `a` to `b` crosses an upright line at `x == at`, or a level one at `y == at`, with the colours
/// and texels of its ends carried there. Polygons that share the edge go along it in turn, one from each end: the
/// point is worked out from the same end for both, so that they meet there to the bit and no pixel centre falls
/// between them or under both.
Vertex CutOf(const Vertex& a, const Vertex& b, bool level, float at) {
    const auto before = [](const Vertex& one, const Vertex& other) {
        return one.Position.X < other.Position.X ||
               (one.Position.X == other.Position.X && one.Position.Y < other.Position.Y);
    };
    const Vertex& from = before(b, a) ? b : a;
    const Vertex& to = before(b, a) ? a : b;
    const float df = (level ? from.Position.Y : from.Position.X) - at;
    const float dt = (level ? to.Position.Y : to.Position.X) - at;
    const float t = df / (df - dt);
    Vertex cut{.Position = from.Position + (to.Position - from.Position) * t,
               .Uv = from.Uv + (to.Uv - from.Uv) * t,
               .Grey = from.Grey + (to.Grey - from.Grey) * t};
    // On the line itself, as the polygons on either side of it are cut there.
    (level ? cut.Position.Y : cut.Position.X) = at;
    for (std::size_t channel = 0; channel < 4; ++channel) {
        cut.Rgba[channel] = static_cast<std::uint8_t>(
            std::lround(static_cast<float>(from.Rgba[channel]) +
                        (static_cast<float>(to.Rgba[channel]) - static_cast<float>(from.Rgba[channel])) * t));
    }
    return cut;
}

/// What lies of a convex polygon on one side of an upright line at `x == at`, or a level one at `y == at`: below it
/// where `below`, above it otherwise; with the colours and texels of the corners carried to where an edge is cut.
CutPolygon SideOf(std::span<const Vertex> polygon, bool level, float at, bool below) {
    CutPolygon kept;
    const auto depth = [&](const Vertex& corner) {
        const float from = (level ? corner.Position.Y : corner.Position.X) - at;
        return below ? -from : from;
    };
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vertex& a = polygon[i];
        const Vertex& b = polygon[(i + 1) % polygon.size()];
        const float da = depth(a);
        const float db = depth(b);
        if (da >= 0) kept.push_back(a);
        if ((da >= 0) == (db >= 0)) continue;
        kept.push_back(CutOf(a, b, level, at));
    }
    if (kept.size() < 3) kept.clear();
    return kept;
}

/// Makes what `piece` draws go beneath the texels of `over`, a texture of a target of `size` that shows it texel for
/// pixel, for a target that shows those texels over what lies under the piece already; answers whether it could,
/// which it can only for plain colour, blended and unmasked. Only the parts of its polygons inside `under`, boxes that
/// hold all that the texture does not leave clear, go beneath it: elsewhere plain colour is drawn as it was, which
/// costs the software renderer much less than reading a texel for each pixel. Those parts come after the rest, which
/// never overlaps them, so every pixel still gets its triangles in their order.
bool PutBeneath(DrawnPiece& piece, const std::shared_ptr<Texture>& over, Vec2 size, std::span<const PixelBox> under) {
    std::size_t at = 0;
    for (const DrawnPiece::Run& run : piece.Runs) {
        if (!run.Look.Blended || run.Masking != Stencil{}) return false;
        if (run.Look.Pixels) {
            if (!run.Held || !run.Held->HasWhiteCorner) return false;
            for (std::size_t i = at; i < at + run.IndexCount; ++i) {
                if (piece.Vertices[piece.Indices[i]].Uv != Atlas::WhiteUv) return false;
            }
        }
        at += run.IndexCount;
    }
    using Polygon = CutPolygon;
    DrawnPiece split{.Covers = piece.Covers, .Look = piece.Look, .Texture = piece.Texture};
    // Cut polygons have a corner or two more than those that they were cut from.
    split.Vertices.reserve(piece.Vertices.size() * 2);
    split.Indices.reserve(piece.Indices.size() * 2);
    split.Runs.reserve(piece.Runs.size() + 1);
    const auto add = [&](const Polygon& polygon) {
        const auto first = static_cast<std::uint32_t>(split.Vertices.size());
        split.Vertices.insert(split.Vertices.end(), polygon.begin(), polygon.end());
        for (std::uint32_t corner = 1; corner + 1 < polygon.size(); ++corner) {
            split.Indices.insert(split.Indices.end(), {first, first + corner, first + corner + 1});
            split.Runs.back().IndexCount += 3;
        }
    };
    // The polygons of the piece in their order, each with its run.
    std::vector<Polygon> polygons;
    std::vector<std::size_t> runOf;
    at = 0;
    for (std::size_t run = 0; run < piece.Runs.size(); ++run) {
        const std::size_t end = at + piece.Runs[run].IndexCount;
        // A polygon is a fan of triangles that share its first corner, each starting where the last ended.
        for (std::size_t first = at; first + 2 < end;) {
            std::size_t next = first + 3;
            while (next + 2 < end && piece.Indices[next] == piece.Indices[first] &&
                   piece.Indices[next + 1] == piece.Indices[next - 1]) {
                next += 3;
            }
            Polygon& polygon = polygons.emplace_back(
                Polygon{piece.Vertices[piece.Indices[first]], piece.Vertices[piece.Indices[first + 1]]});
            for (std::size_t corner = first; corner < next; corner += 3)
                polygon.push_back(piece.Vertices[piece.Indices[corner + 2]]);
            runOf.push_back(run);
            first = next;
        }
        at = end;
    }
    // Polygons that meet at a corner make one mesh, as a ray's inside and its faded edges do. A line that cuts one of
    // them adds a corner on the edges that it crosses, which the polygon on the other side of such an edge must get
    // too: without it the edge is two there and one beyond, and the renderer, rounding each corner to its grid, leaves
    // a pixel centre that lies between them undrawn or draws it twice. So a box cuts every polygon of a mesh that it
    // reaches, or none.
    std::vector<std::uint32_t> mesh(polygons.size());
    for (std::uint32_t i = 0; i < mesh.size(); ++i) mesh[i] = i;
    const auto meshOf = [&](std::uint32_t i) {
        while (mesh[i] != i) i = mesh[i] = mesh[mesh[i]];
        return i;
    };
    struct Corner {
        Vec2 At;
        std::uint32_t Polygon;
    };
    std::vector<Corner> corners;
    for (std::uint32_t i = 0; i < polygons.size(); ++i) {
        for (const Vertex& corner : polygons[i]) corners.push_back({corner.Position, i});
    }
    std::ranges::sort(corners, [](const Corner& a, const Corner& b) {
        return a.At.X < b.At.X || (a.At.X == b.At.X && a.At.Y < b.At.Y);
    });
    for (std::size_t i = 1; i < corners.size(); ++i) {
        if (corners[i].At == corners[i - 1].At) mesh[meshOf(corners[i].Polygon)] = meshOf(corners[i - 1].Polygon);
    }
    // What is left of each polygon outside the boxes so far, with the polygon that it is of.
    std::vector<std::pair<Polygon, std::uint32_t>> outside;
    std::vector<std::pair<Polygon, std::uint32_t>> left;
    std::vector<Polygon> beneath;
    std::vector<bool> reached(polygons.size());
    outside.reserve(polygons.size());
    for (std::uint32_t i = 0; i < polygons.size(); ++i) outside.emplace_back(std::move(polygons[i]), i);
    for (const PixelBox& box : under) {
        reached.assign(polygons.size(), false);
        for (const auto& [part, of] : outside) {
            const auto [low, high] =
                std::ranges::minmax(part, {}, [](const Vertex& corner) { return corner.Position.X; });
            const auto [bottom, top] =
                std::ranges::minmax(part, {}, [](const Vertex& corner) { return corner.Position.Y; });
            if (high.Position.X > static_cast<float>(box.Left) && low.Position.X < static_cast<float>(box.Right) &&
                top.Position.Y > static_cast<float>(box.Bottom) && bottom.Position.Y < static_cast<float>(box.Top)) {
                reached[meshOf(of)] = true;
            }
        }
        left.clear();
        for (auto& [part, of] : outside) {
            if (!reached[meshOf(of)]) {
                left.emplace_back(std::move(part), of);
                continue;
            }
            // What lies beyond each side of the box, and then what is left inside it.
            const std::tuple<bool, int, bool> sides[] = {
                {false, box.Left, true}, {false, box.Right, false}, {true, box.Bottom, true}, {true, box.Top, false}};
            Polygon rest = std::move(part);
            for (const auto& [level, line, below] : sides) {
                Polygon beyond = SideOf({rest.data(), rest.size()}, level, static_cast<float>(line), below);
                if (!beyond.empty()) left.emplace_back(std::move(beyond), of);
                rest = SideOf({rest.data(), rest.size()}, level, static_cast<float>(line), !below);
                if (rest.empty()) break;
            }
            if (!rest.empty()) beneath.push_back(std::move(rest));
        }
        std::swap(outside, left);
    }
    // Each polygon's parts in its place among the others, where the cuts of later boxes put them after theirs.
    std::ranges::stable_sort(outside, {}, &std::pair<Polygon, std::uint32_t>::second);
    std::size_t next = 0;
    for (std::size_t run = 0; run < piece.Runs.size(); ++run) {
        const DrawnPiece::Run& was = piece.Runs[run];
        split.Runs.push_back({was.Look, was.Masking, was.Held, 0});
        for (; next < outside.size() && runOf[outside[next].second] == run; ++next) add(outside[next].first);
    }
    split.Runs.push_back({{.Pixels = over.get(), .Blended = true, .Filtered = false, .Beneath = true}, {}, over, 0});
    for (Polygon& part : beneath) {
        for (Vertex& corner : part) corner.Uv = {corner.Position.X / size.X, corner.Position.Y / size.Y};
        add(part);
    }
    std::erase_if(split.Runs, [](const DrawnPiece::Run& run) { return run.IndexCount == 0; });
    piece = std::move(split);
    return true;
}

/// A convex polygon of the shapes that turn beneath the end, as it is cut: a few corners, kept out of the heap.
using Outline = boost::container::small_vector<Vec2, 12>;

/// Twice the area of the polygon, positive where it turns counter-clockwise.
float TurnOf(std::span<const Vec2> polygon) {
    float turn = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) turn += Cross(polygon[i], polygon[(i + 1) % polygon.size()]);
    return turn;
}

/// What lies of a convex polygon where `a x + b y + c` is at least 0 (`inside`) or below it.
Outline SideOfLine(std::span<const Vec2> polygon, const std::array<float, 3>& line, bool inside) {
    Outline kept;
    const auto depth = [&](Vec2 at) {
        const float value = line[0] * at.X + line[1] * at.Y + line[2];
        return inside ? value : -value;
    };
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 a = polygon[i];
        const Vec2 b = polygon[(i + 1) % polygon.size()];
        const float da = depth(a);
        const float db = depth(b);
        if (da >= 0) kept.push_back(a);
        if ((da >= 0) == (db >= 0)) continue;
        Vec2 cut = a + (b - a) * (da / (da - db));
        // On an upright or level line itself, which the pixel centres never lie on.
        if (line[1] == 0) cut.X = -line[2] / line[0];
        if (line[0] == 0) cut.Y = -line[2] / line[1];
        kept.push_back(cut);
    }
    if (kept.size() < 3) kept.clear();
    return kept;
}

/// The lines along the edges of a convex polygon, each at least 0 inside it.
boost::container::small_vector<std::array<float, 3>, 12> EdgesOf(std::span<const Vec2> polygon) {
    boost::container::small_vector<std::array<float, 3>, 12> edges;
    const float turn = TurnOf(polygon) >= 0 ? 1.0f : -1.0f;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 a = polygon[i];
        const Vec2 b = polygon[(i + 1) % polygon.size()];
        // Cross(b - a, p - a) >= 0 on the left of the edge, inside a polygon that turns counter-clockwise.
        const float x = -(b.Y - a.Y) * turn;
        const float y = (b.X - a.X) * turn;
        edges.push_back({x, y, -(x * a.X + y * a.Y)});
    }
    return edges;
}

/// What two convex polygons share.
Outline Common(std::span<const Vec2> polygon, std::span<const Vec2> other) {
    Outline common(polygon.begin(), polygon.end());
    for (const auto& edge : EdgesOf(other)) {
        common = SideOfLine(common, edge, true);
        if (common.empty()) break;
    }
    return common;
}

/// The least convex polygon that holds all the points, counter-clockwise.
Outline HullOf(Outline points) {
    std::ranges::sort(points, [](Vec2 a, Vec2 b) { return a.X < b.X || (a.X == b.X && a.Y < b.Y); });
    Outline hull;
    for (int pass = 0; pass < 2; ++pass) {
        const std::size_t start = hull.size();
        for (const Vec2 point : points) {
            while (hull.size() >= start + 2 &&
                   Cross(hull[hull.size() - 1] - hull[hull.size() - 2], point - hull[hull.size() - 2]) <= 0) {
                hull.pop_back();
            }
            hull.push_back(point);
        }
        hull.pop_back();
        std::ranges::reverse(points);
    }
    if (hull.size() < 3) hull.clear();
    return hull;
}

/// The least box of whole pixels that holds the polygon, within `size`.
PixelBox PixelsOf(std::span<const Vec2> polygon, Vec2 size) {
    float left = size.X;
    float bottom = size.Y;
    float right = 0;
    float top = 0;
    for (const Vec2 corner : polygon) {
        left = std::min(left, corner.X);
        bottom = std::min(bottom, corner.Y);
        right = std::max(right, corner.X);
        top = std::max(top, corner.Y);
    }
    const auto within = [](float value, float high) { return std::clamp(value, 0.0f, high); };
    return {static_cast<int>(std::floor(within(left, size.X))), static_cast<int>(std::floor(within(bottom, size.Y))),
            static_cast<int>(std::ceil(within(right, size.X))), static_cast<int>(std::ceil(within(top, size.Y)))};
}

/// The colour of a start that is one opaque polygon of plain colour whose colour changes evenly across it, as a
/// gradient does: for each channel, a x + b y + c, from 0 to 1.
std::optional<std::array<std::array<float, 3>, 4>> EvenColourOf(const DrawnPiece& start) {
    if (start.Runs.size() != 1 || start.Vertices.size() < 3) return std::nullopt;
    const DrawnPiece::Run& run = start.Runs.front();
    if (run.Look.Blended || run.Look.Beneath || run.Look.Rimmed || run.Look.Shaped || run.Masking != Stencil{})
        return std::nullopt;
    // One fan of triangles over all the corners.
    const std::size_t corners = start.Vertices.size();
    if (start.Indices.size() != 3 * (corners - 2)) return std::nullopt;
    for (std::size_t i = 0; i + 2 < corners; ++i) {
        if (start.Indices[3 * i] != 0 || start.Indices[3 * i + 1] != i + 1 || start.Indices[3 * i + 2] != i + 2)
            return std::nullopt;
    }
    for (const Vertex& corner : start.Vertices) {
        if (corner.Grey != 0 || corner.Rgba[3] != 255) return std::nullopt;
        if (run.Look.Pixels && (!run.Held || !run.Held->HasWhiteCorner || corner.Uv != Atlas::WhiteUv))
            return std::nullopt;
    }
    // The plane of each channel through three corners that do not lie on a line, which every corner must lie on.
    const Vec2 a = start.Vertices[0].Position;
    std::size_t second = 1;
    std::size_t third = 0;
    for (std::size_t i = 2; i < corners && third == 0; ++i) {
        if (std::abs(Cross(start.Vertices[second].Position - a, start.Vertices[i].Position - a)) > 1) third = i;
    }
    if (third == 0) return std::nullopt;
    const Vec2 ab = start.Vertices[second].Position - a;
    const Vec2 ac = start.Vertices[third].Position - a;
    const float determinant = Cross(ab, ac);
    std::array<std::array<float, 3>, 4> colour{};
    for (std::size_t channel = 0; channel < 4; ++channel) {
        const auto value = [&](std::size_t at) { return static_cast<float>(start.Vertices[at].Rgba[channel]) / 255; };
        const float dab = value(second) - value(0);
        const float dac = value(third) - value(0);
        // Solve d = gx * dx + gy * dy along both sides.
        const float gx = (dab * ac.Y - dac * ab.Y) / determinant;
        const float gy = (ab.X * dac - ac.X * dab) / determinant;
        colour[channel] = {gx, gy, value(0) - gx * a.X - gy * a.Y};
        for (std::size_t at = 0; at < corners; ++at) {
            const Vec2 p = start.Vertices[at].Position;
            if (std::abs(gx * p.X + gy * p.Y + colour[channel][2] - value(at)) > 0.25f / 255) return std::nullopt;
        }
    }
    return colour;
}

/// Boxes of whole pixels where the triangles of `end` surely leave every pixel opaque, whatever lay under them: where
/// an upright picture drawn at full strength reads only texels of an opaque block of its texture. Nothing under them
/// shows there.
std::vector<PixelBox> OpaqueOf(const DrawnPiece& end) {
    // Smaller ones spare less than the cuts along them cost.
    constexpr int Least = 32;
    std::vector<PixelBox> boxes;
    std::size_t at = 0;
    for (const DrawnPiece::Run& run : end.Runs) {
        const std::size_t stop = at + run.IndexCount;
        const Texture* texture = run.Held.get();
        const bool reads = texture && run.Masking == Stencil{} && !run.Look.Beneath && !run.Look.Rimmed &&
                           !run.Look.Shaped && !texture->OpaqueBlocks.empty();
        for (std::size_t first = at; reads && first + 5 < stop;) {
            // A quad of two triangles that share its first corner.
            const std::uint32_t* corner = &end.Indices[first];
            if (corner[3] != corner[0] || corner[4] != corner[2]) {
                first += 3;
                continue;
            }
            const std::array<const Vertex*, 4> quad{&end.Vertices[corner[0]], &end.Vertices[corner[1]],
                                                    &end.Vertices[corner[2]], &end.Vertices[corner[5]]};
            first += 6;
            Vec2 low = quad[0]->Position;
            Vec2 high = low;
            for (const Vertex* vertex : quad) {
                low = {std::min(low.X, vertex->Position.X), std::min(low.Y, vertex->Position.Y)};
                high = {std::max(high.X, vertex->Position.X), std::max(high.Y, vertex->Position.Y)};
            }
            if (!((high.X - low.X) >= Least && (high.Y - low.Y) >= Least)) continue;
            // Upright: each corner at a side of the box, each column of corners at one texel column and each row at
            // one texel row.
            std::optional<float> left;
            std::optional<float> right;
            std::optional<float> bottom;
            std::optional<float> top;
            bool upright = true;
            const Vec2 texels{static_cast<float>(texture->Width), static_cast<float>(texture->Height)};
            for (const Vertex* vertex : quad) {
                const Vec2 texel{vertex->Uv.X * texels.X, vertex->Uv.Y * texels.Y};
                const auto place = [&](std::optional<float>& side, float value) {
                    if (side && *side != value) upright = false;
                    side = value;
                };
                if (vertex->Position.X == low.X)
                    place(left, texel.X);
                else if (vertex->Position.X == high.X)
                    place(right, texel.X);
                else
                    upright = false;
                if (vertex->Position.Y == low.Y)
                    place(bottom, texel.Y);
                else if (vertex->Position.Y == high.Y)
                    place(top, texel.Y);
                else
                    upright = false;
                if (vertex->Rgba[3] != 255) upright = false;
            }
            if (!upright || !left || !right || !bottom || !top || *left == *right || *bottom == *top) continue;
            const auto xOf = [&](float u) { return low.X + (u - *left) / (*right - *left) * (high.X - low.X); };
            const auto yOf = [&](float v) { return low.Y + (v - *bottom) / (*top - *bottom) * (high.Y - low.Y); };
            for (const Texture::Block& block : texture->OpaqueBlocks) {
                // A filtered read takes in the texels within half a texel of it, and a whole one is left for rounding.
                const float blockLeft = static_cast<float>(block.X) + 1;
                const float blockRight = static_cast<float>(block.X + block.Width) - 1;
                const float blockTop = static_cast<float>(block.Y) + 1;
                const float blockBottom = static_cast<float>(block.Y + block.Height) - 1;
                if (!(blockLeft < blockRight && blockTop < blockBottom)) continue;
                const auto [x0, x1] = std::minmax({xOf(blockLeft), xOf(blockRight)});
                const auto [y0, y1] = std::minmax({yOf(blockTop), yOf(blockBottom)});
                const PixelBox box{static_cast<int>(std::ceil(std::max(x0, low.X))),
                                   static_cast<int>(std::ceil(std::max(y0, low.Y))),
                                   static_cast<int>(std::floor(std::min(x1, high.X))),
                                   static_cast<int>(std::floor(std::min(y1, high.Y)))};
                if (box.Right - box.Left >= Least && box.Top - box.Bottom >= Least) boxes.push_back(box);
            }
        }
        at = stop;
    }
    return boxes;
}
}  // namespace

/// The window itself with its context, and the translation of its events.
class Window::Surface {
public:
    explicit Surface(const WindowOptions& options) : video_(options.Offscreen), offscreen_(options.Offscreen) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        for (const auto channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE, SDL_GL_STENCIL_SIZE}) {
            SDL_GL_SetAttribute(channel, 8);
        }
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

        const auto [width, height] = options.Offscreen ? std::pair{options.Width, options.Height} : Fit(options);
        window_.reset(SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                       height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
        if (!window_) Fail("The window cannot be opened");
        SDL_SetWindowMinimumSize(window_.get(), LeastWidth, LeastHeight);
        context_.reset(SDL_GL_CreateContext(window_.get()));
        if (!context_) Fail("OpenGL ES 3 is not available");
        SDL_GL_SetSwapInterval(1);
        KeepLibrariesLoaded();
        if (!offscreen_) eventWatch_ = EventWatch::ForCurrentContext();
        shownPixels_ = ShownPixels(SeesPixelsKept(true));
        TakeWayOfDrawing("");
    }

    void Swap() { SDL_GL_SwapWindow(window_.get()); }
    /// Shows the boxes of the frame drawn since the last was shown, and leaves the rest of the window as it is: where
    /// the window keeps its pixels, that is all that changes.
    void Show(std::span<const PixelBox> boxes) {
        if (!areaShower_.IsReady()) return Swap();
        glFlush();
        const std::int64_t pixels = static_cast<std::int64_t>(pixels_.X) * static_cast<std::int64_t>(pixels_.Y);
        areaShower_.Show(JoinedForShowing(boxes, pixels / SpareShownShare));
    }

    /// The size asked for, or, on a screen too small for it, the same shape made small enough to be seen whole.
    static std::pair<int, int> Fit(const WindowOptions& options) {
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
            return {options.Width, options.Height};
        }
        if (options.Width <= usable.w && options.Height <= usable.h) return {options.Width, options.Height};
        const double scale = ShareOfASmallScreen * std::min(static_cast<double>(usable.w) / options.Width,
                                                            static_cast<double>(usable.h) / options.Height);
        return {std::max(LeastWidth, static_cast<int>(options.Width * scale)),
                std::max(LeastHeight, static_cast<int>(options.Height * scale))};
    }

    /// Whether the window still holds the frame it showed last when the next is drawn, so that a frame need only draw
    /// what changed in it. Few drivers say so, and a software renderer that copies its frames out does.
    bool KeepsPixels = false;
    /// Whether the world keeps its still part in a render texture, which a frame drawn by its changes draws from in
    /// one layer. An offscreen window leaves that to its owner.
    bool KeepsStillWorld = false;

    /// Once a frame, before it is drawn: looks again whether the window keeps its pixels where its first look may
    /// have been misled, and answers whether the frame must be drawn whole.
    bool BeginFrame() {
        const ShownPixels::Frame frame = shownPixels_.Begin();
        if (frame.Look) {
            shownPixels_.Looked(SeesPixelsKept(false));
            TakeWayOfDrawing("Looked again once the window kept still: ");
        }
        return frame.Whole;
    }

    bool ShouldPumpEvents() { return eventWatch_.ShouldPump(); }

    /// On a dense display the window has more pixels than the points that events are given in.
    void Measure(Screen& screen) {
        int points = 0;
        SDL_GetWindowSize(window_.get(), &points, nullptr);
        SDL_GL_GetDrawableSize(window_.get(), &screen.Width, &screen.Height);
        pixels_ = screen.Size();
        density_ = pixels_.X / static_cast<float>(std::max(points, 1));
    }

    DisplayInfo Describe() const {
        const int display = SDL_GetWindowDisplayIndex(window_.get());
        SDL_DisplayMode mode{};
        SDL_GetDesktopDisplayMode(display, &mode);
        DisplayInfo info{.Width = mode.w, .Height = mode.h};
        SDL_GetDisplayDPI(display, nullptr, &info.Dpi, nullptr);
        if (const GLubyte* name = glGetString(GL_RENDERER)) info.GraphicsName = reinterpret_cast<const char*>(name);
        return info;
    }

    void Handle(const SDL_Event& event, Input& input) {
        using enum PointerInput::Action;
        switch (event.type) {
            case SDL_QUIT: return Engine::Current().Quit();
            case SDL_WINDOWEVENT: return HandleWindow(event.window.event, input);
            case SDL_MOUSEMOTION: return input.Feed(PointerInput{Move, ToPixels(event.motion.x, event.motion.y)});
            case SDL_MOUSEBUTTONDOWN: return HandleButton(Press, event.button, input);
            case SDL_MOUSEBUTTONUP: return HandleButton(Release, event.button, input);
            case SDL_MOUSEWHEEL: return input.Feed(WheelInput{{event.wheel.preciseX, event.wheel.preciseY}});
            case SDL_FINGERDOWN: return HandleFinger(Press, event.tfinger, input);
            case SDL_FINGERMOTION: return HandleFinger(Move, event.tfinger, input);
            case SDL_FINGERUP: return HandleFinger(Release, event.tfinger, input);
            case SDL_TEXTINPUT: return input.Feed(TypedInput{event.text.text});
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (const auto key = KeyOf(event.key.keysym.scancode)) {
                    input.Feed(KeyInput{*key, event.type == SDL_KEYDOWN, event.key.repeat != 0});
                }
                return;
        }
    }

private:
    /// Shows two frames of nearly black, whole or only in the lower left pixel, and looks whether the second is still
    /// there. A window that keeps its pixels shows its last frame again around that pixel.
    bool SeesPixelsKept(bool whole) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        if (whole) {
            glDisable(GL_SCISSOR_TEST);
        } else {
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, 0, 1, 1);
        }
        for (const float red : {1.0f / 255, 2.0f / 255}) {
            glClearColor(red, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            SDL_GL_SwapWindow(window_.get());
        }
        glDisable(GL_SCISSOR_TEST);
        std::array<std::uint8_t, 4> pixel{};
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        return pixel[0] == 2;
    }

    /// Draws as looking found, and says so in the log, after `why`.
    void TakeWayOfDrawing(std::string_view why) {
        KeepsPixels = shownPixels_.Kept();
        KeepsStillWorld = KeepsPixels && !offscreen_;
        if (KeepsPixels && !offscreen_ && !areaShower_.IsReady()) areaShower_ = AreaShower::ForCurrentContext();
        if (offscreen_) return;
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(window_.get(), &width, &height);
        const char* way = !KeepsPixels ? "keeps no pixels from one frame to the next: it draws every frame whole"
                          : areaShower_.IsReady()
                              ? "keeps its pixels: it draws only what changed, and shows only that"
                              : "keeps its pixels: it draws only what changed, and shows the whole window";
        fmt::print(stderr, "{}The window ({}x{}) {}.\n", why, width, height, way);
    }

    Vec2 ToPixels(int x, int y) const {
        return {(static_cast<float>(x) + 0.5f) * density_, pixels_.Y - (static_cast<float>(y) + 0.5f) * density_};
    }

    void HandleWindow(int what, Input& input) {
        Engine& engine = Engine::Current();
        switch (what) {
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_EXPOSED: return shownPixels_.Changed();
            case SDL_WINDOWEVENT_SIZE_CHANGED: return shownPixels_.Sized();
            case SDL_WINDOWEVENT_MOVED: return shownPixels_.Moved();
            case SDL_WINDOWEVENT_MINIMIZED: return engine.SetPaused(true);
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_RESTORED: shownPixels_.Changed(); return engine.SetPaused(false);
            case SDL_WINDOWEVENT_FOCUS_GAINED: return engine.SetFocused(true);
            case SDL_WINDOWEVENT_FOCUS_LOST: input.ReleaseAll(); return engine.SetFocused(false);
            case SDL_WINDOWEVENT_LEAVE:
                if (SDL_GetMouseState(nullptr, nullptr) == 0) input.Feed(PointerInput{.Position = {-1, -1}});
                return;
        }
    }

    void HandleButton(PointerInput::Action action, const SDL_MouseButtonEvent& event, Input& input) const {
        if (const auto button = ButtonOf(event.button)) {
            input.Feed(PointerInput{action, ToPixels(event.x, event.y), *button});
        }
    }

    void HandleFinger(PointerInput::Action action, const SDL_TouchFingerEvent& event, Input& input) const {
        // A touchpad reports fingers too, but moves the mouse with them.
        if (SDL_GetTouchDeviceType(event.touchId) != SDL_TOUCH_DEVICE_DIRECT) return;
        const int id = static_cast<int>(event.fingerId & 0x7FFFFFFF);
        input.Feed(PointerInput{action, Vec2{event.x, 1 - event.y} * pixels_, PointerButton::Primary, id});
    }

    Video video_;
    bool offscreen_;
    ShownPixels shownPixels_{false};
    AreaShower areaShower_;
    EventWatch eventWatch_;
    std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> window_{nullptr, SDL_DestroyWindow};
    std::unique_ptr<void, decltype(&SDL_GL_DeleteContext)> context_{nullptr, SDL_GL_DeleteContext};
    Vec2 pixels_;
    float density_ = 1;
};

Window::Window(const WindowOptions& options)
    : surface_(std::make_unique<Surface>(options)), drawer_(std::make_unique<Drawer>()) {
    keepsStillCanvases_ = surface_->KeepsStillWorld;
    if (options.Offscreen) return;
    surface_->Measure(Screen::Current());
    if (auto* device = Engine::Current().FindService<Device>()) device->Display = surface_->Describe();
    Input::Current().Polling.Connect(*this, [this] { PumpEvents(); });
    Engine::Current().On(Phase::Draw, *this, [this] { Present(); });
}

Window::~Window() = default;

void Window::PumpEvents() {
    if (surface_->ShouldPumpEvents()) SDL_PumpEvents();
    surface_->Measure(Screen::Current());
    // Taken from the queue without pumping it again, as polling would: each pump asks the display for its events,
    // which costs a flush and a read of its connection.
    for (SDL_Event event; SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;) {
        surface_->Handle(event, Input::Current());
    }
    const bool keptStillWorld = surface_->KeepsStillWorld;
    if (surface_->BeginFrame()) MarkFrameDirty();
    if (surface_->KeepsStillWorld && !keptStillWorld) keepsStillCanvases_ = true;
}

bool Window::Present() {
    if (Engine::Current().IsPaused()) return false;
    Compose(next_);
    if (ShowsNothingNew(next_)) return false;
    const bool dirty = std::exchange(frameDirty_, false);
    if (const auto areas = Render(next_, nullptr, dirty ? nullptr : &shown_, surface_->KeepsPixels)) {
        surface_->Show(*areas);
        shownAreas_.emplace(areas->begin(), areas->end());
    } else {
        surface_->Swap();
        shownAreas_.reset();
    }
    shownBackground_ = Background;
    ++framesShown_;
    drewEdges_ = std::exchange(drawsEdges_, false);
    shownFringesOver_ = fringesOver_;
    if (fringesOver_ != 0) shownFringes_.assign(fringes_.begin(), fringes_.end());
    shown_.swap(next_);
    last_ = &shown_.back();
    lastCanvases_ = &CanvasesOf(shown_);
    return true;
}

std::shared_ptr<Picture> Window::Capture() {
    const Screen& screen = Screen::Current();
    // A capture's target is drawn over whole, so one of the same size serves again.
    auto found = std::ranges::find_if(captureTargets_, [&](const std::shared_ptr<Texture>& target) {
        return target->Width == screen.Width && target->Height == screen.Height;
    });
    if (found == captureTargets_.end()) {
        if (captureTargets_.size() == MostCaptureTargets) captureTargets_.erase(captureTargets_.begin());
        found = captureTargets_.insert(captureTargets_.end(),
                                       std::make_shared<Texture>(screen.Width, screen.Height, Texture::Use::Target));
    }
    const std::shared_ptr<Texture> frame = *found;
    Compose(captured_);
    Render(captured_, frame, nullptr, false);
    last_ = &captured_.back();
    lastCanvases_ = &CanvasesOf(captured_);
    // The render textures were drawn anew, and the screen may show them.
    MarkFrameDirty();
    return drawer_->Read(frame);
}

void Window::Prepare() { Compose(captured_); }

bool Window::DrawsChangesOnly() const { return surface_->KeepsPixels; }

std::shared_ptr<Picture> Window::ReadShown() {
    const Vec2 size = shown_.empty() ? Vec2{} : shown_.back().List.TargetSize();
    return drawer_->ReadWindow(static_cast<int>(size.X), static_cast<int>(size.Y));
}

void Window::Compose(std::vector<Layer>& layers) {
    UiSystem& ui = UiSystem::Current();
    WorldSystem* world = Engine::Current().FindService<WorldSystem>();
    atlas_.BeginFrame();
    if (world && surface_->KeepsStillWorld) world->KeepStillWorld(true);
    const std::vector<std::shared_ptr<Texture>> worldTargets = world ? world->Targets() : decltype(world->Targets()){};
    const std::vector<std::shared_ptr<Texture>> uiTargets = ui.Targets();
    std::size_t used = 0;
    const auto layerFor = [&](const std::shared_ptr<Texture>& target) -> Layer& {
        for (std::size_t i = 0; i < used; ++i) {
            if (layers[i].Target == target) return layers[i];
        }
        if (layers.size() == used) layers.emplace_back();
        Layer& layer = layers[used++];
        layer.Target = target;
        layer.HasCameras = layer.HasWorld = layer.HasCanvases = false;
        layer.WorldBackground.reset();
        return layer;
    };
    // The world lies under the canvases, in the screen and in each render texture.
    const auto addWorld = [&](Layer& layer, Color background) {
        layer.HasCameras = true;
        layer.HasWorld = world && world->Draw(layer.World, atlas_, layer.Target.get());
        if (layer.HasWorld) layer.WorldBackground = world->Background(layer.Target.get()).value_or(background);
    };
    for (const std::shared_ptr<Texture>& texture : worldTargets) addWorld(layerFor(texture), Color::Clear());
    for (const std::shared_ptr<Texture>& texture : uiTargets) {
        Layer& layer = layerFor(texture);
        layer.HasCanvases = true;
        ui.Draw(layer.List, atlas_, texture.get());
    }
    Layer& screen = layerFor(nullptr);
    screen.HasCanvases = true;
    // The canvases draw into a list of the window's own, which they leave as it is while they keep still; a layer
    // takes it, or a copy of what is made of it, only where it does not hold that yet.
    ui.Draw(screenCanvases_, atlas_);
    // A world that the canvases cover wholly is neither projected nor drawn, from the next frame on; it is again in
    // the frame that they no longer cover it.
    screenCovered_ = screenCanvases_.IsCovered();
    if (world) world->CoverScreen(screenCovered_);
    if (screenCovered_) {
        screen.World.Reset(screenCanvases_.TargetSize());
    } else {
        addWorld(screen, Background);
    }
    screen.HasCameras = false;
    const bool alone = !screen.HasWorld;
    if (UpdateCanvasesApart(screenCanvases_, !alone && !screenCovered_)) {
        fringesOver_ = 0;
        UpdateStillStart(screenCanvases_, false);
        // The texture's layer comes before the screen's, which shows it in one quad over the world.
        const std::size_t at = used - 1;
        Layer& canvases = layerFor(stillCanvases_);
        canvases.HasCanvases = true;
        // No camera draws there; a list left from another layer would make the frames differ.
        canvases.World.Reset({});
        Layer& shown = layers[at];
        // The layers trade places below, so each list here is the one that its layer had two frames ago.
        std::swap(canvases.List, shown.List);
        if (apartFrom_ != screenCanvases_.Serial() || apartTexture_ != stillCanvases_.get()) {
            ShowCanvasesApart(screenCanvases_, showsApart_);
            turnedOver_ = screenCanvases_;
            turnedOver_.TurnOver();
            apartFrom_ = screenCanvases_.Serial();
            apartTexture_ = stillCanvases_.get();
        }
        CopyUnlessHeld(canvases.List, turnedOver_);
        CopyUnlessHeld(shown.List, showsApart_);
        std::swap(layers[at], layers[used - 1]);
    } else if (UpdateStillStart(screenCanvases_, alone)) {
        if (overFrom_ != screenCanvases_.Serial()) {
            // The texture, texel for pixel and unblended over the whole screen, and then the rest. Where the end is
            // apart too and the rest is plain colour, the texture holds the end over the start and the rest goes
            // beneath the end's texels: a changed box then shades only what changes in it, not the end over all of it.
            const Vec2 size = screenCanvases_.TargetSize();
            overStillStart_.Reset(size);
            DrawnPiece rest;
            screenCanvases_.CopySince(screenCanvases_.At(stillTriangles_ * 3), rest);
            DropLast(rest, keptEnd_ * 3);
            // Shapes whose edges fade, such as turning rays, change only near their edges: the frames between two
            // of them need only those pixels drawn, from the textures of the end and of the start with the end over
            // it, where the shapes lie as they did.
            const bool fringed = keptEnd_ > 0 && FindFringes(rest, fringes_);
            beneathEnd_ = keptEnd_ > 0 && PutBeneath(rest, stillEnd_, size, endReach_);
            fringesOver_ = 0;
            if (fringed && beneathEnd_) {
                // What the shapes lie between: the textures of the end and of the start with it, as drawn, and the
                // size.
                for (const std::uint64_t value :
                     {std::uint64_t{reinterpret_cast<std::uintptr_t>(stillBoth_.get())}, stillBothList_.Serial(),
                      std::uint64_t{reinterpret_cast<std::uintptr_t>(stillEnd_.get())}, stillEndList_.Serial(),
                      std::uint64_t{std::bit_cast<std::uint32_t>(size.X)} << 32 |
                          std::bit_cast<std::uint32_t>(size.Y)}) {
                    fringesOver_ = MixHash(fringesOver_, value);
                }
                fringesOver_ = std::max<std::uint64_t>(fringesOver_, 1);
            }
            // The start alone is a texture of the screen's size that nothing reads while the end lies over it in the
            // third one; made again when it is needed, it is drawn whole in that frame.
            if (beneathEnd_) {
                stillStart_.reset();
            } else {
                KeepTargetSized(stillStart_, static_cast<int>(size.X), static_cast<int>(size.Y));
            }
            overStillStart_.Use(beneathEnd_ ? stillBoth_ : stillStart_, false, false);
            overStillStart_.AddTexelForPixel();
            overStillStart_.Add(rest);
            if (keptEnd_ > 0 && !beneathEnd_) overStillStart_.Add(showsEnd_);
            overFrom_ = screenCanvases_.Serial();
        }
        // The textures' layers come before the screen's.
        const std::size_t at = used - 1;
        const auto addTexture = [&](const std::shared_ptr<Texture>& texture, const DrawList& list) {
            Layer& layer = layerFor(texture);
            layer.HasCanvases = true;
            layer.World.Reset({});
            CopyUnlessHeld(layer.List, list);
        };
        if (!beneathEnd_) addTexture(stillStart_, stillStartList_);
        if (keptEnd_ > 0) addTexture(stillEnd_, stillEndList_);
        if (beneathEnd_) addTexture(stillBoth_, stillBothList_);
        CopyUnlessHeld(layers[at].List, overStillStart_);
        std::rotate(layers.begin() + static_cast<std::ptrdiff_t>(at),
                    layers.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                    layers.begin() + static_cast<std::ptrdiff_t>(used));
    } else if (keptUnder_.Update(screenCanvases_, keepsStillCanvases_ && alone, [this](const Texture& texture) {
                   return std::ranges::find(redrawn_, &texture, &Redrawn::Target) != redrawn_.end();
               })) {
        // The texture's layer comes before the screen's, which shows it under what changes; their lists trade places
        // with the layers, as above.
        const std::size_t at = used - 1;
        Layer& under = layerFor(keptUnder_.Target());
        under.HasCanvases = true;
        under.World.Reset({});
        std::swap(under.List, layers[at].List);
        CopyUnlessHeld(under.List, keptUnder_.Under());
        CopyUnlessHeld(layers[at].List, keptUnder_.Over());
        std::swap(layers[at], layers[used - 1]);
        fringesOver_ = 0;
    } else if (screen.List.Serial() != screenCanvases_.Serial()) {
        // Canvases drawn anew trade lists with the layer; the list that they are given next is drawn over whole.
        std::swap(screen.List, screenCanvases_);
        fringesOver_ = 0;
    } else {
        fringesOver_ = 0;
    }
    layers.resize(used);
}

void Window::CopyUnlessHeld(DrawList& list, const DrawList& from) {
    if (list.Serial() != from.Serial()) list = from;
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
        if (batch.Masking != Stencil{}) continue;
        const bool white = batch.Held && batch.Held->HasWhiteCorner;
        if (batch.Look.Blended && batch.Held && !white) continue;
        const auto isOpaque = [&](std::uint32_t at) {
            if (!batch.Look.Blended) return true;
            return (!batch.Held || Occlusion::IsPlain(vertices, &indices[at])) &&
                   vertices[indices[at]].Rgba[3] == 255 && vertices[indices[at + 1]].Rgba[3] == 255 &&
                   vertices[indices[at + 2]].Rgba[3] == 255;
        };
        const std::uint32_t end = batch.FirstIndex + batch.IndexCount;
        for (std::uint32_t first = batch.FirstIndex; first < end;) {
            // A polygon is a fan of triangles that share its first corner, each starting where the last ended.
            std::uint32_t next = first + 3;
            while (next < end && indices[next] == indices[first] && indices[next + 1] == indices[next - 1]) next += 3;
            const std::uint32_t begin = std::exchange(first, next);
            const std::size_t corners = (next - begin) / 3 + 2;
            if (corners > polygon.size()) continue;
            float pixels = 0;
            bool opaque = true;
            for (std::uint32_t at = begin; at < next && opaque; at += 3) {
                opaque = isOpaque(at);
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
    const int width = static_cast<int>(size.X);
    const int height = static_cast<int>(size.Y);
    const bool same = list.Serial() == canvasSerial_;
    canvasSerial_ = list.Serial();
    quietCanvasFrames_ = same ? std::min(quietCanvasFrames_ + 1, QuietCanvasFrames) : 0;
    changingCanvasFrames_ = same ? 0 : changingCanvasFrames_ + 1;
    // Only a window that draws its changes gains by it, and only where the canvases lie over a world.
    if (!keepsStillCanvases_ || !overWorld || list.Indices().empty() || width <= 0 || height <= 0 ||
        static_cast<float>(width) != size.X || static_cast<float>(height) != size.Y) {
        canvasesApart_ = false;
        return false;
    }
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
    const int width = static_cast<int>(size.X);
    const int height = static_cast<int>(size.Y);
    // Only a window that draws its changes gains by it, and only where an opaque polygon hides all that comes before
    // it: the texture then holds what the screen would.
    if (!keepsStillCanvases_ || !alone || !list.IsCovered() || width <= 0 || height <= 0 ||
        static_cast<float>(width) != size.X || static_cast<float>(height) != size.Y) {
        ForgetStillStart();
        return false;
    }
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
    const auto masks = [&](std::size_t from, std::size_t to) {
        return std::ranges::any_of(list.Batches(), [&](const Batch& batch) {
            return batch.FirstIndex < to && batch.FirstIndex + batch.IndexCount > from && batch.Masking != Stencil{};
        });
    };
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
        std::size_t cover = 3;
        while (cover + 3 <= indices.size() && indices[cover] == indices[0] && indices[cover + 1] == indices[cover - 1])
            cover += 3;
        if (alike * 3 < cover || masks(0, alike * 3)) {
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
    // The last triangles go apart too once they have kept still as long, and come back among the rest when they change.
    // Each time the end goes apart or back, what the screen copies its start from changes and the screen is drawn
    // whole: one that changed again before it had kept still apart as long as it waited waits twice as long the next
    // time, up to as many times as the start.
    if (alikeAtEnd < keptEnd_) {
        slowEnd_ = endApartFrames_ < QuietStartFrames * slowEnd_ ? std::min(slowEnd_ * 2, MostSlowStart) : 1;
        keptEnd_ = 0;
        overFrom_ = 0;
    }
    if (keptEnd_ > 0) endApartFrames_ = std::min(endApartFrames_ + 1, QuietStartFrames * MostSlowStart);
    const std::size_t endFrom = indices.size() - endTriangles_ * 3;
    if (keptEnd_ != endTriangles_ && !endSpansScreen_ && stillEndFrames_ >= QuietStartFrames * slowEnd_ &&
        !masks(endFrom, indices.size())) {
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
        if (endSpansScreen_) return true;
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
    return true;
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
    // The polygons, each a fan of triangles that share its first corner.
    struct Polygon {
        boost::container::small_vector<const Vertex*, 4> Corners;
        bool Taken = false;
    };
    boost::container::small_vector<Polygon, 64> polygons;
    for (std::size_t first = 0; first + 2 < rest.Indices.size();) {
        std::size_t next = first + 3;
        while (next + 2 < rest.Indices.size() && rest.Indices[next] == rest.Indices[first] &&
               rest.Indices[next + 1] == rest.Indices[next - 1]) {
            next += 3;
        }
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

const Window::Layer& Window::CanvasesOf(const std::vector<Layer>& layers) const {
    if (layers.size() >= 2 && stillCanvases_ && layers[layers.size() - 2].Target == stillCanvases_) {
        return layers[layers.size() - 2];
    }
    return layers.back();
}

bool Window::ShowsNothingNew(const std::vector<Layer>& layers) const {
    if (frameDirty_ || layers != shown_ || shownBackground_ != Background) return false;
    return std::ranges::none_of(layers, IsWritten);
}

bool Window::IsWritten(const Layer& layer) {
    const auto isWritten = [](const DrawList& list) {
        return std::ranges::any_of(list.Batches(),
                                   [](const Batch& batch) { return batch.Held && batch.Held->HasPatches(); });
    };
    return (layer.HasWorld && isWritten(layer.World)) || (layer.HasCanvases && isWritten(layer.List));
}

std::optional<std::span<const PixelBox>> Window::ChangedAreas(const std::vector<Layer>& layers,
                                                              const std::vector<Layer>& before) {
    // What the screen draws, and what it clears to first.
    struct Drawn {
        std::array<const DrawList*, 2> Lists{};
        std::size_t Count = 0;
        bool Covered = false;
        std::optional<Color> Clear;

        Drawn(const Layer& layer, Color background) {
            if (ShowsWorld(layer)) Lists[Count++] = &layer.World;
            Lists[Count++] = &layer.List;
            Covered = Lists.front()->IsCovered();
            Clear = ShowsWorld(layer) ? layer.WorldBackground : background;
        }
        std::span<const DrawList* const> All() const { return {Lists.data(), Count}; }
        bool ClearsLike(const Drawn& other) const {
            return Count == other.Count && Covered == other.Covered && (Covered || Clear == other.Clear);
        }
    };
    const Drawn was(before.back(), shownBackground_);
    const Drawn is(layers.back(), Background);
    const Vec2 size = layers.back().List.TargetSize();
    if (before.back().List.TargetSize() != size || !was.ClearsLike(is)) return std::nullopt;
    const std::span<const PixelBox> areas =
        damage_.Between(was.All(), is.All(), size, [&](const Texture& texture) { return RewriteOf(texture); });
    if (areas.size() == 1 && areas.front() == PixelBox{0, 0, static_cast<int>(size.X), static_cast<int>(size.Y)}) {
        return std::nullopt;
    }
    return areas;
}

void Window::FindRedrawnTextures(const std::vector<Layer>& layers, const std::vector<Layer>& before) {
    redrawn_.clear();
    patched_.clear();
    std::erase_if(textureDamage_, [&](const auto& kept) {
        return std::ranges::none_of(layers, [&](const Layer& layer) { return layer.Target.get() == kept.first; });
    });
    for (const Layer& layer : layers) {
        if (!layer.Target) continue;
        const auto was = std::ranges::find(before, layer.Target, &Layer::Target);
        // A texture drawn into for the first time, or cleared otherwise, is drawn whole; so is one that a camera
        // might have drawn into, whose canvases go over what it holds.
        const bool alike = was != before.end() && was->HasCameras == layer.HasCameras &&
                           was->HasWorld == layer.HasWorld && was->HasCanvases == layer.HasCanvases &&
                           was->WorldBackground == layer.WorldBackground &&
                           was->World.IsCovered() == layer.World.IsCovered() &&
                           was->List.IsCovered() == layer.List.IsCovered() && (layer.HasWorld || !layer.HasCameras);
        if (!alike) {
            if (was == before.end() || *was != layer || IsWritten(layer)) redrawn_.push_back({layer.Target.get()});
            continue;
        }
        std::array<const DrawList*, 2> lists{};
        std::array<const DrawList*, 2> wasLists{};
        std::size_t count = 0;
        if (layer.HasWorld) {
            wasLists[count] = &was->World;
            lists[count++] = &layer.World;
        }
        if (layer.HasCanvases) {
            wasLists[count] = &was->List;
            lists[count++] = &layer.List;
        }
        auto found = std::ranges::find(textureDamage_, layer.Target.get(),
                                       &std::pair<const Texture*, std::unique_ptr<Damage>>::first);
        if (found == textureDamage_.end()) {
            found = textureDamage_.insert(textureDamage_.end(), {layer.Target.get(), std::make_unique<Damage>()});
        }
        const Vec2 size{static_cast<float>(layer.Target->Width), static_cast<float>(layer.Target->Height)};
        const std::span<const PixelBox> areas =
            found->second->Between(std::span(wasLists.data(), count), std::span(lists.data(), count), size,
                                   [&](const Texture& texture) { return RewriteOf(texture); });
        if (areas.empty()) continue;
        const bool whole =
            areas.size() == 1 && areas.front() == PixelBox{0, 0, layer.Target->Width, layer.Target->Height};
        const std::span<const PixelBox> changed = found->second->Found();
        redrawn_.push_back({layer.Target.get(),
                            whole ? std::vector<PixelBox>{} : std::vector(areas.begin(), areas.end()),
                            std::vector(changed.begin(), changed.end())});
    }
}

Damage::Rewrite Window::RewriteOf(const Texture& texture) {
    using enum Damage::Rewrite::Kind;
    // Glyphs that come onto a page that every canvas draws from change only what shows them.
    if (texture.HasPatches()) return {Areas, PatchedAreas(texture)};
    const auto found = std::ranges::find(redrawn_, &texture, &Redrawn::Target);
    if (found == redrawn_.end()) return {None};
    return found->Changed.empty() ? Damage::Rewrite{Anywhere} : Damage::Rewrite{Areas, found->Changed};
}

std::span<const PixelBox> Window::PatchedAreas(const Texture& texture) {
    const auto found = std::ranges::find(patched_, &texture, &decltype(patched_)::value_type::first);
    if (found != patched_.end()) return found->second;
    std::vector<PixelBox>& areas = patched_.emplace_back(&texture, std::vector<PixelBox>{}).second;
    // A patch's rows count from the top, the areas' from the bottom.
    for (const Texture::Patch& patch : texture.Patches()) {
        areas.push_back(
            {patch.X, texture.Height - patch.Y - patch.Height, patch.X + patch.Width, texture.Height - patch.Y});
    }
    // Each area costs a look at every triangle that draws from the texture.
    if (areas.size() > Damage::MostBoxes) {
        PixelBox all = areas.front();
        for (const PixelBox& area : areas) all = all.Union(area);
        areas.assign(1, all);
    }
    return areas;
}

bool Window::ShowsWorld(const Layer& layer) { return layer.HasWorld && !layer.List.IsCovered(); }

// In the order the textures are used: the worlds of the render textures, their canvases, then the screen. Given the
// frame `before` it, which the render textures still hold, only what changed since is drawn into them, and into the
// screen too where it still shows that frame.
std::optional<std::span<const PixelBox>> Window::Render(const std::vector<Layer>& layers,
                                                        const std::shared_ptr<Texture>& screenTarget,
                                                        const std::vector<Layer>* before, bool screenKept) {
    // The render textures that are drawn anew, which the screen may show.
    const bool byChanges = before && !before->empty();
    if (byChanges) FindRedrawnTextures(layers, *before);
    // Where only the shapes beneath the end changed, as rays turn, only the pixels near their edges are drawn: where
    // two shapes meet as the lists draw them, and elsewhere from the textures of the end and of what lies under it.
    if (byChanges && screenKept && !screenTarget && fringesOver_ != 0 && fringesOver_ == shownFringesOver_ &&
        redrawn_.empty() && shownBackground_ == Background && layers.size() == before->size() &&
        std::equal(layers.begin(), layers.end() - 1, before->begin()) &&
        layers.back().List.TargetSize() == before->back().List.TargetSize() &&
        DrawFringes(layers.back().List.TargetSize())) {
        if (!fringeBoxes_.empty()) {
            const DrawList* const now[] = {&layers.back().List};
            const DrawList* const shown[] = {&before->back().List};
            drawer_->Draw(now, nullptr, Background, fringeBoxes_, shown);
        }
        drawer_->Draw(fringeList_, nullptr, std::nullopt);
        drawer_->ReleaseUnused();
        drawsEdges_ = true;
        return std::span<const PixelBox>(fringeAreas_);
    }
    const std::optional<std::span<const PixelBox>> areas =
        byChanges && screenKept ? ChangedAreas(layers, *before) : std::nullopt;
    // A render texture keeps its pixels from the frame before, and gets only its changes; it is drawn whole otherwise.
    const auto drawnWithin = [&](const Layer& layer) -> std::optional<std::span<const PixelBox>> {
        if (!byChanges) return std::span<const PixelBox>();
        const auto found = std::ranges::find(redrawn_, layer.Target.get(), &Redrawn::Target);
        if (found == redrawn_.end()) return std::nullopt;
        return std::span<const PixelBox>(found->Areas);
    };
    for (const Layer& layer : layers) {
        if (!layer.Target || !layer.HasWorld) continue;
        if (const auto within = drawnWithin(layer)) {
            drawer_->Draw(layer.World, layer.Target, layer.WorldBackground, *within);
        }
    }
    for (const Layer& layer : layers) {
        if (!layer.Target || !layer.HasCanvases) continue;
        if (const auto within = drawnWithin(layer)) {
            drawer_->Draw(layer.List, layer.Target, layer.HasCameras ? std::nullopt : std::optional(Color::Clear()),
                          *within);
        }
    }
    const Layer& screen = layers.back();
    if (!areas || !areas->empty()) {
        const std::span<const PixelBox> within = areas.value_or(std::span<const PixelBox>());
        // Together, so that the canvases' opaque plates spare drawing the world under them, and with what the screen
        // shows, so that what changed only under them is not drawn at all.
        const auto listsOf = [](const Layer& layer) {
            return std::array<const DrawList*, 2>{ShowsWorld(layer) ? &layer.World : nullptr, &layer.List};
        };
        const auto drawn = [](const std::array<const DrawList*, 2>& lists) {
            return std::span(lists).subspan(lists.front() ? 0 : 1);
        };
        const auto now = listsOf(screen);
        const auto shown = areas ? listsOf(before->back()) : std::array<const DrawList*, 2>{};
        drawer_->Draw(drawn(now), screenTarget, ShowsWorld(screen) ? screen.WorldBackground : std::optional(Background),
                      within, areas ? drawn(shown) : std::span<const DrawList* const>());
    }
    drawer_->ReleaseUnused();
    return areas;
}

}  // namespace scorvex::engine
