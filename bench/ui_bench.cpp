#include <chrono>
#include <cmath>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include "client/net/bus/message_broker.h"
#include "client/net/bus/screen_events.h"
#include "client/screens/leagues/league_animation.h"
#include "client/screens/leagues/league_changed_canvas.h"
#include "client/screens/leagues/league_changed_state.h"
#include "client/screens/leagues/league_rays.h"
#include "client/screens/leagues/league_unlock_cell.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/widgets/cards/car_card_element.h"
#include "client/ui/widgets/cards/card_element.h"
#include "client/ui/widgets/cards/item_card_element.h"
#include "engine/assets/assets.h"
#include "engine/device/files.h"
#include "engine/render/drawer.h"
#include "engine/render/window.h"
#include "engine/ui/label.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_system.h"
#include "tests/support/base/paths.h"
#include "tests/support/client/hub_fixture.h"
#include "tests/support/engine/engine_fixture.h"
#include "tests/support/engine/ui_driver.h"

namespace scorvex::engine {
namespace {

/// The sheet of all widgets at 1280x720, with the mouse over it.
struct Sheet {
    Sheet() {
        test::MountWidgets();
        Game.Mount({{"assets/sheet.prefab", ReadFile(test::SourcePath("tests/engine/widget_sheet.yaml"))}});
        Instantiate(*Assets::Current().LoadTemplate("sheet"));
        Ui.MoveTo({640, 360});
    }

    test::TestEngine Game;
    test::UiDriver Ui;
};

/// Update, layout and the draw list. With an argument of 1 a text changes, and with it the layout, in every frame.
void WidgetSheetFrame(benchmark::State& state) {
    Sheet sheet;
    Label& counter = *sheet.Ui.Find("Count").GetComponent<Label>();
    Atlas atlas;
    DrawList list;
    for (auto _ : state) {
        if (state.range(0) == 1) counter.Text = counter.Text == "2/3" ? "10/30" : "2/3";
        sheet.Ui.Step();
        atlas.BeginFrame();
        UiSystem::Current().Draw(list, atlas);
    }
    state.counters["calls"] = static_cast<double>(list.Batches().size());
    state.counters["triangles"] = static_cast<double>(list.Indices().size() / 3);
}
BENCHMARK(WidgetSheetFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

/// Drawing the frame and reading it back.
void WidgetSheetPixels(benchmark::State& state) {
    Sheet sheet;
    sheet.Ui.Capture();
    for (auto _ : state) benchmark::DoNotOptimize(Engine::Current().FindService<Window>()->Capture());
}
BENCHMARK(WidgetSheetPixels)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The load that drawing is budgeted by, at 1280x720: three blended layers over the whole frame and 15,000 blended
/// quads of 8x8 pixels, drawn and read back. With an argument of 0 only the frame is cleared and read back.
void ThreeLayersAndSmallQuads(benchmark::State& state) {
    test::TestEngine game;
    Window& window = Engine::Current().AddService<Window>(WindowOptions{.Offscreen = true});
    const Vec2 size{1280, 720};
    const auto quad = [](DrawList& list, Rect area, Color color) {
        const auto rgba = Premultiplied(color);
        const Vertex corners[] = {{.Position = area.Min, .Rgba = rgba},
                                  {.Position = {area.Max.X, area.Min.Y}, .Rgba = rgba},
                                  {.Position = area.Max, .Rgba = rgba},
                                  {.Position = {area.Min.X, area.Max.Y}, .Rgba = rgba}};
        list.Add(corners);
    };
    DrawList list;
    list.Reset(size);
    if (state.range(0) == 1) {
        for (int layer = 0; layer < 3; ++layer) quad(list, {{}, size}, Color{0.2f * layer, 0.3f, 0.5f, 0.5f});
        for (int i = 0; i < 15'000; ++i) {
            const Vec2 at{static_cast<float>(i * 37 % 1272), static_cast<float>(i * 53 % 712)};
            quad(list, {at, at + Vec2{8, 8}}, Color{1, 0.8f, 0.1f, 0.6f});
        }
    }
    const auto frame = std::make_shared<Texture>(1280, 720, Texture::Use::Target);
    for (auto _ : state) {
        window.GetDrawer().Draw(list, frame, Color::Black());
        benchmark::DoNotOptimize(window.GetDrawer().Read(frame));
    }
    state.counters["calls"] = static_cast<double>(list.Batches().size());
}
BENCHMARK(ThreeLayersAndSmallQuads)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The city's hub at 1280x720, settled, with the mouse over the map.
struct Hub final : test::HubFixture {
    Hub() {
        Ui.Resize(1280, 720);
        EnterHub();
        Ui.MoveTo({640, 360});
    }
    void TestBody() override {}
    /// A frame of the game on the software renderer: update, layout, drawing and reading the pixels back.
    std::shared_ptr<Picture> PixelFrame() {
        Ui.Step();
        return Engine::Current().FindService<Window>()->Capture();
    }
    void OpenWindow() { Ui.Capture(); }
    Node& Find(std::string_view path) { return Ui.Find(path); }
    void Step() { Ui.Step(); }
    void Frame(Atlas& atlas, DrawList& list) {
        Ui.Step();
        atlas.BeginFrame();
        UiSystem::Current().Draw(list, atlas);
    }
};

/// Update, layout and the draw list of the hub, with its once-a-second work in every thirtieth frame.
void HubFrame(benchmark::State& state) {
    Hub hub;
    Atlas atlas;
    DrawList list;
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 30 == 0) hub.Core().UiService.CallEachSecondUpdateReceivers();
        hub.Frame(atlas, list);
    }
    state.counters["calls"] = static_cast<double>(list.Batches().size());
    state.counters["triangles"] = static_cast<double>(list.Indices().size() / 3);
}
BENCHMARK(HubFrame)->Unit(benchmark::kMicrosecond);

/// Resident memory in megabytes, from the kernel's count of pages.
double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    double pages = 0;
    double resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

/// The hub drawn and read back by the software renderer, as a whole frame of the game costs; also what idle frames
/// do to the memory: run it for 18000 iterations to see ten minutes at 30 frames a second.
void HubPixels(benchmark::State& state) {
    Hub hub;
    hub.OpenWindow();
    const double before = ResidentMegabytes();
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 30 == 0) hub.Core().UiService.CallEachSecondUpdateReceivers();
        benchmark::DoNotOptimize(hub.PixelFrame());
    }
    state.counters["rss_mb"] = ResidentMegabytes();
    state.counters["rss_growth_mb"] = ResidentMegabytes() - before;
}
BENCHMARK(HubPixels)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The hub as the game runs it, 30 frames a second, each frame shown on the window unless it would show what is there
/// already. With an argument of 0 the hub rests; with 1 its battle button pulses. `shown_per_second` counts the frames
/// that were drawn and shown; the time is that of a frame, so at rest it is what an idle second costs over 30.
void HubPresented(benchmark::State& state) {
    Hub hub;
    hub.OpenWindow();
    Window& window = *Engine::Current().FindService<Window>();
    Node& button = hub.Find("BattleButton");
    const std::int64_t before = window.FramesShown();
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 30 == 0) hub.Core().UiService.CallEachSecondUpdateReceivers();
        if (state.range(0) == 1) button.SetLocalScale(Vec3::One() * (1 + 0.05f * std::sin(frame * 0.2f)));
        hub.Step();
        window.Present();
    }
    state.counters["shown_per_second"] = static_cast<double>(window.FramesShown() - before) * 30 / frame;
}
BENCHMARK(HubPresented)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The change of league over the city's hub, from Bronze to Bronze II, once its badge has landed.
struct League final : test::HubFixture {
    /// On a window of the display where `shown`, as the game opens it; otherwise on one that needs no display.
    explicit League(bool shown = false, int width = 1280, int height = 720) {
        Components()
            .Add<UiLeagueChangedCanvas, UiLeagueAnimation, UiLeagueAnimator, UiBurstRays, LeagueUnlockedCell,
                 LeagueUnlockReelScroll, PlaycardCardElement, UiItemCardElement, CarCardElement>();
        States.Add<UiLeagueChangedState>();
        Ui.Resize(width, height);
        EnterHub();
        if (!Core().ItemsCache) Core().ItemsCache = std::make_shared<ItemsCache>(Core());
        Core().ItemsCache->FillData();
        UiLeagueChangedEvent event;
        event.seasonId = "Autumn2026";
        event.leagueId = "Bronze2";
        event.previousLeagueId = "Bronze";
        MessageBroker::Ui.Publish(event);
        Settle();
        Pass(3);
        if (shown) Engine::Current().AddService<Window>(WindowOptions{"League", width, height});
        Ui.Capture();
    }
    void TestBody() override {}
    void Step() { Ui.Step(); }
};

/// The processor time of the whole process, the renderer's threads with it, in seconds.
double ProcessSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// The change of league over the hub at 1280x720 once its badge has landed, each frame shown on the window by what
/// changed in it, while the rays turn. `process_ms` is the processor time of a frame in all threads, the renderer's
/// among them, and `pixels_a_frame` the pixels of the boxes drawn; frames drawn back to back cost less than those of
/// the game, which waits between them.
void LeaguePresented(benchmark::State& state) {
    League league;
    Window& window = *Engine::Current().FindService<Window>();
    const std::int64_t before = window.FramesShown();
    std::int64_t pixels = 0;
    int frames = 0;
    const double start = ProcessSeconds();
    for (auto _ : state) {
        league.Step();
        window.Present();
        for (const PixelBox& box : window.ShownAreas().value_or(std::vector<PixelBox>{})) pixels += box.Area();
        ++frames;
    }
    state.counters["process_ms"] = (ProcessSeconds() - start) * 1000 / frames;
    state.counters["shown_per_second"] = static_cast<double>(window.FramesShown() - before) * 30 / frames;
    state.counters["pixels_a_frame"] = static_cast<double>(pixels) / frames;
}
BENCHMARK(LeaguePresented)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The same popup as the game shows it on a window of the display (run it on one of the software renderer, such as
/// `xvfb-run -s "-screen 0 1920x1080x24"`), as wide and high as the arguments say: 30 frames a second, each waited for
/// until its time comes, for ten seconds after two seconds of frames to settle in. `cpu_percent` is the share of a
/// processor that the whole program took meanwhile, the renderer's threads and the waits included, and `pixels_a_frame`
/// the pixels of the boxes shown.
void LeagueShown(benchmark::State& state) {
    std::unique_ptr<League> league;
    try {
        league = std::make_unique<League>(true, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    } catch (const std::exception& failure) {
        state.SkipWithError((std::string(failure.what()) + "; run it on a display, such as xvfb-run's").c_str());
        return;
    }
    const Screen& screen = Screen::Current();
    if (screen.Width != state.range(0) || screen.Height != state.range(1)) {
        state.SkipWithError(
            fmt::format("The window is {}x{}, not the size asked for; run it on a display that holds it", screen.Width,
                        screen.Height)
                .c_str());
        return;
    }
    Window& window = *Engine::Current().FindService<Window>();
    constexpr float FrameSeconds = 1.0f / 30;
    const auto frame = std::chrono::microseconds(1'000'000 / 30);
    for (int i = 0; i < 60; ++i) Engine::Current().Step(FrameSeconds);
    std::int64_t pixels = 0;
    std::int64_t frames = 0;
    std::int64_t shown = 0;
    const double cpu = ProcessSeconds();
    const auto start = std::chrono::steady_clock::now();
    auto next = start;
    for (auto _ : state) {
        const std::int64_t before = window.FramesShown();
        Engine::Current().Step(FrameSeconds);
        if (window.FramesShown() != before) {
            ++shown;
            const auto& areas = window.ShownAreas();
            if (!areas) pixels += state.range(0) * state.range(1);
            for (const PixelBox& box : areas.value_or(std::vector<PixelBox>{})) pixels += box.Area();
        }
        ++frames;
        next += frame;
        std::this_thread::sleep_until(next);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["cpu_percent"] = (ProcessSeconds() - cpu) / seconds * 100;
    state.counters["shown_per_second"] = static_cast<double>(shown) * 30 / static_cast<double>(frames);
    state.counters["pixels_a_frame"] = static_cast<double>(pixels) / static_cast<double>(frames);
}
BENCHMARK(LeagueShown)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace scorvex::engine
