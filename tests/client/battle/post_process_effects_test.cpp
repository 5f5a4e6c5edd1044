// The shading of the screen's edge on the battle camera: on and off, in its colour, and fitted to the screen.

#include "client/battle/scene/post_process_effects.h"

#include <gmock/gmock.h>

#include "engine/assets/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/screen.h"
#include "engine/world/camera.h"
#include "engine/world/shapes.h"
#include "tests/support/base/paths.h"
#include "tests/support/engine/engine_fixture.h"

namespace scorvex {
namespace {

// A camera with a view height of 8 on a 1024 by 768 screen, carrying the effects under test. The
// screen is state shared by the whole program, so the fixture puts back what it found.
class EdgeShadingTest : public testing::Test {
protected:
    EdgeShadingTest() {
        test::MountShippedAssets();
        engine::Screen::Current() = {1024, 768};
        eye.AddComponent<engine::Camera>().OrthographicSize = 4;
        // The node rests while the component is added and given its texture, so whatever runs as
        // it wakes finds the texture in place.
        eye.SetActive(false);
        effects = &eye.AddComponent<PostProcessEffects>();
        effects->texture = engine::Assets::Current().Load<engine::Picture>("Battle/Shared/EdgeShading");
        eye.SetActive(true);
    }
    ~EdgeShadingTest() override {
        // The camera goes at once, before the screen changes back and before the engine, a member,
        // is destroyed.
        eye.DestroyNow();
        engine::Screen::Current() = saved;
    }

    test::TestEngine Game;
    // Initialised before the constructor's body sets the test's size, so it holds the size from
    // before the test.
    engine::Screen saved = engine::Screen::Current();
    engine::Node& eye = engine::Node::Create("Camera");
    PostProcessEffects* effects = nullptr;
};

TEST_F(EdgeShadingTest, TheEdgeShowsOnlyWhileSwitchedOnInItsLatestColourOverTheWholeView) {
    Game.Step();
    ASSERT_TRUE(effects->shading());
    EXPECT_TRUE(effects->texture);
    // The shading exists after the first frame though it is switched off; switching enables and
    // disables its sprite.
    EXPECT_FALSE(effects->shading()->IsEnabled());
    EXPECT_EQ(effects->color(), (engine::Color{0, 0, 0, 1}));
    effects->UsePerimeterShading = true;
    effects->color({1, 0.3f, 0.37f, 0.5f});
    Game.Step();
    EXPECT_TRUE(effects->shading()->IsEnabled());
    EXPECT_EQ(effects->shading()->Color, (engine::Color{1, 0.3f, 0.37f, 0.5f}));
    EXPECT_EQ(effects->shading()->Sprite, effects->texture);
    // The orthographic size is half the view's height, so 4 gives 8. The width follows the
    // screen's ratio: 8 * 1024 / 768 is about 10.67.
    EXPECT_FLOAT_EQ(effects->shading()->Size.Y, 8);
    EXPECT_FLOAT_EQ(effects->shading()->Size.X, 8 * 1024.f / 768);
    EXPECT_GT(effects->shading()->GetNode().LocalPosition().Z, 0);  // in front of the camera

    // A turned screen fits it anew in the next frame.
    engine::Screen::Current() = {768, 1024};
    Game.Step();
    // The height stays 8 and the width shrinks to 8 * 768 / 1024 = 6.
    EXPECT_FLOAT_EQ(effects->shading()->Size.X, 8 * 768.f / 1024);
    effects->UsePerimeterShading = false;
    Game.Step();
    EXPECT_FALSE(effects->shading()->IsEnabled());
}

TEST_F(EdgeShadingTest, TheBannersShadingCoversTheWholeViewAsTheScreenAndTheZoomChange) {
    engine::Node& shading = engine::Node::Create("Shading", &eye);
    engine::Node& edge = engine::Node::Create("Edge", &shading);
    auto& sprite = edge.AddComponent<engine::SpriteRenderer>();
    edge.AddComponent<ViewCover>();
    auto& lens = *eye.GetComponent<engine::Camera>();
    struct Case {
        engine::Screen Screen;
        float Size;
    };
    // The second case changes both screen and zoom, the third the zoom alone, so either has to
    // bring a new fit. At 5.4 on 1920 by 1080 the sprite is 10.8 high and 19.2 wide; at 8.4 it is
    // 16.8 high.
    for (const Case& test : std::initializer_list<Case>{{{1024, 768}, 4}, {{1920, 1080}, 5.4f}, {{1920, 1080}, 8.4f}}) {
        engine::Screen::Current() = test.Screen;
        lens.OrthographicSize = test.Size;
        Game.Step();
        EXPECT_FLOAT_EQ(sprite.Size.Y, test.Size * 2) << test.Size;
        EXPECT_FLOAT_EQ(sprite.Size.X, test.Size * 2 * static_cast<float>(test.Screen.Width) / test.Screen.Height);
        // What lies nearer than the near plane is not drawn, so the sprite has to sit beyond it.
        EXPECT_GT(edge.LocalPosition().Z, lens.NearClip);
    }
}

}  // namespace
}  // namespace scorvex
