// A match against the bot at a person's pace, at three sizes of window: whenever the player is about to press, the
// fighter that it has chosen, and with an attack armed every foe that the attack reaches, stands where the battle's
// controls leave the view clear.

#include <algorithm>

#include <gmock/gmock.h>

#include "base/failures.h"
#include "client/battle/entities/contracts.h"
#include "client/battle/scene/camera_control.h"
#include "client/battle/view/battle_scene_controller.h"
#include "client/screens/battle/battle_state.h"
#include "engine/ui/box.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/screen.h"
#include "engine/world/camera.h"
#include "engine/world/renderer.h"
#include "shared/commands/tactical/ability_commands.h"
#include "tests/play/play_fixture.h"

namespace scorvex::test {
namespace {

struct WindowSize {
    int Width;
    int Height;
};

class ClearViewRoad : public PlayTest, public testing::WithParamInterface<WindowSize> {
protected:
    /// What the screens over the battle draw at least half opaque, in pixels: every plate and picture that shows.
    /// A shade that fades out is not counted.
    static std::vector<engine::Rect> OpaqueAreas() {
        std::vector<engine::Rect> areas;
        for (engine::Canvas* canvas : engine::Scene::Current().FindComponents<engine::Canvas>()) {
            if (&canvas->Outermost() != canvas || !canvas->IsEnabled() || !canvas->GetNode().IsActive()) continue;
            for (engine::Graphic* graphic : canvas->GetNode().GetComponentsInChildren<engine::Graphic>()) {
                if (!graphic->GetNode().IsActive() || !graphic->IsEnabled()) continue;
                if (!graphic->GetNode().GetComponent<engine::Box>()) continue;
                float alpha = graphic->Color.A;
                if (const auto* plate = dynamic_cast<const engine::Plate*>(graphic)) {
                    if (plate->Gradient != engine::Gradient::None) alpha = std::min(alpha, plate->EndColor.A);
                } else if (const auto* image = dynamic_cast<const engine::Image*>(graphic)) {
                    if (!image->Picture && !image->Texture) continue;
                } else {
                    continue;  // a label's letters leave the view between them
                }
                for (const engine::Node* up = &graphic->GetNode(); up; up = up->Parent()) {
                    if (const auto* group = up->GetComponent<engine::OpacityGroup>()) alpha *= group->Alpha;
                }
                if (alpha < 0.5f) continue;
                const engine::Rect area = engine::Box::Of(graphic->GetNode()).ScreenArea();
                if (!area.IsEmpty()) areas.push_back(area);
            }
        }
        return areas;
    }

    /// Where the fighter shows: its feet and the top of its figure, on the screen.
    std::string Size() const { return fmt::format("{}x{}", size_.X, size_.Y); }

    std::vector<engine::Vec2> Shown(std::int32_t id) const {
        const engine::Camera& lens = Dereference(hud.View().cameraController->mainCamera());
        const IDynamicObject* figure = hud.View().GetEntityByID(id);
        if (!figure) return {};
        const engine::Vec3 feet = figure->GetNode().Position();
        engine::Vec3 head = feet;
        if (const engine::Renderer* body = figure->Renderer()) head.Y = body->WorldBounds().Max.Y;
        std::vector<engine::Vec2> points;
        for (const engine::Vec3 at : {feet, head}) {
            const engine::Vec3 shown = lens.WorldToScreenPoint(at);
            points.push_back({shown.X, shown.Y});
        }
        return points;
    }

    /// The fighter is under none of the opaque areas; where the camera frames it, it shows whole on the screen, and
    /// elsewhere it shows whole or not at all (a figure cut by the screen's edge counts as hidden).
    void ExpectClear(std::int32_t id, std::string_view who, const std::vector<engine::Rect>& opaque) {
        const engine::Vec2 screen = engine::Screen::Current().Size();
        const auto fighter = BattleEntity::Find(id, Dereference(hud.View().WorldServices()));
        const std::string name = fighter ? fighter->TemplateId() : std::to_string(id);
        const CameraControl& camera = *hud.View().cameraController;
        const IDynamicObject* figure = hud.View().GetEntityByID(id);
        const bool framed = figure && std::ranges::any_of(camera.FocusedPositions(), [&](engine::Vec3 p) {
                                return (p - figure->GetNode().Position()).Length() < 0.05f;
                            });
        const auto points = Shown(id);
        const auto onScreen = [&](engine::Vec2 at) {
            return at.X >= 0 && at.Y >= 0 && at.X < screen.X && at.Y < screen.Y;
        };
        const auto shown = std::ranges::count_if(points, onScreen);
        const auto fail = [&](const std::string& why) {
            ADD_FAILURE() << moment_ << ": " << who << " " << name << " " << why
                          << (framed ? " (in the camera's focus)" : "");
            ++hidden_;
            if (!std::exchange(shot_, true)) game.Screenshot(fmt::format("play-clear-view-hidden-{}", Size()));
        };
        if (shown < static_cast<std::ptrdiff_t>(points.size()) && (framed || shown > 0)) {
            fail(fmt::format("is {} off the screen{}", shown > 0 ? "partly" : "wholly", framed ? ", framed" : ""));
            return;
        }
        for (const engine::Vec2 at : points) {
            for (const engine::Rect& area : opaque) {
                if (!area.Contains(at)) continue;
                fail(fmt::format("at {:.0f}, {:.0f} is under the controls' area {:.0f}, {:.0f} - {:.0f}, {:.0f}", at.X,
                                 at.Y, area.Min.X, area.Min.Y, area.Max.X, area.Max.Y));
                return;
            }
        }
    }

    /// What the player looks at before a press: the chosen fighter, and every foe that its armed attack reaches.
    void Look() {
        if (!hud.IsInBattle() || !hud.BattleScreen().IsMineTurnNow.Value() || hud.BattleScreen().IsMissionFinished())
            return;
        EXPECT_EQ(engine::Screen::Current().Size(), size_) << moment_;
        // What the last press started has played out, and the camera has eased for a moment after it; a new round's
        // banner, which stands across the middle for a moment, is let go by.
        hud.Quiet();
        // The screens may learn of the squad's turn before the view has shown the opponent's to its end.
        for (int frame = 0; frame < 10 * Game::FramesPerSecond && !hud.View().IsMyStep(); ++frame) game.Step();
        if (!hud.View().IsMyStep()) return;
        hud.Quiet();
        game.Step(Game::FramesPerSecond / 2);
        for (int frame = 0; frame < 10 * Game::FramesPerSecond && game.TryFind("UiBattleAdditionalInfoCanvas/Banner");
             ++frame)
            game.Step();
        // Where the player has dragged the view, it shows what the player chose to see.
        if (!hud.View().cameraController->IsAutoMovement) {
            ++dragged_;
            return;
        }
        ++looks_;
        const auto opaque = OpaqueAreas();
        ASSERT_FALSE(opaque.empty());
        UiBattleState& state = hud.BattleScreen();
        const BattleEntityRef chosen = state.CurrentSelectedBattleEntity.Value();
        // A fighter that has done all it can this turn is chosen no more.
        if (!chosen || !chosen->IsAlive() || !chosen->HasTurn() || !chosen->CanAct()) return;
        ExpectClear(chosen->Id(), "the chosen fighter", opaque);
        if (state.CurrentActionType.Value() != UiBattleStateModel::ActionType::Attack) return;
        const IServiceProvider& services = Dereference(hud.View().WorldServices());
        const std::string attack = HudPlayer::BasicAttackOf(*chosen);
        for (const auto& foe : hud.Side(false)) {
            if (foe->IsAlive() && UseTargetedAbilityCommand(chosen->Id(), attack, foe->Id()).CheckCondition(services))
                ExpectClear(foe->Id(), "a foe in reach", opaque);
        }
    }

    std::string moment_;
    engine::Vec2 size_;
    int looks_ = 0;
    int hidden_ = 0;
    int dragged_ = 0;
    bool shot_ = false;
};

TEST_P(ClearViewRoad, NoFighterToChooseOrToStrikeStandsUnderTheBattlesControlsWhenThePlayerIsAboutToPress) {
    const auto [width, height] = GetParam();
    size_ = {static_cast<float>(width), static_cast<float>(height)};
    game.Launch();
    ReachHub("start");
    // The hub's pictures are taken at every size, and leave it at the first: the battle opens at the road's own.
    game.Resize(width, height);
    EnterABattleAtTheSquadsTurn();
    ASSERT_EQ(engine::Screen::Current().Size(), size_);

    auto& state = hud.BattleScreen();
    hud.Road = "clear-view";
    hud.SecondsBeforeEachPress = 3;
    hud.MinimumSecondsLeft = 4 * 3 + 5;
    hud.BeforeEachPress = [&] { Look(); };
    hud.ShootsPanels = false;
    int turns = 0;
    HudPlayer::Played played;
    while (IsAt<UiBattleState>() && !state.IsMissionFinished() && turns < 12 && !hud.IsAsGoodAsBeaten()) {
        if (!state.IsMineTurnNow.Value()) {
            game.Idle(1);
            continue;
        }
        hud.Quiet();
        ++turns;
        moment_ = fmt::format("turn {}", turns);
        hud.PlayTheTurnAsTheBotChooses(played);
        if (!IsAt<UiBattleState>() || state.IsMissionFinished()) break;
        if (state.IsMineTurnNow.Value()) hud.EndTheTurn();
    }
    hud.BeforeEachPress = {};
    RecordProperty("Turns", turns);
    RecordProperty("Looks", looks_);
    RecordProperty("Hidden", hidden_);
    RecordProperty("Dragged", dragged_);
    EXPECT_GT(played.Moves + played.Attacks, 2) << "the squad played";
    EXPECT_GT(looks_, 5);
    WinByTheKeyUnlessWon();
}

INSTANTIATE_TEST_SUITE_P(Sizes, ClearViewRoad,
                         testing::Values(WindowSize{1280, 720}, WindowSize{1024, 768}, WindowSize{900, 1400}),
                         [](const testing::TestParamInfo<WindowSize>& info) {
                             return fmt::format("{}x{}", info.param.Width, info.param.Height);
                         });

}  // namespace
}  // namespace scorvex::test
