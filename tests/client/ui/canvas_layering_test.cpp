// Canvases inside canvases, characters and glow tubes above their canvas, and masks that keep their shape.

#include "client/ui/scene/canvas_layering.h"

#include <gmock/gmock.h>

#include "base/text.h"
#include "engine/assets/assets.h"
#include "engine/assets/bundle.h"
#include "engine/ui/box.h"
#include "engine/ui/canvas.h"
#include "engine/world/shapes.h"
#include "tests/support/engine/engine_fixture.h"

namespace scorvex::test {
namespace {

using engine::Assets;
using Glow = UiGlowTubeController::GlowType;

// Checks how the layering components set the sorting order, enabled state and tint of what is
// drawn on or above a canvas. A test mounts a layout from memory through Build, which also runs
// its first frame, and then reads components by their path while it changes the scene and steps
// the engine. The rows of glow tubes are shared by all tubes, so the constructor empties them
// before each test. TearDown demands an empty log, so a test that provokes a failure has to take
// the log itself.
class CanvasLayeringTest : public testing::Test, protected TestEngine {
protected:
    CanvasLayeringTest() {
        // The layouts refer to these components by name, so they are registered before any layout
        // is loaded.
        Assets::Current()
            .Registry
            .Add<UiCanvasLookForParentCanvas, UiCharacterSortingOrderComponent, UiGlowTubeController, MultiMask>();
        UiGlowTubeController::Tubes() = {};
    }
    void TearDown() override { EXPECT_THAT(TakeLog(), testing::IsEmpty()); }

    /// Each layout is a screen of its own, whose root `$root` names.
    engine::Node& Build(const std::string& layout) {
        // The counter gives every layout its own bundle and prefab name, so that two screens can
        // stand side by side in one test: screen1, then screen2.
        const auto name = "screen" + std::to_string(++built_);
        const auto text = Replace(layout, "$root", name);
        Assets::Current().Mount(engine::Bundle::FromMemory(name, {{"assets/" + name + ".prefab", text}}));
        engine::Node& node = engine::Instantiate(*Assets::Current().LoadTemplate(name));
        // What the components do in their first frame is done when Build returns; a test that must
        // look earlier cannot use it.
        Step();
        return node;
    }
    int built_ = 0;
    template <class T>
    static T& In(engine::Node& root, std::string_view path) {
        // The node and its component must both exist, since neither result is checked before it is
        // dereferenced.
        return *root.FindChild(path)->GetComponent<T>();
    }
};

TEST_F(CanvasLayeringTest, ANestedCanvasDrawsAboveItsParentAndShowsWithIt) {
    auto& root = Build(R"(Canvas: {sortingOrder: 20}
/Inner:
  Box: {size: [200, 100]}
  Canvas: {sortingOrder: 5}
  UiCanvasLookForParentCanvas: {canvas: .}
/Frozen:
  Canvas: {sortingOrder: 3}
  UiCanvasLookForParentCanvas: {canvas: ., dontUpdate: true}
/Kept:
  Box: {size: [200, 100]}
  Canvas: {sortingOrder: 1}
  UiCanvasLookForParentCanvas: {canvas: ., dontChangeAnchors: true}
)");
    auto& parent = *root.GetComponent<engine::Canvas>();
    auto& inner = In<engine::Canvas>(root, "Inner");
    // The parent's 20 plus the canvas's own 5.
    EXPECT_EQ(inner.SortingOrder, 25);
    EXPECT_TRUE(inner.IsEnabled());
    EXPECT_EQ(engine::Box::Of(*root.FindChild("Inner")).AnchorMax, (engine::Vec2{1, 1})) << "stretched over the parent";
    // With dontChangeAnchors the box keeps the size from the layout, while Inner, without it, is
    // stretched.
    EXPECT_EQ(engine::Box::Of(*root.FindChild("Kept")).SizeDelta, (engine::Vec2{200, 100}));

    // Only the order changes here, and the parent stays enabled; the nested order is worked out
    // anew when the parent goes from hidden to shown.
    parent.SortingOrder = 40;
    Step();
    EXPECT_EQ(inner.SortingOrder, 25) << "a new order of a parent that stays shown is not followed";
    parent.SetEnabled(false);
    Step();
    EXPECT_FALSE(inner.IsEnabled());
    EXPECT_TRUE(In<engine::Canvas>(root, "Frozen").IsEnabled()) << "one that does not update keeps its state";
    parent.SetEnabled(true);
    Step();
    EXPECT_TRUE(inner.IsEnabled());
    // 40 + 5 = 45: the sum starts from the layout's own 5, not from the 25 reached before, which
    // would give 65.
    EXPECT_EQ(inner.SortingOrder, 45) << "shown again: 5 above the parent's order at that moment";
}

TEST_F(CanvasLayeringTest, ACharactersRenderersKeepTheirOrderAboveTheCanvas) {
    auto& root = Build(R"(Canvas: {sortingOrder: 30}
/Character:
  UiCharacterSortingOrderComponent: {parentCanvas: $root}
  MeshRenderer: {sortingOrder: 100}
  /Body:
    MeshRenderer: {sortingOrder: 2}
    /Hand: {SpriteRenderer: {sortingOrder: 3}}
  /Sparks: {ParticleSystem: {sortingOrder: 7}}
)");
    // Each renderer below the character gets the canvas's 30 on top of its own order, at any depth
    // and of any kind: 30 + 2, 30 + 3 and 30 + 7.
    EXPECT_EQ(In<engine::MeshRenderer>(root, "Character/Body").SortingOrder, 32);
    EXPECT_EQ(In<engine::SpriteRenderer>(root, "Character/Body/Hand").SortingOrder, 33);
    EXPECT_EQ(In<engine::ParticleSystem>(root, "Character/Sparks").SortingOrder, 37);
    EXPECT_EQ(root.FindChild("Character")->GetComponent<engine::MeshRenderer>()->SortingOrder, 100)
        << "its own node is not among them";
    root.GetComponent<engine::Canvas>()->SortingOrder = 50;
    // The update is called by hand after the canvas has moved to 50. It gives 50 + 2 = 52; adding
    // to the current 32 would give 82, so repeated updates do not pile up.
    root.FindChild("Character")->GetComponent<UiCharacterSortingOrderComponent>()->UpdateOrder();
    EXPECT_EQ(In<engine::MeshRenderer>(root, "Character/Body").SortingOrder, 52) << "from the recorded order";
}

TEST_F(CanvasLayeringTest, GlowTubesStandLeftToRightAndTakeTurnsEveryThreeSeconds) {
    auto& root = Build(R"(Canvas: {sortingOrder: 10}
/Right:
  position: [300, 0, 0]
  UiGlowTubeController: {parentCanvas: $root, glowType: Blue}
  MeshRenderer: {sortingOrder: 1}
  /Halo: {SpriteRenderer: {sortingOrder: 2}}
/Left:
  position: [100, 0, 0]
  UiGlowTubeController: {parentCanvas: $root, glowType: Blue}
  MeshRenderer:
/Green:
  UiGlowTubeController: {parentCanvas: $root, glowType: Green}
  MeshRenderer:
)");
    auto& right = In<UiGlowTubeController>(root, "Right");
    auto& left = In<UiGlowTubeController>(root, "Left");
    EXPECT_EQ(In<engine::MeshRenderer>(root, "Right").Tint, UiGlowTubeController::ColorOf(Glow::Blue));
    EXPECT_EQ(In<engine::SpriteRenderer>(root, "Right/Halo").Tint, UiGlowTubeController::ColorOf(Glow::Blue));
    EXPECT_EQ(In<engine::SpriteRenderer>(root, "Right/Halo").SortingOrder, 12) << "above its canvas";
    // Row 0 holds the blue tubes. It is kept by reference, so the later checks see tubes join and
    // leave.
    const auto& blue = UiGlowTubeController::Tubes().AllControllers[0];
    ASSERT_EQ(blue.size(), 2u);
    // Right comes first in the layout, but Left stands at x = 100 and Right at 300, so position
    // decides and not the order of creation.
    EXPECT_EQ(blue[0].Get(), &left) << "ordered by their place on the screen";
    // The left one became current when it joined, and every row moves on when any row changes: the green one joined.
    EXPECT_TRUE(right.IsCurrent());
    EXPECT_FALSE(left.IsCurrent());
    EXPECT_TRUE(In<UiGlowTubeController>(root, "Green").IsCurrent()) << "a single tube is always current";

    // 27 steps of 0.1 s make 2.7 s, short of a turn; the 4 steps that follow bring it to 3.1 s,
    // enough for exactly one.
    Step(27, 0.1f);
    EXPECT_TRUE(right.IsCurrent()) << "not yet three seconds";
    Step(4, 0.1f);
    EXPECT_TRUE(left.IsCurrent());
    EXPECT_FALSE(right.IsCurrent());

    // A third tube whose canvas is hidden is passed over.
    auto& other = Build(R"(Canvas: {sortingOrder: 10, enabled: false}
/Hidden:
  position: [200, 0, 0]
  UiGlowTubeController: {parentCanvas: $root, glowType: Blue}
  MeshRenderer:
)");
    auto& hidden = In<UiGlowTubeController>(other, "Hidden");
    ASSERT_EQ(blue.size(), 3u);
    // At x = 200 it sorts between the tubes at 100 and 300, although it belongs to another screen.
    EXPECT_EQ(blue[1].Get(), &hidden);
    EXPECT_TRUE(left.IsCurrent()) << "joining starts the row again";
    // 3.5 s hold one turn. From Left the next in the row is Hidden, which is skipped because its
    // canvas is disabled, so Right is current after a single turn.
    Step(35, 0.1f);
    EXPECT_TRUE(right.IsCurrent());
    EXPECT_FALSE(hidden.IsCurrent());

    // Recoloured, a tube leaves its row and joins the other.
    right.ChangeType(Glow::Blue);
    EXPECT_EQ(blue.size(), 3u) << "the same colour changes nothing";
    right.ChangeType(Glow::Purple);
    EXPECT_EQ(blue.size(), 2u);
    EXPECT_EQ(In<engine::MeshRenderer>(root, "Right").Tint, UiGlowTubeController::ColorOf(Glow::Purple));
    // It is alone in the purple row, so it is current there whatever its state was in the blue
    // one.
    EXPECT_TRUE(right.IsCurrent());
    root.FindChild("Left")->SetActive(false);
    // Deactivating a tube's node takes it out of its row; only the hidden tube remains.
    EXPECT_EQ(blue.size(), 1u);
}

TEST_F(CanvasLayeringTest, ATubeJoinsItsRowWhenItIsEnabledAndOnlyOnce) {
    Assets::Current().Mount(engine::Bundle::FromMemory(
        "early", {{"assets/early.prefab",
                   "Canvas:\n/Tube:\n  UiGlowTubeController: {parentCanvas: early}\n  MeshRenderer:\n"}}));
    // Instantiated without Build, because Build would run the first frame, and this test looks at
    // the row before it. The layout gives no glow type, and the tube lands in row 0.
    engine::Node& root = engine::Instantiate(*Assets::Current().LoadTemplate("early"));
    const auto& blue = UiGlowTubeController::Tubes().AllControllers[0];
    ASSERT_EQ(blue.size(), 1u) << "in its row before its first frame";
    EXPECT_TRUE(In<UiGlowTubeController>(root, "Tube").IsCurrent());
    Step();
    EXPECT_EQ(blue.size(), 1u) << "its first frame adds it no second time";
}

TEST_F(CanvasLayeringTest, ATubeWithoutAMeshFails) {
    // The tube has a sprite but no MeshRenderer, and that is what makes it fail.
    auto& root = Build("Canvas:\n/Tube: {UiGlowTubeController: {parentCanvas: $root}, SpriteRenderer:}\n");
    // Taking the log also keeps TearDown from failing the test over the expected message.
    EXPECT_THAT(TakeLog(), testing::ElementsAre(testing::HasSubstr("outside the bounds")));
    EXPECT_TRUE(UiGlowTubeController::Tubes().AllControllers[0].empty()) << "it joins no row";
    // The failure comes before the tube colours anything, so the sprite keeps its white.
    EXPECT_EQ(In<engine::SpriteRenderer>(root, "Tube").Tint, engine::Color::White()) << "and stays uncoloured";
}

TEST_F(CanvasLayeringTest, AMaskThatDoesNotClearLeavesItsShapeForWhatFollows) {
    auto& root = Build(R"(Canvas:
/Lasting: {Plate: {color: FFFFFF}, MultiMask: {showGraphic: false}}
/Clearing: {Plate: {color: FFFFFF}, MultiMask: {clear: true, showGraphic: true}}
)");
    // Without `clear` the mask is Lasting and applies to what is drawn after it; with `clear:
    // true` it covers its children only. Whether the graphic shows is a separate setting.
    EXPECT_EQ(In<MultiMask>(root, "Lasting").Mode, engine::MaskMode::Lasting);
    EXPECT_FALSE(In<MultiMask>(root, "Lasting").ShowGraphic);
    EXPECT_EQ(In<MultiMask>(root, "Clearing").Mode, engine::MaskMode::Children);
}

}  // namespace
}  // namespace scorvex::test
