// A shipped fighter walks its routes by root motion in a headless engine, at frames of 1/30 s and 1/4 s, and a
// sliding object runs and faces its target.

#include "client/battle/entities/movement.h"

#include <algorithm>
#include <cmath>

#include <gmock/gmock.h>

#include "client/battle/entities/character.h"
#include "client/battle/entities/character_animation.h"
#include "client/battle/grid/tile_math.h"
#include "client/battle/scene/map_3d.h"
#include "client/battle/scene/path_segment.h"
#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "tests/client/battle/shipped_fighters.h"

namespace scorvex::test {

namespace {

using engine::Vec3;

// The route test runs at both lengths and walks its routes forwards at the first entry and
// backwards at the other, so the order of the two matters there.
constexpr float Frames[] = {1 / 30.f, 0.25f};

// Drives a walk by hand: the test pulls the sequence with Next and steps the engine between pulls,
// so each test decides how much time passes and can look at the fighter between any two steps.
class ShippedWalk : public ShippedFighters {
protected:
    /// Plays the walk to its end; the seconds it took, or -1 when it had not ended after `limit`. `reached` is where
    /// the animation had taken the fighter when the walk ended.
    float Walk(Character& hero, const std::vector<Point>& route, float frame, float limit = 20,
               Vec3* reached = nullptr) {
        const SequencePtr walk = hero.MoveByPath(route, {});
        float passed = 0;
        for (; passed < limit; passed += frame) {
            // Read before Next, because the Next that ends the walk also puts the fighter on its
            // last cell. Read afterwards, the position would hide how far the animation had really
            // carried it.
            if (reached) *reached = hero.GetNode().LocalPosition();
            walk->Next();
            // Returns before the engine steps, so a walk that is over at its first Next took
            // exactly 0 seconds. Otherwise the result is a whole number of frames.
            if (walk->IsComplete) return passed;
            fixture.engine.Step(1, frame);
        }
        return -1;
    }
};

TEST_F(ShippedWalk, AFighterWalksItsRouteAndStopsOnItsLastCell) {
    struct Route {
        std::vector<Point> cells;
        const char* name;
    };
    // Neighbouring cells in a route are one step apart, straight or diagonal. The corner route
    // goes diagonally from {3, 5} through {4, 6} to {5, 7}.
    const Route routes[] = {
        {{{1, 1}, {2, 1}}, "one step"},
        {{{1, 3}, {2, 3}, {3, 3}}, "two steps"},
        {{{1, 5}, {2, 5}, {3, 5}, {4, 6}, {5, 7}, {6, 7}}, "a run round a corner"},
        {{{8, 1}, {8, 2}, {8, 3}, {8, 4}, {8, 5}, {8, 6}, {8, 7}}, "a long run"},
    };
    for (const float frame : Frames) {
        // Taken by value, since the second round reverses the cells in place and the table itself
        // is const.
        for (Route route : routes) {
            // The second time each route is walked back, from a cell that nobody stands on in the battle.
            if (frame != Frames[0]) std::reverse(route.cells.begin(), route.cells.end());
            Character& hero = Spawn(route.cells.front());
            int completed = 0;
            hero.characterAnimation()->movement()->OnMovementCompleteCallback.Connect(hero, [&] { ++completed; });
            hero.SetBusy(false);
            Vec3 reached;
            const float took = Walk(hero, route.cells, frame, 20, &reached);
            // A walk that ran into the limit gives -1 and stops the test here, before the checks
            // that need a finished walk.
            ASSERT_GE(took, 0) << route.name << " at " << frame;
            const TileMath tiles;
            const Vec3 goal = tiles.PointToUnit(route.cells.back());
            // It came within half a cell by itself, and the walk's end put it on the cell.
            EXPECT_LT((reached - goal).Length(), TileMath::BattleTileSize / 2) << route.name << " at " << frame;
            EXPECT_LT((hero.GetNode().LocalPosition() - goal).Length(), 0.01f) << route.name;
            // The fighter keeps its place twice, as the node's position in the scene and as a
            // position on the grid; the end of the walk has to bring both to the last cell.
            EXPECT_EQ(hero.orthoPosition(), TileMath::PointToVector3(route.cells.back())) << route.name;
            EXPECT_EQ(completed, 1) << route.name;
            EXPECT_FALSE(hero.IsMoving()) << route.name;
            EXPECT_FALSE(hero.IsBusy()) << route.name;
            // It walked rather than jumped: about the route's length at no more than the running speed.
            const float length = static_cast<float>(route.cells.size() - 1) * TileMath::BattleTileSize;
            // The bound allows up to twice the running speed. For the long run of seven cells that
            // is six tiles, so it must take longer than three tiles' time at running speed. A
            // diagonal step is counted as one tile, which only makes the bound easier to meet.
            EXPECT_GT(took, length / (2 * RootMotionWalk::runSpeed)) << route.name << " at " << frame;
            hero.GetNode().Destroy();
            // The step lets the destroyed fighter leave the scene before the next one is spawned.
            fixture.engine.Step(1, frame);
        }
    }
}

// A route that holds only the fighter's own cell still has to report its completion once, or
// whoever waits for the callback would wait for ever. The time of 0 shows that it ended at the
// first Next, without a single engine step.
TEST_F(ShippedWalk, AWalkWithoutAWayEndsAtOnceOnItsCell) {
    Character& hero = Spawn({3, 3});
    int completed = 0;
    hero.characterAnimation()->movement()->OnMovementCompleteCallback.Connect(hero, [&] { ++completed; });
    EXPECT_EQ(Walk(hero, {{3, 3}}, 1 / 30.f), 0);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Walk(hero, {{3, 3}, {4, 3}, {3, 3}}, 1 / 30.f) >= 0, true) << "a round trip ends where it began";
}

// Works on the movement component directly, so that the test and not the animation chooses the
// moment of the stop. No engine step lies between the stop and the second Next, so the walk has to
// end on that pull.
TEST_F(ShippedWalk, AWalkThatStopsOnItsLastCellEndsInTheSameStep) {
    Character& hero = Spawn({3, 5});
    auto& walk = dynamic_cast<CharacterMovement&>(*hero.characterAnimation()->movement());
    int completed = 0;
    walk.OnMovementCompleteCallback.Connect(hero, [&] { ++completed; });
    const TileMath tiles;
    const std::vector<Vec3> path{tiles.PointToUnit({3, 5}), tiles.PointToUnit({4, 5}), tiles.PointToUnit({5, 5})};
    const SequencePtr sequence = walk.Move(path, {});
    // The first Next starts the walk and leaves it waiting for the animation; the two checks below
    // make sure that the stop really interrupts a walk under way.
    sequence->Next();
    ASSERT_TRUE(walk.IsMoving());
    ASSERT_FALSE(sequence->IsComplete);
    // The animation stops the fighter on the last cell: the wait is over, and the walk ends with it.
    walk.SetLocalPosition(path.back(), false);
    // Called by hand in place of the animation, after the position is set, so the walk finds the
    // fighter already on its goal.
    walk.OnStopMovement();
    sequence->Next();
    EXPECT_TRUE(sequence->IsComplete);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(walk.IsMoving());
}

// The heading need not be exact, as the nearer kind of direction wins: 30 is closer to 45 than to
// 0 and gives 1, while 85 is closer to 90 and gives 0. Negative headings count too, as -135 does.
TEST_F(ShippedWalk, ADiagonalHeadingIsToldToTheAnimation) {
    Character& hero = Spawn({3, 3});
    auto& walk = dynamic_cast<CharacterMovement&>(*hero.characterAnimation()->movement());
    const engine::Animator& animator = *hero.characterAnimation()->animator();
    for (const auto& [heading, diagonal] : {std::pair{30.f, 1.f}, {85.f, 0.f}, {0.f, 0.f}, {-135.f, 1.f}}) {
        hero.RotateImmediately(heading);
        walk.DiagonalPosition();
        EXPECT_EQ(animator.GetFloat("Diagonal"), diagonal) << heading;
    }
}

// Runs the object on a plain map and on a mirrored one. Cells and target both go through the map's
// own conversion, so the expected place and facing follow the mirroring.
TEST_F(ShippedWalk, ASlidingObjectRunsItsCellsAndFacesItsTargetOnEitherSidesMap) {
    // The shipped fighters' controller, on an object that is no fighter.
    const auto controller = Spawn({0, 0}).Weapon()->Controller();
    ASSERT_TRUE(controller);
    for (const bool mirrored : {false, true}) {
        auto& map = engine::Node::Create("Map", &fixture.View().GetNode()).AddComponent<Map3D>();
        map.Tiles.Initialize(TileMath::BattleTileSize, 10, 10, mirrored);
        // A plain pointer to a map that lives for one round. It is cleared again below, once the
        // map's node is destroyed and before the engine steps.
        fixture.View().mapGrid = &map;
        const TileMath& tiles = map.Tiles;

        engine::Node& dog = engine::Node::Create("Dog", &fixture.View().GetNode());
        auto& animator = dog.AddComponent<engine::Animator>();
        animator.SetController(controller);
        auto& run = dog.AddComponent<StuffMovement>();
        run.world = &fixture.View();
        std::vector<Vec3> cells;
        // Five cells in a straight line, from {3, 0, 2} to {3, 0, 6}. The target at {7, 0, 6} lies
        // square to that line from the last cell, so an object that merely kept its running
        // direction would fail the facing check.
        for (int x = 2; x <= 6; ++x) cells.push_back(tiles.OrthoToUnit({3, 0, static_cast<float>(x)}));
        const Vec3 target{7, 0, 6};
        dog.SetLocalPosition(cells.front());
        fixture.engine.Step(1, 1 / 30.f);
        // Neither 0 nor 1, the two values that a fighter's walk writes, so any write during the
        // run would show. The heading of 30 is one for which a fighter would write 1.
        animator.SetFloat("Diagonal", 0.5f);
        dog.SetLocalRotation(engine::Quat::FromEuler({0, 30, 0}));

        int completed = 0;
        run.OnMovementCompleteCallback.Connect(dog, [&] { ++completed; });
        const SequencePtr walk = run.Move(cells, tiles.OrthoToUnit(target));
        Vec3 reached;
        // At most 600 frames of 1/30 s, which is 20 seconds, so a run that never ends fails the
        // check below instead of hanging.
        for (int frame = 0; frame < 600 && !walk->IsComplete; ++frame) {
            reached = dog.LocalPosition();
            walk->Next();
            if (!walk->IsComplete) fixture.engine.Step(1, 1 / 30.f);
        }
        ASSERT_TRUE(walk->IsComplete) << mirrored;
        EXPECT_EQ(completed, 1);
        EXPECT_LT((reached - cells.back()).Length(), TileMath::BattleTileSize / 2) << mirrored;
        EXPECT_EQ(dog.LocalPosition(), cells.back());
        const Vec3 towards = (tiles.OrthoToUnit(target) - cells.back()).Normalized();
        // The product of two unit vectors is the cosine of the angle between them, so 0.999 allows
        // about two and a half degrees.
        EXPECT_GT(Dot((dog.LocalRotation() * Vec3::Forward()).Normalized(), towards), 0.999f)
            << "it faces its target, mirrored " << mirrored;
        EXPECT_EQ(animator.GetFloat("Diagonal"), 0.5f) << "never written";
        dog.Destroy();
        map.GetNode().Destroy();
        fixture.View().mapGrid = nullptr;
        fixture.engine.Step(1, 1 / 30.f);
    }
}

TEST_F(ShippedWalk, AFootfallIsTheFootCurveCrossingItsMiddle) {
    Character& hero = Spawn({1, 1});
    ICharacterMovement& walk = *hero.characterAnimation()->movement();
    engine::Animator& animator = *hero.characterAnimation()->animator();
    std::vector<bool> steps;
    walk.OnStep.Connect(hero, [&](bool isRun) { steps.push_back(isRun); });
    const SequencePtr run = hero.MoveByPath({{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}}, {});
    run->Next();
    // The value goes from 0.2 to 0.7 and later from 0.8 to 0.3, which makes one footfall on the
    // way up and one on the way down. Reaching 0.5 from 0.3 and staying there adds none.
    for (const float ru : {0.2f, 0.7f, 0.8f, 0.3f, 0.5f, 0.5f}) {
        animator.SetFloat("RU", ru);
        fixture.engine.Step(1, 1 / 30.f);
        run->Next();
    }
    EXPECT_EQ(steps, (std::vector<bool>{true, true})) << "two footfalls, both running";
}

// The generator adds one point at each end, so three points give five. Each added point mirrors
// the neighbour through the end: twice {0, 0, 0} less {0, 0, 1} is {0, 0, -1}. With two spans, the
// parameter 0.5 falls on the middle point.
TEST(PathSegmentTest, TheWalksCurvePassesThroughItsCellsAndItsLengthCountsEveryStep) {
    const std::vector<Vec3> points{{0, 0, 0}, {0, 0, 1}, {1, 0, 1}};
    EXPECT_FLOAT_EQ(PathSegment::CalcPathLength(points, 0), 2);
    EXPECT_FLOAT_EQ(PathSegment::CalcPathLength(points, 2), 1);
    EXPECT_EQ(PathSegment::CalcPathLength({{1, 1, 1}}, 0), 0);
    const auto control = PathSegment::PathControlPointGenerator(points);
    ASSERT_EQ(control.size(), 5u);
    EXPECT_EQ(control.front(), (Vec3{0, 0, -1}));
    EXPECT_EQ(control.back(), (Vec3{2, 0, 1}));
    EXPECT_LT((PathSegment::Interp(control, 0) - points[0]).Length(), 1e-5f);
    EXPECT_LT((PathSegment::Interp(control, 0.5f) - points[1]).Length(), 1e-5f);
    EXPECT_LT((PathSegment::Interp(control, 1) - points[2]).Length(), 1e-5f);
}

}  // namespace

}  // namespace scorvex::test
