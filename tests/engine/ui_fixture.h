#pragma once

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "engine/assets/assets.h"
#include "engine/ui/box.h"
#include "tests/support/engine/engine_fixture.h"
#include "tests/support/engine/ui_driver.h"

namespace scorvex::test {

/// A screen of 1000 by 500 pixels on which a unit is a pixel. Any logged failure fails the test.
class UiTest : public testing::Test {
protected:
    UiTest() { Ui.Resize(1000, 500); }
    void TearDown() override { EXPECT_THAT(Game.TakeLog(), testing::IsEmpty()); }

    /// Shows a template, whose root gets a canvas unless it has one.
    engine::Node& Show(const std::string& yaml) {
        const std::string name = fmt::format("screen{}", ++shown_);
        const bool hasCanvas = yaml.starts_with("Canvas") || yaml.find("\nCanvas") != std::string::npos;
        Game.Mount({{"assets/" + name + ".prefab", (hasCanvas ? "" : "Canvas: {scaling: none}\n") + yaml}});
        engine::Node& root = Instantiate(*engine::Assets::Current().LoadTemplate(name));
        Ui.Step();
        return root;
    }

    template <class T>
    T& Get(std::string_view path) {
        return Dereference(Ui.Find(path).GetComponent<T>());
    }

    /// "left bottom width height", in whole pixels.
    std::string Place(std::string_view path) {
        const engine::Rect area = engine::Box::Of(Ui.Find(path)).ScreenArea();
        return fmt::format("{} {} {} {}", std::lround(area.Min.X), std::lround(area.Min.Y), std::lround(area.Width()),
                           std::lround(area.Height()));
    }

    TestEngine Game;
    UiDriver Ui;
    engine::Owner Listener;

private:
    int shown_ = 0;
};

}  // namespace scorvex::test
