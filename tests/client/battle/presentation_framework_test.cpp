// What every presentation shares: the gathering of a use's follow-up events, the opening and its ends, waiting for
// an animation, the hit visuals, reloads, the ability manager and the two presentations that hold things back.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/failures.h"
#include "client/battle/entities/hud_layout.h"
#include "client/battle/presentations/ability_manager.h"
#include "client/battle/presentations/c4_explosion_ability.h"
#include "client/battle/presentations/car_mined_vest_ability_behaviour.h"
#include "client/battle/presentations/explosives_expert_ability_behaviour.h"
#include "client/battle/presentations/grenade_ability_behaviour.h"
#include "client/battle/presentations/liquid_nitrogen_ability_behaviour.h"
#include "client/battle/presentations/mine_ability_behaviour.h"
#include "client/battle/presentations/mine_activation_ability.h"
#include "client/battle/presentations/multi_attack_ability_behaviour.h"
#include "client/battle/presentations/poison_bullet_ability_behaviour.h"
#include "client/battle/presentations/reload_ability_behaviour.h"
#include "client/battle/presentations/revenge_ability_behaviour.h"
#include "client/battle/presentations/signature/melee_strikes.h"
#include "client/battle/presentations/signature/prop_strikes.h"
#include "client/battle/presentations/signature/signature_behaviour.h"
#include "client/battle/presentations/stuff_explode_barrel_ability.h"
#include "client/battle/presentations/tic_tac_bomb_ability_behaviour.h"
#include "client/battle/presentations/trap_activation_ability.h"
#include "client/battle/scene/battle_hud.h"
#include "client/battle/scene/pool.h"
#include "client/core/services/sound/sound_manager.h"
#include "client/net/logging/game_log.h"
#include "client/net/logging/memory_logs.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "shared/commands/tactical/turn_commands.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/events/attribute_events.h"
#include "shared/events/battlefield_events.h"
#include "tests/client/battle/presentation_stage.h"
#include "tests/support/engine/engine_fixture.h"

namespace scorvex::test {
namespace {

/// The weapon of a stand-in fighter, which only notes what it was asked.
class NotingWeapon final : public StubWeapon {
public:
    static const RecordType& Table();
};

/// A panel that keeps the marks it was given.
class RecordingHud final : public StubHUDLayout {
public:
    static const RecordType& Table();
    // Kept in the order they were given, so that a test can compare them with its expected rows
    // index by index.
    std::vector<HUDElement> marks;
    // Nothing is drawn: the element is stored whole, with its text, colours, icon and font size,
    // for the test to read afterwards.
    void AddFloatValue(const HUDElement& element) override { marks.push_back(element); }
};

/// The shape of a presentation that waits for its animation's end, as most do.
class WaitingBehaviour final : public BaseAbilityBehaviour {
public:
    static const RecordType& Table();
    /// The animation's end.
    void Release() { UnSuspend("wait"); }
    // Opens the base class's search for missed entities to the tests. The target cell sets the
    // line from the owner, and isMelee decides whether entities beyond that cell are found too.
    Entities MissTargetsOf(Point target, bool isMelee) { return GetMissTargets(targets, target, isMelee); }

protected:
    // Builds the common opening of a fighter's use and adds a wait to it only for a living target.
    // With the target absent or dead there is no wait, so such a use plays to its end without
    // Release; the tests of a missing and of a dead target depend on that.
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr&) override {
        // The owner has to be resolved first, because the opening below is built from the card.
        card = GetOwnerAsCharacter();
        InitializeAbilityParams();
        actions = InitializeBaseCharacterActions(card.Get(), true);
        // The key must be the same as in Release; under another key the wait would not be ended
        // and the use would hold its fighter busy.
        if (target && !target->IsDead()) actions->Add(Suspend("wait"));
        return actions;
    }
};

/// A signature presentation whose props the test hands to its owner.
class PropHolder final : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();
    using SignatureAbilityBehaviour::Holder;
    // Sets the card before the prop is taken, since the hand is looked for on that fighter.
    // Returns what EquipProp put in the hand, which the tests follow through a handle to see when
    // it is freed.
    engine::Node* Equip(const engine::OptionalHandle<engine::Node>& prop, Holder holder) {
        card = GetOwnerAsCharacter();
        return EquipProp(prop, holder);
    }
};

/// A presentation that takes the prop the test gives it into the owner's hand, as the sprayers and launchers do.
class HandProp final : public BaseAbilityBehaviour {
public:
    static const RecordType& Table();
    // Sets the card and marks the ability as active before it takes the prop, then returns the
    // node that EquipStuff left in _tempAbilityStuff. With a null prop the failure leaves this
    // method before the return.
    engine::Node* Equip(const engine::Node* prop) {
        card = GetOwnerAsCharacter();
        SetActivatedAbility(true);
        EquipStuff(prop);
        return _tempAbilityStuff.Get();
    }
};

// The failure texts that the prop tests compare begin with these class names, such as "HandProp:
// the prop to hold is not set", so renaming a class here means changing those texts.
SCORVEX_COMPONENT(HandProp, BaseAbilityBehaviour)
SCORVEX_COMPONENT(NotingWeapon, IWeapon)
SCORVEX_COMPONENT(RecordingHud, HUDLayout)
SCORVEX_COMPONENT(WaitingBehaviour, BaseAbilityBehaviour)
SCORVEX_COMPONENT(PropHolder, SignatureAbilityBehaviour)

/// How often a sound has been asked for. No sound is loaded here, so each one asked for says so by its path while
/// the sounds' warnings are written.
int TimesAsked(std::string_view name, SoundsSection section) {
    // Reads the whole log, with whatever was written before the current step. A caller therefore
    // counts before and after the step and compares the difference, not the total.
    const std::string log = MemoryLogs::Contents();
    // The search text ends with the path, so a longer path that begins with this one is counted as
    // well.
    const std::string path = "Not cached " + NewSoundManager::GetPath(name, section);
    int times = 0;
    // Each search starts one character after the last match. Two entries for the path give 2, and
    // a log without the path ends the loop at once and gives 0.
    for (auto at = log.find(path); at != std::string::npos; at = log.find(path, at + 1)) ++times;
    return times;
}

/// Writes the sounds' warnings while it lives.
struct HeardSounds {
    // The old level is already stored in the member when this body runs, since member initialisers
    // come before the constructor's body.
    HeardSounds() { GameLogManager::Default().SetLogLevel(LogGroup::Sounds, LogLevel::Warnings); }
    // Puts the old level back at the end of the scope, also when a failed ASSERT returns from the
    // test early.
    ~HeardSounds() { GameLogManager::Default().SetLogLevel(LogGroup::Sounds, level); }
    LogLevel level = GameLogManager::Default().GetLogLevel(LogGroup::Sounds);
};

// The delta is signed: -10 takes ten hit points away and 7 gives seven. The user and the ability
// together form the source of the change, and a presentation gathers a change by that pair, not by
// the ability's name alone.
AnyOf<IEvent> Damage(std::int32_t user, const std::string& ability, std::int32_t target, std::int32_t delta) {
    return EntityHitPointsChangedEvent{
        .Entity = PlaycardIdentity(target), .ChangeSource = AbilityOf(user, ability), .Delta = delta};
}
// The same shape as Damage, but for armour. A blow that hurts both is two events, which the
// gathering joins in one record for the target.
AnyOf<IEvent> Armor(std::int32_t user, const std::string& ability, std::int32_t target, std::int32_t delta) {
    return EntityArmorPointsChangedEvent{
        .Entity = PlaycardIdentity(target), .ChangeSource = AbilityOf(user, ability), .Delta = delta};
}
// The target is the one who dies; the user and its ability are the cause. A death caused by the
// shown ability is taken into that use's record, while one caused by another plays as an entry of
// its own.
AnyOf<IEvent> Died(std::int32_t user, const std::string& ability, std::int32_t target) {
    return EntityHasDiedEvent{.Entity = PlaycardIdentity(target), .DamageSource = AbilityOf(user, ability)};
}
// The end of a use. Its target matters: the gathering stops at the end that names the use's main
// target and runs on past one that names another entity.
AnyOf<IEvent> Done(std::int32_t user, const std::string& ability, std::int32_t target, bool successful) {
    return AbilityHasBeenUsedEvent{.Ability = AbilityOf(user, ability),
                                   .Target = PlaycardIdentity(target),
                                   .AbilityTemplateId = ability,
                                   .Successfull = successful};
}

// Adds to the stage the set-up that these tests share. A typical test routes the uses through the
// figures, shows the figures, gives them a manager and presentations, lets a frame pass, and only
// then receives events. Events name figures by id, so a figure has to be shown before its events
// are played.
class PresentationFramework : public PresentationStage {
protected:
    /// Plays the uses through each figure's own presentations, and the deaths through each figure's death.
    void PlayThroughFigures() {
        // Uses are routed by the stage; the rest of this method does the same for deaths, which
        // the stage's own set-up is not relied on for here.
        PlayUsesThroughFigures();
        View().onDie = [this](const WrapperPtr& e) {
            // An id without a figure in the view gets an empty sequence, so its death event still
            // has something to play and to end with.
            IDynamicObject* dead = View().GetEntityByID(e->targetId);
            SequencePtr sequence = dead ? dead->Death({}, true, 0) : std::make_shared<SequenceOfAction>();
            sequence->SetEvent(e);
            return sequence;
        };
    }
    // Gives the figure a manager with an empty list of presentations, so every ability falls to
    // the manager's plain one. Tests with a presentation of their own initialise the manager a
    // second time with that list. The returned task is let go, because nothing has to be loaded
    // for a list given by hand.
    AbilityManager& Manage(ManagedFigure& figure) {
        auto& manager = figure.GetNode().AddComponent<AbilityManager>();
        manager.Initialize(AbilityManager::Presentations()).Forget();
        return manager;
    }
    /// The figure's abilities all play by one presentation that waits for its animation's end.
    WaitingBehaviour& PresentWaiting(ManagedFigure& figure) {
        // The manager has to exist before it can be handed the presentation, so it is first made
        // empty and then initialised again with the one entry.
        auto& manager = Manage(figure);
        auto& waiting = figure.GetNode().AddComponent<WaitingBehaviour>();
        manager.Initialize({{engine::Handle<BaseAbilityBehaviour>(&waiting)}}).Forget();
        return waiting;
    }
    // Kills the avenger, with or without a waiting blow of revenge, and checks that it dies
    // exactly once in both cases.
    void Avenge(bool strikesBack);
    /// A presentation of its own for the figure's ability, made as the manager makes it.
    template <class Blast>
    void BlowUp(const std::string& ability, AttackType onTheCell, AttackType beside);
    // Makes a presentation of the given class on the figure's own node, ties it to the ability id
    // and hands it to a new manager. The reference returned lets a test set the presentation's
    // fields or ask for its state. Calling this twice for one figure would add a second manager to
    // it.
    template <class Presentation>
    Presentation& Present(ManagedFigure& figure, const std::string& abilityId) {
        auto& manager = Manage(figure);
        auto& presentation = figure.GetNode().AddComponent<Presentation>();
        // A bare ability is enough here: the template id is what the events of a test name it by.
        // Its type is Self even where the test's use names a target.
        auto ability = std::make_shared<Ability>();
        ability->TemplateId = abilityId;
        // The presentation learns its ability before the manager receives it, so that the manager
        // can match a use's ability id to it.
        presentation.Initialize(ability, AbilityType::Self);
        manager.Initialize({{engine::Handle<BaseAbilityBehaviour>(&presentation)}}).Forget();
        return presentation;
    }
    // The argument is the log's length at an earlier moment, so the result is what was written
    // since. A log shortened in between to less than that length would make substr throw.
    std::string LogSince(std::size_t before) const { return MemoryLogs::Contents().substr(before); }
};

// Use is called directly instead of letting the queue play, so the withdrawn marks at the end show
// exactly which events the gathering itself took.
TEST_F(PresentationFramework, GathersEachTargetsEventsInTheirOrderAndStopsAtTheEndOfTheUse) {
    ManagedFigure& user = Show(1, 0);
    Show(2, 1, TeamId::Team2);
    Show(3, 2, TeamId::Team2);
    auto& plain = user.GetNode().AddComponent<BaseAbilityBehaviour>();
    // The positions in this list matter below: the miss on 3 is event 1, the changes by other
    // sources are 4 and 7, the death is 8, and the ends of the use are 9 for target 3 and 10 for
    // the main target 2.
    Receive({Used(1, "Shot", 2),
             ShotMissTargetEvent{.Ability = AbilityOf(1, "Shot"),
                                 .Target = PlaycardIdentity(3),
                                 .AbilityTemplateId = "Shot",
                                 .TargetPosition = {0, 2}},
             Damage(1, "Shot", 2, -10), Armor(1, "Shot", 2, -3), Damage(1, "Other", 2, -50),
             ShotHitTargetEvent{.Ability = AbilityOf(1, "Shot"),
                                .Target = PlaycardIdentity(3),
                                .AbilityTemplateId = "Shot",
                                .IsCriticalStrike = true},
             Damage(1, "Shot", 2, -5), Damage(4, "Shot", 2, -7), Died(1, "Shot", 2), Done(1, "Shot", 3, true),
             Done(1, "Shot", 2, false), Damage(1, "Shot", 3, -1)});
    // Event 12 arrives in a command of its own after the end of the use. It has the same user,
    // ability and target as the gathered damage and still must stay out of the sum.
    Receive({Damage(1, "Shot", 2, -20)});
    // Copies the list, so the numbering stays fixed and the event records remain reachable even if
    // the queue drops some of them.
    const auto waiting = Queue().events;

    plain.Use(waiting[0]);
    const auto& effects = plain.Effects();
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(plain.TemplateId(), "Shot");
    EXPECT_EQ(effects->mainTargetId, 2);
    // Six events are taken, but they concern two entities, and the plain gathering keeps one
    // record for each entity.
    ASSERT_EQ(effects->targets.size(), 2u);
    // In the order first met: the miss on 3 came first.
    const EventTarget& passed = effects->targets[0];
    const EventTarget& struck = effects->targets[1];
    EXPECT_EQ(passed.Id, 3);
    EXPECT_TRUE(passed.IsMissing);
    // The later critical hit on 3 goes into the record that its miss had opened. It adds its own
    // mark and does not clear the miss.
    EXPECT_TRUE(passed.IsCriticalStrike);
    EXPECT_EQ(passed.position, (Point{0, 2}));
    EXPECT_EQ(struck.Id, 2);
    // The sum of -10 and -5. The -50 belongs to another ability, the -7 to another user, and the
    // -20 comes after the end.
    EXPECT_EQ(struck.HitPoints, -15);
    EXPECT_EQ(struck.ArmorPoints, -3);
    EXPECT_EQ(struck.deathEvent, waiting[8]);
    // The use's end for its own target says it failed; one for another target does not end the scan.
    EXPECT_FALSE(plain.IsSuccessful());

    // A withdrawn event is shown by the presentation, so the queue must not play it again. The use
    // itself, the changes from other sources, both ends and everything after the main target's end
    // stay with the queue; withdrawing one of those would lose it from the screen.
    const std::vector<bool> withdrawn = {false, true, true,  true,  false, true, true,
                                         false, true, false, false, false, false};
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        EXPECT_EQ(waiting[i]->isWithdrawn, withdrawn[i]) << "event " << i;
    }
}

// Here a record stands for a shot and not for an entity, so a target that is hit twice gets two
// records. The plain gathering would have merged them into one.
TEST_F(PresentationFramework, SeveralShotsInARowKeepOneRecordForEachShotInItsOrder) {
    ManagedFigure& user = Show(1, 0);
    Show(2, 1, TeamId::Team2);
    Show(3, 2, TeamId::Team2);
    Show(4, 3, TeamId::Team2);
    auto& shots = user.GetNode().AddComponent<MultiAttackAbilityBehaviour>();
    const auto hit = [](std::int32_t target) -> AnyOf<IEvent> {
        return ShotHitTargetEvent{
            .Ability = AbilityOf(1, "Burst"), .Target = PlaycardIdentity(target), .AbilityTemplateId = "Burst"};
    };
    // A critical strike is an event of its own in this gathering. It marks the latest record of
    // its target and does not open a new one, so it has to come after the shot that it belongs to.
    const auto critical = [](std::int32_t target) -> AnyOf<IEvent> {
        return ShotCriticalStrikeTargetEvent{
            .Ability = AbilityOf(1, "Burst"), .Target = PlaycardIdentity(target), .AbilityTemplateId = "Burst"};
    };
    // Target 2 is shot at events 2 and 5. The -10 lies between the two shots, while the critical
    // strike and the changes of -4 and -6 follow the second. The death of 4 is event 10, the end
    // is 11, and a last hit stands behind it at 12.
    Receive({Used(1, "Burst", 2), critical(4), hit(2), Damage(1, "Burst", 2, -10),
             ShotMissTargetEvent{.Ability = AbilityOf(1, "Burst"),
                                 .Target = PlaycardIdentity(3),
                                 .AbilityTemplateId = "Burst",
                                 .TargetPosition = {0, 2}},
             hit(2), critical(2), Damage(1, "Burst", 2, -4), Damage(1, "Burst", 2, -6), Damage(1, "Deal", 2, 7),
             Died(1, "Burst", 4), Done(1, "Burst", 2, true), hit(3)});
    const auto waiting = Queue().events;

    shots.Use(waiting[0]);
    const auto& effects = shots.Effects();
    ASSERT_NE(effects, nullptr);
    // Hit 2, miss 3, hit 2, and the death of 4, that no shot struck, as a record of its own; the critical strike on 4
    // came before any record of it and is dropped.
    ASSERT_EQ(effects->targets.size(), 4u);
    const auto& t = effects->targets;
    // Shot order, with 2 appearing twice. The record of 4 stands last, because its death is the
    // first event that opens a record for it.
    EXPECT_EQ(std::vector({t[0].Id, t[1].Id, t[2].Id, t[3].Id}), std::vector({2, 3, 2, 4}));
    EXPECT_EQ(t[0].HitPoints, -10);
    // The critical strike at event 6 belongs to the second shot at 2 and must not reach back to
    // this first one.
    EXPECT_FALSE(t[0].IsCriticalStrike);
    EXPECT_TRUE(t[1].IsMissing);
    EXPECT_EQ(t[1].position, (Point{0, 2}));
    // The changes after the second shot at 2 are that shot's: the last one stands, and the critical strike too.
    EXPECT_EQ(t[2].HitPoints, -6);
    // The hit points of this record are -6 and not -10: within one shot a later change replaces
    // the earlier one instead of adding to it.
    EXPECT_TRUE(t[2].IsCriticalStrike);
    // A change that another ability of the user made in the same command is not a shot's: it plays on its own.
    EXPECT_FALSE(waiting[9]->isWithdrawn);
    EXPECT_FALSE(t[3].IsCriticalStrike);
    EXPECT_EQ(t[3].deathEvent, waiting[10]);
    EXPECT_TRUE(shots.IsSuccessful());
    // The end of the use on its main target stops the gathering: the shot after it plays on its own.
    EXPECT_FALSE(waiting[12]->isWithdrawn);
}

// The failure of the roll is the last event, behind a damage event that an ordinary use would have
// taken. That damage must still be left to the queue, so the gathering cannot settle what it
// withdraws before it knows whether the roll failed.
TEST_F(PresentationFramework, AFailedRollShowsNothingAndLeavesTheEventsToTheQueue) {
    ManagedFigure& user = Show(1, 0);
    Show(2, 1, TeamId::Team2);
    auto& plain = user.GetNode().AddComponent<BaseAbilityBehaviour>();
    Receive({Used(1, "Shot", 2), Damage(1, "Shot", 2, -10),
             AbilityRollFailedEvent{.Ability = AbilityOf(1, "Shot"), .AbilityTemplateId = "Shot"}});
    const SequencePtr shown = plain.Use(Queue().events[0]);
    // A use with nothing to show gives a sequence without steps, not a null pointer, so a caller
    // can play it like any other.
    EXPECT_EQ(shown->Count(), 0);
    EXPECT_EQ(plain.Effects(), nullptr);
    EXPECT_FALSE(Queue().events[1]->isWithdrawn);
    // Nor does an event of another kind give anything to show.
    EXPECT_EQ(plain.Use(Queue().events[1])->Count(), 0);
}

TEST_F(PresentationFramework, AUseByAnEntityOutsideTheBattleViewFailsAndTakesNothingFromTheQueue) {
    Show(2, 1, TeamId::Team2);
    // Made without Show, so this figure is neither initialised with the view nor known to it by an
    // id. Its presentations have no battle view whose queue they could read.
    auto& loose = engine::Node::Create("Loose").AddComponent<ManagedFigure>();
    auto& plain = loose.GetNode().AddComponent<BaseAbilityBehaviour>();
    // The double punch and the shots of a multiple attack gather their blows in ways of their own, from the same queue.
    auto& punch = loose.GetNode().AddComponent<DoublePunchAbilityBehaviour>();
    auto& shots = loose.GetNode().AddComponent<MultiAttackAbilityBehaviour>();
    Receive({Used(1, "Shot", 2), Damage(1, "Shot", 2, -10)});
    // The casts give the braced list a single element type; three pointers to different classes
    // would not let the loop deduce one.
    for (BaseAbilityBehaviour* presentation :
         {static_cast<BaseAbilityBehaviour*>(&plain), static_cast<BaseAbilityBehaviour*>(&punch),
          static_cast<BaseAbilityBehaviour*>(&shots)}) {
        SCOPED_TRACE(presentation->TypeName());
        // All three presentations are given the same waiting event. That works because a failed
        // use leaves the queue as it was, which the next line checks after each of them.
        EXPECT_THROW(presentation->Use(Queue().events[0]), NullReferenceException);
        EXPECT_FALSE(Queue().events[1]->isWithdrawn);
    }
}

// Taking a prop has two rules: a new prop replaces the one in the hand, and a failed attempt
// changes nothing. The second is checked against the copy that the successful part left in the
// right hand.
TEST_F(PresentationFramework, APropGoesIntoTheHandThatTheFigureHasAndOneThatCannotBeHeldFailsNamingWhy) {
    ManagedFigure& user = Show(1, 0);
    auto& holders = user.GetNode().AddComponent<BodyHolders>();
    engine::Node& hand = engine::Node::Create("RightHand", &user.GetNode());
    holders.RightHand = &hand;
    auto& presentation = user.GetNode().AddComponent<PropHolder>();
    // The pattern for the prop. What gets into the hand is a copy, which is why the same hammer
    // can be taken twice and two different nodes come back.
    engine::Node& hammer = engine::Node::Create("Hammer");
    const engine::OptionalHandle<engine::Node> prop(&hammer);

    // A second prop takes the place of the first.
    const engine::Handle<engine::Node> first(presentation.Equip(prop, PropHolder::Holder::RightHand));
    const engine::Handle<engine::Node> second(presentation.Equip(prop, PropHolder::Holder::RightHand));
    // Gives the engine a frame to free the replaced copy, so that its handle reads as empty below.
    fixture.engine.Step(1, 1.0f / 30);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Parent(), &hand);
    EXPECT_FALSE(first);

    // The message is part of the expectation: it has to tell an unset prop apart from a hand that
    // the figure does not have.
    struct Case {
        const char* name;
        engine::OptionalHandle<engine::Node> prop;
        PropHolder::Holder holder;
        const char* failure;
    };
    for (const Case& c : {
             Case{"a prop that the ability's asset leaves unset",
                  {},
                  PropHolder::Holder::RightHand,
                  "PropHolder: the prop to hold is not set on the ability's asset"},
             Case{"a hand that the figure lacks", prop, PropHolder::Holder::LeftHand,
                  "PropHolder: the fighter has no holder for a prop in its left hand"},
         }) {
        SCOPED_TRACE(c.name);
        // Both reasons to fail have to be found before the held prop is given up. Otherwise the
        // fighter would end this call with an empty hand.
        EXPECT_EQ(FailureOf([&] { presentation.Equip(c.prop, c.holder); }), c.failure);
        // A wrongly started removal would take effect in this frame, so the handle is looked at
        // only after it.
        fixture.engine.Step(1, 1.0f / 30);
        EXPECT_TRUE(second) << "the prop held stays";
    }
    // The pattern is not one of the copies and is not freed with them, so the test removes it
    // itself.
    hammer.DestroyNow();
}

// The same rule as for signature presentations, here for those that take their prop through
// EquipStuff: the node comes from the ability's asset, and an unset one fails with the class's
// name instead of leaving the hand empty without a word.
TEST_F(PresentationFramework, APropTakenInHandComesFromTheAbilitysAssetWhichMustSetIt) {
    ManagedFigure& user = Show(1, 0);
    auto& holders = user.GetNode().AddComponent<BodyHolders>();
    engine::Node& hand = engine::Node::Create("RightHand", &user.GetNode());
    holders.RightHand = &hand;
    auto& presentation = user.GetNode().AddComponent<HandProp>();
    engine::Node& sprayer = engine::Node::Create("Sprayer");
    const engine::Node* held = presentation.Equip(&sprayer);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->Parent(), &hand);
    EXPECT_EQ(FailureOf([&] { presentation.Equip(nullptr); }),
              "HandProp: the prop to hold is not set on the ability's asset");
    sprayer.DestroyNow();
}

// A change of action points is not a result that waits for a blow to land, so it is taken from the
// queue and started as soon as the use is gathered.
TEST_F(PresentationFramework, ChangesOfPointsStartAtOnceBesideThePresentation) {
    ManagedFigure& user = Show(1, 0);
    auto& plain = user.GetNode().AddComponent<BaseAbilityBehaviour>();
    Receive({Used(1, "Rush", 0),
             EntityActionPointsChangedEvent{.Entity = PlaycardIdentity(1), .ChangeSource = AbilityOf(1, "Rush")}});
    plain.Use(Queue().events[0]);
    EXPECT_TRUE(Queue().events[1]->isWithdrawn);
    // The one action in process is the change of points. The use is not among them, because the
    // test called Use itself and did not play the returned sequence.
    EXPECT_EQ(Queue().ActionsInProcess().size(), 1u);
    // A change of points opens no target record, even for the user that it belongs to.
    EXPECT_TRUE(plain.Effects()->targets.empty());
}

TEST_F(PresentationFramework, AnEffectTakenBackInTheSameCommandIsNotShown) {
    ManagedFigure& user = Show(1, 0);
    Show(2, 1, TeamId::Team2);
    auto& plain = user.GetNode().AddComponent<BaseAbilityBehaviour>();
    // The three effects differ only in their attribute, so the withdrawal further down can be
    // matched to the right one only by attribute, not by target and source alone.
    const auto applied = [](EffectAttribute attribute) {
        return EffectIsAppliedEvent{
            .Target = PlaycardIdentity(2), .Source = AbilityOf(1, "Curse"), .Attribute = attribute, .Value = -2};
    };
    // Three effects are applied, and the second one is taken back within the same command, before
    // anything has been shown.
    Receive({Used(1, "Curse", 2), applied(EffectAttribute::MeleeWeaponAccuracy),
             applied(EffectAttribute::MeleeDamageReduction), applied(EffectAttribute::HitPoints),
             EffectIsWithdrawedEvent{.Target = PlaycardIdentity(2),
                                     .Source = AbilityOf(1, "Curse"),
                                     .Attribute = EffectAttribute::MeleeDamageReduction}});
    plain.Use(Queue().events[0]);
    ASSERT_EQ(plain.Effects()->targets.size(), 1u);
    // The hit points show as a damage number instead.
    const auto& shown = plain.Effects()->targets[0].appliedEffects;
    // Of the three, one was taken back and one is a change of hit points, which leaves the
    // accuracy.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Attribute, EffectAttribute::MeleeWeaponAccuracy);
    // All three applied effects leave the queue, the two that are not listed as well. Left there,
    // the effect that was taken back would appear on its own later.
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(Queue().events[i]->isWithdrawn);
}

// The end of an animation can be reported before the sequence has reached its wait. Such an early
// report must be remembered, or the use would wait for an event that has already passed.
TEST_F(PresentationFramework, AUseWaitsForItsAnimationEvenWhenTheEventCameEarly) {
    PlayThroughFigures();
    ManagedFigure& user = Show(1, 0);
    Show(2, 3, TeamId::Team2);
    auto& manager = Manage(user);
    auto& waiting = user.GetNode().AddComponent<WaitingBehaviour>();
    waiting.Initialize(nullptr, AbilityType::Targeted);
    manager.Initialize({{engine::Handle<BaseAbilityBehaviour>(&waiting)}}).Forget();

    // The first waits for its animation's end; the second's animation ends before it reaches its wait.
    Receive({Used(1, "", 2), Damage(1, "", 2, -4)});
    // Three frames bring the sequence through its opening to the wait. The five frames further
    // down show that it stays there for as long as nobody releases it.
    fixture.engine.Step(3, 0.1f);
    EXPECT_TRUE(user.IsBusy());
    EXPECT_TRUE(waiting.IsSuspended("wait"));
    fixture.engine.Step(5, 0.1f);
    EXPECT_TRUE(user.IsBusy());
    waiting.Release();
    // PlayOut gives the number of frames it needed. Reaching the limit would mean that something
    // in the queue did not end, which is how these tests notice a stuck presentation.
    EXPECT_LT(fixture.PlayOut(0.1f, 10), 10);
    EXPECT_FALSE(user.IsBusy());
    EXPECT_FALSE(waiting.ActivatedAbility());

    Receive({Used(1, "", 2)});
    // A single frame starts the use but does not yet bring it to its wait, so the release below
    // comes too early on purpose.
    fixture.engine.Step(1, 0.1f);
    EXPECT_TRUE(waiting.ActivatedAbility());
    waiting.Release();
    // Without a memory of the early release this would run into the limit of 10 frames.
    EXPECT_LT(fixture.PlayOut(0.1f, 10), 10);
    EXPECT_FALSE(user.IsBusy());
    // Each use reports its end once, with the presentation that played it. A fighter is freed by
    // this report, so a missing one would leave it busy.
    EXPECT_EQ(user.completed, (std::vector<IAbilityBehaviour*>{&waiting, &waiting}));
    // Both uses were aimed at 2, and the zone holds it once: the second use does not add to what
    // the first one left.
    EXPECT_EQ(waiting.ImpactZone().size(), 1u);
}

// The second number given to Show is the place along the line. The entities stand at 1, 2 and 4,
// and the shot is aimed at the cell at 2, so there is one before the target, one on it and one
// beyond.
TEST_F(PresentationFramework, AShotPassesThoseOnItsLineAndBeyondItsTargetAndABlowOnlyThoseBefore) {
    ManagedFigure& user = Show(1, 0);
    ManagedFigure& between = Show(2, 1, TeamId::Team2);
    Show(3, 2, TeamId::Team2);
    ManagedFigure& beyond = Show(4, 4, TeamId::Team2);
    Show(5, 9, TeamId::Team2).at = {1, 0, 3};  // off the line
    auto& waiting = user.GetNode().AddComponent<WaitingBehaviour>();
    // Turns the handles into plain pointers, so that the result can be compared with a list in its
    // order.
    const auto ids = [](const auto& entities) {
        std::vector<IDynamicObject*> found;
        for (const auto& entity : entities) found.push_back(entity.Get());
        return found;
    };
    // The entity on the target cell itself is among those passed, along with the one before it and
    // the one beyond.
    EXPECT_EQ(ids(waiting.MissTargetsOf({0, 2}, false)),
              (std::vector<IDynamicObject*>{&between, View().GetEntityByID(3), &beyond}));
    // With isMelee set, the one at 4 drops out, since a blow does not reach past the cell that it
    // is aimed at.
    EXPECT_EQ(ids(waiting.MissTargetsOf({0, 2}, true)),
              (std::vector<IDynamicObject*>{&between, View().GetEntityByID(3)}));
}

// A cancel has to undo the busy state and the active mark itself, because the report that normally
// frees a fighter is not sent. Whoever cancels must not count on OnActionComplete.
TEST_F(PresentationFramework, ACancelFreesTheUserWithoutReportingTheEnd) {
    PlayThroughFigures();
    ManagedFigure& user = Show(1, 0);
    Show(2, 3, TeamId::Team2);
    auto& waiting = PresentWaiting(user);
    AbilityManager& manager = *user.abilities();
    manager.CancelAllAbility();  // nothing to cancel yet

    Receive({Used(1, "", 2)});
    // Brings the use to its wait, so that the cancel breaks off a suspended presentation and not
    // one that has yet to start.
    fixture.engine.Step(3, 0.1f);
    ASSERT_TRUE(user.IsBusy());
    manager.CancelAllAbility();
    EXPECT_FALSE(user.IsBusy());
    EXPECT_FALSE(waiting.ActivatedAbility());
    // No end was reported: the fighter was freed by the cancel alone.
    EXPECT_TRUE(user.completed.empty());

    const auto before = MemoryLogs::Contents().size();
    // The cancel has dropped the wait, so this late animation event finds no key. It must leave a
    // line in the log and do nothing else.
    waiting.Release();
    EXPECT_NE(LogSince(before).find("unsuspend key waitnot found"), std::string::npos);
    // The copy that the queue plays runs on, and ends.
    EXPECT_LT(fixture.PlayOut(0.1f, 10), 10);
}

// The damage and the death of another entity still have to be shown when the entity aimed at has
// no figure.
TEST_F(PresentationFramework, ATargetedUseWithoutItsTargetShowsItsEffectsAndEnds) {
    PlayThroughFigures();
    ManagedFigure& user = Show(1, 0);
    ManagedFigure& other = Show(3, 1, TeamId::Team2);
    auto& waiting = PresentWaiting(user);
    // The main target, 2, is not on screen.
    Receive({Used(1, "", 2), Damage(1, "", 3, -4), Died(1, "", 3)});
    // Nobody calls Release here. Without a target the presentation adds no wait, so it has to come
    // to its end by itself.
    EXPECT_LT(fixture.PlayOut(0.1f, 10), 10);
    EXPECT_EQ(user.completed, (std::vector<IAbilityBehaviour*>{&waiting}));
    // The model of a shown figure starts at 0 hit points unless a test sets it, so the value read
    // here is simply the change.
    EXPECT_EQ(other.model()->HitPoints, -4);
    ASSERT_EQ(other.blows.size(), 1u);
    EXPECT_EQ(other.deaths, 1);
}

TEST_F(PresentationFramework, AUseOnATargetAlreadyDeadStillPlaysTheDeathsItCaused) {
    PlayThroughFigures();
    ManagedFigure& user = Show(1, 0);
    // The figure is in the view but already dead, which is a different path from a target without
    // a figure: the target is found and still must not be waited for.
    Show(2, 3, TeamId::Team2).dead = true;
    ManagedFigure& other = Show(3, 1, TeamId::Team2);
    auto& waiting = PresentWaiting(user);
    Receive({Used(1, "", 2), Damage(1, "", 3, -4), Died(1, "", 3)});
    EXPECT_LT(fixture.PlayOut(0.1f, 10), 10);
    EXPECT_EQ(user.completed, (std::vector<IAbilityBehaviour*>{&waiting}));
    EXPECT_EQ(other.deaths, 1);
    // The death was taken into the use, which starts it. A second count would mean that the queue
    // had played the same death again.
    EXPECT_EQ(View().CountOf("OnDie"), 1);
}

TEST_F(PresentationFramework, AUseThatFailedShowsWhatItStillChanged) {
    // A chain that could not pull its foe in still hurt it, and killed another.
    PlayThroughFigures();
    ManagedFigure& user = Show(1, 0);
    ManagedFigure& foe = Show(2, 1, TeamId::Team2);
    ManagedFigure& other = Show(3, 2, TeamId::Team2);
    Manage(user);
    // A known starting value makes the expected life bar plain: 50 less 22 is 28.
    foe.model()->HitPoints = 50;
    // The end says that the use failed, yet its damage and its death have happened by the rules.
    // The presentation has taken these events from the queue, so if it skipped them because of the
    // failure, nobody would show them.
    Receive({Used(1, "Chain", 2), Damage(1, "Chain", 2, -22), Damage(1, "Chain", 3, -5), Died(1, "Chain", 3),
             Done(1, "Chain", 2, false)});
    EXPECT_LT(fixture.PlayOut(0.1f, 20), 20);
    EXPECT_EQ(foe.model()->HitPoints, 28) << "the life bar kept hit points that the foe had lost";
    EXPECT_EQ(foe.blows.size(), 1u);
    EXPECT_EQ(other.deaths, 1);
    EXPECT_TRUE(Queue().events.empty());
}

// The use is started by its holder's death and then broken off at its wait, with the damage
// gathered but not shown. ShowBrokenUse has to make up for that, exactly once.
TEST_F(PresentationFramework, ALastUseBrokenOffByItsHoldersFallStillShowsWhatItTookFromTheQueueOnce) {
    // The dying holder's last use waits for an animation that a falling figure never plays.
    PlayThroughFigures();
    ManagedFigure& user = Show(1, 0);
    ManagedFigure& foe = Show(2, 1, TeamId::Team2);
    PresentWaiting(user);
    AbilityManager& manager = *user.abilities();
    foe.model()->HitPoints = 50;
    Receive({Used(1, "", 2), Damage(1, "", 2, -22), Died(1, "", 2)});
    // Kept in a variable, because the event leaves the queue when the use starts and is needed
    // later to find its sequence.
    const WrapperPtr use = Queue().events.front();
    manager.ShowBrokenUse(use);  // not a use after a death
    Receive({Died(2, "Shot", 1)});
    // The two commands arrived under links of their own. A dying entity starts only uses that
    // share its death's link, so the waiting events are moved under that link.
    for (WrapperPtr& w : Queue().events) w->linkId = Queue().events.back()->linkId;
    manager.UseAbilitiesAfterDeath(Queue().events.back());
    ASSERT_TRUE(use->isWithdrawn);
    // Lets the use run up to its wait. The foe still has its 50 hit points afterwards, which
    // proves that the damage is being held and not already shown.
    fixture.engine.Step(3, 0.1f);
    ASSERT_EQ(foe.model()->HitPoints, 50);
    // The playing sequence is found by the event that it carries. The next check stops the test if
    // it is absent, since the iterator is dereferenced right after.
    const auto played = std::ranges::find(Queue().ActionsInProcess(), use, &SequenceOfAction::evt);
    ASSERT_NE(played, Queue().ActionsInProcess().end());
    (*played)->Break();

    // The second call must change nothing. Showing the damage twice would leave 6 hit points
    // instead of 28.
    for (int twice = 0; twice < 2; ++twice) manager.ShowBrokenUse(use);
    EXPECT_EQ(foe.model()->HitPoints, 28);
    EXPECT_EQ(foe.blows.size(), 1u);
    // Lets the foe's death, which the broken use had also taken from the queue, play to its end.
    fixture.PlayOut(0.1f, 10);
    EXPECT_EQ(foe.deaths, 1);
}

TEST_F(PresentationFramework, DamageShowsOnTheModelAndPlaysTheHitAsTheChangeAsks) {
    ManagedFigure& user = Show(1, 0);
    // The numbers take the colours of the battle's panels.
    auto& panels = engine::Node::Create("Panels", &View().GetNode()).AddComponent<HUDManager>();
    // Two clearly different colours that a default would hardly match, so a number in the wrong
    // one is noticed.
    panels.positiveValueColor = {0.1f, 0.8f, 0.7f, 1};
    panels.negativeValueColor = {0.9f, 0.2f, 0.3f, 1};
    // One change and what must come of it. Each figure starts with 50 hit points and 20 armour, so
    // a change of -3 to the armour gives 50 and 17.
    struct Row {
        std::int32_t hit, armor;
        bool playHitAnim;
        std::int32_t hitPoints, armorPoints;
        bool reaction;
        /// The numbers over the head, each with its attribute and whether it shows a gain.
        std::vector<std::tuple<EffectAttribute, std::string, bool>> marks;
    };
    // The reaction needs both a change that is not a gain of hit points and the caller's wish for
    // it: the heal of 5 plays none although it was asked for, and the loss of 8 plays none because
    // it was not. The numbers are written without their sign, and the colour tells a gain from a
    // loss.
    const Row rows[] = {
        // Armour only: the reaction plays, and only the armour changes.
        {0, -3, true, 50, 17, true, {{EffectAttribute::ArmorPoints, "3", false}}},
        // Nothing at all still plays the reaction, and shows a 0 as a gain.
        {0, 0, true, 50, 20, true, {{EffectAttribute::HitPoints, "0", true}}},
        {5, 0, true, 55, 20, false, {{EffectAttribute::HitPoints, "5", true}}},
        {-8,
         -2,
         false,
         42,
         18,
         false,
         {{EffectAttribute::HitPoints, "8", false}, {EffectAttribute::ArmorPoints, "2", false}}},
    };
    int id = 10;
    for (const Row& row : rows) {
        // A new figure for each row, so the counters of blows, updates and marks start from
        // nothing.
        ManagedFigure& target = Show(++id, 2, TeamId::Team2);
        auto& hud = engine::Node::Create("Hud").AddComponent<RecordingHud>();
        target.SetHUD(&hud);
        target.model()->HitPoints = 50;
        target.model()->ArmorPoints = 20;
        auto& plain = user.GetNode().AddComponent<BaseAbilityBehaviour>();
        // The second argument is the id of the one who strikes. The reaction turns on that
        // figure's place, which is checked below as the origin of the blow.
        plain.VisualizeDamage(id, 1, row.hit, row.armor, DamageType::Burn, AttackType::Attack3, row.playHitAnim);
        EXPECT_EQ(target.model()->HitPoints, row.hitPoints) << id;
        EXPECT_EQ(target.model()->ArmorPoints, row.armorPoints) << id;
        ASSERT_EQ(target.blows.size(), row.reaction ? 1u : 0u) << id;
        if (row.reaction) {
            EXPECT_EQ(target.blows[0].from, user.at);
            EXPECT_EQ(target.blows[0].damageType, DamageType::Burn);
        }
        // One update of the figure for each call, even where hit points and armour change
        // together.
        EXPECT_EQ(target.updates, 1);
        // Checked before the loop, because the loop reads the recorded marks by the indexes of the
        // expected ones.
        ASSERT_EQ(hud.marks.size(), row.marks.size()) << id;
        for (std::size_t i = 0; i < row.marks.size(); ++i) {
            const auto& [attribute, text, gain] = row.marks[i];
            EXPECT_EQ(hud.marks[i].attribute, attribute);
            EXPECT_EQ(hud.marks[i].text, text);
            EXPECT_EQ(hud.marks[i].textColor, gain ? panels.positiveValueColor : panels.negativeValueColor);
            EXPECT_EQ(hud.marks[i].iconColor, engine::Color::White());
            EXPECT_EQ(hud.marks[i].fontSize, 24);
        }
    }
}

// Three flags decide the caption and the sound. A critical strike takes the caption before a miss
// does, and the sound of a shot striking the ground needs a miss that is neither critical nor
// melee.
TEST_F(PresentationFramework, ACriticalHitOrAMissIsCaptionedAndOnlyAShotThatMissedIsHeard) {
    const Battle captioned(R"(
LocalizationString:
  - {Id: BattleCriticalHit, Text: {en-US: Critical, ru-RU: Crit}}
  - {Id: BattleMissed, Text: {en-US: Missed, ru-RU: Miss}}
)");
    // The captions are looked up in the game data of the view's services, so the view is pointed
    // at the data that holds these texts.
    View().services = &captioned.Services;
    ManagedFigure& user = Show(1, 0);
    auto& plain = user.GetNode().AddComponent<BaseAbilityBehaviour>();
    const LocalizationStringsGetter texts(captioned.Data());
    // An empty text would make a missing caption look like a right one.
    ASSERT_FALSE(texts.BattleMissed().empty());
    // Has to be alive before the first count, since requests for sounds show in the log only while
    // these warnings are written.
    const HeardSounds heard;
    const auto grounds = [] { return TimesAsked("Ground", SoundsSection::Hits); };
    struct Row {
        bool isCritical, isMiss, isMelee;
        std::vector<std::string> captions;
        bool heard;
    };
    // The second row is the telling one: a blow both critical and missed gets the critical caption
    // alone and stays silent. The fourth is silent because a blow does not strike the ground as a
    // shot does.
    const Row rows[] = {
        {true, false, true, {texts.BattleCriticalHit()}, false},
        {true, true, false, {texts.BattleCriticalHit()}, false},
        {false, true, false, {texts.BattleMissed()}, true},
        {false, true, true, {texts.BattleMissed()}, false},
        {false, false, false, {}, false},
    };
    int id = 10;
    for (const Row& row : rows) {
        ManagedFigure& target = Show(++id, 2, TeamId::Team2);
        auto& hud = engine::Node::Create("Hud").AddComponent<RecordingHud>();
        target.SetHUD(&hud);
        // Taken anew for each row, as the log keeps the requests of the rows before.
        const int before = grounds();
        plain.ShowWeaponHudInfo(id, row.isCritical, row.isMiss, row.isMelee);
        std::vector<std::string> captions;
        for (const HUDElement& mark : hud.marks) {
            captions.push_back(mark.text);
            // Captions are told from damage numbers by their look: white text on red.
            EXPECT_EQ(mark.textColor, engine::Color::White());
            EXPECT_EQ(mark.background, (engine::Color{1, 0, 0, 1}));
        }
        EXPECT_EQ(captions, row.captions) << id;
        EXPECT_EQ(grounds() - before, row.heard ? 1 : 0) << id;
    }
}

TEST_F(PresentationFramework, AMissedBlowThatWasAlsoCriticalIsCaptionedAsEachRowOfBlowsSays) {
    // Two shots of one use, one missed and one critical, leave both marks on the one entity.
    const Battle captioned(R"(
LocalizationString:
  - {Id: BattleCriticalHit, Text: {en-US: Critical, ru-RU: Crit}}
  - {Id: BattleMissed, Text: {en-US: Missed, ru-RU: Miss}}
)");
    const LocalizationStringsGetter texts(captioned.Data());
    // The first argument is a null pointer that carries only the presentation's type and is not
    // dereferenced. The last one is the call by which that presentation shows its results, given
    // by each caller because the two kinds have different ones.
    const auto captionsOf = [&](auto* kind, std::int32_t userId, const std::string& ability, auto strike) {
        using Presentation = std::remove_pointer_t<decltype(kind)>;
        // The user and its foe take two ids in a row, so calls with 1 and 3 use the pairs 1, 2 and
        // 3, 4 and do not share a figure.
        ManagedFigure& user = Show(userId, 0);
        ManagedFigure& foe = Show(userId + 1, 2, TeamId::Team2);
        auto& hud = engine::Node::Create("Hud").AddComponent<RecordingHud>();
        foe.SetHUD(&hud);
        auto& presentation = Present<Presentation>(user, ability);
        // Fills in what the miss and the critical strike have in common, so that both name the
        // same shot target and are gathered into one record.
        const auto shot = [&](auto event) {
            event.Ability = AbilityOf(userId, ability);
            event.Target = PlaycardIdentity(userId + 1);
            event.AbilityTemplateId = ability;
            event.TargetPosition = {0, userId + 1};
            return AnyOf<IEvent>(event);
        };
        // Use is called by hand and events of the earlier call may still be waiting. The length
        // before Receive is the index of this call's own use.
        const std::size_t before = Queue().events.size();
        Receive({Used(userId, ability, 0), shot(ShotMissTargetEvent{}), shot(ShotCriticalStrikeTargetEvent{}),
                 Done(userId, ability, 0, true)});
        presentation.Use(Queue().events.at(before));
        EXPECT_TRUE(presentation.ActivatedAbility()) << ability;
        // The captions' texts come from this game data.
        auto* const services = std::exchange(View().services, &captioned.Services);
        strike(presentation);
        // Put back before the lambda returns, so the next call starts with the stage's own
        // services.
        View().services = services;
        std::vector<std::string> captions;
        for (const HUDElement& mark : hud.marks) {
            // Other marks, such as numbers, may stand over the same head. Only the two captions in
            // question are compared.
            if (mark.text == texts.BattleCriticalHit() || mark.text == texts.BattleMissed()) {
                captions.push_back(mark.text);
            }
        }
        return captions;
    };
    // The crate's caption keeps the critical as the blow recorded it; the bomb's leaves it to blows that landed.
    EXPECT_EQ(captionsOf(static_cast<BlackmarketscoreAbilityBahaviour*>(nullptr), 1, "BlackMarketCrate",
                         [](BlackmarketscoreAbilityBahaviour& crate) { crate.ShowEffects(); }),
              std::vector<std::string>{texts.BattleCriticalHit()});
    // The same two shots as above, but the opposite caption: this kind asks whether the blow
    // landed before it calls it critical. Joining the two rules into one would change one of the
    // presentations.
    EXPECT_EQ(captionsOf(static_cast<LastSufferingAbilityBehaviour*>(nullptr), 3, "LastLaugh",
                         [](LastSufferingAbilityBehaviour& bomb) { bomb.OnExplodeLastSuffering(); }),
              std::vector<std::string>{texts.BattleMissed()});
}

// The sign of the change picks the sound and the kind of damage can silence it. Each row is
// measured by how much the two counts grow.
TEST_F(PresentationFramework, AHealIsHeardAsASpeechAndABlowOnTheBodyUnlessItBurns) {
    ManagedFigure& user = Show(1, 0);
    auto& plain = user.GetNode().AddComponent<BaseAbilityBehaviour>();
    const HeardSounds heard;
    struct Row {
        std::int32_t hit;
        DamageType damageType;
        int speeches, blows;
    };
    // A gain of 5 is spoken, a loss of 8 is heard on the body, the same loss by burning is silent,
    // and a change of 0 is neither a gain nor a loss.
    const Row rows[] = {
        {5, DamageType::SingleHit, 1, 0},
        {-8, DamageType::SingleHit, 0, 1},
        {-8, DamageType::Burn, 0, 0},
        {0, DamageType::Explode, 0, 0},
    };
    int id = 10;
    for (const Row& row : rows) {
        Show(++id, 2, TeamId::Team2);
        // Both counts are taken before the call, so that a row also proves which of the two sounds
        // was not asked for.
        const int speeches = TimesAsked("SpeechRegenVamp", SoundsSection::Speech);
        const int blows = TimesAsked("Body", SoundsSection::Hits);
        plain.VisualizeDamage(id, 1, row.hit, 0, row.damageType, AttackType::Attack1, true);
        EXPECT_EQ(TimesAsked("SpeechRegenVamp", SoundsSection::Speech) - speeches, row.speeches) << id;
        EXPECT_EQ(TimesAsked("Body", SoundsSection::Hits) - blows, row.blows) << id;
    }
}

// The name of a modification comes from the game data, so an unknown id can fail. The failure must
// come when the caption is needed and not before.
TEST_F(PresentationFramework, AWeaponModificationIsCaptionedByItsItemAndOneTheDataLacksFails) {
    const Battle modded(R"(
WeaponModificationTemplate:
  - Id: LongBarrel
    Item: {DisplayName: {en-US: Long barrel, ru-RU: Long barrel}}
    Restriction: RangedWeapon
)");
    // The presentation looks up the modification through the view's services, which by default do
    // not have this template.
    View().services = &modded.Services;
    ManagedFigure& user = Show(1, 0);
    ManagedFigure& target = Show(2, 1, TeamId::Team2);
    auto& hud = engine::Node::Create("Hud").AddComponent<RecordingHud>();
    target.SetHUD(&hud);
    auto& plain = user.GetNode().AddComponent<BaseAbilityBehaviour>();
    // The source is the modification itself, held by playcard 1, and not an ability. That is what
    // leads the presentation to look for an item's name.
    const auto by = [](const std::string& modification) {
        return IdentityRef(
            std::make_shared<Identity>("5", Text(modification), IdentityType::WeaponModification, PlaycardIdentity(1)));
    };
    const auto applied = [&](const std::string& modification, EffectAttribute attribute) {
        plain.ShowAppliedEffects(
            {.Target = PlaycardIdentity(2), .Source = by(modification), .Attribute = attribute, .Value = 1});
    };
    // An applied effect can also leave a mark with the attribute's icon. Such marks are left out,
    // so that only the captions are counted.
    const auto captions = [&] {
        std::vector<std::string> texts;
        for (const HUDElement& mark : hud.marks) {
            if (mark.icon != HUDIconType::Attribute) texts.push_back(mark.text);
        }
        return texts;
    };
    // The modification is for ranged weapons, and the effect is on ranged accuracy, so the item's
    // name is shown.
    applied("LongBarrel", EffectAttribute::RangedWeaponAccuracy);
    EXPECT_EQ(captions(), (std::vector<std::string>{"Long barrel"}));
    // A caption that is not shown needs no template; one that is shown fails on a modification the data lacks.
    applied("Silencer", EffectAttribute::MeleeWeaponAccuracy);
    // Still one caption: the unknown modification passed without a failure, because a melee effect
    // did not call for its name.
    EXPECT_EQ(captions().size(), 1u);
    EXPECT_THROW(applied("Silencer", EffectAttribute::RangedWeaponAccuracy), ArgumentException);
    // A change of status looks up the source's name by a path of its own, so its failure is
    // checked separately.
    EXPECT_THROW(plain.UpdateStatusEffect({.Entity = PlaycardIdentity(2),
                                           .ChangeSource = by("Silencer"),
                                           .OriginalStatusEffect = EffectStatus::None,
                                           .StatusEffect = EffectStatus::Stunned}),
                 ArgumentException);
}

// A status event carries the whole set before and the whole set after. The presentation has to act
// on the difference: what is in the new set alone is put on, and what is in the old set alone is
// taken off.
TEST_F(PresentationFramework, StatusChangesSetTheLooksThatTheyAddAndTakeBack) {
    ManagedFigure& user = Show(1, 0);
    ManagedFigure& target = Show(2, 1, TeamId::Team2);
    // A weapon of its own for the target, to show that a fighter who is stopped in mid-attack also
    // has the attack ended.
    auto& weapon = engine::Node::Create("Gun", &target.GetNode()).AddComponent<NotingWeapon>();
    target.SetWeapon(&weapon);
    auto& plain = user.GetNode().AddComponent<BaseAbilityBehaviour>();
    const auto change = [&](EffectStatus from, EffectStatus to) {
        plain.UpdateStatusEffect({.Entity = PlaycardIdentity(2), .OriginalStatusEffect = from, .StatusEffect = to});
    };
    // Two statuses arrive in one change, so each of them has to be handled, not just the first one
    // found.
    change(EffectStatus::None, EffectStatus::Frozen | EffectStatus::Stunned);
    EXPECT_TRUE(target.IsFrozen());
    EXPECT_TRUE(target.IsStanned());
    // Both added statuses end the attack, so the count is 2 after a single change.
    EXPECT_EQ(weapon.ended, 2);
    // One change takes back two looks and adds a third. Hidden works the other way round from the
    // rest: adding it makes the figure invisible, and taking it back shows it again.
    change(EffectStatus::Frozen | EffectStatus::Stunned, EffectStatus::Hidden);
    EXPECT_FALSE(target.IsFrozen());
    EXPECT_FALSE(target.IsStanned());
    EXPECT_FALSE(target.Visible());
    change(EffectStatus::Hidden, EffectStatus::None);
    EXPECT_TRUE(target.Visible());
}

// A look is borrowed from a pool when its status begins and returned when it ends. One that is not
// returned would stay on the figure and be missing from the pool's stock, so both places are
// checked.
TEST_F(PresentationFramework, BurningAndBleedingTakeTheirLooksFromThePoolsAndGiveThemBack) {
    // The looks are the battle's HUD manager's templates, whatever they are called.
    auto& panels = engine::Node::Create("Panels", &View().GetNode()).AddComponent<HUDManager>();
    // Makes a template and a pool with two of it. The name is what Pool::Find goes by later, so
    // each look needs a name of its own.
    const auto look = [](const char* name) {
        engine::Node& made = engine::Node::Create(name);
        Pool::CreatePool(&made, 2, EmptyActionType::ignore);
        return engine::Handle<engine::Node>(&made);
    };
    panels.fireStatusEffect_template = look("Flames");
    panels.fireStatusEffectContinue_template = look("Embers");
    panels.poisonedStatusEffect_template = look("Fumes");
    panels.bleedingStatusEffect_template = look("Drops");
    ManagedFigure& user = Show(1, 0);
    ManagedFigure& target = Show(2, 1, TeamId::Team2);
    auto& plain = user.GetNode().AddComponent<BaseAbilityBehaviour>();
    const auto change = [&](EffectStatus from, EffectStatus to) {
        plain.UpdateStatusEffect({.Entity = PlaycardIdentity(2), .OriginalStatusEffect = from, .StatusEffect = to});
    };
    // The looks hang on the target's node as children. The names are sorted, so the order in which
    // the looks were put on does not matter; this figure has no other children.
    const auto worn = [&] {
        std::vector<std::string> names;
        for (const engine::Node* child : target.GetNode().Children()) names.push_back(child->Name());
        std::ranges::sort(names);
        return names;
    };
    change(EffectStatus::None, EffectStatus::Burning | EffectStatus::Bleeding);
    // Three looks for two statuses, since burning wears two at once.
    EXPECT_EQ(worn(), (std::vector<std::string>{"Drops", "Embers", "Flames"}));
    // Bleeding is in both sets and so keeps its look, while the two of burning go and the one of
    // poison comes.
    change(EffectStatus::Burning | EffectStatus::Bleeding, EffectStatus::Bleeding | EffectStatus::Poisoned);
    EXPECT_EQ(worn(), (std::vector<std::string>{"Drops", "Fumes"}));
    change(EffectStatus::Bleeding | EffectStatus::Poisoned, EffectStatus::None);
    EXPECT_TRUE(worn().empty());
    // Both pieces are in stock again, the full number that the pool was made with.
    EXPECT_EQ(Pool::Find("Flames")->Stock().size(), 2u);
    EXPECT_EQ(Pool::Find("Fumes")->Stock().size(), 2u);

    // The ability's light is the manager's too, one of each polarity, lit where the entity stands.
    panels.PositiveVisualEffect_template = look("Glow");
    // The other polarity has a template too, so a mix-up of the two would light the wrong one
    // instead of none.
    panels.NegativeVisualEffect_template = look("Gloom");
    // The flag is for a positive ability; with false the negative light must be taken.
    plain.ShowAbilityLighting(2, false);
    ASSERT_EQ(Pool::Find("Gloom")->Used().size(), 1u);
    const engine::Node& lit = *Pool::Find("Gloom")->Used().front();
    EXPECT_TRUE(lit.IsActive());
    EXPECT_EQ(lit.Position(), target.GetNode().Position());
    // The other pool is untouched: one call lights one polarity.
    EXPECT_TRUE(Pool::Find("Glow")->Used().empty());
}

// A fighter is normally freed when its reload ends. Where the reload has no steps there is no such
// end, so the presentation has to report it itself.
TEST_F(PresentationFramework, AReloadWithNothingToReloadStillFreesTheFighter) {
    PlayThroughFigures();
    ManagedFigure& user = Show(1, 0);
    auto& manager = Manage(user);
    auto& reload = user.GetNode().AddComponent<ReloadAbilityBehaviour>();
    reload.Initialize(nullptr, AbilityType::Self);
    manager.Initialize({{engine::Handle<BaseAbilityBehaviour>(&reload)}}).Forget();
    // Set beforehand, to show that a reload also brings the fighter out of cover.
    user.covered = true;
    // The stand-in's reload has no steps, as a melee weapon's has none.
    Receive({Used(1, "", 0)});
    // A second use in a command of its own. It can play only if the first one let the fighter go.
    Receive({Used(1, "", 0)});
    EXPECT_LT(fixture.PlayOut(0.1f, 20), 20);
    EXPECT_FALSE(user.IsBusy());
    EXPECT_FALSE(user.IsCovered());
    // The end of a reload is reported without naming a presentation, once for each of the two
    // uses.
    EXPECT_EQ(user.completed, (std::vector<IAbilityBehaviour*>{nullptr, nullptr}));
}

TEST_F(PresentationFramework, TheManagerPlaysUnknownAbilitiesPlainlyButNotALastWord) {
    PlayThroughFigures();
    ManagedFigure& user = Show(1, 0);
    Show(2, 1, TeamId::Team2);
    Manage(user);
    // Marks the place in the log from which the messages of this test begin.
    const auto before = MemoryLogs::Contents().size();
    // The user's manager holds no presentation for either ability. The first is shown by the plain
    // one, which takes its damage, and the last word must be passed over without a message.
    Receive({Used(1, "Whistle", 2), Damage(1, "Whistle", 2, -1), Used(1, "LastWord", 0)});
    EXPECT_LT(fixture.PlayOut(0.1f, 20), 20);
    const std::string log = LogSince(before);
    EXPECT_NE(log.find("Whistle not found. It uses the BaseAbilityBehaviour"), std::string::npos);
    EXPECT_EQ(log.find("LastWord not found"), std::string::npos);
    // The plain presentation took on the id of what it showed, and reported its end.
    EXPECT_EQ(user.abilities()->DummyAbility()->TemplateId(), "Whistle");
    // One reported end for two uses, which shows that the last word was not played by the plain
    // presentation either.
    EXPECT_EQ(user.completed, (std::vector<IAbilityBehaviour*>{user.abilities()->DummyAbility()}));
}

// Two things about the default steps: a class that adds none of its own still shows the results,
// and an owner that is not a fighter can play them as well.
TEST_F(PresentationFramework, KindsWithoutStepsOfTheirOwnPlayTheDefaultOnAnyEntity) {
    PlayThroughFigures();
    // Placed stuff uses its abilities too; the default presentation asks nothing of a fighter.
    auto& barrel = engine::Node::Create("Barrel", &View().GetNode()).AddComponent<StubDynamicObject>();
    // Show makes fighters, so this object is set up by hand: it needs the view, an id and a place
    // in the view's map, where events look it up.
    barrel.Initialize(&View());
    barrel.model()->Id = 5;
    View().allEntities.Set(5, engine::Handle<IDynamicObject>(&barrel));
    ManagedFigure& user = Show(1, 0);
    ManagedFigure& ally = Show(2, 1);
    auto& manager = Manage(user);
    auto& jetpack = user.GetNode().AddComponent<JetpackAbilityBehaviour>();
    manager.Initialize({{engine::Handle<BaseAbilityBehaviour>(&jetpack)}}).Forget();
    auto& stuffs = barrel.GetNode().AddComponent<BaseAbilityBehaviour>();

    const auto before = MemoryLogs::Contents().size();
    // A positive change, so the use is a heal and must raise the hit points without a hit
    // reaction.
    Receive({Used(1, "", 2), Damage(1, "", 2, 6)});
    EXPECT_LT(fixture.PlayOut(0.1f, 10), 10);
    EXPECT_EQ(user.completed, (std::vector<IAbilityBehaviour*>{&jetpack}));
    EXPECT_EQ(ally.model()->HitPoints, 6);
    EXPECT_TRUE(ally.blows.empty());  // a heal plays no hit
    // The manager found the jetpack's own presentation and did not fall back to the plain one,
    // which would have written a line.
    EXPECT_EQ(LogSince(before).find("not found"), std::string::npos);

    // Built by hand, because here the ability's holder is an identity of the kind Stuff with id 5,
    // not a playcard.
    Receive({AbilityIsUsedEvent{
        .Ability = IdentityRef(std::make_shared<Identity>(
            "b", Text("Blast"), IdentityType::Ability,
            IdentityRef(std::make_shared<Identity>(5, Text("Barrel"), IdentityType::Stuff, nullptr)))),
        .AbilityTemplateId = "Blast"}});
    const SequencePtr blast = stuffs.Use(Queue().events.back());
    // The test plays the sequence itself in the loop that follows, so the queue must not start the
    // same use.
    Queue().events.back()->isWithdrawn = true;
    while (!blast->IsComplete) blast->Next();
    // The report reaches the object itself, and it names the presentation that played.
    EXPECT_EQ(barrel.completed, (std::vector<IAbilityBehaviour*>{&stuffs}));
    EXPECT_FALSE(stuffs.ActivatedAbility());
}

// Two conditions have to hold for a last use: the dying entity is its user, and it shares the
// death's link. Each of the other two uses breaks one of them.
TEST_F(PresentationFramework, ADyingEntityStartsOnlyItsOwnLastUsesOfTheDeathsLink) {
    ManagedFigure& dying = Show(1, 0);
    Show(2, 1, TeamId::Team2);
    Manage(dying);
    // All three events arrive in one command and so share a link. The last one is used by the
    // other entity, which is not dying.
    Receive({Died(2, "Shot", 1), Used(1, "Curse", 2), Used(2, "Curse", 1)});
    const auto waiting = Queue().events;
    Receive({Used(1, "Spite", 2)});
    // This use has the right user but is moved to a link that is not the death's.
    Queue().events.back()->linkId = 7;
    dying.abilities()->UseAbilitiesAfterDeath(waiting[0]);
    // The one that qualifies is marked and also removed from the queue, so it cannot be started a
    // second time.
    EXPECT_TRUE(waiting[1]->isWithdrawn);
    EXPECT_EQ(std::ranges::count(Queue().events, waiting[1]), 0);
    EXPECT_FALSE(waiting[2]->isWithdrawn);
    // The use under link 7 stays for its own turn, although the dying entity is its user.
    EXPECT_FALSE(Queue().events.back()->isWithdrawn);
    // No ability has been made operative for this manager, so it has none that could be shot at a
    // cell.
    EXPECT_FALSE(dying.abilities()->OperativeAbilityCanShotAtCell({}));
}

// Copy makes the new presentation on the manager's own node. The template gives the class and the
// field values, while the owner comes from the new place.
TEST_F(PresentationFramework, ACopyIsOfTheSameClassWithWhatTheTemplateSet) {
    ManagedFigure& user = Show(1, 0);
    auto& manager = Manage(user);
    auto& source = engine::Node::Create("Template").AddComponent<PoisonDartAbilityBehaviour>();
    // These values are set on the template and read back from the copy, to show that the fields
    // are carried over and not left at their defaults.
    source.attackAimNode = "Base Layer.Throw";
    source.attackLayer = 2;
    engine::Node& dart = engine::Node::Create("Dart", &source.GetNode());
    source.dependentObjects = {&dart};
    BaseAbilityBehaviour& copy = manager.Copy(source);
    EXPECT_EQ(copy.TypeName(), "PoisonDartAbilityBehaviour");
    // The copy sits beside the manager on the user's node and not on the template's.
    EXPECT_EQ(&copy.GetNode(), &user.GetNode());
    EXPECT_EQ(copy.attackAimNode, "Base Layer.Throw");
    EXPECT_EQ(copy.attackLayer, 2);
    ASSERT_EQ(copy.dependentObjects.size(), 1u);
    // The reference is carried over as it is: the copy points at the template's own dart and not
    // at a duplicate, so the template has to stay loaded while the copy uses it.
    EXPECT_EQ(copy.dependentObjects[0].Get(), &dart);
    EXPECT_EQ(copy.Owner(), &user);
}

TEST_F(PresentationFramework, LoadingTheAbilitiesPresentationsFailsWithoutGameData) {
    ManagedFigure& user = Show(1, 0);
    // Gives the model a real entity of the rules, so that the missing game data is what the
    // loading trips over.
    user.model()->UpdateData(battle.Spawn({.At = {0, 0}}));
    // The condition that this test is about. If the stage began to supply game data, the rest
    // would prove nothing.
    ASSERT_EQ(View().GameData(), nullptr);
    auto& manager = user.GetNode().AddComponent<AbilityManager>();
    // Passing nullopt asks the manager to load the presentations from the abilities' templates,
    // unlike the empty list that Manage passes.
    const engine::Task<> loading = manager.Initialize(std::nullopt);
    // The failure comes before the loading waits for anything, so the task is finished without a
    // single frame. It is kept inside the task and comes out when the result is asked for.
    ASSERT_TRUE(loading.IsDone());
    EXPECT_THROW(loading.Result(), ArgumentNullException);
    // The plain presentation is there all the same.
    EXPECT_NE(manager.DummyAbility(), nullptr);
}

// The weapon has to fire at each event of the animation, but the results of the use belong to the
// first one.
TEST_F(PresentationFramework, APoisonShotShowsItsResultsOnceHoweverOftenItFires) {
    PlayThroughFigures();
    ManagedFigure& user = Show(1, 0);
    ManagedFigure& target = Show(2, 3, TeamId::Team2);
    auto& weapon = engine::Node::Create("Gun", &user.GetNode()).AddComponent<NotingWeapon>();
    user.SetWeapon(&weapon);
    auto& manager = Manage(user);
    auto& poison = user.GetNode().AddComponent<PoisonBulletAbilityBehaviour>();
    manager.Initialize({{engine::Handle<BaseAbilityBehaviour>(&poison)}}).Forget();
    Receive({Used(1, "", 2), Damage(1, "", 2, -6)});
    // Enough frames for the use to pass its opening and start listening; an earlier shot event
    // would not be heard.
    fixture.engine.Step(4, 0.1f);
    user.GetNode().Send("OnShotAnimationStart");
    user.GetNode().Send("OnShotAnimationStart");
    // Both events reached the weapon, so showing the results once does not come from ignoring the
    // second shot.
    EXPECT_EQ(weapon.attacks, 2);
    // One helping of the damage; showing it with each shot would give -12.
    EXPECT_EQ(target.model()->HitPoints, -6);
    EXPECT_EQ(target.blows.size(), 1u);
    // Hidden by the test, so that its reappearance can be put down to the end of the use.
    weapon.visible = false;
    user.GetNode().Send("OnShotAnimationEnd");
    EXPECT_LT(fixture.PlayOut(0.1f, 10), 10);
    EXPECT_TRUE(weapon.visible);
    EXPECT_EQ(user.completed, (std::vector<IAbilityBehaviour*>{&poison}));
    // Once the use is over its events are not heard.
    user.GetNode().Send("OnShotAnimationStart");
    // The count has not moved: after its end the presentation no longer passes shot events to the
    // weapon.
    EXPECT_EQ(weapon.attacks, 2);
}

void PresentationFramework::Avenge(bool strikesBack) {
    // Both cases take the same path up to the list of events, so the only difference between them
    // is the waiting blow.
    PlayThroughFigures();
    ManagedFigure& avenger = Show(1, 0);
    ManagedFigure& killer = Show(2, 3, TeamId::Team2);
    auto& manager = Manage(avenger);
    auto& revenge = avenger.GetNode().AddComponent<RevengeAbilityBehaviour>();
    auto ability = std::make_shared<Ability>();
    ability->TemplateId = "Revenge";
    revenge.Initialize(ability, AbilityType::Targeted);
    manager.Initialize({{engine::Handle<BaseAbilityBehaviour>(&revenge)}}).Forget();
    // A frame before the first event lets the presentation start, so that its hold on the owner's
    // death is in place when the death arrives. The other tests of held-back deaths do the same.
    fixture.engine.Step(1, 0.1f);

    // The death comes first, and the blow follows under the same link. That shared link is what
    // lets the presentation find the blow while the death is being started.
    std::vector<AnyOf<IEvent>> events = {Died(2, "Shot", 1)};
    if (strikesBack) {
        events.push_back(Used(1, "Revenge", 2));
        events.push_back(Damage(1, "Revenge", 2, -9));
    }
    Receive(events);
    // While its blow is still to land, the avenger stands.
    fixture.engine.Step(2, 0.1f);
    // With a blow to strike the death is still held after two frames; without one it has already
    // played.
    EXPECT_EQ(avenger.deaths, strikesBack ? 0 : 1);
    EXPECT_LT(fixture.PlayOut(0.1f, 20), 20);
    // Exactly one death in both cases: the held one must be let go at the end, and it must not
    // play in addition to its own entry.
    EXPECT_EQ(avenger.deaths, 1);
    EXPECT_EQ(killer.model()->HitPoints, strikesBack ? -9 : 0);
    // A report is due only when the revenge was really used.
    EXPECT_EQ(avenger.completed.size(), strikesBack ? 1u : 0u);
}

// The killer must end at -9 with the avenger still dying once, after the blow and not before it.
TEST_F(PresentationFramework, ADyingAvengerStrikesBackFirstAndThenDiesOnce) { Avenge(true); }

// Placed stuff that blows up as it dies: the blast first, every target's result, then the stuff's own death, once.
template <class Blast>
void PresentationFramework::BlowUp(const std::string& ability, AttackType onTheCell, AttackType beside) {
    // Shared by the three kinds of blast. They differ in whom they throw into the air, which the
    // two attack types state: the first for the one on the aimed cell, the second for its
    // neighbour.
    PlayThroughFigures();
    ManagedFigure& charge = Show(1, 0, TeamId::Neutral);
    // Two on its cells in the battle world: one where the blast is aimed, one next to it.
    const auto standing = [this](std::int32_t id, Point cell) -> ManagedFigure& {
        // The figure is first shown by its id and then filled from a fighter of the rules at the
        // given cell, because the blast compares cells in the battle world.
        ManagedFigure& figure = Show(id, cell.X, TeamId::Team2);
        figure.model()->UpdateData(battle.Spawn(Fighter{.Team = TeamId::Team2, .At = cell}));
        // UpdateData took over the id of the fighter in the rules. The events name the figure by
        // the id given here, so it has to be set again.
        figure.model()->Id = id;
        return figure;
    };
    ManagedFigure& there = standing(3, {5, 5});
    ManagedFigure& next = standing(4, {6, 5});
    auto& blast = Present<Blast>(charge, ability);
    fixture.engine.Step(1, 0.1f);
    // The helper leaves the aimed cell unset, so the event is completed by hand before it is
    // received.
    AnyOf<IEvent> used = Used(1, ability, 0);
    used.Get<AbilityIsUsedEvent>().TargetPosition = {5, 5};
    // Shot by 2, it blows up and kills the one on its cell.
    Receive({Died(2, "Shot", 1), used, Damage(1, ability, 3, -130), Died(1, ability, 3), Damage(1, ability, 4, -10),
             Done(1, ability, 0, true)});
    fixture.engine.Step(1, 0.1f);
    // The death's own entry ended at once, and the blast started in its place in the same frame.
    EXPECT_EQ(View().CountOf("OnApplyAbility"), 1);
    // The target on the aimed cell was struck in the very first frame, before the charge itself
    // has gone.
    ASSERT_EQ(there.blows.size(), 1u);
    EXPECT_EQ(there.blows[0].damageType, DamageType::Explode);
    EXPECT_EQ(there.blows[0].attackType, onTheCell);
    ASSERT_EQ(next.blows.size(), 1u);
    EXPECT_EQ(next.blows[0].attackType, beside);
    // This model was filled from the rules and does not start at 0, so the loss is measured from
    // its full hit points.
    EXPECT_EQ(next.model()->HitPoints, next.model()->MaxHitPoints - 10);

    EXPECT_LT(fixture.PlayOut(0.1f, 20), 20);
    EXPECT_EQ(charge.deaths, 1);
    EXPECT_EQ(there.deaths, 1);
    EXPECT_EQ(next.deaths, 0);
    // One death for the charge and one for its victim. The entry that was held back does not count
    // a second time.
    EXPECT_EQ(View().CountOf("OnDie"), 2);
    EXPECT_FALSE(blast.HoldsDeath());
    // The hook served once: a later death of the same id plays as it stands.
    Receive({Died(2, "Shot", 1)});
    EXPECT_LT(fixture.PlayOut(0.1f, 20), 20);
    // Two in all: the first death, played after the blast, and this later one without a blast.
    EXPECT_EQ(charge.deaths, 2);
}

// The cell decides: the one at 5, 5 is thrown up, and its neighbour at 6, 5 gets an ordinary hit.
TEST_F(PresentationFramework, AChargeThrowsUpOnlyTheOneOnItsCellAndDiesAfterItsBlast) {
    BlowUp<C4ExplosionAbility>("C4Explosion", AttackType::ThrowUp, AttackType::Attack1);
}
// Being damaged is enough here, so both expected attack types are the same throw, also for the
// neighbour.
TEST_F(PresentationFramework, AMineThrowsUpEveryoneItDamagesAndDiesAfterItsBlast) {
    BlowUp<MineActivationAbility>("PersonnelMineExplosion", AttackType::ThrowUp, AttackType::ThrowUp);
}
TEST_F(PresentationFramework, ABarrelThrowsNobodyUpAndDiesAfterItsBlast) {
    BlowUp<StuffExplodeBarrelAbility>("BarrelExplosion", AttackType::Attack1, AttackType::Attack1);
}

// One held death sets off another. The barrel's death is part of the charge's results, and
// starting it has to pass through the barrel's own hold, just as a death from the queue would.
TEST_F(PresentationFramework, AChargeThatBlowsUpABarrelSetsOffTheBarrelsBlastBeforeEitherGoes) {
    PlayThroughFigures();
    ManagedFigure& charge = Show(1, 0, TeamId::Neutral);
    ManagedFigure& barrel = Show(5, 1, TeamId::Neutral);
    ManagedFigure& near = Show(3, 2, TeamId::Team2);
    Present<C4ExplosionAbility>(charge, "C4Explosion");
    Present<StuffExplodeBarrelAbility>(barrel, "BarrelExplosion");
    fixture.engine.Step(1, 0.1f);
    // All six events share one link. The barrel's blast stands behind its death, where the
    // barrel's presentation looks for it when that death is started.
    Receive({Died(2, "Shot", 1), Used(1, "C4Explosion", 0), Damage(1, "C4Explosion", 5, -10), Died(1, "C4Explosion", 5),
             Used(5, "BarrelExplosion", 0), Damage(5, "BarrelExplosion", 3, -15)});
    fixture.engine.Step(1, 0.1f);
    // Both blasts in the first frame: the charge's started the barrel's death, which started the barrel's blast.
    EXPECT_EQ(View().CountOf("OnApplyAbility"), 2);
    // Struck by the barrel, whose blast therefore has run before the barrel is gone.
    EXPECT_EQ(near.model()->HitPoints, -15);
    EXPECT_LT(fixture.PlayOut(0.1f, 20), 20);
    EXPECT_EQ(charge.deaths, 1);
    EXPECT_EQ(barrel.deaths, 1);
    // One for the charge and one for the barrel, although both were held back and started by other
    // entries than their own.
    EXPECT_EQ(View().CountOf("OnDie"), 2);
}

// The death waits for the end of the blast. A failed roll gives a blast without steps, and the
// death must be let go even then, or the charge would stay on the field.
TEST_F(PresentationFramework, AHeldBackDeathPlaysOnceEvenWhenTheBlastShowsNothing) {
    PlayThroughFigures();
    ManagedFigure& charge = Show(1, 0, TeamId::Neutral);
    auto& blast = Present<C4ExplosionAbility>(charge, "C4Explosion");
    fixture.engine.Step(1, 0.1f);
    Receive({Died(2, "Shot", 1), Used(1, "C4Explosion", 0),
             AbilityRollFailedEvent{.Ability = AbilityOf(1, "C4Explosion"), .AbilityTemplateId = "C4Explosion"}});
    EXPECT_LT(fixture.PlayOut(0.1f, 20), 20);
    EXPECT_EQ(charge.deaths, 1);
    // The hold is released together with the death, which keeps the following use from finding
    // anything to play.
    EXPECT_FALSE(blast.HoldsDeath());
    // Nor does a later use play it again.
    Receive({Used(1, "C4Explosion", 0)});
    EXPECT_LT(fixture.PlayOut(0.1f, 20), 20);
    // The count stays at 1: the second use had no held death left to end with.
    EXPECT_EQ(charge.deaths, 1);
}

// The hold asks for the owner's death and a use of the owner's ability under one link. The first
// death here has the wrong owner, and the second has its blast under another link.
TEST_F(PresentationFramework, ADeathOfAnotherOrAUseOfAnotherUnderAnotherLinkIsNotHeldBack) {
    PlayThroughFigures();
    ManagedFigure& charge = Show(1, 0, TeamId::Neutral);
    ManagedFigure& other = Show(5, 2, TeamId::Neutral);
    Present<C4ExplosionAbility>(charge, "C4Explosion");
    fixture.engine.Step(1, 0.1f);
    // Another's death, and then the charge's death with its blast in a later command, under another link.
    Receive({Died(2, "Shot", 5)});
    Receive({Died(2, "Shot", 1)});
    // Handed over separately from the death, so it gets a link of its own and cannot be what the
    // death waits for.
    Queue().OnViewEvents({Used(1, "C4Explosion", 0)});
    EXPECT_LT(fixture.PlayOut(0.1f, 30), 30);
    EXPECT_EQ(other.deaths, 1);
    // It died as usual, and the blast that came later did not make it die again.
    EXPECT_EQ(charge.deaths, 1);
}

// This blast shows less than the others: the damage to its victims is taken without a number or a
// hit. The deaths it caused must not be dropped along with that damage.
TEST_F(PresentationFramework, AFreezingBlastPlaysTheDeathsItCausedAndThenItsOwnersOnce) {
    PlayThroughFigures();
    ManagedFigure& owner = Show(1, 0);
    ManagedFigure& frozen = Show(3, 1, TeamId::Team2);
    Present<LiquidNitrogenAbilityBehaviour>(owner, "LiquidNitrogen");
    fixture.engine.Step(1, 0.1f);
    // The owner's death, its blast and the victim's death are under one link, and the end of the
    // use closes the gathering.
    Receive({Died(2, "Shot", 1), Used(1, "LiquidNitrogen", 0), Damage(1, "LiquidNitrogen", 3, -20),
             Died(1, "LiquidNitrogen", 3), Done(1, "LiquidNitrogen", 0, true)});
    EXPECT_LT(fixture.PlayOut(0.1f, 20), 20);
    // Its own damage shows no number and no hit, but the death it caused plays.
    EXPECT_TRUE(frozen.blows.empty());
    EXPECT_EQ(frozen.deaths, 1);
    EXPECT_EQ(owner.deaths, 1);
    // One for the victim and one for the owner, both started by the blast and not by entries of
    // their own.
    EXPECT_EQ(View().CountOf("OnDie"), 2);
    EXPECT_EQ(owner.completed.size(), 1u);
}

// The owner is also a target of its own blast, which sets this kind apart: its loss has to show on
// its model while its figure goes straight to its death.
TEST_F(PresentationFramework, AMinedVestBlowsUpWithItsOwnerWhoDiesOnceAfterTheBlast) {
    PlayThroughFigures();
    ManagedFigure& owner = Show(1, 0);
    ManagedFigure& near = Show(3, 1, TeamId::Team2);
    Present<CarMinedVestAbilityBehaviour>(owner, "MinedVest");
    fixture.engine.Step(1, 0.1f);
    // The blast hurts the owner by 5 and its neighbour by 20 in the same use, so the two can be
    // told apart below.
    Receive({Died(2, "Shot", 1), Used(1, "MinedVest", 0), Damage(1, "MinedVest", 1, -5), Damage(1, "MinedVest", 3, -20),
             Done(1, "MinedVest", 0, true)});
    fixture.engine.Step(1, 0.1f);
    EXPECT_EQ(near.blows.size(), 1u);
    // The owner's own loss shows in the same frame as the neighbour's hit.
    EXPECT_EQ(owner.model()->HitPoints, -5);
    EXPECT_LT(fixture.PlayOut(0.1f, 20), 20);
    EXPECT_EQ(owner.deaths, 1);
    EXPECT_EQ(View().CountOf("OnDie"), 1);
    // Its own blast takes its life without a hit reaction.
    EXPECT_TRUE(owner.blows.empty());
}

TEST_F(PresentationFramework, AnExplosivesExpertThrowsItsWaitingGrenadeAndThenDiesOnce) {
    // A second set of game data that knows the grenade. The fighter spawned from it has the
    // ability that the presentation looks for.
    Battle armed(R"(AbilityTemplate: [{Id: ItemGrenadeF1, Type: Ground}])");
    PlayThroughFigures();
    ManagedFigure& owner = Show(1, 0);
    owner.model()->UpdateData(armed.Spawn(Fighter{.Abilities = {"ItemGrenadeF1"}}));
    // Set again after UpdateData, which has filled the model with the other battle's entity; the
    // events call this figure 1.
    owner.model()->Id = 1;
    ManagedFigure& near = Show(3, 1, TeamId::Team2);
    Present<ExplosivesExpertAbilityBehaviour>(owner, "ExplosivesExpert");
    fixture.engine.Step(1, 0.1f);
    // The waiting use is that of the grenade and not of the ability which holds the death. The
    // presentation has to recognise it as one of its owner's grenades.
    Receive({Died(2, "Shot", 1), Used(1, "ItemGrenadeF1", 3), Damage(1, "ItemGrenadeF1", 3, -20)});
    fixture.engine.Step(1, 0.1f);
    // The death's own entry throws the grenade first; the grenade's entry never plays on its own.
    EXPECT_EQ(near.model()->HitPoints, -20);
    EXPECT_LT(fixture.PlayOut(0.1f, 20), 20);
    EXPECT_EQ(owner.deaths, 1);
    EXPECT_EQ(View().CountOf("OnDie"), 1);
    // The throw went through the view once. Had the grenade's own entry played as well, there
    // would be a second.
    EXPECT_EQ(View().CountOf("OnApplyAbility"), 1);
}

// The same events as before, but the owner's model has no such ability. The use that is waiting
// does not hold the death back on its own.
TEST_F(PresentationFramework, AnExplosivesExpertWithoutAGrenadeDiesAsUsual) {
    PlayThroughFigures();
    ManagedFigure& owner = Show(1, 0);
    Present<ExplosivesExpertAbilityBehaviour>(owner, "ExplosivesExpert");
    fixture.engine.Step(1, 0.1f);
    Receive({Died(2, "Shot", 1), Used(1, "ItemGrenadeF1", 3)});
    EXPECT_LT(fixture.PlayOut(0.1f, 20), 20);
    EXPECT_EQ(owner.deaths, 1);
    EXPECT_EQ(View().CountOf("OnDie"), 1);
}

TEST_F(PresentationFramework, AnAvengerWithNoBlowToStrikeDiesAtOnce) { Avenge(false); }

/// The charges of the grenade in the dying fighter's utility slot: a count, or none at all.
class DyingThrower : public PresentationFramework, public ::testing::WithParamInterface<std::optional<std::int32_t>> {};

// The throw is worth waiting for only if it can happen. With 2 charges the death waits for the
// animation; with 0, or with no count, it plays at once.
TEST_P(DyingThrower, HoldsItsDeathBackForTheThrowOnlyWhileTheGrenadeHasAChargeLeft) {
    const std::optional<std::int32_t> charges = GetParam();
    // A missing count is treated like an empty one here and not as an endless supply: only a
    // number above zero holds the death back.
    const bool heldBack = charges && *charges > 0;
    Battle armed(R"(AbilityTemplate: [{Id: ItemGrenadeF1, Type: Ground}])");
    PlayThroughFigures();
    ManagedFigure& owner = Show(1, 0);
    owner.model()->UpdateData(armed.Spawn(Fighter{.Abilities = {"ItemGrenadeF1"}}));
    owner.model()->Id = 1;
    // The grenade is made an item of the utility slot by its provider, since the presentation
    // looks for one in that slot. The number of charges is the only thing that differs between the
    // runs.
    for (const Shared<Ability>& ability : *owner.model()->data->Abilities()) {
        ability->ProvidedBy = std::make_shared<Identity>(7, Text("Grenade"), IdentityType::UtilityItem, nullptr);
        ability->Charges = charges;
    }
    Show(3, 1, TeamId::Team2);
    Present<GrenadeSuicideAbilityBehaviour>(owner, "ExplosivesExpert");
    fixture.engine.Step(1, 0.1f);

    // Here the use carries the id of the holding ability itself, unlike the expert above, whose
    // waiting use is the grenade's.
    Receive({Died(2, "Shot", 1), Used(1, "ExplosivesExpert", 3)});
    // Enough frames for a death that is not held to have played, while a held one still waits.
    fixture.engine.Step(3, 0.1f);
    // Held back, the death waits for the end of the throw's animation.
    EXPECT_EQ(owner.deaths, heldBack ? 0 : 1);
    // The throw's animation ends whenever its use plays.
    int frames = 0;
    // Runs until the queue is empty and nothing is in process. Twenty frames are the limit that
    // marks a death which was never let go.
    for (; frames < 20 && !(Queue().events.empty() && Queue().ActionsInProcess().empty()); ++frames) {
        // Sent in every frame, because the frame in which the throw begins to wait depends on
        // whether the death went first. An event that nobody waits for does no harm here.
        owner.GetNode().Send("OnGrenadeAbilityAnimationComplete");
        fixture.engine.Step(1, 0.1f);
    }
    EXPECT_LT(frames, 20);
    // Held or not, the fighter dies once.
    EXPECT_EQ(owner.deaths, 1);
    EXPECT_EQ(View().CountOf("OnDie"), 1);
}

// A supply, an empty supply and no count at all: the last two have to behave alike.
INSTANTIATE_TEST_SUITE_P(Charges, DyingThrower,
                         ::testing::Values(std::optional<std::int32_t>(2), std::optional<std::int32_t>(0),
                                           std::optional<std::int32_t>()));

// The spawned object's id is what the tests compare; the template is the same for all.
AnyOf<IEvent> Spawned(std::int32_t stuff) { return StuffIsSpawnedEvent{.StuffId = stuff, .StuffTemplateId = "Mine"}; }

// The spawn is taken from the queue when the use starts, but the object appears at the animation's
// moment. The animation's end is a separate event, and the use lasts until then.
TEST_F(PresentationFramework, AMineIsSetDownAtItsMomentFromTheFirstWaitingSpawn) {
    PlayThroughFigures();
    ManagedFigure& user = Show(1, 0);
    auto& mine = Present<MineAbilityBehaviour>(user, "ItemPlaceMine");
    // Lets the presentation start, so that the two events below reach it while it has no use to
    // play.
    fixture.engine.Step(1, 0.1f);
    // Before any use its events change nothing.
    user.GetNode().Send("OnSetupStuff");
    user.GetNode().Send("OnStuffAbilityAnimationComplete");
    EXPECT_TRUE(View().spawnedStuff.empty());

    Receive({Used(1, "ItemPlaceMine", 0), Spawned(7)});
    // A second spawn in a command of its own. The use must take the first one and leave this one
    // alone.
    Receive({Spawned(8)});
    fixture.engine.Step(2, 0.1f);
    // The use has begun, and the object is still held back for the moment in the animation.
    EXPECT_TRUE(View().spawnedStuff.empty());
    user.GetNode().Send("OnSetupStuff");
    EXPECT_EQ(View().spawnedStuff, std::vector<std::int32_t>{7});
    fixture.engine.Step(2, 0.1f);
    // Setting the object down does not end the use; the fighter is still in its animation.
    EXPECT_TRUE(user.completed.empty());
    user.GetNode().Send("OnStuffAbilityAnimationComplete");
    EXPECT_LT(fixture.PlayOut(0.1f, 10), 10);
    EXPECT_EQ(user.completed, (std::vector<IAbilityBehaviour*>{&mine}));
    // The first spawn was the use's; the other plays on its own.
    EXPECT_EQ(View().CountOf("OnSpawnStuff"), 1);
}

// For an enemy's use the object goes down without waiting for any event of an animation, so
// nothing is sent to the figure here.
TEST_F(PresentationFramework, AnEnemysMineAppearsAtOnceWithoutAScene) {
    PlayThroughFigures();
    ManagedFigure& enemy = Show(1, 0, TeamId::Team2);
    // The presentation goes by this mark on the model, so it is set explicitly in addition to the
    // team.
    enemy.model()->IsEnemy = true;
    Present<MineAbilityBehaviour>(enemy, "ItemPlaceMine");
    fixture.engine.Step(1, 0.1f);
    Receive({Used(1, "ItemPlaceMine", 0), Spawned(7)});
    fixture.engine.Step(1, 0.1f);
    EXPECT_EQ(View().spawnedStuff, std::vector<std::int32_t>{7});
    EXPECT_LT(fixture.PlayOut(0.1f, 10), 10);
    // The spawn was taken by the use. Left in the queue, it would have put the same object down a
    // second time.
    EXPECT_EQ(View().CountOf("OnSpawnStuff"), 0);
}

// A use that cannot be built must not stop the battle: the queue reports it, drops it and goes on
// with what follows.
TEST_F(PresentationFramework, PlacingWithoutAWaitingSpawnSaysSoAndTheBattlePlaysOn) {
    PlayThroughFigures();
    ManagedFigure& user = Show(1, 0);
    auto& mine = Present<MineAbilityBehaviour>(user, "ItemPlaceMine");
    fixture.engine.Step(1, 0.1f);
    const auto before = MemoryLogs::Contents().size();
    // A use without the spawn that it needs to set something down.
    Receive({Used(1, "ItemPlaceMine", 0)});
    // Something to play after the failed use, to prove that the queue has moved on.
    Receive({Died(2, "Shot", 1)});
    EXPECT_LT(fixture.PlayOut(0.1f, 10), 10);
    // The use fails, and the queue reports the failure and drops the use.
    const std::string log = LogSince(before);
    // Two messages are expected: the queue's, that the sequence could not be built, and the reason
    // below it, that no spawn was waiting.
    EXPECT_NE(log.find("could not be built"), std::string::npos) << log;
    EXPECT_NE(log.find("StuffIsSpawnedEvent not found"), std::string::npos) << log;
    EXPECT_TRUE(View().spawnedStuff.empty());
    // The failed use does not stay marked as active, which would leave the presentation looking
    // busy.
    EXPECT_FALSE(mine.ActivatedAbility());
    // What came after it played.
    EXPECT_EQ(user.deaths, 1);
    // No event is left counted under the last link, so nothing later has to wait for it.
    EXPECT_EQ(Queue().LinkCount(Queue().LastLinkId()), 0);
}

// One presentation looks after several bombs at once and has to remember which victim wears which.
// A bomb waits for damage by its own ability to its own victim.
TEST_F(PresentationFramework, EachTimeBombBlowsUpOnItsOwnVictimWhenItsDamageComes) {
    PlayThroughFigures();
    ManagedFigure& user = Show(1, 0);
    ManagedFigure& first = Show(3, 2, TeamId::Team2);
    ManagedFigure& second = Show(4, 3, TeamId::Team2);
    auto& bombs = Present<TicTacBombAbilityBehaviour>(user, "TicTacBomb");
    // The template's bomb, given by hand; each victim gets a copy with the same name, by which the
    // checks find it.
    bombs.stuff = engine::Handle<engine::Node>(&engine::Node::Create("Bomb"));
    fixture.engine.Step(1, 0.1f);
    // A bomb on each, one use after the other.
    for (const std::int32_t victim : {3, 4}) {
        Receive({Used(1, "TicTacBomb", victim), Done(1, "TicTacBomb", victim, true)});
        // Brings the use to the point where the animation's event is listened for. Sent earlier,
        // it would put no bomb on the victim.
        fixture.engine.Step(4, 0.1f);
        user.GetNode().Send("OnPutBomb");
        EXPECT_LT(fixture.PlayOut(0.1f, 20), 20);
    }
    // Checked with an ASSERT, since the later absence of a bomb means something only if it was
    // there before.
    ASSERT_NE(first.GetNode().FindDescendant("Bomb"), nullptr);
    ASSERT_NE(second.GetNode().FindDescendant("Bomb"), nullptr);
    // The first victim's damage comes: its own bomb goes, and the second one's stays for its own.
    Receive({Damage(1, "TicTacBomb", 3, -20)});
    EXPECT_LT(fixture.PlayOut(0.1f, 20), 20);
    // Gone with its damage, while the other victim's bomb is untouched by it.
    EXPECT_EQ(first.GetNode().FindDescendant("Bomb"), nullptr);
    EXPECT_NE(second.GetNode().FindDescendant("Bomb"), nullptr);
    // Damage to the second victim, but by another ability; both the victim and the ability have to
    // match.
    Receive({Damage(1, "Shot", 4, -5)});
    EXPECT_LT(fixture.PlayOut(0.1f, 20), 20);
    EXPECT_NE(second.GetNode().FindDescendant("Bomb"), nullptr) << "other damage leaves the bomb waiting";
    Receive({Damage(1, "TicTacBomb", 4, -20)});
    EXPECT_LT(fixture.PlayOut(0.1f, 20), 20);
    EXPECT_EQ(second.GetNode().FindDescendant("Bomb"), nullptr);
    // The damage that comes later is not part of any use, so all three changes play as entries of
    // their own and the bombs react to them.
    EXPECT_EQ(View().CountOf("OnHitPointsChanged"), 3);
}

// The trap is the user and the one who stepped into it is the target, on the same place as the
// trap. No animation event is sent, so the whole use has to run by itself.
TEST_F(PresentationFramework, ATrapShowsWhomItCaughtAndStartsTheirDeaths) {
    PlayThroughFigures();
    ManagedFigure& trap = Show(1, 0, TeamId::Neutral);
    ManagedFigure& caught = Show(3, 0, TeamId::Team2);
    Present<TrapActivationAbility>(trap, "SpringtrapSlamming");
    fixture.engine.Step(1, 0.1f);
    // The use, its damage, the death and the end arrive together, and the damage and the death are
    // both shown by the trap's presentation.
    Receive({Used(1, "SpringtrapSlamming", 3), Damage(1, "SpringtrapSlamming", 3, -25),
             Died(1, "SpringtrapSlamming", 3), Done(1, "SpringtrapSlamming", 3, true)});
    EXPECT_LT(fixture.PlayOut(0.1f, 10), 10);
    ASSERT_EQ(caught.blows.size(), 1u);
    // The kind of damage picks the reaction, so a trap must not pass its blow on as an ordinary
    // hit or an explosion.
    EXPECT_EQ(caught.blows[0].damageType, DamageType::Trap);
    EXPECT_EQ(caught.blows[0].attackType, AttackType::Attack1);
    EXPECT_EQ(caught.model()->HitPoints, -25);
    // The death was taken into the use, and the use has to start it, exactly once.
    EXPECT_EQ(caught.deaths, 1);
}

}  // namespace
}  // namespace scorvex::test
