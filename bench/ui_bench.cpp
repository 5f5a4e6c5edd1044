#include <benchmark/benchmark.h>

#include "engine/assets/assets.h"
#include "engine/device/files.h"
#include "engine/render/window.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_system.h"
#include "tests/support/base/paths.h"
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

}  // namespace
}  // namespace scorvex::engine
