#include "engine/render/window_surface.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <tuple>

#include <GLES3/gl3.h>
#include <dlfcn.h>
#include <fmt/format.h>
#include <link.h>

#include "base/failures.h"
#include "engine/core/engine.h"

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

/// Boxes drawn in a frame go to the display as one that holds them all where that adds no more than this share of the
/// window's pixels: a battle whose fighters stir in two places took 8.7-10.2% of a core at 1280x720 shown in one box,
/// against 10.1-10.5% in two, while the display spent 0.1% of a core more.
constexpr std::int64_t SpareShownShare = 4;

/// How many pixels more a copy to the display may take to spare another copy. Each copy waits for the display to
/// answer: the twenty-four bulbs of the casino's rim, copied each by itself, took nearly a fifth of the game's time at
/// rest. The pixels themselves go through memory that the display shares with the game.
constexpr std::int64_t PixelsWorthACopy = 256 * 256;

template <typename Function>
Function Symbol(void* library, const char* name) {
    return reinterpret_cast<Function>(dlsym(library, name));
}

}  // namespace

SdlVideo::SdlVideo(bool offscreen) {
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

SdlVideo::~SdlVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

AreaShower AreaShower::ForCurrentContext() {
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

void AreaShower::Show(std::span<const PixelBox> boxes) {
    shown_.assign(boxes.begin(), boxes.end());
    JoinClose(shown_, PixelsWorthACopy);
    for (const PixelBox& box : shown_)
        copy_(display_, drawable_, box.Left, box.Bottom, box.Right - box.Left, box.Top - box.Bottom);
}

void AreaShower::Find(void* library) {
    using Lookup = void* (*)(const unsigned char*);
    using Current = void* (*)();
    using CurrentDrawable = unsigned long (*)();
    using QueryContext = int (*)(void*, void*, int, int*);
    using QueryExtensions = const char* (*)(void*, int);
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

Window::Surface::Surface(const WindowOptions& options) : video_(options.Offscreen), offscreen_(options.Offscreen) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const auto channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE, SDL_GL_STENCIL_SIZE}) {
        SDL_GL_SetAttribute(channel, 8);
    }
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    const auto [width, height] = options.Offscreen ? std::pair{options.Width, options.Height} : Fit(options);
    window_.reset(SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) Fail("The window cannot be opened");
    const bool tall = height > width;
    SDL_SetWindowMinimumSize(window_.get(), tall ? LeastHeight : LeastWidth, tall ? LeastWidth : LeastHeight);
    context_.reset(SDL_GL_CreateContext(window_.get()));
    if (!context_) Fail("OpenGL ES 3 is not available");
    SDL_GL_SetSwapInterval(1);
    KeepLibrariesLoaded();
    shownPixels_ = ShownPixels(SeesPixelsKept(true));
    TakeWayOfDrawing("");
}

void Window::Surface::Swap() { SDL_GL_SwapWindow(window_.get()); }

void Window::Surface::Show(std::span<const PixelBox> boxes) {
    if (!areaShower_.IsReady()) return Swap();
    // The copy flushes what was drawn before it copies.
    const std::int64_t pixels = static_cast<std::int64_t>(pixels_.X) * static_cast<std::int64_t>(pixels_.Y);
    areaShower_.Show(JoinedForShowing(boxes, pixels / SpareShownShare));
}

std::pair<int, int> FitWindowSize(const WindowOptions& options, int usableWidth, int usableHeight) {
    if (usableWidth <= 0 || usableHeight <= 0) return {options.Width, options.Height};
    int width = options.Width;
    int height = options.Height;
    // A wide window on a tall screen would stand between bands as wide as the screen and a third as high.
    if ((width > height) != (usableWidth > usableHeight) && width != height && usableWidth != usableHeight) {
        std::swap(width, height);
    }
    if (width <= usableWidth && height <= usableHeight) return {width, height};
    const double scale = ShareOfASmallScreen *
                         std::min(static_cast<double>(usableWidth) / width, static_cast<double>(usableHeight) / height);
    const bool tall = height > width;
    return {std::max(tall ? LeastHeight : LeastWidth, static_cast<int>(width * scale)),
            std::max(tall ? LeastWidth : LeastHeight, static_cast<int>(height * scale))};
}

std::pair<int, int> Window::Surface::Fit(const WindowOptions& options) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return {options.Width, options.Height};
    return FitWindowSize(options, usable.w, usable.h);
}

bool Window::Surface::BeginFrame() {
    const ShownPixels::Frame frame = shownPixels_.Begin();
    if (frame.Look) {
        shownPixels_.Looked(SeesPixelsKept(false));
        TakeWayOfDrawing("Looked again once the window kept still: ");
    }
    return frame.Whole;
}

void Window::Surface::Measure(Screen& screen) {
    int points = 0;
    SDL_GetWindowSize(window_.get(), &points, nullptr);
    SDL_GL_GetDrawableSize(window_.get(), &screen.Width, &screen.Height);
    pixels_ = screen.Size();
    density_ = pixels_.X / static_cast<float>(std::max(points, 1));
}

DisplayInfo Window::Surface::Describe() const {
    const int display = SDL_GetWindowDisplayIndex(window_.get());
    SDL_DisplayMode mode{};
    SDL_GetDesktopDisplayMode(display, &mode);
    DisplayInfo info{.Width = mode.w, .Height = mode.h};
    SDL_GetDisplayDPI(display, nullptr, &info.Dpi, nullptr);
    if (const GLubyte* name = glGetString(GL_RENDERER)) info.GraphicsName = reinterpret_cast<const char*>(name);
    return info;
}

void Window::Surface::Handle(const SDL_Event& event, Input& input) {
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

bool Window::Surface::SeesPixelsKept(bool whole) {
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

void Window::Surface::TakeWayOfDrawing(std::string_view why) {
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

Vec2 Window::Surface::ToPixels(int x, int y) const {
    return {(static_cast<float>(x) + 0.5f) * density_, pixels_.Y - (static_cast<float>(y) + 0.5f) * density_};
}

void Window::Surface::HandleWindow(int what, Input& input) {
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

void Window::Surface::HandleButton(PointerInput::Action action, const SDL_MouseButtonEvent& event, Input& input) const {
    if (const auto button = ButtonOf(event.button)) {
        input.Feed(PointerInput{action, ToPixels(event.x, event.y), *button});
    }
}

void Window::Surface::HandleFinger(PointerInput::Action action, const SDL_TouchFingerEvent& event, Input& input) const {
    // A touchpad reports fingers too, but moves the mouse with them.
    if (SDL_GetTouchDeviceType(event.touchId) != SDL_TOUCH_DEVICE_DIRECT) return;
    const int id = static_cast<int>(event.fingerId & 0x7FFFFFFF);
    input.Feed(PointerInput{action, Vec2{event.x, 1 - event.y} * pixels_, PointerButton::Primary, id});
}

}  // namespace scorvex::engine
