// The battle's look, drawn headless from the shipped content: every map under its own camera rig, and every map as a
// diorama with eight fighters of different gangs, a grenade, a fire and a muzzle flash. The pictures are left in the
// build folder under screenshots/battle/, for anyone to open.

#include <set>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "client/app/application.h"
#include "engine/animation/animator.h"
#include "engine/assets/assets.h"
#include "engine/device/files.h"
#include "engine/render/window.h"
#include "engine/scene/layers.h"
#include "engine/ui/screen.h"
#include "engine/world/camera.h"
#include "engine/world/figure.h"
#include "engine/world/particles.h"
#include "engine/world/shapes.h"
#include "engine/world/world.h"
#include "tests/support/base/paths.h"
#include "tests/support/engine/engine_fixture.h"
#include "tools/content/assets/battle_maps.h"

namespace scorvex::engine {
namespace {

constexpr float CellSpacing = 0.98f;

Vec3 CellAt(int row, int column) {
    return {-CellSpacing * static_cast<float>(row), 0, -CellSpacing * static_cast<float>(column)};
}

/// What a fighter of the diorama is doing, in its controller.
enum class Pose { Idle, Walk, Aim, Shoot, Hit, Dying };

/// A fighter of each gang, where it stands relative to the middle of the map and what it does.
struct Fighter {
    const char* Skin;
    const char* Weapon;
    int Row, Column;
    bool FacesCamera;
    Pose Doing;
};

constexpr Fighter Fighters[] = {
    {"IvanDefaultSkin", "Pistol", -1, -3, true, Pose::Idle},
    {"ThugDefaultSkin", "Bat", 1, -2, true, Pose::Walk},
    {"LotusDefaultSkin", "Knife", -2, 0, true, Pose::Aim},
    {"MachinegunnerDefaultSkin", "MachineGun", 0, -1, true, Pose::Shoot},
    {"JesterDefaultSkin", "Pistol", -3, 3, false, Pose::Hit},
    {"MessengerDefaultSkin", "Shotgun", 2, 2, false, Pose::Idle},
    {"SurgeonDefaultSkin", "Pistol", -1, 4, false, Pose::Dying},
    {"SWATDefaultSkin", "Shotgun", 1, 3, false, Pose::Walk},
};

/// Sets the fighter going in its own controller: it walks in place, raises its weapon or falls dead as the battle
/// would have it. A shot and a hit come later, when `Land` lands them.
void Act(Animator& animator, Pose pose) {
    switch (pose) {
        case Pose::Idle: break;
        case Pose::Walk:
            animator.SetBool("IsMove", true);
            animator.SetFloat("SpeedNormalized", 0.3f);
            break;
        case Pose::Aim:
        case Pose::Shoot: animator.SetBool("IsAim", true); break;
        case Pose::Hit: break;
        case Pose::Dying: animator.SetBool("IsDead", true); break;
    }
}

void Land(Animator& animator, Pose pose) {
    if (pose == Pose::Shoot) {
        animator.SetInteger("AimDir", 0);
        animator.SetTrigger("Shot");
    }
    if (pose == Pose::Hit) animator.SetTrigger("Hit");
}

/// The maps and the figures from the shipped bundles, seen by a screen of the given size.
class BattleDioramaTest : public testing::Test {
protected:
    BattleDioramaTest() {
        Layers::Name(8, "World");
        Layers::Name(9, "DynamicObjects");
        Layers::Name(10, "Characters");
        Layers::Name(11, "RaycastGround");
        // The shipped maps and figures carry the game's own components and state behaviours.
        RegisterComponents(Assets::Current().Registry);
        test::MountShippedAssets();
    }

    ~BattleDioramaTest() override { Screen::Current() = saved_; }

    /// The map's scene, with its camera sized as the battle sizes it: half the screen's height at 100 pixels a unit.
    Node& OpenMap(const std::string& id, int width, int height) {
        Screen::Current() = {width, height};
        const Handle<Node> map = Assets::Current().LoadTemplate("Battle/Maps/" + id);
        EXPECT_TRUE(map) << id;
        Node& scene = Instantiate(*map);
        Camera* camera = scene.GetComponentInChildren<Camera>();
        EXPECT_TRUE(camera) << id;
        if (camera) camera->OrthographicSize = static_cast<float>(height) / 200;
        return scene;
    }

    /// The clear cell nearest to `row` and `column` that nobody stands on yet.
    static std::pair<int, int> ClearCell(const content::LocationGrid& map, int row, int column,
                                         std::vector<std::pair<int, int>>& taken) {
        const int height = static_cast<int>(map.Rows.size());
        const int width = static_cast<int>(map.Rows.front().size());
        for (int reach = 0; reach < std::max(width, height); ++reach) {
            for (int dr = -reach; dr <= reach; ++dr) {
                for (int dc = -reach; dc <= reach; ++dc) {
                    const int r = row + dr;
                    const int c = column + dc;
                    if (std::max(std::abs(dr), std::abs(dc)) != reach || r < 0 || c < 0 || r >= height || c >= width ||
                        map.Rows[r][c] != '.' || std::ranges::find(taken, std::pair{r, c}) != taken.end()) {
                        continue;
                    }
                    taken.emplace_back(r, c);
                    return {r, c};
                }
            }
        }
        return {row, column};
    }

    void Populate(Node& scene, const content::LocationGrid& map) {
        const int middleRow = static_cast<int>(map.Rows.size()) / 2;
        const int middleColumn = static_cast<int>(map.Rows.front().size()) / 2;
        std::vector<std::pair<int, int>> taken;
        const auto [fireRow, fireColumn] = ClearCell(map, middleRow - 3, middleColumn - 1, taken);
        const auto [blastRow, blastColumn] = ClearCell(map, middleRow + 3, middleColumn - 4, taken);
        for (const Fighter& fighter : Fighters) {
            const Handle<Node> made = Assets::Current().LoadTemplate(std::string("Battle/Characters/") + fighter.Skin);
            ASSERT_TRUE(made) << fighter.Skin;
            Node& figure = Instantiate(*made, &scene);
            const auto [row, column] = ClearCell(map, middleRow + fighter.Row, middleColumn + fighter.Column, taken);
            figure.SetLocalPosition(CellAt(row, column));
            figure.SetLocalRotation(Quat::FromEuler({0, fighter.FacesCamera ? 45.f : 225.f, 0}));
            // In the hand, along its forward axis, as the clips hold it.
            if (const Handle<Node> weapon =
                    Assets::Current().LoadTemplate(std::string("Battle/Weapons/") + fighter.Weapon)) {
                if (Node* hand = figure.FindDescendant("RightHand")) Instantiate(*weapon, hand);
            }
            Animator* animator = figure.GetComponent<Animator>();
            ASSERT_TRUE(animator) << fighter.Skin;
            Act(*animator, fighter.Doing);
            Cast.push_back({animator, fighter.Doing});
            if (fighter.Doing == Pose::Shoot) {
                Node& flash = AddEffect(scene, "Battle/Weapons/Effects/MuzzleFlash", figure, "Muzzle");
                Flashes.push_back(flash.GetComponent<Animator>());
            }
        }
        Blast = CellAt(blastRow, blastColumn);
        Blaze = CellAt(fireRow, fireColumn);
    }

    /// A shot, a hit with its blood, a grenade and a fire, once the fighters have taken up what they do.
    void Strike(Node& scene) {
        for (const auto& [animator, doing] : Cast) {
            Land(*animator, doing);
            if (doing == Pose::Hit) AddEffect(scene, "Battle/Effects/Blood", animator->GetNode(), "Chest");
        }
        AddEffect(scene, "Battle/Effects/GenadeExplosion", Blast);
        AddEffect(scene, "Battle/Effects/Fire", Blaze);
    }

    void AddEffect(Node& scene, const std::string& key, Vec3 at) {
        const Handle<Node> effect = Assets::Current().LoadTemplate(key);
        ASSERT_TRUE(effect) << key;
        Node& node = Instantiate(*effect, &scene);
        node.SetLocalPosition(at);
    }

    Node& AddEffect(Node& scene, const std::string& key, Node& figure, std::string_view place) {
        Node* on = figure.FindDescendant(place);
        EXPECT_TRUE(on) << place;
        const Handle<Node> effect = Assets::Current().LoadTemplate(key);
        EXPECT_TRUE(effect) << key;
        return Instantiate(*effect, on ? on : &scene);
    }

    /// Draws a frame and leaves it in the build folder.
    void Shoot(const std::string& name) {
        Window* window = Engine::Current().FindService<Window>();
        if (!window) window = &Engine::Current().AddService<Window>(WindowOptions{.Offscreen = true});
        const auto frame = window->Capture();
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->Width, Screen::Current().Width);
        WriteFileAtomically(test::BuildPath("screenshots/battle/" + name + ".png"), frame->Encode());
        Calls = window->LastWorld().Batches().size();
    }

    test::TestEngine Game;
    std::size_t Calls = 0;
    std::vector<Animator*> Flashes;
    std::vector<std::pair<Animator*, Pose>> Cast;
    Vec3 Blast, Blaze;

private:
    Screen saved_ = Screen::Current();
};

std::vector<content::LocationGrid> Maps() { return content::ReadLocationGrids(test::SourcePath("content/data")); }

// The grid's tiles take their hatching from the top of its texture and their plain colour just below, and the outlines
// the colour of its corner: each must be what the grid's mesh expects.
TEST_F(BattleDioramaTest, TheGridsTextureIsHatchedAbovePlainBelowAndOpaqueAtItsCorner) {
    const auto texture = Assets::Current().Load<Picture>("Battle/Shared/GridTexture");
    ASSERT_TRUE(texture);
    const auto alpha = [&](float u, float v) {
        const int x = std::min(static_cast<int>(u * static_cast<float>(texture->Width)), texture->Width - 1);
        const int y = std::min(static_cast<int>(v * static_cast<float>(texture->Height)), texture->Height - 1);
        return texture->Pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(texture->Width) + x) * 4 + 3];
    };
    EXPECT_EQ(alpha(0, 0), 255);
    std::set<int> hatching;
    for (float v = 0; v < 0.46f; v += 0.01f) hatching.insert(alpha(0.5f, v));
    EXPECT_GE(hatching.size(), 2u) << "no pattern above 0.46875";
    for (float v = 0.469f; v < 0.488f; v += 0.002f) {
        for (float u = 0; u < 1; u += 0.1f) EXPECT_EQ(alpha(u, v), 255) << u << ", " << v;
    }
}

TEST_F(BattleDioramaTest, EveryMapIsDrawnUnderItsOwnCamera) {
    for (const content::LocationGrid& map : Maps()) {
        Node& scene = OpenMap(map.Id, 1920, 1080);
        Game.Step(1, 1 / 30.f);
        Shoot(map.Id);
        scene.Destroy();
        Game.Step(1, 1 / 30.f);
    }
}

TEST_F(BattleDioramaTest, EveryMapHoldsEightFightersWithAGrenadeAFireAndAMuzzleFlash) {
    for (const auto& [width, height] : {std::pair{1280, 720}, {1920, 1080}, {1024, 768}}) {
        for (const content::LocationGrid& map : Maps()) {
            Node& scene = OpenMap(map.Id, width, height);
            Populate(scene, map);
            // The fighters walk, aim and fall for most of a second; then a shot and a hit land, a moment after the
            // grenade went off and the fire caught.
            Game.Step(24, 1 / 30.f);
            Strike(scene);
            Game.Step(2, 1 / 30.f);
            for (Animator* flash : Flashes) {
                flash->SetInteger("Random", 1);
                flash->SetTrigger("Shot");
            }
            Game.Step(1, 1 / 30.f);
            // Each plays the state of its controller that the battle would put it in.
            for (const auto& [animator, doing] : Cast) {
                const char* state = doing == Pose::Walk    ? "Base Layer.Walk.Movement"
                                    : doing == Pose::Aim   ? "Base Layer.Idles.Weapon.Shot.AIM"
                                    : doing == Pose::Shoot ? "Base Layer.Shot"
                                    : doing == Pose::Dying ? "Base Layer.Death"
                                                           : "Base Layer.Idles.Idle";
                EXPECT_TRUE(animator->CurrentState().IsName(state))
                    << animator->GetNode().Name() << " is not in " << state;
                if (doing == Pose::Hit) EXPECT_TRUE(animator->CurrentState(1).IsName("Hit.Hit And Miss.HitFront"));
            }
            // Every weapon is in its hand and the flash stands at the muzzle, drawn from whatever side they are seen.
            for (Node* figure : scene.Children()) {
                if (!figure->GetComponent<CutOutFigure>()) continue;
                const Node* hand = figure->FindDescendant("RightHand");
                ASSERT_TRUE(hand);
                const Node* model = hand->FindDescendant("Model");
                ASSERT_TRUE(model) << figure->Name();
                EXPECT_TRUE(model->GetComponent<SpriteRenderer>()->IsEnabled()) << figure->Name();
            }
            for (Animator* flash : Flashes) {
                const Node* picture = flash->GetNode().FindChild("Flash");
                EXPECT_TRUE(picture->IsActive() && picture->GetComponent<SpriteRenderer>()->IsEnabled());
            }
            Shoot(fmt::format("{}-{}x{}", map.Id, width, height));
            EXPECT_LE(Calls, 40u) << map.Id;
            Flashes.clear();
            Cast.clear();
            scene.Destroy();
            Game.Step(1, 1 / 30.f);
        }
    }
}

}  // namespace
}  // namespace scorvex::engine
