/*
 * Drives the interface by feeding input to the current engine and stepping it, so that each action
 * has been handled when its method returns. Nodes are found by walking the scene from its roots
 * and leaving out what is hidden; the searches, the lists of texts and the check for overlaps all
 * rest on that walk. Pictures come from the engine's window, or from an offscreen one added at the
 * first need. Screenshots are written on other threads, through a queue that the whole process
 * shares.
 */
#include "tests/support/engine/ui_driver.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>

#include <fmt/format.h>
#include <unistd.h>

#include "base/text.h"
#include "engine/assets/assets.h"
#include "engine/assets/bundle.h"
#include "engine/core/engine.h"
#include "engine/render/window.h"
#include "engine/scene/scene.h"
#include "engine/templates/theme.h"
#include "engine/ui/box.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_system.h"
#include "tests/support/base/paths.h"
#include "tools/content/assets/asset_sources.h"
#include "tools/content/assets/svg.h"

namespace scorvex::test {

using namespace engine;

namespace {

using Action = PointerInput::Action;

/// Screenshots come eight to a screen; each holds its picture until it is written.
constexpr std::size_t MostPendingWrites = 8;

/// The screenshots being encoded and written while the tests go on, oldest first. The program waits for the last ones
/// as it ends.
class PendingWrites {
public:
    static PendingWrites& Current() {
        static PendingWrites writes;
        return writes;
    }
    PendingWrites(const PendingWrites&) = delete;
    PendingWrites& operator=(const PendingWrites&) = delete;
    // As a static of the process this is destroyed when the program ends, after the tests have
    // run, so the last writes are waited for here.
    ~PendingWrites() {
        try {
            Finish(0);
        } catch (const std::exception& failure) {
            // Too late to fail a test, and a screenshot that is missing must not pass for one that was taken.
            fmt::print(stderr, "{}\n", failure.what());
            std::abort();
        }
    }

    void Add(std::future<void> write) { writes_.push_back(std::move(write)); }
    /// Waits for the oldest until no more than `pending` are left, and rethrows a failure to write one.
    void Finish(std::size_t pending) {
        // The future leaves the queue before `get` can throw, so a failed write is reported once
        // and the next call goes on with the rest.
        while (writes_.size() > pending) {
            std::future<void> oldest = std::move(writes_.front());
            writes_.erase(writes_.begin());
            oldest.get();
        }
    }

private:
    PendingWrites() = default;

    std::vector<std::future<void>> writes_;
};

// Adds a node before its children, which gives the order of the scene. A hidden node ends the walk
// there, so nothing below it is found, whatever its own state. Nodes above the first canvas are
// walked but not added, as they are on no canvas.
void CollectVisible(Node& node, bool onCanvas, std::vector<Node*>& found) {
    const auto* canvas = node.GetComponent<Canvas>();
    const auto* group = node.GetComponent<OpacityGroup>();
    // Flat in x or y means that nothing can be seen; the scale in z does not matter here.
    if (!node.IsActive() || node.LocalScale().X * node.LocalScale().Y == 0) return;
    if ((canvas && !canvas->IsEnabled()) || (group && group->IsEnabled() && group->Alpha <= 0)) return;
    if (onCanvas || canvas) found.push_back(&node);
    for (Node* child : node.Children()) CollectVisible(*child, onCanvas || canvas, found);
}

std::vector<Node*> VisibleNodes() {
    std::vector<Node*> found;
    for (Node* root : Scene::Current().Roots()) CollectVisible(*root, false, found);
    return found;
}

std::vector<Label*> VisibleLabels() {
    std::vector<Label*> labels;
    for (const Node* node : VisibleNodes()) {
        Label* const label = node->GetComponent<Label>();
        if (label && label->IsEnabled() && !label->Text.empty()) labels.push_back(label);
    }
    return labels;
}

// Takes names off the end while climbing from the node to its root. For "Settings/Close", a node
// Settings/Window/Close matches: Close is taken at the node itself, Window is passed over, and
// Settings empties the list. The node's own name must be the last one, so a child of Close does
// not match.
bool Matches(const Node& node, std::vector<std::string> names) {
    if (node.Name() != names.back()) return false;
    for (const Node* above = &node; above && !names.empty(); above = above->Parent()) {
        if (above->Name() == names.back()) names.pop_back();
    }
    return names.empty();
}

/// A click on a caption counts when it reaches the button that the caption is on.
bool Reaches(const Node& hit, const Node& wanted) {
    const auto* listener = wanted.GetComponentInParent<IPointerListener>();
    // Two nodes without a listener would both give null, which must not count as the same button.
    return hit.IsWithin(wanted) || (listener && listener == hit.GetComponentInParent<IPointerListener>());
}

}  // namespace

UiDriver::UiDriver(std::function<void()> step) : step_(std::move(step)) {
    // The engine is looked up at each step and not here, so the driver follows whichever engine is
    // current by then.
    if (!step_) step_ = [] { Engine::Current().Step(1.0f / 60); };
}

void UiDriver::Step(int frames) {
    for (int frame = 0; frame < frames; ++frame) step_();
}

void UiDriver::Resize(int width, int height) {
    // The size changes before the frames run, so both of them already see the new one.
    Screen::Current() = {width, height};
    Step(2);
}

Node* UiDriver::TryFind(std::string_view path) const {
    const std::vector<std::string> names = Split(path, '/');
    // The first match in scene order wins: a parent before its children, and an earlier sibling
    // with all that is below it before a later one.
    for (Node* node : VisibleNodes()) {
        if (Matches(*node, names)) return node;
    }
    return nullptr;
}

Node& UiDriver::Find(std::string_view path) const {
    if (Node* node = TryFind(path)) return *node;
    throw InvalidOperationException(fmt::format("No '{}' is visible.", path));
}

Vec2 UiDriver::CenterOf(Node& node) { return Box::Of(node).ScreenArea().Center(); }

void UiDriver::Click(Node& node) {
    // The test comes before any input is fed, so a click that would miss changes nothing in the
    // scene. A hit on the node's own descendants counts as well.
    const Node* hit = UiSystem::Current().HitTest(CenterOf(node));
    if (!hit || !Reaches(*hit, node)) {
        throw InvalidOperationException(
            fmt::format("A click on {} reaches {}.", node.Path(), hit ? hit->Path() : "nothing"));
    }
    ClickAt(CenterOf(node));
}

// The press and the release each get a frame of their own, so a click takes two steps. The point
// is fixed beforehand: if the press moves or destroys the node, the release still goes to the same
// place.
void UiDriver::ClickAt(Vec2 point, PointerButton button) {
    for (const Action action : {Action::Press, Action::Release}) {
        Input::Current().Feed(PointerInput{action, point, button});
        Step();
    }
}

void UiDriver::MoveTo(Vec2 point) {
    Input::Current().Feed(PointerInput{Action::Move, point});
    Step();
}

void UiDriver::Press(Vec2 point) {
    Input::Current().Feed(PointerInput{Action::Press, point});
    Step();
}

void UiDriver::Release(Vec2 point) {
    Input::Current().Feed(PointerInput{Action::Release, point});
    Step();
}

// On a screen 500 pixels high the threshold is 500 / 50 = 10 pixels. A drag by 100 to the right
// from x = 200 presses at 200, moves to 210, 220 and so on up to 310, and lets go at 310: the
// pointer travels 110, of which 100 count.
void UiDriver::Drag(Node& node, Vec2 pixels, bool flick) {
    constexpr int Moves = 10;
    const Vec2 start = CenterOf(node);
    // The way up to the threshold of a drag moves nothing, so it comes on top.
    const Vec2 begun = start + pixels.Normalized() * (Screen::Current().Size().Y / 50);
    Press(start);
    // Eleven moves, as the one at 0 only crosses the threshold and the ten after it carry the
    // drag, a frame each.
    for (int move = 0; move <= Moves; ++move) MoveTo(begun + pixels * (static_cast<float>(move) / Moves));
    // With the default step this is a second of rest, so the release does not come straight out of
    // the movement.
    if (!flick) Step(60);
    Release(begun + pixels);
}

void UiDriver::Wheel(Node& node, float notches) {
    // The wheel's input carries no position, so the pointer has to be over the node first. That
    // costs a frame of its own.
    MoveTo(CenterOf(node));
    Input::Current().Feed(WheelInput{{0, notches}});
    Step();
}

void UiDriver::Type(std::string text) {
    Input::Current().Feed(TypedInput{std::move(text)});
    Step();
}

void UiDriver::PressKey(Key key, const std::vector<Key>& modifiers) {
    // Modifiers and key go into the same frame, modifiers first, both when they go down and when
    // they come up. The key is therefore pressed with its modifiers already down, and none is left
    // held for the next call.
    for (const bool isPress : {true, false}) {
        for (const Key modifier : modifiers) Input::Current().Feed(KeyInput{modifier, isPress});
        Input::Current().Feed(KeyInput{key, isPress});
        Step();
    }
}

std::shared_ptr<Picture> UiDriver::Capture() {
    // A window that the engine already has is used as it is. One that is added here stays with the
    // engine as its service, so later captures find it.
    Window* window = Engine::Current().FindService<Window>();
    if (!window) window = &Engine::Current().AddService<Window>(WindowOptions{.Offscreen = true});
    window->Prepare();
    return window->Capture();
}

// Needs a window that has already shown a frame. No step runs between the two readings, so both
// show the same state of the scene and differ only by the way of drawing.
UiDriver::KeptApart UiDriver::CompareKeptApart() {
    Window& window = Dereference(Engine::Current().FindService<Window>());
    const auto kept = window.ReadShown();
    window.KeepStillCanvases(false);
    window.MarkFrameDirty();
    window.Present();
    const auto drawnIn = window.ReadShown();
    KeptApart apart;
    // Pictures of different sizes cannot be compared by channel, so they count as being as far
    // apart as a channel can be.
    if (kept->Pixels.size() != drawnIn->Pixels.size()) return {.Most = 255, .Rounded = 0};
    // Goes through all four channels, alpha included. Differences of 0, 1 and 3 give a Most of 3
    // and a Rounded of 1, since a single step is not counted there.
    for (std::size_t i = 0; i < kept->Pixels.size(); ++i) {
        const int by = std::abs(kept->Pixels[i] - drawnIn->Pixels[i]);
        apart.Most = std::max(apart.Most, by);
        apart.Rounded += by > 1;
    }
    return apart;
}

// With 60 frames and `every` at 15, the frames 15, 30, 45 and 60 are compared. `every` must be at
// least 1, and if it is greater than `frames` nothing is compared.
UiDriver::ChangesDrawn UiDriver::DrawByChanges(int frames, int every) {
    Window* window = Engine::Current().FindService<Window>();
    if (!window) window = &Engine::Current().AddService<Window>(WindowOptions{.Offscreen = true});
    ChangesDrawn drawn;
    // All counts stay 0 when the window does not draw by changes, so a test should look at
    // Compared before it relies on MostApart.
    if (!window->DrawsChangesOnly()) return drawn;
    Step();
    // Starts from a frame drawn whole, on which the changes of the following ones build up.
    window->MarkFrameDirty();
    window->Present();
    for (int frame = 1; frame <= frames; ++frame) {
        Step();
        if (window->Present()) {
            ++drawn.Shown;
            std::int64_t pixels = 0;
            // A frame without a list of areas was drawn whole: it counts in Whole and adds nothing
            // to Drawn.
            for (const PixelBox& box : window->ShownAreas().value_or(std::vector<PixelBox>{})) pixels += box.Area();
            if (!window->ShownAreas()) ++drawn.Whole;
            drawn.Drawn += pixels;
        }
        if (frame % every != 0) continue;
        // Read before the whole redraw replaces it. It holds what the frames since the last
        // comparison have left behind, so an area that one of them failed to redraw still shows up
        // here.
        const auto changed = window->ReadShown();
        window->MarkFrameDirty();
        window->Present();
        const auto drawnWhole = window->ReadShown();
        std::int64_t apart = 0;
        // Four bytes to a pixel, of which alpha is left out. A pixel counts once, however many of
        // its channels differ, and a difference of up to 2 passes as rounding.
        for (std::size_t i = 0; i + 3 < changed->Pixels.size(); i += 4) {
            for (std::size_t channel = 0; channel < 3; ++channel) {
                if (std::abs(changed->Pixels[i + channel] - drawnWhole->Pixels[i + channel]) > 2) {
                    ++apart;
                    break;
                }
            }
        }
        drawn.MostApart = std::max(drawn.MostApart, apart);
        ++drawn.Compared;
    }
    return drawn;
}

std::shared_ptr<Picture> UiDriver::Screenshot(const std::string& name) {
    auto frame = Capture();
    // Encoding takes about as long as drawing, and nothing here reads the file: it is written meanwhile, from a copy of
    // the pointer, as the picture stays as it is.
    PendingWrites& writes = PendingWrites::Current();
    // Makes room before adding, so the queue never exceeds its limit. An earlier screenshot that
    // could not be written makes this call fail, not the one that took it.
    writes.Finish(MostPendingWrites - 1);
    writes.Add(
        std::async(std::launch::async, [picture = std::shared_ptr<const Picture>(frame),
                                        file = std::filesystem::path(BuildPath("screenshots/" + name + ".png"))] {
            // Whole or not at all, as a reader may look while the road runs; but nothing needs it to outlast a power
            // cut, so it is not synced to the disk, which would cost more than the writing.
            // Roads that run side by side shoot some screens under the same names: each draft is its own.
            static std::atomic<int> drafts = 0;
            // The draft lies beside its target, so that the rename stays within one folder. The
            // process id tells programs apart, and the counter, atomic because writes overlap, the
            // drafts within one.
            const std::filesystem::path draft = fmt::format("{}.{}-{}.part", file.string(), getpid(), ++drafts);
            std::filesystem::create_directories(file.parent_path());
            {
                // The block closes the file before it is renamed.
                std::ofstream out(draft, std::ios::binary | std::ios::trunc);
                const std::string bytes = picture->Encode();
                out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
                if (!out.flush()) throw IOException(fmt::format("The screenshot {} cannot be written.", file.string()));
            }
            std::filesystem::rename(draft, file);
        }));
    return frame;
}

std::vector<std::string> UiDriver::VisibleTexts() const {
    std::vector<std::string> texts;
    for (const Label* label : VisibleLabels()) texts.push_back(label->Text);
    return texts;
}

std::vector<std::string> UiDriver::CutLabels() const {
    std::vector<std::string> cut;
    for (const Label* label : VisibleLabels()) {
        // Lays the text out anew for the box's present size, so the answer does not depend on what
        // was drawn last.
        if (label->Placed(label->GetBox().Size()).IsCut) cut.push_back(label->GetNode().Path() + ": " + label->Text);
    }
    return cut;
}

std::vector<std::string> UiDriver::Covering(Node& node) const {
    const Rect area = Box::Of(node).ScreenArea();
    std::vector<std::string> found;
    for (Node* other : VisibleNodes()) {
        // Parents and children share pixels by nature, so neither counts as covering the node.
        if (other->IsWithin(node) || node.IsWithin(*other)) continue;
        const auto* label = other->GetComponent<Label>();
        const auto* button = other->GetComponent<Button>();
        const bool control = (button && button->IsEnabled()) || (label && label->IsEnabled() && !label->Text.empty());
        Box* box = other->GetComponent<Box>();
        if (control && box && box->ScreenArea().Overlaps(area)) found.push_back(other->Path());
    }
    return found;
}

std::string PixelAt(const Picture& frame, Vec2 point) {
    // Screen points count y from the bottom, the picture's rows from the top. In a frame of 1000
    // by 500, the point (3, 498) is in row 1, and its pixel starts at byte (1 * 1000 + 3) * 4 =
    // 4012.
    const int row = frame.Height - 1 - static_cast<int>(point.Y);
    const auto index = static_cast<std::size_t>(row * frame.Width + static_cast<int>(point.X)) * 4;
    return fmt::format("{:02x}{:02x}{:02x}", frame.Pixels.at(index), frame.Pixels.at(index + 1),
                       frame.Pixels.at(index + 2));
}

float Contrast(Color a, Color b) {
    // Relative luminance: the channels made linear, weighed as the eye weighs them.
    const auto luminance = [](Color c) {
        const auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * linear(c.R) + 0.7152f * linear(c.G) + 0.0722f * linear(c.B);
    };
    const float x = luminance(a);
    const float y = luminance(b);
    // The lighter one goes on top, so the order of the arguments does not matter. White on black
    // gives 1.05 / 0.05 = 21, and two equal colours give 1. The 0.05 also keeps black from
    // dividing by zero.
    return (std::max(x, y) + 0.05f) / (std::min(x, y) + 0.05f);
}

void MountWidgets() {
    // Reading the sources composes every picture of the game, so a process does it once; the bundle never changes.
    static const auto widgets = [] {
        std::vector<BundleEntry> entries;
        for (content::BundleContent& bundle : content::ReadAssetSources(SourcePath("content/assets"))) {
            for (auto& [key, bytes, source] : bundle.Entries) {
                const bool kit = key.starts_with("assets/widgets/") || key.starts_with("assets/ui/uiicons/glyphs/");
                // The theme is let through by its key, as it need not lie in either folder of the
                // kit.
                if (key != Theme::Key && !kit) continue;
                entries.push_back(
                    {key, source.ends_with(".svg") ? content::DrawSvg(bytes, source).Encode() : bytes, source});
            }
        }
        return Bundle::FromMemory("widgets", std::move(entries));
    }();
    // The bundle is built once, but it has to be mounted again for each new engine, so this runs
    // on every call.
    Assets::Current().Mount(widgets);
}

}  // namespace scorvex::test
