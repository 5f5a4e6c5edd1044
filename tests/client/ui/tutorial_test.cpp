/*
 * Checks the tutorial from its data up to its director: the battle script's rows, the overlay that
 * lifts and points at controls, and the director that picks what to show. The overlay's tests open
 * a small city screen with the top panel alone and advance frame by frame, because lifting,
 * putting back and placing partly happen in a later frame. The director's tests either move
 * between two bare states or hand the client a running bot battle and change its turn and action
 * points directly. Each director is put in the interface's service and taken out again before the
 * fixture goes.
 */
#include "client/screens/tutorial/tutorial.h"

#include <tuple>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "base/failures.h"
#include "base/text.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/screen_events.h"
#include "client/net/logging/game_log.h"
#include "client/net/logging/memory_logs.h"
#include "client/screens/hub/hub_registration.h"
#include "client/screens/hub/top_panel/top_panel_canvas.h"
#include "client/screens/tutorial/canvas_sorting_enabler.h"
#include "client/screens/tutorial/tutorial_registration.h"
#include "client/screens/tutorial/tutorial_steps.h"
#include "client/screens/tutorial/tutorial_ui.h"
#include "client/ui/framework/state_machine.h"
#include "engine/assets/assets.h"
#include "engine/math/transform.h"
#include "engine/tasks/waits.h"
#include "engine/ui/canvas.h"
#include "shared/commands/tactical/turn_commands.h"
#include "shared/data/battle/battle_settings.h"
#include "shared/world/game_world.h"
#include "shared/world/tactical/tactical_components.h"
#include "shared/world/tactical/tactical_helpers.h"
#include "tests/client/ui/battle_screens_fixture.h"
#include "tests/support/bots/bot_battle.h"
#include "tests/support/client/ui_fixture.h"

namespace scorvex {

/// Nothing on screen.
class UiTutorialTestHome final : public UiState {
public:
    // Declared here and defined after UiTutorialTestCity, because the two states name each other.
    explicit UiTutorialTestHome(UiStateMachine& machine);
};

/// A city screen: the top panel alone.
class UiTutorialTestCity final : public UiState {
public:
    // The first list gives the canvases that the state shows, the second the other state of the
    // pair.
    explicit UiTutorialTestCity(UiStateMachine& machine)
        : UiState(machine, Classes<UiTopPanelCanvas>(), Classes<UiTutorialTestHome>()) {}
};

UiTutorialTestHome::UiTutorialTestHome(UiStateMachine& machine) : UiState(machine, {}, Classes<UiTutorialTestCity>()) {}

}  // namespace scorvex

namespace scorvex::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Pins the script row by row, so that a change of order, cell, target or dialogue shows up with
// the number of its row. An Id is not unique: the four rows of the enemy's turn share 5, and 4 is
// not used, so a row is told apart by its mission, turn and action number.
TEST(TutorialBattleScript, HasTwelveStepsInTheirOrder) {
    struct Row {
        std::int32_t Id;
        std::string Mission;
        std::int32_t Turn;
        std::int32_t ActionNumber;
        std::string DialogBefore;
        std::string DialogAfter;
        GameActionRule Rule;
        std::vector<std::string> HintIds;
        std::optional<Point> Focus;
    };
    const std::string first = "TutorialMission1";
    const std::string second = "TutorialMission3";
    // Names no command, which is how a turn without any move for the player is written. The
    // director test for the second battle shows what follows from it.
    const GameActionRule enemyTurn{"enemy turn"};
    const Row rows[] = {
        {0,
         first,
         1,
         0,
         "TutorialFirstBattle",
         "",
         {"MoveCommand", "VovevAvuvi", "(12,10)"},
         {"FirstBattleSelectBoris"},
         Point{14, 8}},
        {1,
         first,
         1,
         1,
         "",
         "",
         {"UseTargetedAbilityCommand", "VovevAvuvi", "Attack", "Vizuv"},
         {"FirstBattleSelectAttack", "FirstBattleSelectAttackTarget"},
         Point{12, 14}},
        {2,
         first,
         1,
         2,
         "",
         "",
         {"MoveCommand", "Bishop", "(7,10)"},
         {"FirstBattleConfirmMove", "FirstBattleSelectBishop"},
         Point{7, 8}},
        {3, first, 1, 3, "", "", {"UseTargetedAbilityCommand", "Bishop", "Attack", "Dozozura"}, {}, Point{9, 16}},
        {5, second, 1, 0, "", "", enemyTurn, {}, {}},
        {5, second, 1, 1, "", "", enemyTurn, {}, {}},
        {5, second, 1, 2, "", "", enemyTurn, {}, {}},
        {5, second, 1, 3, "", "", enemyTurn, {}, {}},
        {6, second, 2, 0, "TutorialSecondBattle", "", {"MoveCommand", "President", "(11,5)"}, {}, Point{13, 8}},
        {7,
         second,
         2,
         1,
         "TutorialSecondBattlePresident",
         "",
         {"UseSelfAbilityCommand", "President", "Ability"},
         {},
         Point{11, 11}},
        {8,
         second,
         2,
         2,
         "",
         "",
         {"UseGroundAbilityCommand", "President", "Utility", "(11,11)"},
         {"SecondBattleSelectUtility"},
         Point{11, 11}},
        {9,
         second,
         2,
         3,
         "TutorialSecondBattleIvan",
         "TutorialSecondBattleFree",
         {"UseTargetedAbilityCommand", "Ivan", "Ability", "Thug"},
         {},
         Point{11, 11}},
    };
    const auto steps = TutorialBattleScript();
    // Stops here on a different length, since the loop below indexes both lists by the same
    // number.
    ASSERT_EQ(steps.size(), std::size(rows));
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto& step = steps[i];
        const auto& row = rows[i];
        // Counts from one, so the trace "1" is the row with index 0.
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(step.Id, row.Id);
        EXPECT_EQ(step.MissionId, row.Mission);
        EXPECT_EQ(step.Turn, row.Turn);
        EXPECT_EQ(step.ActionNumber, row.ActionNumber);
        EXPECT_EQ(step.DialogBefore, row.DialogBefore);
        EXPECT_EQ(step.DialogAfter, row.DialogAfter);
        EXPECT_EQ(step.GameAction, row.Rule);
        // The hints are keyed by action, so their ids are gathered and sorted before the
        // comparison. The ids in a row of the table must therefore stand in alphabetical order, as
        // "FirstBattleConfirmMove" does before "FirstBattleSelectBishop".
        std::vector<std::string> hintIds;
        for (const auto& [action, hint] : step.Hints) {
            hintIds.push_back(hint.HintId);
            EXPECT_EQ(hint.Position, PopUpPosition::Up);
        }
        std::ranges::sort(hintIds);
        EXPECT_EQ(hintIds, row.HintIds);
        // A row with a cell has exactly one camera point; the enemy's rows have no cell and must
        // have none.
        if (row.Focus) {
            ASSERT_EQ(step.CameraBehaviour.size(), 1u);
            EXPECT_EQ(step.CameraBehaviour[0].cameraFocusPoint, row.Focus);
            EXPECT_EQ(step.CameraBehaviour[0].cameraZoom, 0.1f);
        } else {
            EXPECT_THAT(step.CameraBehaviour, IsEmpty());
        }
        EXPECT_EQ(step.GridType, UiTutorialBattleStep::DefaultGridType);
    }
    // Pins the number behind the enum value as well, which a comparison by name alone would let
    // change.
    EXPECT_EQ(static_cast<std::int32_t>(UiTutorialBattleStep::DefaultGridType), 41092);
}

// The chain shows which parts belong to one action and which carry over. The row in the list has
// to be a copy, or going on to the next action would clear it too.
TEST(TutorialBattleScript, BuildersChangeACopyAndClearWhatBelongsToOneStep) {
    std::vector<UiTutorialBattleStep> list;
    auto step = UiTutorialBattleStep("M", 1, 0)
                    .WithGameAction({"EndTurnCommand"})
                    .WithDialogBefore("Before")
                    .WithHint("GameActionMoveCommand", "First", PopUpPosition::Left)
                    .WithHint("GameActionMoveCommand", "Second", PopUpPosition::Down)
                    .WithCameraPoint(1, 2, 0.5f)
                    .AddToList(list);
    // A second hint for the same action replaces the first, text side and all, so the stored row
    // below counts one hint and not two.
    EXPECT_EQ(step.Hints.at("GameActionMoveCommand"), (HintData{"Second", PopUpPosition::Down}));
    const std::vector expected{TutorialCameraControlPoint{Point{12, 10}, 0.1f}};
    EXPECT_EQ(TutorialCameraControlPoint::CreateBehavior(12, 10, 0.1f), expected);

    // From id 0 and action 0 the two calls lead to id 1 and action 1. The game action is carried
    // over, so a following row that needs another has to set its own, while dialogue, hints and
    // camera points start out empty.
    const auto next = step.Next().NextAction();
    EXPECT_EQ(next.Id, 1);
    EXPECT_EQ(next.ActionNumber, 1);
    EXPECT_EQ(next.GameAction, GameActionRule{"EndTurnCommand"});
    EXPECT_TRUE(next.DialogBefore.empty());
    EXPECT_TRUE(next.Hints.empty());
    EXPECT_TRUE(next.CameraBehaviour.empty());
    // The stored row keeps its own hints.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Hints.size(), 1u);
    EXPECT_EQ(list[0].DialogBefore, "Before");

    // Turn 1 plus 2 gives 3, and the action number falls from 3 to 0, as a new turn counts its
    // actions afresh.
    const auto turn = UiTutorialBattleStep("M", 1, 3).NextTurn(2);
    EXPECT_EQ(turn.Turn, 3);
    EXPECT_EQ(turn.ActionNumber, 0);
    // The id goes on from 0 to 1, while the turn goes back from 4 to 1 and the action from 3 to 0.
    const auto mission = UiTutorialBattleStep("M", 4, 3).NextMission("N");
    EXPECT_EQ((std::tuple{mission.Id, mission.MissionId, mission.Turn, mission.ActionNumber}),
              (std::tuple{1, std::string("N"), 1, 0}));
}

class TutorialUiTest : public UiFixture {
protected:
    // The components and states are registered in the constructor, before a test starts the client
    // and moves to a state by name.
    TutorialUiTest() {
        RegisterHubComponents(Components());
        RegisterTutorialComponents(Components());
        States.Add<UiTutorialTestHome>();
        States.Add<UiTutorialTestCity>();
    }

    // Has to run before TopPanel(), Control() or Overlay(), which rely on the top panel being
    // open.
    void OpenCity() {
        Start();
        Machine().MoveTo(Machine().GetState(NameOfClass<UiTutorialTestCity>()));
        Settle();
    }

    // Dereferences without a check, so the city screen must be open.
    UiTopPanelCanvas& TopPanel() const { return *Canvases().FindCanvas<UiTopPanelCanvas>(); }
    // The path has to name an existing node of the top panel, since the result is dereferenced as
    // it comes.
    engine::Node& Control(std::string_view path) const { return *TopPanel().GetNode().FindChild(path); }
    UiTutorialUi& Overlay() {
        // Built on first use, over the top panel that is open at that moment.
        if (!overlay_) overlay_ = std::make_unique<UiTutorialUi>(&TopPanel(), &Core());
        return *overlay_;
    }
    // One engine frame, for the work that the overlay leaves to a later frame.
    void Frame() { Engine.Step(); }

    std::unique_ptr<UiTutorialUi> overlay_;
};

// Follows the order of layers and the way back. One control has no canvas, so lifting gives it one
// that must go again; the other has its own, which must be kept and get back its order, flags and
// enabled state.
TEST_F(TutorialUiTest, LiftsOneControlAtATimeAndPutsBackWhatItHad) {
    OpenCity();
    auto& overlay = Overlay();
    auto& back = Control("BackButton");
    auto& bubble = Control("BlobHint");  // has a canvas of its own
    auto& ownCanvas = *bubble.GetComponent<engine::Canvas>();
    const int ownOrder = ownCanvas.SortingOrder;
    // What the control's own canvas was before, unlike what lifting makes of it.
    ownCanvas.OverrideSorting = false;
    ownCanvas.TakesInput = false;
    ownCanvas.SetEnabled(false);

    overlay.ShowArrow(back, PopUpPosition::Down);
    EXPECT_TRUE(overlay.IsBlocked());
    EXPECT_EQ(overlay.WrappedElement(), &back);
    // The layers are counted from the highest order in use by the screens: the blocker at 51 above
    // it, the ring at 53, the lifted control at 54 and the arrow at 55. The control has to be
    // above the blocker to be seen and pressed, and the arrow above the control.
    const int max = Machine().MaxSortingOrder();
    EXPECT_EQ(overlay.BlockerCanvas().SortingOrder, max + 51);
    EXPECT_EQ(overlay.CircleCanvas().SortingOrder, max + 53);
    EXPECT_EQ(back.GetComponent<engine::Canvas>()->SortingOrder, max + 54);
    EXPECT_TRUE(back.GetComponent<engine::Canvas>()->TakesInput);
    EXPECT_EQ(overlay.ArrowCanvas().SortingOrder, max + 55);

    EXPECT_NEAR(overlay.Arrow().LocalRotation().Euler().Z, 180, 0.01);
    // The back button sits at the top of the screen, so an arrow from above would stand off it.
    overlay.ShowArrow(back, PopUpPosition::Up);
    EXPECT_NEAR(overlay.Arrow().LocalRotation().Euler().Z, 180, 0.01);

    // Lifting the control that is already up must not give it a second canvas, which the count of
    // components shows.
    overlay.WrapElementsToCanvas(back);  // the same: nothing changes
    EXPECT_EQ(back.GetComponents<engine::Canvas>().size(), 1u);

    overlay.WrapElementsToCanvas(bubble);
    EXPECT_EQ(overlay.WrappedElement(), &bubble);
    EXPECT_EQ(ownCanvas.SortingOrder, max + 54);
    EXPECT_TRUE(ownCanvas.OverrideSorting);
    EXPECT_TRUE(ownCanvas.TakesInput);
    EXPECT_TRUE(ownCanvas.IsEnabled());
    // The canvas given to the back button is gone by the end of a frame, not at the call that
    // lifts the next control.
    Frame();
    EXPECT_FALSE(back.HasComponent<engine::Canvas>());
    EXPECT_FALSE(back.HasComponent<UiTutorialCanvasSortingEnabler>());

    overlay.HideAll();
    Frame();
    EXPECT_FALSE(overlay.IsBlocked());
    ASSERT_TRUE(bubble.HasComponent<engine::Canvas>());
    // The same canvas object, not a new one with the same values.
    EXPECT_EQ(bubble.GetComponent<engine::Canvas>(), &ownCanvas);
    EXPECT_EQ(ownCanvas.SortingOrder, ownOrder);
    EXPECT_FALSE(ownCanvas.OverrideSorting);
    EXPECT_FALSE(ownCanvas.TakesInput);
    EXPECT_FALSE(ownCanvas.IsEnabled());
    EXPECT_FALSE(bubble.HasComponent<UiTutorialCanvasSortingEnabler>());
    // A sorting keeper left on the node would switch the override on again in a frame like this
    // one.
    Frame();
    EXPECT_FALSE(ownCanvas.OverrideSorting) << "nothing forces it back on";
}

// The side asked for is a wish: ShowArrow returns the side it chose, and the choice is made again
// as the control moves. An angle of 180 is the arrow below its control, 0 the one above.
TEST_F(TutorialUiTest, TheArrowTurnsToWhereTheScreenHasRoomAsItsControlMoves) {
    OpenCity();
    auto& overlay = Overlay();
    auto& back = Control("BackButton");
    // At the top of the screen, with room below it.
    EXPECT_EQ(overlay.ShowArrow(back, PopUpPosition::Down), PopUpPosition::Down);
    Frame();
    EXPECT_NEAR(overlay.Arrow().LocalRotation().Euler().Z, 180, 0.01);
    // Down at the bottom, as a popup's button comes to its place while the popup opens.
    const engine::Vec3 top = back.LocalPosition();
    // Moves the control 900 units down, where there is no room below it, so that the next frame
    // has to turn the arrow from 180 to 0.
    back.SetLocalPosition(top + engine::Vec3(0, -900, 0));
    Frame();
    EXPECT_NEAR(overlay.Arrow().LocalRotation().Euler().Z, 0, 0.01);
    back.SetLocalPosition(top);
    Frame();
    EXPECT_NEAR(overlay.Arrow().LocalRotation().Euler().Z, 180, 0.01);
    // A hidden arrow stays as it was.
    overlay.HideArrow();
    back.SetLocalPosition(top + engine::Vec3(0, -900, 0));
    Frame();
    EXPECT_NEAR(overlay.Arrow().LocalRotation().Euler().Z, 180, 0.01);
}

/// Points the arrow at `rect` among the next frame's tasks, where the director's drawings come from.
engine::Task<> ShowArrowNextFrame(UiTutorialUi& overlay, engine::Handle<engine::Node> rect, PopUpPosition position) {
    // The body up to here runs at the call; the rest goes on in the next frame, at the place that
    // this wait took among the frame's tasks.
    co_await engine::NextFrame();
    // The node may have been destroyed while the task waited, which the handle tells.
    if (rect) overlay.ShowArrow(*rect, position);
}

// The arrow follows its control through work that runs each frame. When another control is pointed
// at, the work for the former one must stop, or the two would turn the arrow in turns.
TEST_F(TutorialUiTest, OnlyTheControlPointedAtLastTurnsTheArrow) {
    OpenCity();
    auto& overlay = Overlay();
    auto& back = Control("BackButton");
    // At the bottom of the screen, with room above it only.
    auto& title = Control("StateNameText");
    title.SetLocalPosition(title.LocalPosition() + engine::Vec3(0, -900, 0));
    // Looks at three frames running, since a follower left over from the control before might turn
    // the arrow back a frame later.
    const auto expectAngle = [&](float angle, std::string_view when) {
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_NEAR(overlay.Arrow().LocalRotation().Euler().Z, angle, 0.01) << when << ", frame " << frame;
            Frame();
        }
    };

    // The next drawing comes in the middle of a frame's tasks, ahead of what the arrow at the back button runs.
    const engine::Task<> next = ShowArrowNextFrame(overlay, title, PopUpPosition::Up);
    overlay.ShowArrow(back, PopUpPosition::Down);
    EXPECT_NEAR(overlay.Arrow().LocalRotation().Euler().Z, 180, 0.01);
    Frame();
    ASSERT_TRUE(next.IsDone());
    expectAngle(0, "at the control pointed at next");
    // Hidden, then shown at the back button again: the control before has no say either.
    overlay.HideArrow();
    overlay.ShowArrow(back, PopUpPosition::Down);
    expectAngle(180, "at the back button again");
}

// A control that was just put back cannot be lifted again in the same frame, so the request waits.
// Whatever happens in the meantime, another control or HideAll, has to cancel that request.
TEST_F(TutorialUiTest, AControlDueToBeLiftedAgainStaysDownOnceAnotherIsLiftedOrAllIsHidden) {
    OpenCity();
    auto& overlay = Overlay();
    auto& back = Control("BackButton");
    auto& title = Control("StateNameText");
    // The middle call is what makes the last one wait: the canvas given by the first lift is still
    // on its way out.
    const auto putBackAndPointAgain = [&] {
        overlay.WrapElementsToCanvas(back);
        overlay.UnwrapCanvasElement();
        overlay.WrapElementsToCanvas(back);  // lifted only in the next frame
    };

    putBackAndPointAgain();
    overlay.WrapElementsToCanvas(title);
    // Two frames, so that a late lift of the back button would have had its chance before the
    // checks.
    Frame();
    Frame();
    EXPECT_EQ(overlay.WrappedElement(), &title);
    EXPECT_FALSE(back.HasComponent<UiTutorialCanvasSortingEnabler>());

    // Clears the title and lets a frame pass, so that the second half starts with nothing lifted
    // and nothing waiting.
    overlay.UnwrapCanvasElement();
    Frame();
    putBackAndPointAgain();
    overlay.HideAll();
    Frame();
    Frame();
    EXPECT_EQ(overlay.WrappedElement(), nullptr);
    EXPECT_FALSE(back.HasComponent<engine::Canvas>());
}

// Places texts where the arrow would stand and checks, for each side, how it gets out of their
// way: it slides along the side if there is room, stays in the middle if there is not, and draws
// in towards the control if a text runs the whole length. Offsets and sizes are given in the
// panel's units and measured from its centre, while the checks work on screen areas.
TEST_F(TutorialUiTest, TheArrowSlidesAlongItsSideClearOfTheTextsBesideItsControlAndKeepsItsRingOnIt) {
    OpenCity();
    auto& overlay = Overlay();
    engine::Node& panel = TopPanel().GetNode();
    const auto place = [&](engine::Node& node, engine::Vec2 offset, engine::Vec2 size) {
        engine::Box::Of(node).Pin(engine::Align::Center, offset, size);
    };
    // A parent of `control` makes the text part of the control; a parent of `panel` makes it a
    // neighbour that the arrow should avoid.
    const auto labelled = [&](std::string name, engine::Node& parent, engine::Vec2 offset) -> engine::Label& {
        engine::Node& node = engine::Node::Create(std::move(name), &parent);
        place(node, offset, {120, 50});
        auto& label = node.AddComponent<engine::Label>();
        label.Text = "BONUSES";
        return label;
    };
    // Gives the areas of the drawn lines on screen, not of the label's box, which may be larger
    // than its text. The lines come in the label's own units and are scaled: a box 120 units wide
    // that takes 60 pixels has 0.5 pixels to a unit, so a line from 20 to 100 runs from 10 to 50
    // pixels past the box's edge.
    const auto lines = [](const engine::Label& label) {
        const engine::Rect box = engine::Box::Of(label.GetNode()).ScreenArea();
        const engine::Vec2 size = label.GetBox().Size();
        std::vector<engine::Rect> drawn;
        for (const auto& line : label.Placed(size).Lines) {
            const engine::Vec2 perUnit{box.Width() / size.X, box.Height() / size.Y};
            drawn.push_back({box.Min + line.Bounds.Min * perUnit, box.Min + line.Bounds.Max * perUnit});
        }
        return drawn;
    };
    // The smallest rectangle round the shaft and the head together, which leaves the ring out.
    const auto pointer = [&] {
        const engine::Rect shaft = engine::Box::Of(*overlay.ArrowPointer().FindChild("Shaft")).ScreenArea();
        const engine::Rect head = engine::Box::Of(*overlay.ArrowPointer().FindChild("Head")).ScreenArea();
        return engine::Rect{{std::min(shaft.Min.X, head.Min.X), std::min(shaft.Min.Y, head.Min.Y)},
                            {std::max(shaft.Max.X, head.Max.X), std::max(shaft.Max.Y, head.Max.Y)}};
    };
    const auto covers = [&](const engine::Label& label) {
        return std::ranges::any_of(lines(label), [&](const engine::Rect& line) { return pointer().Overlaps(line); });
    };

    // `Outwards` points from the control to the arrow's side, and `Along` is that direction turned
    // a quarter clockwise. With the two, one set of offsets and checks serves all four sides.
    struct Case {
        PopUpPosition Side;
        engine::Vec2 Outwards;
        engine::Vec2 Along;
    };
    for (const auto& [side, out, along] :
         {Case{PopUpPosition::Up, {0, 1}, {1, 0}}, Case{PopUpPosition::Right, {1, 0}, {0, -1}},
          Case{PopUpPosition::Down, {0, -1}, {-1, 0}}, Case{PopUpPosition::Left, {-1, 0}, {0, 1}}}) {
        SCOPED_TRACE(static_cast<int>(side));
        const auto alongOf = [&](engine::Vec2 point) { return engine::Dot(point, along); };
        engine::Node& control = engine::Node::Create("Wide", &panel);
        // The long dimension lies along the side that the arrow stands on: 400 by 80 for an arrow
        // above or below, 80 by 400 for one at the left or right.
        const bool upright = out.X == 0;
        place(control, {}, upright ? engine::Vec2{400, 80} : engine::Vec2{80, 400});
        // The control's own text, even where it stands out of the control, is for the arrow to point at.
        labelled("Own", control, out * 150 + along * 40);
        // For the upper side its centre is (-40, 190), and with a width of 120 the box runs from
        // -100 to 20. It lies across the middle, with more of it against `Along`, so the shorter
        // way out is along it, as the check of the direction expects.
        engine::Label& beside = labelled("Beside", panel, out * 190 - along * 40);
        Frame();
        ASSERT_EQ(overlay.ShowArrow(control, side), side);
        for (const auto& [width, height] : {std::pair{1920, 1080}, {1280, 720}}) {
            // The arrow was shown before the change of size, so it has to find its place again
            // without another call.
            Ui.Resize(width, height);
            Frame();
            Frame();
            const engine::Rect area = engine::Box::Of(control).ScreenArea();
            const engine::Vec2 head = engine::Box::Of(*overlay.ArrowPointer().FindChild("Head")).ScreenArea().Center();
            EXPECT_FALSE(covers(beside)) << width;
            // Away from the text, its tip still over the control's side; the ring stays round the control.
            EXPECT_GT(alongOf(head - area.Center()), 0) << width;
            // The head stays within half the side's length from the middle, 200 of the 400 units,
            // and so still points at the control.
            EXPECT_LT(std::abs(alongOf(head - area.Center())), std::abs(alongOf(area.Size())) / 2) << width;
            const engine::Rect ring =
                engine::Box::Of(*overlay.Arrow().FindChild("circle_feather_vertical")).ScreenArea();
            // The arrow slides, but the ring does not go with it.
            EXPECT_NEAR(engine::Distance(ring.Center(), area.Center()), 0, 0.5f) << width;
            // It hugs the control a little way out from each edge, as it pulses, whichever way the arrow turns.
            const float perUnit = std::max(area.Width(), area.Height()) / 400;
            for (const float beyond :
                 {area.Min.X - ring.Min.X, ring.Max.X - area.Max.X, area.Min.Y - ring.Min.Y, ring.Max.Y - area.Max.Y}) {
                EXPECT_GT(beyond, 0) << width;
                EXPECT_LT(beyond, 30 * perUnit) << width;
            }
        }
        // Once the text goes, the arrow goes back to the middle, even when the screen has long settled.
        for (int frame = 0; frame < 40; ++frame) Frame();
        beside.GetNode().SetActive(false);
        for (int frame = 0; frame < 10; ++frame) Frame();
        const engine::Rect area = engine::Box::Of(control).ScreenArea();
        EXPECT_NEAR(
            alongOf(engine::Box::Of(*overlay.ArrowPointer().FindChild("Head")).ScreenArea().Center() - area.Center()),
            0, 0.5f);
        // A narrow control gives it no room to clear the text: it stays in the middle.
        beside.GetNode().SetActive(true);
        // With 100 units along the side, the head could move less than 50 from the middle, too
        // little to clear the text. It then stays in the middle over the text and does not hang
        // beside its control.
        place(control, {}, upright ? engine::Vec2{100, 80} : engine::Vec2{80, 100});
        Frame();
        EXPECT_TRUE(covers(beside));
        EXPECT_NEAR(alongOf(engine::Box::Of(*overlay.ArrowPointer().FindChild("Head")).ScreenArea().Center() -
                            engine::Box::Of(control).ScreenArea().Center()),
                    0, 0.5f);
        // Nor where another text stands out by its rest: it draws in off that one, as covers the fewest.
        engine::Label& far = labelled("Far", panel, out * 270);
        for (int frame = 0; frame < 10; ++frame) Frame();
        EXPECT_TRUE(covers(beside));
        EXPECT_FALSE(covers(far));
        far.GetNode().SetActive(false);
        for (int frame = 0; frame < 10; ++frame) Frame();
        // Text lines run across the screen, so one line can span the whole side only above or
        // below a control.
        if (upright) {
            // A text that runs the whole length of the side leaves nowhere to slide to: the arrow draws in towards
            // the control instead, its tip no further in than the control's edge.
            place(control, {}, {400, 80});
            // The box is 1000 units wide against the control's 400, and the longer text is meant
            // to fill it past both ends.
            place(beside.GetNode(), out * 230, {1000, 50});
            beside.Text = "BONUSES BONUSES BONUSES BONUSES BONUSES BONUSES";
            for (int frame = 0; frame < 10; ++frame) Frame();
            const engine::Rect wide = engine::Box::Of(control).ScreenArea();
            // Checks the setting itself: unless one line reaches beyond the control at both ends,
            // the arrow could still slide clear and the case would prove nothing.
            ASSERT_TRUE(std::ranges::any_of(lines(beside), [&](const engine::Rect& line) {
                return line.Min.X < wide.Min.X && line.Max.X > wide.Max.X;
            }));
            EXPECT_FALSE(covers(beside));
            const engine::Rect tip = pointer();
            // Tells on which side along Y the arrow stands, so that the gap and the distance below
            // are measured outwards for both the upper and the lower case.
            const bool below = tip.Center().Y > wide.Center().Y;
            // The gap between the arrow and the control's edge, with half a pixel allowed for
            // rounding.
            EXPECT_GE(below ? tip.Min.Y - wide.Max.Y : wide.Min.Y - tip.Max.Y, -0.5f);
            // Once the text goes, it stands out at its rest again.
            beside.GetNode().SetActive(false);
            for (int frame = 0; frame < 10; ++frame) Frame();
            const engine::Rect rest = pointer();
            // With the text gone, the arrow's near end lies more than 10 pixels further out than
            // when it was drawn in.
            EXPECT_GT(below ? rest.Min.Y - tip.Min.Y : tip.Max.Y - rest.Max.Y, 10);
        }
        // The overlay lets go of the control before the nodes are destroyed, and a frame passes
        // before the next side puts up its own.
        overlay.HideAll();
        control.Destroy();
        beside.GetNode().Destroy();
        Frame();
    }
}

TEST_F(TutorialUiTest, LiftsAControlPutBackJustBeforeOneFrameLaterAndLeavesAHiddenOneHidden) {
    OpenCity();
    auto& overlay = Overlay();
    auto& back = Control("BackButton");
    overlay.WrapElementsToCanvas(back);
    overlay.UnwrapCanvasElement();
    overlay.WrapElementsToCanvas(back);
    // The second request is accepted but waits, so nothing counts as lifted yet.
    EXPECT_EQ(overlay.WrappedElement(), nullptr);
    Frame();
    Frame();
    EXPECT_EQ(overlay.WrappedElement(), &back);
    EXPECT_TRUE(back.HasComponent<engine::Canvas>());

    auto& hidden = Control("EmptyBlock");
    ASSERT_FALSE(hidden.IsActiveSelf());
    // Lifting a control must not make it appear: the node stays inactive both while it is lifted
    // and after it is put back. This way of lifting also gives it a canvas that takes no input, so
    // it can be seen above the blocker but not pressed.
    overlay.WrapElementsToCanvasWithoutRayCast(hidden);
    EXPECT_FALSE(hidden.IsActiveSelf());
    EXPECT_FALSE(hidden.GetComponent<engine::Canvas>()->TakesInput);
    overlay.UnwrapCanvasElement();
    EXPECT_FALSE(hidden.IsActiveSelf());
}

// A hint may belong to a control on the interface or to a node on the map. The blocker suits the
// first, but in the second case it would darken the very map that the player has to look at.
TEST_F(TutorialUiTest, AHintAtACellLeavesTheMapInSightAndOneAtAControlKeepsTheBlocker) {
    OpenCity();
    auto& overlay = Overlay();
    overlay.ShowArrow(Control("BackButton"), PopUpPosition::Up);
    overlay.ShowHint("Here", &Control("BackButton"), PopUpPosition::Right);
    EXPECT_TRUE(overlay.IsHintShown());
    EXPECT_TRUE(overlay.IsBlocked());
    // One layer above the arrow, which is at 55.
    EXPECT_EQ(overlay.HintCanvas().SortingOrder, Machine().MaxSortingOrder() + 56);

    // Made without a parent, so it lies outside the interface's canvases, as a cell of the map
    // does.
    engine::Node& cell = engine::Node::Create("Cell");
    overlay.ShowHint("There", &cell, PopUpPosition::Up);
    EXPECT_FALSE(overlay.IsBlocked());
    EXPECT_FALSE(overlay.IsCircleShown());

    overlay.HideAll();
    overlay.ShowHint("", &cell, PopUpPosition::Up);
    EXPECT_FALSE(overlay.IsHintShown());
    overlay.ShowInfo("");
    EXPECT_FALSE(overlay.IsInfoShown());
    // The cast makes a value outside the sides that the overlay knows; it must throw and not fall
    // back to some side.
    EXPECT_THROW(overlay.ShowArrow(Control("BackButton"), static_cast<PopUpPosition>(7)), ArgumentOutOfRangeException);
}

// A hint bubble is held inside the screen by margins that depend on its side. Near an edge those
// margins can push it back over the arrow, and then another side has to be taken. The cases place
// one control so that each outcome comes up, and check the side, the margins and that nothing is
// covered.
TEST_F(TutorialUiTest, AHintBesideAControlKeepsItsSidesMarginsWhereThatLeavesItClearOfTheArrow) {
    OpenCity();
    auto& overlay = Overlay();
    engine::Node& panel = TopPanel().GetNode();
    // Box::Of takes a node that may be changed; the cast is for reading the area alone.
    const auto area = [](const engine::Node& node) {
        return engine::Box::Of(const_cast<engine::Node&>(node)).ScreenArea();
    };
    const auto arrowArea = [&] {
        const engine::Rect shaft = area(*overlay.ArrowPointer().FindChild("Shaft"));
        const engine::Rect head = area(*overlay.ArrowPointer().FindChild("Head"));
        return engine::Rect{{std::min(shaft.Min.X, head.Min.X), std::min(shaft.Min.Y, head.Min.Y)},
                            {std::max(shaft.Max.X, head.Max.X), std::max(shaft.Max.Y, head.Max.Y)}};
    };
    using Margins = std::tuple<float, float, float, float>;
    // Empty where the bubble is not held by margins at all, which is not the same as margins of
    // zero.
    const auto marginsOf = [&]() -> std::optional<Margins> {
        const auto& clamp = overlay.HintFollower().ClampInScreen();
        if (!clamp) return std::nullopt;
        return Margins{clamp->Left, clamp->Right, clamp->Bottom, clamp->Top};
    };
    // Half the canvas in its own units. An offset of `half.X` from the centre is therefore the
    // right edge, and the cases stay near their edges whatever the canvas measures.
    const engine::Vec2 half = panel.GetComponentInParent<engine::Canvas>()->FullSize() / 2;

    struct Case {
        std::string_view What;
        engine::Vec2 Offset;
        PopUpPosition Arrow;
        /// The side of the control that the bubble stands on, and the margins that hold it.
        PopUpPosition Stands;
        std::optional<Margins> Held;
    };
    // The order is left, right, bottom, top, as marginsOf() gives them. Each set leaves its widest
    // margin on the side that the bubble stands towards, or shares it between left and right for
    // the upper and lower sides.
    const Margins right{15, 565, 95, 95}, left{565, 15, 95, 95}, up{290, 290, 15, 150}, down{290, 290, 150, 15};
    // Near the right edge the control, 160 wide, has its right side at half.X - 640. The
    // right-hand margin of 565 leaves 75 units between them, too few for the arrow and the bubble,
    // so the hint goes to the left. Under the top the control, 80 high, ends at half.Y - 280; the
    // margin of 150 leaves 130 units, and the hint goes below.
    for (const auto& [what, offset, arrow, stands, held] :
         {Case{"in the middle", {-200, 0}, PopUpPosition::Right, PopUpPosition::Right, right},
          // Held within the right's margins, it would slide back over the arrow.
          Case{"near the right edge", {half.X - 720, 0}, PopUpPosition::Right, PopUpPosition::Left, left},
          // Held down from the top within the right's margins, it still stands clear beyond the arrow.
          Case{"in the top corner", {-half.X + 100, half.Y - 50}, PopUpPosition::Right, PopUpPosition::Right, right},
          // Held in from the left edge within the upper margins, it still stands clear above the arrow.
          Case{"near the left edge", {-half.X + 120, -150}, PopUpPosition::Up, PopUpPosition::Up, up},
          // Held down from the top within the upper margins, it would slide back over the arrow above.
          Case{"under the top", {0, half.Y - 320}, PopUpPosition::Up, PopUpPosition::Down, down}}) {
        SCOPED_TRACE(what);
        engine::Node& control = engine::Node::Create("Card", &panel);
        engine::Box::Of(control).Pin(engine::Align::Center, offset, {160, 80});
        Frame();
        ASSERT_EQ(overlay.ShowArrow(control, arrow), arrow);
        overlay.ShowHintBeyondArrow("Choose this slot to change who goes.", control);
        // Gives the bubble time to get its size and its place before it is measured.
        for (int frame = 0; frame < 3; ++frame) Frame();

        const engine::Rect bubble = area(overlay.HintBubble());
        const engine::Rect card = area(control);
        const engine::Rect screen = area(overlay.HintCanvas().Outermost().GetNode());
        EXPECT_EQ(marginsOf(), held);
        EXPECT_FALSE(bubble.Overlaps(arrowArea())) << "the hint covers the arrow";
        EXPECT_FALSE(bubble.Overlaps(card)) << "the hint covers its control";
        const bool beside = stands == PopUpPosition::Right  ? bubble.Min.X >= card.Max.X
                            : stands == PopUpPosition::Left ? bubble.Max.X <= card.Min.X
                            : stands == PopUpPosition::Up   ? bubble.Min.Y >= card.Max.Y
                                                            : bubble.Max.Y <= card.Min.Y;
        EXPECT_TRUE(beside) << "the hint does not stand on the side expected";
        // The part shared with the screen equals the whole bubble just when all of it is on the
        // screen.
        EXPECT_EQ(screen.Intersection(bubble), bubble) << "the hint leaves the screen";

        // It comes and goes with the control.
        control.SetActive(false);
        Frame();
        EXPECT_FALSE(overlay.HintBubble().IsActive());
        control.SetActive(true);
        Frame();
        EXPECT_TRUE(overlay.HintBubble().IsActive());
        overlay.HideAll();
        control.Destroy();
        Frame();
    }
}

// Calls the button's handler directly. Closing has to hide the panel, lift the blocker and publish
// a single event, on which the director's tests rely to make it look again.
TEST_F(TutorialUiTest, TheInfoPanelClosesWithItsButton) {
    OpenCity();
    auto& overlay = Overlay();
    int closed = 0;
    // Held in a local variable, so that the subscription lasts until the end of the test.
    auto subscription =
        MessageBroker::Ui.Receive<UiTutorialInfoClosedEvent>().Subscribe([&](const auto&) { ++closed; });
    overlay.ShowInfo("Read me");
    EXPECT_TRUE(overlay.IsInfoShown());
    EXPECT_TRUE(overlay.IsBlocked());
    EXPECT_EQ(overlay.InfoText(), "Read me");
    overlay.OnInfoButtonClicked();
    EXPECT_FALSE(overlay.IsInfoShown());
    EXPECT_FALSE(overlay.IsBlocked());
    EXPECT_EQ(closed, 1);
}

TEST_F(TutorialUiTest, FindsTheElementsOfAnOpenCanvasByName) {
    OpenCity();
    auto& overlay = Overlay();
    // The name is that of the canvas's field, "backButton", and not that of the node,
    // "BackButton"; both have to lead to the same node.
    EXPECT_EQ(&overlay.GetRect<UiTopPanelCanvas>("backButton"), &Control("BackButton"));
    EXPECT_THAT([&] { overlay.GetRect<UiTopPanelCanvas>("noSuchField"); },
                testing::ThrowsMessage<ArgumentNullException>(
                    testing::HasSubstr("field is null for name: noSuchField in object:UiTopPanelCanvas")));
    // Asks by the class's name as text for a canvas that this screen does not have. The error
    // differs from that of a missing field, so a message tells which of the two names was wrong.
    EXPECT_THAT([&] { overlay.GetRect("UiMainCanvas", "trainingButton"); },
                testing::ThrowsMessage<InvalidOperationException>(
                    testing::HasSubstr("Can't find canvas by type: UiMainCanvas")));
}

// The keeper switches its canvas's override on in a frame, as the first check shows. Once that
// canvas is destroyed it must remove itself, or it would take hold of a canvas added to the node
// later.
TEST_F(TutorialUiTest, TheSortingKeeperGoesWithItsCanvas) {
    OpenCity();
    auto& node = engine::Node::Create("Lifted");
    node.SetParent(&TopPanel().GetNode());
    auto& canvas = node.AddComponent<engine::Canvas>();
    node.AddComponent<UiTutorialCanvasSortingEnabler>();
    Frame();
    EXPECT_TRUE(canvas.OverrideSorting);
    canvas.Destroy();
    // One frame for the canvas to go and one for the keeper to go after it.
    Frame();
    Frame();
    EXPECT_FALSE(node.HasComponent<UiTutorialCanvasSortingEnabler>());
    node.AddComponent<engine::Canvas>();
    Frame();
    EXPECT_FALSE(node.HasComponent<UiTutorialCanvasSortingEnabler>());
}

class TutorialDirectorTest : public TutorialUiTest {
protected:
    // Kept in the service as the game does; a test clears it at its end, before the fixture takes
    // the client down.
    UiTutorial& Director() {
        auto& ui = Core().UiService;
        if (!ui.UiTutorial) ui.UiTutorial = std::make_shared<UiTutorial>(ui);
        return *ui.UiTutorial;
    }
};

// The director may be created before there is a screen to draw on. Its calls then have to do
// nothing, and the overlay comes later, at a change of state that finds the top panel open.
TEST_F(TutorialDirectorTest, WithoutTheTopPanelNothingIsShownUntilAScreenHasIt) {
    Start();
    auto& director = Director();
    director.Init();
    EXPECT_TRUE(director.IsInited());
    EXPECT_EQ(director.TutorialUi(), nullptr);
    EXPECT_FALSE(director.IsBlocked());
    // Neither call has an overlay to work with; the point is that they return without failing.
    director.UpdateTutorialUi();
    director.ShowAction();

    director.StartTutorial();
    // The first screen with the top panel is still loading it when the change begins; the next change finds it.
    for (const auto* state : {NameOfClass<UiTutorialTestCity>().c_str(), NameOfClass<UiTutorialTestHome>().c_str()}) {
        Machine().MoveTo(Machine().GetState(state));
        Settle();
    }
    ASSERT_NE(director.TutorialUi(), nullptr);
    // The steps come with the overlay. A new account's first step has nothing to point at on this screen, which stays
    // dark until the player reaches the hub.
    ASSERT_EQ(director.Steps().size(), 6u);
    ASSERT_NE(director.CurrentStep(), nullptr);
    EXPECT_EQ(director.CurrentStep()->Name(), "GetMissionReward1");
    EXPECT_TRUE(director.IsBlocked());
    // Another overlay comes with steps of its own, which draw on it.
    director.SetTutorialUi(std::make_unique<UiTutorialUi>(&TopPanel(), &Core()));
    EXPECT_EQ(director.Steps().size(), 6u);
    ASSERT_NE(director.CurrentStep(), nullptr);
    // Set, but outside a battle it does not count.
    director.SetIsTutorial(true);
    EXPECT_FALSE(director.IsTutorial());
    director.SetIsTutorial(false);
    Core().UiService.UiTutorial = nullptr;
}

// Skipping sends commands to the world. If the world refuses, the revision has to stay the same,
// which shows that no part of the skip went through.
TEST_F(TutorialDirectorTest, ASkipThatTheWorldRefusesUpgradesNothing) {
    OpenCity();
    auto& director = Director();
    director.SetIsTutorial(true);
    const auto revision = Core().StrategyGameService.GameWorld->Revision();
    director.SkipTutorial();
    EXPECT_FALSE(director.IsTutorial());
    EXPECT_EQ(Core().StrategyGameService.GameWorld->Revision(), revision);
    EXPECT_THROW(UiTutorial::IsTutorialCompleted(nullptr), ArgumentNullException);
    // The account is new and the skip was refused, so the tutorial still counts as not completed.
    EXPECT_FALSE(UiTutorial::IsTutorialCompleted(Core().StrategyGameService.GameWorld.get()));
    EXPECT_THROW(UiTutorialBattleStep().IsCurrentStep(nullptr), ArgumentNullException);
    Core().UiService.UiTutorial = nullptr;
}

}  // namespace
}  // namespace scorvex::test

namespace scorvex::test {
namespace {

/// The first tutorial battle, with the new account's gang on both sides.
class TutorialBattleDirectorTest : public BattleScreensFixture {
protected:
    // The battle is built and started first, then given to the client, then its screen is opened,
    // and the director comes last. It thus finds a running battle when its steps are set.
    void SetUp() override {
        Start();
        Battle = std::make_unique<BotBattle>("TutorialMission1", 3);
        Battle->SpawnStartingSquad(TeamId::Team1);
        Battle->SpawnStartingSquad(TeamId::Team2);
        Battle->Start();
        auto& service = Core().TacticalGameService;
        // `Battle` owns the world, so the shared pointer has a deleter that does nothing; a real
        // one would free the world twice. The client must not use it after the battle is gone.
        service.GameWorld = Shared<GameWorld>(std::shared_ptr<GameWorld>(&Battle->World(), [](GameWorld*) {}));
        service.PlayerTeam = TeamId::Team1;
        // The battle's scene holds the shading of the screen's edge, which the round information animates.
        engine::Instantiate(*engine::Assets::Current().LoadTemplate("Battle/Shared/EdgeShading"));
        EnterBattle();
        director_ = std::make_shared<UiTutorial>(Core().UiService);
        Core().UiService.UiTutorial = director_;
        director_->SetTutorialSteps();
    }
    // Takes away both things that the director leaves in the services: itself and the rule that
    // limits the player's commands.
    void TearDown() override {
        Core().UiService.UiTutorial = nullptr;
        Core().TacticalGameService.SetGameActionRule(std::nullopt);
    }

    // The action points here, together with the mission and the turn, decide which row of the
    // script applies. The tests set them directly and do not play the moves.
    ActivityComponent& PlayerTeam() const {
        return *Battle->Helpers().Teams.Get(TeamId::Team1).GetComponent<ActivityComponent>();
    }
    const std::optional<GameActionRule>& Rule() const { return Core().TacticalGameService.GetGameActionRule(); }

    std::shared_ptr<UiTutorial> director_;
};

// Stands in for playing the battle: spending points is what moves the script on. In turn 1 with 4
// points the action number is 0, with 3 it is 1, and so on to 1 point and action 3. With 0 points
// the number would be 4, for which the script has no row.
TEST_F(TutorialBattleDirectorTest, EachCommandLeavesTheRuleOfTheStepThatTheBattleIsIn) {
    auto& team = PlayerTeam();
    struct Case {
        std::int32_t ActionPoints;
        std::optional<GameActionRule> Rule;
    };
    const Case cases[] = {
        {4, GameActionRule{"MoveCommand", "VovevAvuvi", "(12,10)"}},
        {3, GameActionRule{"UseTargetedAbilityCommand", "VovevAvuvi", "Attack", "Vizuv"}},
        {2, GameActionRule{"MoveCommand", "Bishop", "(7,10)"}},
        {1, GameActionRule{"UseTargetedAbilityCommand", "Bishop", "Attack", "Dozozura"}},
        {0, std::nullopt},  // no step: every command goes by its own conditions
    };
    auto& logs = GameLogManager::Default();
    const auto level = logs.GetLogLevel(LogGroup::Tutorial);
    // Opens the tutorial's group fully for this test, so that the line with the chosen step is
    // written.
    logs.SetLogLevel(LogGroup::Tutorial, LogLevel::All);
    for (const auto& [points, rule] : cases) {
        team.ActionPoints = points;
        // The log holds what was written earlier too, so the search below begins at the length it
        // had before this choice.
        const auto logged = MemoryLogs::Contents().size();
        director_->ChooseBattleStep();
        // Without a row the rule must be cleared and not left from the step before, or the player
        // would be bound to a move already made.
        EXPECT_EQ(Rule(), rule) << points;
        EXPECT_EQ(director_->CurrentBattleAction() != nullptr, rule.has_value()) << points;
        // The log names the rule that the step sets.
        const auto line =
            fmt::format("Current BattleStep is:[{}] stepsCount:12", Join(";", rule.value_or(GameActionRule{})));
        EXPECT_THAT(MemoryLogs::Contents().substr(logged), testing::HasSubstr(line)) << points;
    }
    // The log manager is shared, so the former level is put back for the tests that follow.
    logs.SetLogLevel(LogGroup::Tutorial, level);
    EXPECT_FALSE(director_->TutorialUi() && director_->TutorialUi()->IsArrowShown());
}

// A hint is found by the name of a game action, and its text by its id: a name that matches nothing would leave the
// control without its hint and nothing would say so.
TEST_F(TutorialBattleDirectorTest, EveryHintOfTheScriptNamesAGameActionAndATextOfTheGameData) {
    std::size_t hints = 0;
    for (const auto& step : director_->BattleSteps()) {
        for (const auto& [action, hint] : step.Hints) {
            SCOPED_TRACE(action + " " + hint.HintId);
            EXPECT_NE(Core().GameActions.FindActionByName(action), nullptr);
            // An ASSERT, because the next line reads the text of the hint and needs it to exist.
            ASSERT_TRUE(Core().GameData().HasTutorialBattleHints(hint.HintId));
            EXPECT_TRUE(Core().GameData().GetTutorialBattleHints(hint.HintId).Message.CurrentText().has_value());
            ++hints;
        }
    }
    // One, two, two and one hints in the four rows that have any make six. The count also guards
    // against a script without hints, for which the loop would check nothing.
    EXPECT_EQ(hints, 6u);
    // The city's steps show the other two.
    for (const char* id : TutorialBattleHintsId::All) {
        EXPECT_TRUE(Core().GameData().HasTutorialBattleHints(id)) << id;
    }
}

TEST_F(TutorialBattleDirectorTest, TheOpponentsTurnOfTheSecondBattleAllowsThePlayerNothing) {
    // Changes the mission's id in the running battle, which is enough for the director to look at
    // the second mission's rows.
    Battle->Helpers().Grid.GetMission().MapId = "TutorialMission3";
    // Turn 1 with 2 points is action 2, one of the four rows of the enemy's turn.
    PlayerTeam().ActionPoints = 2;
    director_->ChooseBattleStep();
    EXPECT_EQ(Rule(), GameActionRule{"enemy turn"});
    EXPECT_EQ(director_->CurrentBattleAction(), nullptr) << "names no command";
    // The rule names no real command, so nothing matches it and even ending the turn is refused.
    EXPECT_FALSE(Core().TacticalGameService.Check(EndTurnCommand(TeamId::Team1)));
    // The player is held back by the rule alone; the screen stays free to watch the opponent's
    // moves.
    EXPECT_FALSE(director_->IsBlocked());

    // Turn 2 with all 4 points is action 0, the first row of the second battle that gives the
    // player a move.
    Battle->Helpers().Grid.GetMission().Turn = 2;
    PlayerTeam().ActionPoints = 4;
    director_->ChooseBattleStep();
    EXPECT_EQ(Rule(), (GameActionRule{"MoveCommand", "President", "(11,5)"}));
    EXPECT_EQ(director_->CurrentBattleStep().DialogBefore, "TutorialSecondBattle");
}

}  // namespace
}  // namespace scorvex::test
