/*
 * Turns the recipe of a comic into the bytes of an MP4 file. `ReadComic` checks the whole recipe
 * first, so the later steps work on sizes, times and views that are known to be in range.
 * `DrawPanel` then draws each panel's picture and words once, and `PaintFrame` puts any moment
 * together from these layers. `Encode` asks for the frames in order and pipes their raw pixels to
 * an ffmpeg process. Failures are raised at a place in the recipe, to which the panels keep
 * pointers, so the recipe has to outlive them.
 */
#include "tools/content/assets/comics.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/text.h"
#include "engine/device/files.h"
#include "engine/templates/setting.h"
#include "tools/content/assets/svg_document.h"

extern char** environ;

namespace scorvex::content {
namespace {

namespace fs = std::filesystem;
using engine::ContentException;
using engine::LerpUnclamped;
using engine::Setting;

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Painter = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

constexpr int MaxSide = 1920;
constexpr float MaxSeconds = 60;
/// Seconds in which a caption comes and goes.
constexpr float CaptionFade = 0.3f;

// The point of the picture that is shown at the middle of the video, in fractions of its width and
// height. At zoom 1 the picture just covers the frame; the default is that view, centred.
struct View {
    float X = 0.5f;
    float Y = 0.5f;
    float Zoom = 1;
};

struct Panel {
    std::string Picture;
    float Seconds = 0;
    View From;
    View To;
    std::string Title;
    std::string Caption;
    // Points into the recipe and is not owned; `DrawPanel` reports its failures there.
    const Setting* Place = nullptr;
};

struct Comic {
    int Width = 960;
    int Height = 540;
    int Rate = 24;
    float Fade = 0.4f;
    std::vector<Panel> Panels;

    // Fades add nothing to the length, since a panel fades in during the last `Fade` seconds of
    // the one before it.
    float Length() const {
        float length = 0;
        for (const Panel& panel : Panels) length += panel.Seconds;
        return length;
    }
};

View ReadView(const Setting* setting) {
    if (!setting) return {};
    std::vector<float> numbers;
    for (const Setting& number : setting->Items()) numbers.push_back(number.AsFloat());
    // The count is tested first, as the other tests read the third number. A zoom under 1 would
    // leave part of the frame uncovered. An x or y out of range is not refused but moved to the
    // nearer end of 0..1.
    if (numbers.size() != 3 || numbers[2] < 1 || numbers[2] > 4) {
        setting->Fail("a view is [x, y, zoom], with x and y in 0..1 and a zoom of 1 to 4");
    }
    return {Clamp01(numbers[0]), Clamp01(numbers[1]), numbers[2]};
}

Comic ReadComic(const Setting& source, const ComicText& text) {
    source.AllowOnly({"size", "rate", "fade", "panels"});
    Comic comic;
    if (const Setting* size = source.Find("size")) {
        const engine::Vec2 pixels = size->AsVec2();
        comic.Width = RoundToInt(pixels.X);
        comic.Height = RoundToInt(pixels.Y);
        // The sides have to be even because `Encode` asks for yuv420p, which keeps one colour
        // sample for each block of two by two pixels.
        if (std::min(comic.Width, comic.Height) < 16 || std::max(comic.Width, comic.Height) > MaxSide ||
            comic.Width % 2 != 0 || comic.Height % 2 != 0) {
            size->Fail(fmt::format("a video is an even number of pixels wide and high, from 16 to {}", MaxSide));
        }
    }
    if (const Setting* rate = source.Find("rate")) {
        comic.Rate = static_cast<int>(rate->AsInteger());
        if (comic.Rate < 1 || comic.Rate > 60) rate->Fail("the rate is 1 to 60 pictures a second");
    }
    // A negative fade counts as none; `PaintFrame` tests for zero before it divides by it.
    comic.Fade = std::max(source.FloatOr("fade", comic.Fade), 0.0f);
    const Setting& panels = source.Require("panels");
    if (panels.Items().empty()) panels.Fail("a comic needs a panel");
    for (const Setting& item : panels.Items()) {
        item.AllowOnly({"picture", "seconds", "from", "to", "title", "caption"});
        Panel panel{.Picture = item.Require("picture").AsText(), .Place = &item};
        panel.Seconds = item.Require("seconds").AsFloat();
        // Room for a fade at both ends keeps more than two panels from overlapping at one moment.
        // With a fade of 0.4, 0.8 seconds pass and 0.7 fail. The second test matters when the fade
        // is 0, where a panel of no length would otherwise pass.
        if (panel.Seconds < 2 * comic.Fade || panel.Seconds <= 0) {
            item.Require("seconds").Fail("a panel lasts longer than two fades");
        }
        panel.From = ReadView(item.Find("from"));
        // Without `to` the view stands still; with `to` alone it moves there from the centred
        // default.
        panel.To = item.Find("to") ? ReadView(item.Find("to")) : panel.From;
        if (const Setting* title = item.Find("title")) panel.Title = text(*title);
        if (const Setting* caption = item.Find("caption")) panel.Caption = text(*caption);
        comic.Panels.push_back(std::move(panel));
    }
    if (comic.Length() > MaxSeconds) panels.Fail(fmt::format("a comic lasts {} seconds at most", MaxSeconds));
    return comic;
}

[[noreturn]] void Fail(const Setting& place, GError* error) {
    place.Fail(TakeMessage(error, "the picture cannot be drawn"));
}

SvgDocument Open(std::string_view svg, const Setting& place) {
    GError* error = nullptr;
    SvgDocument document = ParseSvg(svg, &error);
    if (!document) Fail(place, error);
    return document;
}

// Both sides are above zero on return, which `DrawPanel` relies on when it divides by them.
engine::Vec2 DesignSize(RsvgHandle* document, const Setting& place) {
    const std::optional<engine::Vec2> size = DesignSizeOf(document);
    if (!size) place.Fail("the picture needs a width and a height, or a viewBox");
    if (size->X <= 0 || size->Y <= 0) place.Fail("the picture has no size");
    return *size;
}

// A new surface is fully transparent, so a caption layer hides the picture only where something is
// drawn on it.
Surface Draw(RsvgHandle* document, int width, int height, const Setting& place) {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), &cairo_surface_destroy);
    const Painter painter(cairo_create(surface.get()), &cairo_destroy);
    const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    GError* error = nullptr;
    if (!rsvg_handle_render_document(document, painter.get(), &viewport, &error)) Fail(place, error);
    cairo_surface_flush(surface.get());
    return surface;
}

// Works byte by byte, so UTF-8 text passes through unchanged. The apostrophe is left alone, since
// the result is put between tags and not into an attribute.
std::string EscapeXml(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '&': escaped += "&amp;"; break;
            case '"': escaped += "&quot;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

/// The title and the narration of a panel, as a layer of the video's size.
std::string CaptionSvg(const Comic& comic, const Panel& panel) {
    const float w = static_cast<float>(comic.Width);
    const float h = static_cast<float>(comic.Height);
    // The layout is measured for a height of 540 and grows with the video: at 1080 the unit is 2
    // and the title's font size 144. The `var(--...)` colours are left for `applyTheme`, which
    // `DrawPanel` runs before it parses this text.
    const float unit = h / 540;
    std::string svg = fmt::format(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="{}" height="{}">)svg", w, h);
    if (!panel.Title.empty()) {
        svg += fmt::format(
            R"svg(<text x="{0}" y="{1}" text-anchor="middle" font-family="Bebas Neue" font-size="{2}" fill="var(--gold)" )svg"
            R"svg(stroke="var(--ink)" stroke-width="{3}" paint-order="stroke" letter-spacing="{4}">{5}</text>)svg",
            w / 2, 96 * unit, 72 * unit, 8 * unit, 2 * unit, EscapeXml(ToUpper(panel.Title)));
    }
    if (!panel.Caption.empty()) {
        // At 960 by 540 the box reaches from 60 to 900 across and from 448 to 512 down. The text's
        // y is its baseline, so it lies 10 units below the box's middle, at 490.
        const float boxHeight = 64 * unit;
        const float top = h - boxHeight - 28 * unit;
        const float cut = 14 * unit;
        const float left = 60 * unit;
        const float right = w - 60 * unit;
        svg += fmt::format(
            R"svg(<path d="M{0} {1}H{2}L{3} {4}V{5}H{6}L{7} {8}Z" fill="var(--ink)" fill-opacity="0.88" )svg"
            R"svg(stroke="var(--line)" stroke-width="{9}"/>)svg",
            left + cut, top, right, right, top + cut, top + boxHeight, left, left, top + boxHeight - cut, 2 * unit);
        svg += fmt::format(
            R"svg(<text x="{}" y="{}" text-anchor="middle" font-family="Play" font-size="{}" fill="var(--paper)">{}</text>)svg",
            w / 2, top + boxHeight / 2 + 10 * unit, 28 * unit, EscapeXml(panel.Caption));
    }
    return svg + "</svg>";
}

/// A panel's picture, drawn once at the sharpness of its closest view.
struct DrawnPanel {
    Surface Picture{nullptr, &cairo_surface_destroy};
    // Stays null for a panel without title and caption, which `PaintCaptions` takes as nothing to
    // draw.
    Surface Captions{nullptr, &cairo_surface_destroy};
    /// Pixels of `Picture` per pixel of the video at zoom 1.
    float Sharpness = 1;
};

DrawnPanel DrawPanel(const Comic& comic, const Panel& panel, const std::string& svg,
                     const std::function<std::string(std::string)>& applyTheme) {
    const Setting& place = *panel.Place;
    const SvgDocument document = Open(svg, place);
    const engine::Vec2 design = DesignSize(document.get(), place);
    // The larger ratio makes the picture cover the frame both ways; what sticks out on the other
    // axis is cropped.
    const float cover = std::max(comic.Width / design.X, comic.Height / design.Y);
    DrawnPanel drawn;
    // Drawing at the largest zoom keeps the closest view sharp, while the cap holds the longer
    // side to about 4096 pixels. A 480 by 270 picture in a 960 by 540 video has a cover of 2; with
    // a largest zoom of 1.5 it is drawn at 1440 by 810. Beyond the cap, `PaintPicture` enlarges
    // the pixels instead.
    drawn.Sharpness = std::min(std::max(panel.From.Zoom, panel.To.Zoom), 4096 / (std::max(design.X, design.Y) * cover));
    drawn.Picture = Draw(document.get(), RoundToInt(design.X * cover * drawn.Sharpness),
                         RoundToInt(design.Y * cover * drawn.Sharpness), place);
    if (!panel.Title.empty() || !panel.Caption.empty()) {
        const std::string captions = applyTheme(CaptionSvg(comic, panel));
        drawn.Captions = Draw(Open(captions, place).get(), comic.Width, comic.Height, place);
    }
    return drawn;
}

// Eases the movement in and out: 0.25 becomes about 0.16, 0.5 stays 0.5, and the speed is zero at
// both ends.
float Smooth(float t) {
    t = Clamp01(t);
    return t * t * (3 - 2 * t);
}

void PaintPicture(cairo_t* painter, const Comic& comic, const Panel& panel, const DrawnPanel& drawn, float progress,
                  float alpha) {
    if (alpha <= 0) return;
    const float t = Smooth(progress);
    const View view{LerpUnclamped(panel.From.X, panel.To.X, t), LerpUnclamped(panel.From.Y, panel.To.Y, t),
                    LerpUnclamped(panel.From.Zoom, panel.To.Zoom, t)};
    const double width = cairo_image_surface_get_width(drawn.Picture.get());
    const double height = cairo_image_surface_get_height(drawn.Picture.get());
    // From pixels of the drawn picture to pixels of the video. With a sharpness of 1.5, zoom 1
    // gives 2/3, which brings 1440 pixels back to 960.
    const double scale = view.Zoom / drawn.Sharpness;
    // The view stays within the picture.
    const double halfWidth = comic.Width / 2.0 / scale;
    const double halfHeight = comic.Height / 2.0 / scale;
    // In that example half the frame is 720 picture pixels at zoom 1, so x can only be 720; at
    // zoom 1.5 it is 480, and x may go from 480 to 960. The inner `max` keeps the upper bound from
    // falling below the lower one, which `std::clamp` forbids, when rounding has left the picture
    // a little short.
    const double x = std::clamp(view.X * width, halfWidth, std::max(halfWidth, width - halfWidth));
    const double y = std::clamp(view.Y * height, halfHeight, std::max(halfHeight, height - halfHeight));
    cairo_save(painter);
    // Cairo applies these to the picture last to first: the viewed point goes to the origin, is
    // scaled there, and then lands in the middle of the frame. The save and restore keep this from
    // the captions and the next panel.
    cairo_translate(painter, comic.Width / 2.0, comic.Height / 2.0);
    cairo_scale(painter, scale, scale);
    cairo_translate(painter, -x, -y);
    cairo_set_source_surface(painter, drawn.Picture.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(painter), CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(painter, alpha);
    cairo_restore(painter);
}

void PaintCaptions(cairo_t* painter, const DrawnPanel& drawn, float shownFor, float seconds, float alpha) {
    if (!drawn.Captions) return;
    // The words start `CaptionFade` after the panel and are gone `CaptionFade` before `seconds`.
    // With `seconds` at 2.6 they come from 0.3 to 0.6 and go from 2.0 to 2.3. They reach full
    // strength if `seconds` is at least 1.2, and do not appear at 0.6 or less. A negative
    // `shownFor`, while the panel still fades in, gives 0.
    const float fade = std::min(Clamp01((shownFor - CaptionFade) / CaptionFade),
                                Clamp01((seconds - CaptionFade - shownFor) / CaptionFade));
    if (fade * alpha <= 0) return;
    cairo_set_source_surface(painter, drawn.Captions.get(), 0, 0);
    cairo_paint_with_alpha(painter, fade * alpha);
}

/// Draws the picture at `time` seconds into `frame`, which is of the video's size.
void PaintFrame(cairo_t* painter, const Comic& comic, const std::vector<DrawnPanel>& drawn, float time) {
    // The same surface serves every frame, so the last one has to be covered completely first.
    cairo_set_source_rgb(painter, 0x14 / 255.0, 0x12 / 255.0, 0x1f / 255.0);
    cairo_paint(painter);
    const float length = comic.Length();
    const float fade = comic.Fade;
    // Fades the whole comic in from the background and out to it again. With a fade, the frame at
    // time 0 is therefore plain background.
    const float shown = fade > 0 ? std::min({1.0f, time / fade, (length - time) / fade}) : 1.0f;
    float start = 0;
    // The order matters: a later panel is painted over the one before, which stays at full
    // strength until its end. With a first panel of 3 seconds and a fade of 0.4, the second
    // appears at 2.6, is half there at 2.8 and stands alone from 3.0.
    for (std::size_t i = 0; i < comic.Panels.size(); ++i) {
        const Panel& panel = comic.Panels[i];
        const float end = start + panel.Seconds;
        // A panel moves from the moment it begins to fade in until it is gone.
        const float moveFrom = i == 0 ? start : start - fade;
        // The last panel has no end here, so rounding in the summed times cannot leave a closing
        // frame bare.
        const bool last = i + 1 == comic.Panels.size();
        if (time >= moveFrom && (time < end || last)) {
            const float in = i == 0 || fade <= 0 ? 1.0f : Clamp01((time - (start - fade)) / fade);
            const float progress = (time - moveFrom) / (end - moveFrom);
            PaintPicture(painter, comic, panel, drawn[i], progress, in * shown);
            // The captions take `shown` without `in`, as they wait for `start` anyway. Taking off
            // the fade clears them before the next panel comes in over them.
            PaintCaptions(painter, drawn[i], time - start, panel.Seconds - (last ? 0 : fade), shown);
        }
        start = end;
    }
}

/// Keeps a write to a program that has ended from ending this one.
class QuietPipe {
public:
    // Blocks the signal for this thread alone; a write to a closed pipe then returns an error,
    // which `Encode` handles.
    QuietPipe() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_, &former_);
    }
    ~QuietPipe() {
        // A blocked SIGPIPE stays pending and would strike as soon as the former mask is back, so
        // it is taken off first. The zero timeout makes the call return at once when none is
        // waiting.
        const timespec none{};
        while (sigtimedwait(&pipe_, nullptr, &none) > 0) {
        }
        pthread_sigmask(SIG_SETMASK, &former_, nullptr);
    }
    QuietPipe(const QuietPipe&) = delete;
    QuietPipe& operator=(const QuietPipe&) = delete;

private:
    sigset_t pipe_{};
    sigset_t former_{};
};

/// A folder of its own under the system's temporary folder, removed again.
class WorkFolder {
public:
    WorkFolder() {
        // `mkdtemp` writes the name it chose over the X's, so it needs a string that can be
        // changed.
        std::string pattern = (fs::temp_directory_path() / "scorvex-comic-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw IOException("There is no room for a temporary folder.");
        path_ = pattern;
    }
    ~WorkFolder() {
        // With an error code the removal reports a failure there instead of throwing out of the
        // destructor.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

/// Runs `ffmpeg` on the pictures that `paint` draws one after the other, and returns the MP4 file.
std::string Encode(const Comic& comic, const std::function<void(cairo_t*, int)>& paint, int frames,
                   const Setting& place) {
    // Declared first so that the folder outlasts every use of the files in it, and goes on
    // failures too.
    const WorkFolder folder;
    const std::string output = (folder.Path() / "comic.mp4").string();
    const std::string log = (folder.Path() / "ffmpeg.log").string();
    const std::string size = fmt::format("{}x{}", comic.Width, comic.Height);
    const std::string rate = std::to_string(comic.Rate);
    // Same pictures, same file: one thread, and no version or time stamps in it.
    std::vector<std::string> arguments{
        "ffmpeg", "-hide_banner", "-loglevel", "error",      "-f",        "rawvideo",  "-pix_fmt",
        "bgra",   "-s",           size,        "-framerate", rate,        "-i",        "pipe:0",
        "-an",    "-c:v",         "libx264",   "-preset",    "slow",      "-tune",     "animation",
        "-crf",   "27",           "-pix_fmt",  "yuv420p",    "-threads",  "1",         "-map_metadata",
        "-1",     "-fflags",      "+bitexact", "-flags:v",   "+bitexact", "-movflags", "+faststart",
        "-y",     output};
    // Points into the strings of `arguments`, which must not change until the process is started.
    // The null ends the list.
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    int pipeEnds[2];
    // Close-on-exec keeps the writing end out of ffmpeg, which would otherwise hold its own input
    // open and never see it end. The copy made as its standard input does not carry that flag.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) throw IOException("A pipe to ffmpeg cannot be made.");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // The messages go to a file and not to a second pipe, which could fill up and block ffmpeg
    // while this side is still writing frames.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    // Started before `QuietPipe` blocks the signal, since a child inherits the mask. The result is
    // the error number itself; `errno` is not used.
    const int spawned = posix_spawnp(&child, "ffmpeg", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While this process held a reading end, a write after ffmpeg had ended would not fail but
    // block once the pipe was full.
    close(pipeEnds[0]);
    if (spawned != 0) {
        close(pipeEnds[1]);
        place.Fail("the ffmpeg program is needed to encode a comic, and it cannot be started");
    }

    bool written = true;
    {
        const QuietPipe quiet;
        Surface frame(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, comic.Width, comic.Height),
                      &cairo_surface_destroy);
        const Painter painter(cairo_create(frame.get()), &cairo_destroy);
        // Rows of four-byte pixels have no padding in cairo, so a frame is one run of bytes:
        // 2,073,600 at 960 by 540.
        const std::size_t bytes = static_cast<std::size_t>(comic.Width) * comic.Height * 4;
        for (int i = 0; i < frames && written; ++i) {
            paint(painter.get(), i);
            cairo_surface_flush(frame.get());
            const auto* data = reinterpret_cast<const char*>(cairo_image_surface_get_data(frame.get()));
            // A pipe may take just part of a frame, so the rest is offered again from `done`. An
            // interrupted write is repeated; any other failure ends both loops, and the reason is
            // looked up in ffmpeg's log below.
            for (std::size_t done = 0; done < bytes && written;) {
                const ssize_t count = write(pipeEnds[1], data + done, bytes - done);
                if (count < 0 && errno == EINTR) continue;
                written = count > 0;
                if (written) done += static_cast<std::size_t>(count);
            }
        }
        // Tells ffmpeg that the pictures have ended. It has to come before the wait, or each
        // process would wait for the other.
        close(pipeEnds[1]);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // An incomplete write counts as a failure even if ffmpeg ends with status 0.
    if (!written || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        place.Fail("ffmpeg could not encode the comic: " + std::string(TrimView(engine::ReadFile(log))));
    }
    return engine::ReadFile(output);
}

}  // namespace

// Names each picture once, in the order of first use.
std::vector<std::string> ComicSource::Pictures(const Setting& comic) {
    std::vector<std::string> pictures;
    for (const Setting& panel : comic.ItemsOf("panels")) {
        const std::string& name = panel.Require("picture").AsText();
        if (std::ranges::find(pictures, name) == pictures.end()) pictures.push_back(name);
    }
    return pictures;
}

// Looks at whether the keys are there, not at what they hold, so an empty title counts as words.
bool ComicSource::HasWords(const Setting& comic) {
    return std::ranges::any_of(comic.ItemsOf("panels"),
                               [](const Setting& panel) { return panel.Find("title") || panel.Find("caption"); });
}

std::string EncodeComic(const Setting& source, const std::function<std::string(const std::string&)>& picture,
                        const std::function<std::string(std::string)>& applyTheme, const ComicText& text) {
    const Comic comic = ReadComic(source, text);
    std::vector<DrawnPanel> drawn;
    // `drawn` runs parallel to `comic.Panels`, and `PaintFrame` uses one index for both. A picture
    // used by two panels is drawn for each, since sharpness and words differ from panel to panel.
    for (const Panel& panel : comic.Panels)
        drawn.push_back(DrawPanel(comic, panel, picture(panel.Picture), applyTheme));
    // 6 seconds at a rate of 24 make 144 frames. A comic too short for half a frame still gets
    // one.
    const int frames = std::max(1, RoundToInt(comic.Length() * static_cast<float>(comic.Rate)));
    return Encode(
        comic,
        [&](cairo_t* painter, int frame) {
            // The time comes from the frame's number and not from a running sum, so rounding
            // errors do not pile up.
            PaintFrame(painter, comic, drawn, static_cast<float>(frame) / static_cast<float>(comic.Rate));
        },
        frames, source);
}

}  // namespace scorvex::content
