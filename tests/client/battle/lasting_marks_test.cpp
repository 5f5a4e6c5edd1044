// The looks that outlast their use, the stances, and the finishers that play other queued events inside their own.

#include "client/battle/presentations/signature/lasting_marks.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/battle/entities/character_animation.h"
#include "client/battle/grid/tile_math.h"
#include "client/battle/presentations/ability_manager.h"
#include "client/battle/presentations/signature/melee_finishers.h"
#include "client/battle/presentations/signature/thrown_objects.h"
#include "engine/scene/node.h"
#include "engine/world/shapes.h"
#include "shared/events/attribute_events.h"
#include "shared/events/battlefield_events.h"
#include "shared/events/effect_events.h"
#include "tests/client/battle/presentation_stage.h"

namespace scorvex::test {
namespace {

AnyOf<IEvent> Status(std::int32_t target, EffectStatus status) {
    return EntityStatusEffectsChangedEvent{
        .Entity = PlaycardIdentity(target), .ChangeSource = PlaycardIdentity(target), .StatusEffect = status};
}
AnyOf<IEvent> Moved(std::int32_t mover, std::int32_t to) {
    return EntityHasMovedEvent{.Entity = PlaycardIdentity(mover),
                               .Mover = PlaycardIdentity(mover),
                               .OldPosition = {0, mover},
                               .NewPosition = {1, to},
                               .Path = SharedList<Point>(std::vector<Point>{{0, mover}, {1, to}})};
}

AnyOf<IEvent> Hurt(std::int32_t user, const std::string& ability, std::int32_t target, std::int32_t delta) {
    return EntityHitPointsChangedEvent{
        .Entity = PlaycardIdentity(target), .ChangeSource = AbilityOf(user, ability), .Delta = delta};
}
AnyOf<IEvent> Done(std::int32_t user, const std::string& ability, std::int32_t target) {
    return AbilityHasBeenUsedEvent{.Ability = AbilityOf(user, ability),
                                   .Target = PlaycardIdentity(target),
                                   .AbilityTemplateId = ability,
                                   .Successfull = true};
}

class LastingMarks : public PresentationStage {
protected:
    LastingMarks() { PlayUsesThroughFigures(); }

    /// The figure presents `ability` by a presentation of class `T`.
    template <class T>
    T& Present(ManagedFigure& figure, const std::string& ability) {
        auto& manager = figure.GetNode().AddComponent<AbilityManager>();
        auto& presentation = figure.GetNode().AddComponent<T>();
        auto owned = std::make_shared<Ability>();
        owned->TemplateId = ability;
        presentation.Initialize(Shared<Ability>(owned), AbilityType::Targeted);
        manager.Initialize({{engine::Handle<BaseAbilityBehaviour>(&presentation)}}).Forget();
        return presentation;
    }
};

TEST_F(LastingMarks, AGagLastsUntilItsOwnVictimSpeaksAgainAndItsQuarterMinuteTakesTheMarkHeldThen) {
    ManagedFigure& user = Show(1, 0);
    ManagedFigure& first = Show(2, 2, TeamId::Team2);
    ManagedFigure& second = Show(3, 3, TeamId::Team2);
    auto& gag = Present<ColombianNecktieAbilityBehaviour>(user, "Gag");
    gag.stuff = engine::OptionalHandle<engine::Node>(&engine::Node::Create("Tape", &View().GetNode()));

    Receive({Used(1, "Gag", 2)});
    int frames = fixture.PlayOut(0.25f, 40);
    EXPECT_LT(frames, 40);
    ASSERT_GE(frames, 8) << "the second gag starts well after the first";
    Receive({Used(1, "Gag", 3)});
    frames += fixture.PlayOut(0.25f, 40);
    EXPECT_EQ(first.reacting, 1);
    EXPECT_EQ(second.reacting, 1);
    // Both marks outlast their uses, and each use reported its end once.
    EXPECT_EQ(user.completed, (std::vector<IAbilityBehaviour*>{&gag, &gag}));
    EXPECT_EQ(gag.Prop(), nullptr);

    // The first victim speaks again: its mark goes, and then its change plays; the second stays gagged.
    Receive({Status(2, EffectStatus::None)});
    frames += fixture.PlayOut(0.25f, 40);
    EXPECT_EQ(first.restored, 1);
    EXPECT_EQ(second.restored, 0);
    EXPECT_EQ(View().CountOf("OnEntityStatusEffectsChangedEvent"), 1);

    // The first use's quarter minute passes: the mark held then, the second's, goes with it.
    ASSERT_LT(frames, 60);
    for (; frames < 66; ++frames) fixture.engine.Step(1, 0.25f);
    EXPECT_EQ(second.restored, 1);
    for (int frame = 0; frame < 70; ++frame) fixture.engine.Step(1, 0.25f);
    EXPECT_EQ(first.restored, 1) << "taken away once";
    EXPECT_EQ(second.restored, 1);
}

TEST_F(LastingMarks, AGagWithoutAVictimShowsWhatItDidAndEnds) {
    ManagedFigure& user = Show(1, 0);
    auto& gag = Present<ColombianNecktieAbilityBehaviour>(user, "Gag");
    Receive({Used(1, "Gag", 0)});
    EXPECT_LT(fixture.PlayOut(0.25f, 40), 40);
    EXPECT_EQ(user.completed, (std::vector<IAbilityBehaviour*>{&gag}));
    EXPECT_FALSE(user.IsBusy());
}

TEST_F(LastingMarks, TheRightMomentLeavesCoverAndReportsItsEndEvenWithNothingToReload) {
    ManagedFigure& user = Show(1, 0);
    auto& moment = Present<RightMomentAbilityBehaviour>(user, "RightMoment");
    user.covered = true;
    // The stand-in's reload has no steps, as a melee weapon's has none.
    Receive({Used(1, "RightMoment", 0)});
    EXPECT_LT(fixture.PlayOut(0.25f, 40), 40);
    EXPECT_FALSE(user.IsCovered());
    EXPECT_EQ(user.completed, (std::vector<IAbilityBehaviour*>{&moment}));
    EXPECT_EQ(Queue().LinkCount(0), 0);
}

TEST_F(LastingMarks, CautionTakesCoverAfterThePlainLook) {
    ManagedFigure& user = Show(1, 0);
    auto& caution = Present<CautionAbilityBehaviour>(user, "TalentCaution");
    Receive({Used(1, "TalentCaution", 0)});
    EXPECT_LT(fixture.PlayOut(0.25f, 40), 40);
    EXPECT_TRUE(user.IsCovered());
    EXPECT_EQ(user.completed, (std::vector<IAbilityBehaviour*>{&caution}));
}

TEST_F(LastingMarks, AMaulingRunPlaysAnAbilityUsedAfterItsMoveOnceInsideTheRun) {
    ManagedFigure& user = Show(1, 0);
    Show(2, 3, TeamId::Team2);
    ManagedFigure& other = Show(3, 5);
    auto& bear = Present<BearAttackAbilityBehaviour>(user, "PawsAndClaws");
    // The run's move, and another fighter's use that the queue holds after it.
    Receive({Used(1, "PawsAndClaws", 2), Moved(1, 2), Used(3, "Shout", 0)});
    for (int frame = 0; frame < 10; ++frame) fixture.engine.Step(1, 0.25f);
    EXPECT_EQ(other.used.size(), 1u);
    EXPECT_EQ(View().CountOf("MoveEntity"), 1);
    bear.OnBearAttackComplete();
    EXPECT_LT(fixture.PlayOut(0.25f, 40), 40);
    EXPECT_EQ(other.used.size(), 1u) << "the use played inside the run played again";
    EXPECT_EQ(View().CountOf("MoveEntity"), 1);
    EXPECT_EQ(std::ranges::count(user.completed, &bear), 1);
}

TEST_F(LastingMarks, AMaulingRunShowsEachUseThatItsMovesSetOffWithItsOwnBlow) {
    ManagedFigure& user = Show(1, 0);
    ManagedFigure& foe = Show(2, 3, TeamId::Team2);
    Present<BearAttackAbilityBehaviour>(user, "PawsAndClaws");
    auto& watch = Present<BaseAbilityBehaviour>(foe, "Overwatch");
    // Each step of the run sets off the same foe's shot at the runner, in the same command.
    Receive({Used(1, "PawsAndClaws", 2), Moved(1, 2), Used(2, "Overwatch", 1), Hurt(2, "Overwatch", 1, -3),
             Done(2, "Overwatch", 1), Moved(1, 3), Used(2, "Overwatch", 1), Hurt(2, "Overwatch", 1, -4),
             Done(2, "Overwatch", 1)});
    fixture.engine.Step(1, 0.25f);
    ASSERT_EQ(foe.used.size(), 2u);
    // The second shot gathers its own blow, not the end of the first shot before it.
    ASSERT_NE(watch.Effects(), nullptr);
    ASSERT_EQ(watch.Effects()->targets.size(), 1u);
    EXPECT_EQ(watch.Effects()->targets[0].HitPoints, -4);
}

TEST_F(LastingMarks, AChainOfNoLengthEndsOnItsFirstDraggedFrameAndEachUseStartsUndragged) {
    ManagedFigure& user = Show(1, 0);
    ManagedFigure& pulled = Show(2, 2, TeamId::Team2);
    // Already where the pull ends: the used event's cell.
    pulled.at = TileMath().OrthoToUnit({2, 0, 0});
    auto& hands = user.GetNode().AddComponent<BodyHolders>();
    hands.RightHand = &engine::Node::Create("RightHand", &user.GetNode());
    hands.LeftHand = &engine::Node::Create("LeftHand", &user.GetNode());
    auto& chain = Present<ChainAbilityBehaviour>(user, "CaptureChain");
    engine::Node& links = engine::Node::Create("Links", &View().GetNode());
    links.AddComponent<engine::LineRenderer>();
    chain.chainAsset = engine::OptionalHandle<engine::Node>(&links);

    for (int use = 0; use < 2; ++use) {
        Receive({Used(1, "CaptureChain", 2)});
        fixture.engine.Step(3, 0.25f);
        ASSERT_TRUE(chain.ActivatedAbility());
        EXPECT_FALSE(chain.IsDragging()) << "use " << use;
        ASSERT_NE(chain.Chain(), nullptr);
        chain.OnSetChain();
        chain.OnThrowChain();
        EXPECT_EQ(chain.Chain()->Points.size(), 2u);
        EXPECT_FLOAT_EQ(chain.Chain()->TextureTiling, 1) << "a chain that drags nothing still shows its links once";
        chain.OnDragChain();
        fixture.engine.Step(1, 0.25f);
        // The chain let go at once, and the target stands where it stood.
        EXPECT_TRUE(chain.Chain()->Points.empty());
        EXPECT_EQ(pulled.at, TileMath().OrthoToUnit({2, 0, 0}));
        // Without a getting-up animation to end it, the drag stays on to the end of the use.
        EXPECT_TRUE(chain.IsDragging());
        chain.OnChainComplete();
        EXPECT_LT(fixture.PlayOut(0.25f, 40), 40);
    }
    EXPECT_EQ(user.completed, (std::vector<IAbilityBehaviour*>{&chain, &chain}));
}

TEST_F(LastingMarks, TheChainsLinksRunOnceEveryLinkWidthOfTheDrag) {
    ManagedFigure& user = Show(1, 0);
    ManagedFigure& pulled = Show(2, 2, TeamId::Team2);
    // Two cells from where the pull ends: the used event's cell.
    pulled.at = TileMath().OrthoToUnit({4, 0, 0});
    auto& hands = user.GetNode().AddComponent<BodyHolders>();
    hands.RightHand = &engine::Node::Create("RightHand", &user.GetNode());
    auto& chain = Present<ChainAbilityBehaviour>(user, "CaptureChain");
    engine::Node& links = engine::Node::Create("Links", &View().GetNode());
    links.AddComponent<engine::LineRenderer>();
    chain.chainAsset = engine::OptionalHandle<engine::Node>(&links);
    Receive({Used(1, "CaptureChain", 2)});
    fixture.engine.Step(3, 0.25f);
    ASSERT_TRUE(chain.ActivatedAbility());
    ASSERT_NE(chain.Chain(), nullptr);
    EXPECT_NEAR(chain.Chain()->TextureTiling, 2 * 0.98f / 0.1f, 1e-3f);
    chain.OnSetChain();
    chain.OnThrowChain();
    chain.OnDragChain();
    chain.OnChainComplete();
    EXPECT_LT(fixture.PlayOut(0.25f, 80), 80);
}

}  // namespace
}  // namespace scorvex::test
