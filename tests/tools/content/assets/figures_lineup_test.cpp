#include <fmt/format.h>
#include <gmock/gmock.h>

#include "base/text.h"
#include "client/app/application.h"
#include "engine/animation/animator.h"
#include "engine/animation/controller.h"
#include "engine/assets/bundle.h"
#include "engine/device/files.h"
#include "engine/scene/layers.h"
#include "engine/templates/setting.h"
#include "engine/templates/theme.h"
#include "engine/world/camera.h"
#include "engine/world/figure.h"
#include "engine/world/shapes.h"
#include "tests/engine/ui_fixture.h"
#include "tests/support/base/paths.h"
#include "tools/content/assets/asset_sources.h"
#include "tools/content/assets/svg.h"

namespace scorvex::content {
namespace {

using engine::CutOutFigure;
using engine::Node;
using engine::Vec3;
using View = CutOutFigure::View;

/// A fighter of each gang, with its playcard's weapon, turned and posed: a state of its controller on a layer at a
/// point of its clip.
struct Fighter {
    const char* Skin;
    const char* Weapon;
    float Yaw;
    const char* State;
    int Layer;
    float Time;
    View Seen;
};

// The camera looks along yaw 225, so a figure at yaw 45 faces it, at 225 turns its back and at 315 faces right.
constexpr Fighter Fighters[] = {
    {"IvanDefaultSkin", "SniperRifle", 45, "Base Layer.Idles.Idle", 0, 0.3f, View::Front},
    {"ThugDefaultSkin", "Bat", 315, "Base Layer.Idles.Weapon.Shot.AIM", 0, 0.5f, View::Side},
    {"LotusDefaultSkin", "Knife", 315, "Base Layer.Walk.Movement", 0, 0.25f, View::Side},
    {"JimCoalDefaultSkin", "Shotgun", 135, "Shot", 0, 0.35f, View::Side},
    {"JesterDefaultSkin", "Pistol", 45, "Hit.Hit And Miss.HitFront", 1, 0.3f, View::Front},
    {"CrowDefaultSkin", "SniperRifle", 225, "Base Layer.Idles.Weapon.Shot.AIM", 0, 0.5f, View::Back},
    {"DominoDefaultSkin", "MachineGun", 45, "Shot", 0, 0.35f, View::Front},
    {"GristleDefaultSkin", "Fist", 45, "Death", 0, 1, View::Front},
};

/// The figures, weapons and clips as the content build makes them, their pictures drawn.
std::vector<engine::BundleEntry> BattleArt() {
    std::vector<engine::BundleEntry> kept;
    std::shared_ptr<engine::Theme> theme = std::make_shared<engine::Theme>();
    for (const BundleContent& bundle : ReadAssetSources(test::SourcePath("content/assets"))) {
        for (const engine::BundleEntry& entry : bundle.Entries) {
            if (entry.Key == engine::Theme::Key) {
                theme = engine::Theme::Read(engine::Setting::Parse(entry.Bytes, entry.Source), {});
            }
            const bool isFighter = std::ranges::any_of(Fighters, [&](const Fighter& fighter) {
                return entry.Key.starts_with("assets/battle/characters/" + ToLower(fighter.Skin));
            });
            const bool isShared = entry.Key.starts_with("assets/battle/characters/parts/") ||
                                  entry.Key.starts_with("assets/battle/weapons/") ||
                                  entry.Key.starts_with("assets/battle/animations/");
            if (isFighter || isShared) kept.push_back(entry);
        }
    }
    for (engine::BundleEntry& entry : kept) {
        if (entry.Key.ends_with(engine::Picture::Extension)) {
            entry.Bytes = DrawSvg(ApplyThemeColors(entry.Bytes, *theme, entry.Source), entry.Source).Encode();
        }
    }
    return kept;
}

class FiguresLineUpTest : public test::UiTest {
protected:
    FiguresLineUpTest() {
        Ui.Resize(1920, 1080);
        engine::Layers::Name(9, "DynamicObjects");
        engine::Layers::Name(10, "Characters");
        // The fighters' controllers name the game's state behaviours.
        RegisterComponents(engine::Assets::Current().Registry);
        // Drawing the art takes seconds and gives the same bundle each time, so a process does it once.
        static const auto art = engine::Bundle::FromMemory("battle", BattleArt());
        engine::Assets::Current().Mount(art);

        // The battle's camera: orthographic, looking down at 40 degrees along yaw 225.
        Node& eye = Node::Create("Camera");
        const Vec3 forward = engine::Quat::FromEuler({40, 225, 0}) * Vec3{0, 0, 1};
        eye.SetLocalPosition(Vec3{0, 0.85f, 0} - forward * 40);
        eye.SetLocalRotation(engine::Quat::FromEuler({40, 225, 0}));
        auto& camera = eye.AddComponent<engine::Camera>();
        camera.Orthographic = true;
        camera.OrthographicSize = 2.8f;
        camera.FarClip = 120;
        camera.Background = *engine::Color::FromHex("2B2742");
        Camera = &camera;
    }

    /// The fighter at `index`, along the screen's width, with its weapon in its right hand.
    Node& Place(const Fighter& fighter, int index) {
        Node& figure =
            Instantiate(*engine::Assets::Current().LoadTemplate("Battle/Characters/" + std::string(fighter.Skin)));
        const Vec3 right = Camera->GetNode().Rotation() * Vec3::Right();
        figure.SetLocalPosition(right * ((static_cast<float>(index) - 3.5f) * 1.2f));
        figure.SetLocalRotation(engine::Quat::FromEuler({0, fighter.Yaw, 0}));
        Node& weapon =
            Instantiate(*engine::Assets::Current().LoadTemplate("Battle/Weapons/" + std::string(fighter.Weapon)));
        weapon.SetParent(figure.FindDescendant("RightHand"));
        return figure;
    }

    engine::Camera* Camera = nullptr;
};

TEST_F(FiguresLineUpTest, EightFightersPoseFacingTheWaysTheyTurn) {
    std::vector<Node*> figures;
    for (int i = 0; i < static_cast<int>(std::size(Fighters)); ++i) figures.push_back(&Place(Fighters[i], i));
    Ui.Step();
    for (std::size_t i = 0; i < figures.size(); ++i) {
        auto& animator = *figures[i]->GetComponent<engine::Animator>();
        ASSERT_TRUE(animator.Play(engine::NameHash(Fighters[i].State), Fighters[i].Layer, Fighters[i].Time))
            << Fighters[i].Skin << " has no state " << Fighters[i].State;
        animator.Speed = 0;
    }
    Ui.Step(2);
    const auto frame = Ui.Capture();
    engine::WriteFileAtomically(test::BuildPath("screenshots/figures-lineup-1920x1080.png"), frame->Encode());

    for (std::size_t i = 0; i < figures.size(); ++i) {
        SCOPED_TRACE(Fighters[i].Skin);
        const Node& figure = *figures[i];
        EXPECT_EQ(figure.GetComponent<CutOutFigure>()->Seen(), Fighters[i].Seen);
        const auto onScreen = [&](std::string_view bone) {
            return Camera->WorldToScreenPoint(figure.FindDescendant(bone)->Position()).XY();
        };
        // Standing, the head is well above the feet; fallen, the body lies across the screen.
        const float height = onScreen("Head").Y - onScreen("RightFoot").Y;
        if (std::string_view(Fighters[i].State) == "Death") {
            EXPECT_LT(std::abs(height), 80.f);
        } else {
            EXPECT_GT(height, 160.f);
        }
        // The weapon's picture is drawn where the hand is.
        const Node* model = figure.FindDescendant("Model");
        ASSERT_NE(model, nullptr);
        EXPECT_TRUE(model->GetComponent<engine::SpriteRenderer>()->IsEnabled());
        EXPECT_LT(engine::Distance(Camera->WorldToScreenPoint(model->Position()).XY(), onScreen("RightHand")), 2.f);
    }
}

// What the battle asks of a fighter's controller, played on a real figure: the events of a shot in their order, a
// knock-down that hides and shows the weapon, and death.
TEST_F(FiguresLineUpTest, AFighterShootsIsKnockedDownAndDies) {
    Node& figure = Place(Fighters[3], 0);
    auto& animator = *figure.GetComponent<engine::Animator>();
    std::vector<std::string> heard;
    for (const char* event : {"OnShotAnimationPrepare", "OnShotAnimationStart", "OnShellEjection", "OnShotAnimationEnd",
                              "OnShotComplete", "OnHideWeapon", "OnShowWeapon"}) {
        animator.AddListener(event, Listener, [&heard, event] { heard.emplace_back(event); });
    }
    Ui.Step();
    EXPECT_TRUE(animator.CurrentState().IsName("Base Layer.Idles.Idle"));
    animator.SetBool("IsAim", true);
    Ui.Step(10);
    EXPECT_TRUE(animator.CurrentState().IsName("Base Layer.Idles.Weapon.Shot.AIM"));
    animator.SetInteger("AimDir", 0);
    animator.SetTrigger("Shot");
    Ui.Step(45);
    EXPECT_THAT(heard, testing::ElementsAre("OnShotAnimationPrepare", "OnShotAnimationStart", "OnShellEjection",
                                            "OnShotAnimationEnd", "OnShotComplete"));
    EXPECT_TRUE(animator.CurrentState().IsName("Base Layer.Idles.Weapon.Shot.AIM"));

    heard.clear();
    animator.SetInteger("AttackType", 8);
    animator.SetTrigger("Hit");
    Ui.Step(3);
    EXPECT_TRUE(animator.CurrentState(1).IsName("Knockdown"));
    EXPECT_TRUE(animator.CurrentState(1).IsTag("HideWeapon"));
    Ui.Step(150);
    EXPECT_THAT(heard, testing::ElementsAre("OnHideWeapon", "OnShowWeapon"));
    EXPECT_TRUE(animator.CurrentState(1).IsName("Hit.Hit And Miss.Empty"));

    animator.SetBool("IsDead", true);
    Ui.Step(60);
    EXPECT_TRUE(animator.CurrentState().IsName("Death"));
    const float height = figure.FindDescendant("Head")->Position().Y;
    EXPECT_LT(height, 0.5f) << "the dead lie on the ground";
}

}  // namespace
}  // namespace scorvex::content
