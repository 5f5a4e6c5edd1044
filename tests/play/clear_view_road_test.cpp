// A match against the bot at a person's pace, at three sizes of window (the second is the one that the game opens on a
// 1024x768 screen): as each of the player's turns comes and whenever the player is about to press, every living foe
// that shows and the fighter chosen stand whole on the screen where the battle's controls leave the view clear, with
// the camera where the game left it; and a view that the player dragged stands through a choice of fighter.

#include <algorithm>
#include <optional>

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

    std::string Size() const { return fmt::format("{}x{}", size_.X, size_.Y); }

    /// Where the fighter's figure shows on the screen: the box that its body's bounds in the world cover there.
    std::optional<engine::Rect> Shown(std::int32_t id) const {
        const engine::Camera& lens = Dereference(hud.View().cameraController->mainCamera());
        const IDynamicObject* figure = hud.View().GetEntityByID(id);
        const engine::Renderer* body = figure ? figure->Renderer() : nullptr;
        if (!body) return std::nullopt;
        const engine::Bounds bounds = body->WorldBounds();
        engine::Rect box{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        for (const float x : {bounds.Min.X, bounds.Max.X}) {
            for (const float y : {bounds.Min.Y, bounds.Max.Y}) {
                for (const float z : {bounds.Min.Z, bounds.Max.Z}) {
                    const engine::Vec3 at = lens.WorldToScreenPoint({x, y, z});
                    box = {{std::min(box.Min.X, at.X), std::min(box.Min.Y, at.Y)},
                           {std::max(box.Max.X, at.X), std::max(box.Max.Y, at.Y)}};
                }
            }
        }
        return box;
    }

    /// The fighter's figure shows whole on the screen, and none of it lies under an opaque area.
    void ExpectClear(std::int32_t id, std::string_view who, const std::vector<engine::Rect>& opaque) {
        const engine::Vec2 screen = engine::Screen::Current().Size();
        const auto fighter = BattleEntity::Find(id, Dereference(hud.View().WorldServices()));
        const std::string name = fighter ? fighter->TemplateId() : std::to_string(id);
        const auto fail = [&](const std::string& why) {
            ADD_FAILURE() << Size() << ", " << moment_ << ": " << who << " " << name << " " << why;
            ++hidden_;
            if (!std::exchange(shot_, true)) game.Screenshot(fmt::format("play-clear-view-hidden-{}", Size()));
        };
        const auto box = Shown(id);
        if (!box) {
            fail("has no figure");
            return;
        }
        const auto where = [](const engine::Rect& r) {
            return fmt::format("{:.0f}, {:.0f} - {:.0f}, {:.0f}", r.Min.X, r.Min.Y, r.Max.X, r.Max.Y);
        };
        // The box is that of the body's bounds, whose corners stand outside its outline on the picture: two pixels
        // past an edge cut none of the figure.
        constexpr float slack = 2;
        if (box->Min.X < -slack || box->Min.Y < -slack || box->Max.X > screen.X + slack ||
            box->Max.Y > screen.Y + slack) {
            fail(fmt::format("at {} is cut by the screen's edge", where(*box)));
            return;
        }
        for (const engine::Rect& area : opaque) {
            if (area.Min.X >= box->Max.X || area.Max.X <= box->Min.X || area.Min.Y >= box->Max.Y ||
                area.Max.Y <= box->Min.Y)
                continue;
            fail(fmt::format("at {} is under the controls' area {}", where(*box), where(area)));
            return;
        }
        // A press on the middle of the figure reaches the battle, not a control.
        if (!HudPlayer::IsPressable(box->Center())) fail(fmt::format("at {} cannot be pressed", where(*box)));
    }

    /// What the player looks at: every living foe that shows, and the fighter chosen.
    void LookAtTheFight() {
        const auto opaque = OpaqueAreas();
        ASSERT_FALSE(opaque.empty());
        ++looks_;
        for (const auto& foe : hud.Side(false)) {
            const IDynamicObject* figure = hud.View().GetEntityByID(foe->Id());
            if (foe->IsAlive() && figure && figure->Visible()) ExpectClear(foe->Id(), "a foe", opaque);
        }
        UiBattleState& state = hud.BattleScreen();
        const BattleEntityRef chosen = state.CurrentSelectedBattleEntity.Value();
        // A fighter that has done all it can this turn is chosen no more.
        if (chosen && chosen->IsAlive() && chosen->HasTurn() && chosen->CanAct()) {
            ExpectClear(chosen->Id(), "the chosen fighter", opaque);
        }
        if (looks_ % 8 == 1) game.Screenshot(fmt::format("play-clear-view-{}-{}", Size(), looks_));
    }

    /// The battle still shows, in the player's step: a battle that ends meanwhile takes its view along.
    bool InThePlayersStep() const {
        return hud.IsInBattle() && game.Core().TacticalGameService.TacticalViewInstance.Get() &&
               hud.BattleScreen().IsMineTurnNow.Value() && !hud.BattleScreen().IsMissionFinished();
    }

    /// Whether the player's step waits for a press, the view at rest, the camera where the game left it.
    bool AtRest() {
        if (!InThePlayersStep()) return false;
        EXPECT_EQ(engine::Screen::Current().Size(), size_) << moment_;
        // What the last press started has played out, and the camera has eased for a moment after it; a new round's
        // banner, which stands across the middle for a moment, is let go by.
        hud.Quiet();
        // The screens may learn of the squad's turn before the view has shown the opponent's to its end.
        for (int frame = 0; frame < 10 * Game::FramesPerSecond && InThePlayersStep() && !hud.View().IsMyStep(); ++frame)
            game.Step();
        if (!InThePlayersStep() || !hud.View().IsMyStep()) return false;
        hud.Quiet();
        game.Step(Game::FramesPerSecond / 2);
        for (int frame = 0; frame < 10 * Game::FramesPerSecond && game.TryFind("UiBattleAdditionalInfoCanvas/Banner");
             ++frame)
            game.Step();
        return InThePlayersStep() && hud.View().IsMyStep();
    }

    /// Before a press: where the player has dragged the view to bring a cell out from under the controls, it shows
    /// what the player chose to see.
    void Look() {
        if (!AtRest()) return;
        if (hud.View().cameraController->HeldByPlayer()) {
            ++dragged_;
            return;
        }
        LookAtTheFight();
    }

    /// The player drags the view a little aside and chooses another fighter that shows clear: the view stands as the
    /// player left it, until the player acts.
    void DragAndChoose() {
        CameraControl& camera = *hud.View().cameraController;
        const engine::Rect clear = camera.ClearArea();
        const engine::Vec2 from = clear.Center();
        if (!HudPlayer::IsPressable(from)) return;
        const engine::Vec2 way{-clear.Width() * 0.1f, 0};
        game.Press(from);
        for (int move = 1; move <= 10; ++move) game.MoveTo(from + way * (static_cast<float>(move) / 10));
        game.Step(5);
        game.Release(from + way);
        game.Wait(1);
        if (!camera.HeldByPlayer()) {
            ADD_FAILURE() << Size() << ", " << moment_ << ": the drag is not the player's view";
            return;
        }
        const auto chosen = hud.BattleScreen().CurrentSelectedBattleEntity.Value();
        for (const auto& mine : hud.Side(true)) {
            // A fighter that does not show whole in the clear area is brought into it.
            const auto box = Shown(mine->Id());
            if (!mine->IsAlive() || !mine->HasTurn() || !mine->CanAct() || (chosen && chosen->Id() == mine->Id()) ||
                !box || !clear.Contains(box->Min) || !clear.Contains(box->Max))
                continue;
            const engine::Vec2 place = camera.HolderPosition();
            const float size = camera.requiredSizeValue();
            if (!hud.SelectFighter(mine->Id())) continue;
            game.Wait(1);
            if (!InThePlayersStep()) return;
            ++choicesInTheirView_;
            EXPECT_LT((camera.HolderPosition() - place).Length(), 0.01f)
                << Size() << ", " << moment_ << ": a choice moved the view that the player dragged";
            EXPECT_FLOAT_EQ(camera.requiredSizeValue(), size)
                << Size() << ", " << moment_ << ": a choice zoomed the view that the player dragged";
            return;
        }
    }

    std::string moment_;
    int choicesInTheirView_ = 0;
    engine::Vec2 size_;
    int looks_ = 0;
    int hidden_ = 0;
    int dragged_ = 0;
    bool shot_ = false;
};

TEST_P(ClearViewRoad,
       EveryLivingFoeAndTheChosenFighterShowClearOfTheControlsThroughThePlayersTurnsAndADraggedViewStands) {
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
        moment_ = fmt::format("turn {}, at its start", turns);
        // As the turn comes to the player, before anything is pressed.
        if (AtRest()) {
            LookAtTheFight();
            DragAndChoose();
        }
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
    RecordProperty("ChoicesInTheirView", choicesInTheirView_);
    EXPECT_GT(played.Moves + played.Attacks, 2) << "the squad played";
    EXPECT_GT(looks_, 5);
    EXPECT_GT(choicesInTheirView_, 0) << "the player chose a fighter in a view of its own";
    WinByTheKeyUnlessWon();
}

INSTANTIATE_TEST_SUITE_P(Sizes, ClearViewRoad,
                         testing::Values(WindowSize{1280, 720}, WindowSize{921, 518}, WindowSize{900, 1400}),
                         [](const testing::TestParamInfo<WindowSize>& info) {
                             return fmt::format("{}x{}", info.param.Width, info.param.Height);
                         });

}  // namespace
}  // namespace scorvex::test
