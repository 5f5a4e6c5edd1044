/*
 * Packs small battle maps from a scratch folder and checks what comes out. The fixture writes the
 * grids, a crate picture, a shield and its alias; a test adds the recipe with WriteRecipe and then
 * calls Pack. One test loads the packed scenes in an engine and measures them, the other expects
 * the build to fail with a message that names the culprit. The failing cases share one folder, so
 * each must first mend what the case before it broke.
 */
#include "tools/content/assets/battle_maps.h"

#include <gmock/gmock.h>

#include "engine/assets/assets.h"
#include "engine/device/files.h"
#include "engine/scene/layers.h"
#include "engine/templates/setting.h"
#include "engine/world/physics.h"
#include "engine/world/shapes.h"
#include "tests/support/engine/engine_fixture.h"
#include "tools/content/assets/packer.h"

namespace scorvex::content {
namespace {

using namespace engine;
using testing::HasSubstr;

constexpr std::string_view Grids = R"(Location:
  - Id: Yard
    Grid: |
      . . . .
      . # # .
      . # # +
      . . . .
  - Id: Alley
    Grid: |
      . . .
      + . .
      . . .
)";

// The text starts with a line break, which ends the recipe's "locations:" line, and its four
// blanks of indent make these keys siblings of "locations".
constexpr std::string_view District = R"(
    ground: [3E3860, 383257]
    seam: 2A2542
    beyond: {kind: water, color: 1E2447, detail: 5A8CD6}
    walls: [[2EE6C8, 22B8A0, 178070]]
    cover: [Crate]
    skyline: [[4E2458, 3E1C48, 2C1538]]
    scatter: [Crate]
    sky: 261D40
)";

class BattleMapsTest : public testing::Test {
protected:
    BattleMapsTest() {
        Write("data/locations.yaml", Grids);
        Write("assets/Battle/Maps/Props/Crate.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 4"><rect width="4" height="4"/></svg>)");
        Write("assets/Battle/Shared/Shield.yaml", "SpriteRenderer: {sprite: Battle/Maps/Props/Crate}\n");
        // The key must be spelled just like the default shield in Shared(). The failure test asks
        // for "Shield.prefab" instead, a name that has no alias.
        Write("assets/aliases.yaml", "Assets/_Prefabs/Tactical/HUD/Sheild.prefab: Battle/Shared/Shield.yaml\n");
    }

    /// What the battle takes beside its maps; here every part but the shield is the crate.
    static std::string Shared(std::string_view shield = "Assets/_Prefabs/Tactical/HUD/Sheild.prefab") {
        std::string text = "shared:\n";
        for (const char* part :
             {"mouseTile", "ghost", "grid", "gridTexture", "ring", "shading", "tutorialHand", "lookCircle"}) {
            text += fmt::format("  {}: Battle/Maps/Props/Crate.svg\n", part);
        }
        return text + fmt::format("  shield: {}\n", shield);
    }

    void Write(const std::string& path, std::string_view text) { WriteFileAtomically(folder_ / path, text); }

    void WriteRecipe(std::string_view locations, const std::string& shared = Shared()) {
        // Doubled braces are fmt's escape for single ones. The text in `shared` has to end with a
        // line break, because "districts:" follows it directly.
        Write("assets/Battle/Maps/battle.maps.yaml",
              fmt::format("grids: ../../../data\nmargin: 2\nobstacle: {{layer: World}}\n"
                          "camera: {{pitch: 40, yaw: 225, size: 5.4, distance: 40}}\n{}"
                          "districts:\n  Docks:\n    locations: {}{}",
                          shared, locations, District));
    }

    void Pack() {
        PackAssets({folder_ / "assets", folder_ / "out", {}, [](ComponentRegistry&) {
                        Layers::Name(8, "World");
                        Layers::Name(11, "RaycastGround");
                    }});
    }

    test::ScratchFolder folder_;
};

TEST_F(BattleMapsTest, EveryLocationBecomesASceneOfItsGrid) {
    WriteRecipe("[Yard, Alley]");
    Pack();
    Engine engine;
    // The same numbers and names as in Pack, given again for this engine, so that the lookups by
    // name below find them.
    Layers::Name(8, "World");
    Layers::Name(11, "RaycastGround");
    Assets::Current().MountFolder(folder_ / "out/Linux", {"common"});
    const Handle<Node> yard = Assets::Current().LoadTemplate("Battle/Maps/Yard");

    const Node* ground = yard->FindChild("Ground");
    ASSERT_TRUE(ground);
    EXPECT_TRUE(ground->CompareTag("Ground"));
    EXPECT_EQ(ground->Layer(), Layers::NameToLayer("RaycastGround"));
    // The four walls stand as one block over their cells, which lie 0.98 apart towards -x and -z.
    const Node* walls = yard->FindChild("Walls");
    ASSERT_EQ(walls->Children().size(), 1u);
    const Node& wall = *walls->Children().front();
    // The walls fill rows and columns 1 and 2, so their middle lies 1.5 cells from the first cell:
    // 1.5 * 0.98 = 1.47. The width of 1.88 is 0.08 less than the 1.96 of two whole cells.
    EXPECT_NEAR(wall.LocalPosition().X, -1.47f, 1e-3f);
    EXPECT_NEAR(wall.LocalPosition().Z, -1.47f, 1e-3f);
    EXPECT_NEAR(wall.GetComponent<BoxProp>()->Size.X, 1.88f, 1e-3f);
    EXPECT_EQ(wall.Layer(), Layers::NameToLayer("World"));
    EXPECT_TRUE(wall.GetComponent<BoxCollider>());
    // The cover on row 2, column 3.
    const Node& cover = *yard->FindChild("Cover")->Children().front();
    // Row 2 gives x = -2 * 0.98 = -1.96, and column 3 gives z = -3 * 0.98 = -2.94. The walls lie
    // the same way along both axes, so only this cell would show rows and columns swapped.
    EXPECT_NEAR(cover.LocalPosition().X, -1.96f, 1e-3f);
    EXPECT_NEAR(cover.LocalPosition().Z, -2.94f, 1e-3f);
    EXPECT_TRUE(cover.GetComponent<SpriteRenderer>()->Sprite);
    EXPECT_TRUE(Assets::Current().LoadTemplate("Battle/Maps/Alley"));
    // The shield is loaded by the name that the game spells, which no source could have.
    const Handle<Node> shield = Assets::Current().LoadTemplate("Assets/_Prefabs/Tactical/HUD/Sheild.prefab");
    ASSERT_TRUE(shield);
    EXPECT_TRUE(shield->GetComponent<SpriteRenderer>()->Sprite);
}

TEST_F(BattleMapsTest, AMapThatLacksAPartFailsTheBuild) {
    // A location that no district takes is named at its own line.
    WriteRecipe("[Yard]");
    EXPECT_THAT([&] { Pack(); }, testing::ThrowsMessage<ContentException>(
                                     HasSubstr("content/data/locations.yaml:8: the location 'Alley'")));
    // So is a district's location that the game data lacks.
    WriteRecipe("[Yard, Alley, Pier]");
    EXPECT_THAT([&] { Pack(); }, testing::ThrowsMessage<ContentException>(HasSubstr("no location 'Pier'")));

    // What the battle takes beside its maps: a part left out, a file that is not there, a name without its alias.
    WriteRecipe("[Yard, Alley]", "shared: {ghost: Battle/Maps/Props/Crate.svg}\n");
    EXPECT_THAT([&] { Pack(); }, testing::ThrowsMessage<ContentException>(HasSubstr("mouseTile")));
    std::string shared = Shared();
    // Overwrites the first five letters of the first path only, so mouseTile becomes
    // "Lost/e/Maps/Props/Crate.svg" while the other parts keep the crate.
    shared.replace(shared.find("Battle/Maps/Props/Crate.svg"), 5, "Lost/");
    WriteRecipe("[Yard, Alley]", shared);
    EXPECT_THAT([&] { Pack(); }, testing::ThrowsMessage<ContentException>(
                                     HasSubstr("battle.maps.yaml:6: the battle has no mouseTile 'Lost/")));
    WriteRecipe("[Yard, Alley]", Shared("Assets/_Prefabs/Tactical/HUD/Shield.prefab"));
    EXPECT_THAT([&] { Pack(); },
                testing::ThrowsMessage<ContentException>(
                    AllOf(HasSubstr("battle.maps.yaml:14: the battle has no shield"), HasSubstr("aliases.yaml"))));
    // An alias of nothing fails at its own line.
    Write("assets/aliases.yaml", "# The names.\nAssets/_Prefabs/Tactical/HUD/Sheild.prefab: Battle/Shared/Gone.yaml\n");
    WriteRecipe("[Yard, Alley]");
    EXPECT_THAT([&] { Pack(); }, testing::ThrowsMessage<ContentException>(
                                     HasSubstr("aliases.yaml:2: there is no asset 'Battle/Shared/Gone.yaml'")));
    // With the alias mended and the last recipe still good, the maps below are the only thing left
    // that can fail.
    Write("assets/aliases.yaml", "Assets/_Prefabs/Tactical/HUD/Sheild.prefab: Battle/Shared/Shield.yaml\n");

    // Each map gets past the check that stopped the one before: first there is no ground, then a
    // ground without a collider, then no camera, and last a crate in the World layer that has a
    // collider but no renderer.
    for (const auto& [map, lacks] : std::vector<std::pair<std::string, std::string>>{
             {"/Camera:\n  Camera: {}\n", "no node tagged Ground"},
             {"/Ground: {tag: Ground, layer: RaycastGround}\n", "no collider on its ground"},
             {"/Ground: {tag: Ground, layer: RaycastGround, BoxCollider: {}}\n", "no orthographic camera"},
             {"/Ground: {tag: Ground, layer: RaycastGround, BoxCollider: {}}\n/Rig:\n  /Holder:\n    /Camera: {Camera: "
              "{}}\n"
              "/Crate: {layer: World, BoxCollider: {}}\n",
              "no renderer and collider on its static object"},
         }) {
        // Each round overwrites the same file, so just one handmade map is packed at a time.
        Write("assets/Battle/Maps/Made.yaml", map);
        EXPECT_THAT([&] { Pack(); }, testing::ThrowsMessage<ContentException>(
                                         AllOf(HasSubstr("content/assets/Battle/Maps/Made.yaml"), HasSubstr(lacks))))
            << map;
    }
}

}  // namespace
}  // namespace scorvex::content
