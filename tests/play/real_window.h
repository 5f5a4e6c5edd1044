#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "engine/assets/picture.h"
#include "tests/support/engine/engine_fixture.h"

struct _XDisplay;

namespace scorvex::test {

/// A program of the build, started with its own environment, and ended by SIGTERM with this object.
class Program {
public:
    Program(std::vector<std::string> command, const std::vector<std::string>& environment);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program();

    /// The first line that the program writes to its standard output; empty when it ends first.
    std::string ReadLine();
    /// False once the program has ended.
    bool IsRunning();

private:
    pid_t process_ = 0;
    int output_ = -1;
};

/// A colour as the three bytes "rrggbb".
using Rgb = std::array<int, 3>;
Rgb ParseRgb(std::string_view hex);
/// Each channel within `tolerance`.
bool IsNear(const Rgb& a, const Rgb& b, int tolerance = 40);

/// A virtual X display of its own, on which real mouse events go to real windows.
class VirtualDisplay {
public:
    /// None when Xvfb is not installed.
    static std::optional<std::string> WhyNot();

    VirtualDisplay(int width, int height);
    ~VirtualDisplay();

    /// The value of DISPLAY, such as ":12".
    const std::string& Name() const { return name_; }

    /// The top-level window of that title, if it is mapped.
    std::optional<unsigned long> FindWindow(const std::string& title) const;
    /// Where the window lies on the display, in its pixels from the top left: left, top, width and height.
    std::array<int, 4> AreaOf(unsigned long window) const;
    /// The colour at a point of the window, in its pixels from the top left.
    Rgb PixelAt(unsigned long window, int x, int y) const;
    /// What the whole window shows, the top row first.
    engine::Picture Read(unsigned long window) const;
    /// The whole window, as a screenshot of the build folder: `screenshots/<name>.png`.
    void Screenshot(unsigned long window, const std::string& name) const;
    /// Moves the pointer to a point of the window and clicks the primary button there.
    void Click(unsigned long window, int x, int y) const;

    /// Runs `isDone` against the display until it holds or `seconds` of real time have passed. Between tries it waits
    /// on the display's connection, so the programs on it run meanwhile.
    bool WaitUntil(const std::function<bool()>& isDone, double seconds) const;

private:
    std::unique_ptr<Program> server_;
    std::string name_;
    ::_XDisplay* display_ = nullptr;
};

/// The two real programs: the local game server, and the game in its window on the display, each with a folder of
/// its own.
class RealGame {
public:
    explicit RealGame(const VirtualDisplay& display);

    /// The game's window, once it is mapped; none if it is not within `seconds`.
    std::optional<unsigned long> WaitForTheWindow(double seconds = 60) const;
    Program& Server() { return server_; }
    Program& Client() { return client_; }

private:
    const VirtualDisplay& display_;
    ScratchFolder folder_;
    Program server_;
    std::string address_;
    Program client_;
};

}  // namespace scorvex::test
