/*
 * Starts child programs with their output on a pipe, runs an X server among them, and works the
 * windows on it through one Xlib connection: finding them, reading their pixels and clicking in
 * them. A child's first output line is the signal that it is ready: the display number comes that
 * way, and so does the game server's address, which the game client is then started with. Waiting
 * is polling, with a condition retried between waits on the X connection. Failures to start a
 * program or read a window are thrown as IOException.
 */
#include "tests/play/real_window.h"

#include <algorithm>
#include <bit>
#include <csignal>
#include <functional>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/clock.h"
#include "base/failures.h"
#include "engine/assets/picture.h"
#include "engine/device/files.h"
#include "tests/support/base/paths.h"

// Last, for its macros.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace scorvex::test {
namespace {

/// The full path of a program on PATH, or empty.
std::string FindOnPath(std::string_view name) {
    // An unset PATH falls back to the two usual folders, while one that is set but empty finds
    // nothing. With "/a:/b" the first pass tries "/a/name" and leaves "/b", and the second leaves
    // an empty rest, which ends the loop.
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "/usr/bin:/bin";
    while (!rest.empty()) {
        const auto end = rest.find(':');
        const std::filesystem::path candidate = std::filesystem::path(rest.substr(0, end)) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return {};
}

/// A window of another program may go between the listing of a window's children and the questions about it, as
/// the game's own short-lived windows do as it starts: the question then fails, and the search goes on. Any other
/// error goes to Xlib's own handler, which ends the program.
XErrorHandler xlibHandler = nullptr;

int IgnoreVanishedWindows(Display* display, XErrorEvent* error) {
    // The failed Xlib call still returns zero to its caller, which is how the search learns that
    // the window is gone.
    if (error->error_code == BadWindow) return 0;
    return xlibHandler ? xlibHandler(display, error) : 0;
}

}  // namespace

// posix_spawn does not search PATH, so the first word of the command must be a path to the
// program. Throws when the pipe or the start fails, leaving no descriptor open after a failed
// start.
Program::Program(std::vector<std::string> command, const std::vector<std::string>& environment) {
    int ends[2];
    // Close-on-exec keeps the pipe out of other children: one that inherited the write end would
    // hold it open, and ReadLine would not see the end of this program's output. The copy that
    // dup2 makes on standard output does not carry the flag.
    if (pipe2(ends, O_CLOEXEC) != 0) throw IOException("No pipe to the program.");
    std::vector<char*> arguments;
    for (auto& word : command) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) variables.emplace_back(*variable);
    variables.insert(variables.end(), environment.begin(), environment.end());
    // Only pointers are gathered here, so `variables` must be complete first: a later insertion
    // could move the strings and leave them dangling.
    std::vector<char*> env;
    for (auto& variable : variables) env.push_back(variable.data());
    env.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    const int error = posix_spawn(&process_, arguments[0], &actions, nullptr, arguments.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's own write end has to go too, or reading would block for good after the program
    // ends.
    close(ends[1]);
    output_ = ends[0];
    if (error != 0) {
        close(output_);
        throw IOException(fmt::format("{} did not start.", command.front()));
    }
}

// Asking IsRunning first means that a program already ended is reaped there and not signalled.
// Otherwise the wait blocks until the program has obeyed SIGTERM.
Program::~Program() {
    if (IsRunning()) {
        kill(process_, SIGTERM);
        waitpid(process_, nullptr, 0);
    }
    close(output_);
}

std::string Program::ReadLine() {
    std::string line;
    // One byte at a time, so that nothing after the newline is taken from the pipe. It blocks
    // until a newline or the end of the output, and an unfinished last line is returned as it is.
    for (char next = 0; read(output_, &next, 1) == 1 && next != '\n';) line += next;
    return line;
}

bool Program::IsRunning() {
    if (process_ == 0) return false;
    if (waitpid(process_, nullptr, WNOHANG) == 0) return true;
    // The wait has reaped the child, so its number may be given to another process; zero keeps
    // later calls and the destructor from touching that one.
    process_ = 0;
    return false;
}

Rgb ParseRgb(std::string_view hex) {
    Rgb rgb{};
    // Pairs start at 0, 2 and 4, so "ff8000" gives 255, 128, 0. Text that is too short or not
    // hexadecimal makes substr or stoi throw.
    for (std::size_t i = 0; i < 3; ++i) rgb[i] = std::stoi(std::string(hex.substr(2 * i, 2)), nullptr, 16);
    return rgb;
}

// The bound is inclusive: with a tolerance of 40, 100 matches 140 but not 141.
bool IsNear(const Rgb& a, const Rgb& b, int tolerance) {
    for (std::size_t i = 0; i < 3; ++i) {
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    }
    return true;
}

// No value means that both tools were found; otherwise the text names the first one missing.
std::optional<std::string> VirtualDisplay::WhyNot() {
    for (const char* tool : {"Xvfb", "xdotool"}) {
        if (FindOnPath(tool).empty()) return fmt::format("{} is not installed", tool);
    }
    return std::nullopt;
}

VirtualDisplay::VirtualDisplay(int width, int height) {
    // With -displayfd, Xvfb picks a free display and names it once it takes connections.
    server_ =
        std::make_unique<Program>(std::vector<std::string>{FindOnPath("Xvfb"), "-displayfd", "1", "-screen", "0",
                                                           fmt::format("{}x{}x24", width, height), "-nolisten", "tcp"},
                                  std::vector<std::string>{});
    // Blocks until the server is ready or has ended, so a failed start shows as an empty line. The
    // line "12" becomes the name ":12".
    const std::string number = server_->ReadLine();
    if (number.empty()) throw IOException("Xvfb did not start.");
    name_ = ":" + number;
    display_ = XOpenDisplay(name_.c_str());
    if (!display_) throw IOException("Cannot open the display " + name_ + ".");
    // The handler is one for the whole process. A second display gets this same function back as
    // the previous one, and storing it would make it call itself without end.
    if (XErrorHandler previous = XSetErrorHandler(IgnoreVanishedWindows); previous != IgnoreVanishedWindows) {
        xlibHandler = previous;
    }
}

VirtualDisplay::~VirtualDisplay() {
    // The connection closes while the server still runs, since members are destroyed after this
    // body.
    if (display_) XCloseDisplay(display_);
}

std::optional<unsigned long> VirtualDisplay::FindWindow(const std::string& title) const {
    // Without a window manager the program's window is a child of the root, perhaps below a window of SDL's own.
    std::function<std::optional<Window>(Window, int)> search = [&](Window window, int depth) -> std::optional<Window> {
        char* name = nullptr;
        if (XFetchName(display_, window, &name) && name) {
            const bool isIt = title == name;
            XFree(name);
            XWindowAttributes attributes;
            // The title must match exactly and the window be viewable, that is, mapped with all
            // its ancestors. A match that is not yet viewable does not stop the search.
            if (isIt && XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable) {
                return window;
            }
        }
        if (depth == 0) return std::nullopt;
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        std::optional<Window> found;
        if (XQueryTree(display_, window, &root, &parent, &children, &count)) {
            for (unsigned int i = 0; i < count && !found; ++i) found = search(children[i], depth - 1);
            if (children) XFree(children);
        }
        return found;
    };
    // Depth 3 covers the root and three levels below it.
    return search(DefaultRootWindow(display_), 3);
}

std::array<int, 4> VirtualDisplay::AreaOf(unsigned long window) const {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, window, &attributes)) throw IOException("The window cannot be read.");
    int left = 0;
    int top = 0;
    Window child = 0;
    // The attributes give a position relative to the parent window, so the window's own corner is
    // translated to the root's coordinates instead.
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &left, &top, &child);
    return {left, top, attributes.width, attributes.height};
}

Rgb VirtualDisplay::PixelAt(unsigned long window, int x, int y) const {
    // The point must lie inside a viewable window: otherwise the server answers BadMatch, which
    // the error handler does not swallow.
    XImage* image = XGetImage(display_, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) throw IOException("The window cannot be read.");
    const unsigned long pixel = XGetPixel(image, 0, 0);
    // Takes red, green and blue from the third, second and lowest byte: 0x336699 gives 51, 102,
    // 153.
    const Rgb rgb{static_cast<int>((pixel & image->red_mask) >> 16), static_cast<int>((pixel & image->green_mask) >> 8),
                  static_cast<int>(pixel & image->blue_mask)};
    XDestroyImage(image);
    return rgb;
}

engine::Picture VirtualDisplay::Read(unsigned long window) const {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, window, &attributes)) throw IOException("The window cannot be read.");
    XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) throw IOException("The window cannot be read.");
    engine::Picture picture;
    picture.Width = attributes.width;
    picture.Height = attributes.height;
    picture.Pixels.resize(static_cast<std::size_t>(picture.Width) * static_cast<std::size_t>(picture.Height) * 4);
    std::uint8_t* out = picture.Pixels.data();
    const unsigned long masks[] = {image->red_mask, image->green_mask, image->blue_mask};
    // A window of 32 bits a pixel, each channel a byte, as the virtual display gives it, is read by the row; any
    // other by the pixel.
    const bool isBytes = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
                         std::ranges::all_of(masks, [](unsigned long mask) {
                             return mask != 0 && mask >> std::countr_zero(mask) == 0xFF;
                         });
    int shifts[3] = {};
    // A mask of 0xFF0000 gives a shift of 16. The shifts are used only when `isBytes` holds, which
    // rules out a zero mask.
    for (int channel = 0; channel < 3; ++channel) shifts[channel] = std::countr_zero(masks[channel]);
    for (int y = 0; y < picture.Height; ++y) {
        // Rows are found by bytes_per_line, since a row may be padded beyond its pixels.
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(image->data + std::ptrdiff_t{y} * image->bytes_per_line);
        for (int x = 0; x < picture.Width; ++x) {
            const unsigned long pixel = isBytes ? row[x] : XGetPixel(image, x, y);
            for (int channel = 0; channel < 3; ++channel) {
                const unsigned long mask = masks[channel];
                *out++ = static_cast<std::uint8_t>(isBytes ? pixel >> shifts[channel]
                                                           : (pixel & mask) / (mask & ~(mask << 1)));
            }
            *out++ = 255;
        }
    }
    XDestroyImage(image);
    return picture;
}

void VirtualDisplay::Screenshot(unsigned long window, const std::string& name) const {
    engine::WriteFileAtomically(BuildPath("screenshots/" + name + ".png"), Read(window).Encode());
}

void VirtualDisplay::Click(unsigned long window, int x, int y) const {
    Window child = 0;
    int screenX = 0;
    int screenY = 0;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), x, y, &screenX, &screenY, &child);
    // xdotool moves the pointer in display coordinates, hence the translation above. Without the
    // wait for its end, the destructor could stop it by SIGTERM before it clicks.
    Program xdotool(
        {FindOnPath("xdotool"), "mousemove", "--sync", std::to_string(screenX), std::to_string(screenY), "click", "1"},
        {"DISPLAY=" + name_});
    xdotool.ReadLine();  // it writes nothing, so this returns when it ends
}

// The condition is tried at least once, and once more after each wait before the time is checked.
// With a limit of 1 second, a try failing at 0.95 may wait until 1.05 and still succeed then.
bool VirtualDisplay::WaitUntil(const std::function<bool()>& isDone, double seconds) const {
    const Stopwatch waited;
    while (!isDone()) {
        if (waited.Elapsed().TotalSeconds() > seconds) return false;
        pollfd connection{.fd = ConnectionNumber(display_), .events = POLLIN, .revents = 0};
        poll(&connection, 1, 100);
        // Events are read only to be dropped: left unread, they would keep the connection readable
        // and poll would return at once, turning the wait into a busy loop.
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
        }
    }
    return true;
}

// Members start in their declared order, so the client is launched only after the server has
// written its address. They end in reverse: client, server, then the folder that both use.
RealGame::RealGame(const VirtualDisplay& display)
    : display_(display),
      server_({BuildPath("bin/scorvex-standin"), "--port", "0", "--data-dir", folder_ / "server", "--content-dir",
               BuildPath(".")},
              {}),
      address_(server_.ReadLine()),
      client_({BuildPath("bin/scorvex"), "--server", address_, "--data-dir", folder_ / "client"},
              {"DISPLAY=" + display.Name(), "LANGUAGE=en", "SDL_VIDEODRIVER=x11"}) {
    if (!address_.starts_with("http://127.0.0.1:")) throw IOException("The local game server did not start.");
}

std::optional<unsigned long> RealGame::WaitForTheWindow(double seconds) const {
    std::optional<unsigned long> window;
    // Each try overwrites `window`, so after a time-out it holds the empty result of the last
    // search.
    display_.WaitUntil([&] { return (window = display_.FindWindow("Scorvex")).has_value(); }, seconds);
    return window;
}

}  // namespace scorvex::test
