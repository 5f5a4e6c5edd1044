// The presentations of shots and strikes that the table cannot tell apart: one-off shots, strikes, uses cancelled
// midway, critical shots and a strike back before a death.

#include "tests/client/battle/presentation_fixture.h"

namespace scorvex::test {
namespace {

/// The one-off shots whose looks the table cannot tell apart; the frame.
using ShippedShots = ShippedBattle<::testing::TestWithParam<float>>;

TEST_P(ShippedShots, ARussianRouletteShowsItsLoserOnce) {
    const float frame = GetParam();
    // The rules' draw for this command picks the user: the one death is its own.
    const Case roulette{.name = "Roulette", .user = "Domino", .ability = "RussianRoulette", .foeDies = true};
    const auto [userEntity, foeEntity] = Meet(roulette);
    StandInFighter& user = Show(userEntity, Arms::Gun, false);
    StandInFighter& foe = Show(foeEntity, Arms::Gun, true);
    // The use plays on after its user fell, so that the shot at the target comes too.
    View().onApplyAbility = [this](const WrapperPtr& e) {
        IDynamicObject* shooter = View().GetEntityByID(e->sourceId);
        SequencePtr sequence = shooter ? shooter->UseAbility(e) : std::make_shared<SequenceOfAction>();
        sequence->SetEvent(e);
        return sequence;
    };
    Use(roulette, userEntity, foeEntity);

    EXPECT_LT(fixture.PlayOut(frame, static_cast<int>(30 / frame)), static_cast<int>(30 / frame));
    EXPECT_EQ(Queue().LinkCount(0), 0);
    // The shot at itself shows its loss and its fall; the shot at the target does not show them again.
    EXPECT_EQ(std::ranges::count_if(user.blows, [](const auto& blow) { return !blow.dodged; }), 1);
    EXPECT_EQ(user.deaths, 1);
    EXPECT_EQ(View().CountOf("OnDie"), 1);
    EXPECT_EQ(foe.deaths, 0);
}

TEST_P(ShippedShots, AtGunpointTakesAThirdAShotAndTheArmourOnce) {
    const float frame = GetParam();
    const Case burst{.name = "Burst", .user = "Sheriff", .ability = "AtGunpoint"};
    const auto [userEntity, foeEntity] = Meet(burst);
    foeEntity.Entity().AddComponent(ArmorComponent{.MaxArmorPoints = 20, .ArmorPoints = 20});
    foeEntity.Refresh();
    Show(userEntity, Arms::Gun, false);
    StandInFighter& foe = Show(foeEntity, Arms::Gun, true);
    const std::int32_t hitPointsBefore = foe.model()->HitPoints;
    Use(burst, userEntity, foeEntity);
    const std::int32_t lost = foeEntity.Health()->HitPoints - hitPointsBefore;
    ASSERT_LT(lost, 0);
    ASSERT_LT(foeEntity.Armor()->ArmorPoints, 20);

    EXPECT_LT(fixture.PlayOut(frame, static_cast<int>(30 / frame)), static_cast<int>(30 / frame));
    // Three shots, the first two floating a third of the loss, rounded toward zero, and the last what is left, so
    // that the figure ends with the hit points that the rules have; the armour goes once.
    ASSERT_NE(lost % 3, 0) << "a loss that three does not divide shows what the last shot must make up";
    ASSERT_EQ(foe.blows.size(), 3u);
    EXPECT_EQ(foe.blows[0].damage, lost / 3);
    EXPECT_EQ(foe.blows[1].damage, lost / 3);
    EXPECT_EQ(foe.blows[2].damage, lost - 2 * (lost / 3));
    EXPECT_EQ(foe.model()->HitPoints, foeEntity.Health()->HitPoints);
    EXPECT_EQ(foe.model()->ArmorPoints, foeEntity.Armor()->ArmorPoints);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedShots, ::testing::Values(1.0f / 30, 0.25f));

/// The melee strikes that the table cannot tell apart; the frame.
using ShippedStrikes = ShippedBattle<::testing::TestWithParam<float>>;

TEST_P(ShippedStrikes, ADoublePunchStartsADeathThatNeitherOfItsBlowsShows) {
    const float frame = GetParam();
    // The friend beside the user stands in for a third entity that the command killed.
    const Case punch{.name = "Punch", .user = "Ludmila", .ability = "DoublePunch", .atAlly = true};
    const auto [userEntity, foeEntity] = Meet(punch);
    Show(userEntity, Arms::Knife, false);
    Show(foeEntity, Arms::Gun, true);
    StandInFighter& third = Show(*ally, Arms::Gun, false);
    UseTargetedAbilityCommand use(userEntity.Id(), "DoublePunch", foeEntity.Id());
    ASSERT_EQ(battle.Refusals(use), std::vector<std::string>());
    battle.Run(use);
    // Gathered after both blows, as an entry of its own that no blow's handler shows.
    std::vector<AnyOf<IEvent>> events = battle.AllEvents();
    const auto used = std::ranges::find_if(events, [](const AnyOf<IEvent>& e) { return e.As<AbilityIsUsedEvent>(); });
    ASSERT_NE(used, events.end());
    const IdentityRef ability = used->As<AbilityIsUsedEvent>()->Ability;
    const auto done =
        std::ranges::find_if(events, [](const AnyOf<IEvent>& e) { return e.As<AbilityHasBeenUsedEvent>(); });
    ASSERT_NE(done, events.end());
    events.insert(done, EntityHasDiedEvent{.Entity = ally->Identity(), .DamageSource = ability});
    Queue().OnCommandExecutedEvent(
        Executed(battle.Services, std::make_shared<UseTargetedAbilityCommand>(use), std::move(events)));

    EXPECT_LT(fixture.PlayOut(frame, static_cast<int>(30 / frame)), static_cast<int>(30 / frame));
    EXPECT_EQ(third.deaths, 1);
    EXPECT_EQ(View().CountOf("OnDie"), 1);
    EXPECT_EQ(Queue().LinkCount(0), 0);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedStrikes, ::testing::Values(1.0f / 30, 0.25f));

/// Uses cancelled while their prop is out, waiting on their animation; the frame.
using CancelledUses = ShippedBattle<::testing::TestWithParam<std::tuple<Case, float>>>;

TEST_P(CancelledUses, LetGoOfTheirWaitAndTheirPropAndStillEnd) {
    const auto& [c, frame] = GetParam();
    const auto [userEntity, foeEntity] = Meet(c);
    StandInFighter& user = Show(userEntity, c.arms, false);
    Show(foeEntity, Arms::Gun, true);
    ShowThrough(user, c);
    Use(c, userEntity, foeEntity);
    auto* shown = dynamic_cast<SignatureAbilityBehaviour*>(PresentationOf(user, c));
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->TypeName(), c.presentation);

    const int limit = static_cast<int>(30 / frame);
    int frames = 0;
    for (; frames < limit && !shown->Prop(); ++frames) fixture.engine.Step(1, frame);
    ASSERT_NE(shown->Prop(), nullptr) << "the prop never came out";
    const engine::Handle<engine::Node> prop(shown->Prop());
    shown->Cancel();
    EXPECT_FALSE(shown->ActivatedAbility());

    EXPECT_LT(fixture.PlayOut(frame, limit), limit) << "the cancelled use never ended";
    EXPECT_EQ(Queue().LinkCount(0), 0);
    EXPECT_FALSE(prop);
    EXPECT_EQ(shown->Prop(), nullptr);
    EXPECT_FALSE(user.IsBusy());
    EXPECT_EQ(std::ranges::count(user.completed, shown), 1);
    if (auto* weapon = dynamic_cast<StandInWeapon*>(user.Weapon())) EXPECT_TRUE(weapon->visible);
}

const Case CancelledCases[] = {
    // Held at its suspension.
    {.name = "AHammerBlow",
     .user = "Sexton",
     .ability = "OpenFracture",
     .arms = Arms::CrushingBat,
     .presentation = "HammerAbilityBehaviour"},
    // Held at the wait for the prop's impact.
    {.name = "AKneeBreaker",
     .user = "Sexton",
     .ability = "OpenFracture",
     .arms = Arms::CrushingBat,
     .presentation = "BreakKneesAbilityBehaviour",
     .shownBy = "Battle/Abilities/BreakKnees"},
};

INSTANTIATE_TEST_SUITE_P(Shipped, CancelledUses,
                         ::testing::Combine(::testing::ValuesIn(CancelledCases), ::testing::Values(1.0f / 30, 0.25f)),
                         CaseName);

/// A head panel that keeps what floats up from it, in order.
class KeptFloats final : public StubHUDLayout {
public:
    static const RecordType& Table();
    void AddFloatValue(const HUDElement& element) override { floats.push_back(element); }
    std::vector<HUDElement> floats;
};
SCORVEX_COMPONENT(KeptFloats, HUDLayout)

/// Shots whose critical text floats up before their numbers; the frame.
using CriticalShots = ShippedBattle<::testing::TestWithParam<std::tuple<Case, float>>>;

TEST_P(CriticalShots, FloatTheirCriticalTextBeforeTheirNumbers) {
    const auto& [c, frame] = GetParam();
    const auto [userEntity, foeEntity] = Meet(c);
    const auto gun = userEntity.RangedWeapon();
    ASSERT_TRUE(gun);
    gun->Accuracy = 1;
    gun->CriticalStrikeChance = 1;
    Show(userEntity, Arms::Gun, false);
    StandInFighter& foe = Show(foeEntity, Arms::Gun, true);
    auto& panel = foe.GetNode().AddComponent<KeptFloats>();
    foe.SetHUD(engine::Handle<HUDLayout>(&panel));
    Use(c, userEntity, foeEntity);
    ASSERT_TRUE(std::ranges::any_of(battle.Events<ShotHitTargetEvent>(), [](const auto& hit) {
        return hit.IsCriticalStrike;
    })) << "the shot was not critical";

    EXPECT_LT(fixture.PlayOut(frame, static_cast<int>(30 / frame)), static_cast<int>(30 / frame));
    ASSERT_NE(View().GameData(), nullptr);
    const std::string critical = LocalizationStringsGetter(*View().GameData()).BattleCriticalHit();
    const auto& floats = panel.floats;
    const auto text = std::ranges::find_if(floats, [&](const HUDElement& e) { return e.text == critical; });
    const auto number = std::ranges::find_if(floats, [](const HUDElement& e) {
        return e.icon == HUDIconType::Attribute && e.attribute == EffectAttribute::HitPoints;
    });
    ASSERT_NE(text, floats.end());
    ASSERT_NE(number, floats.end());
    EXPECT_LT(text - floats.begin(), number - floats.begin());
}

const Case CriticalCases[] = {
    {.name = "CuttingWings", .user = "Moth", .ability = "CuttingWings", .foeAt = {.X = 10, .Y = 14}},
    {.name = "TheWrathOfTheCartel", .user = "Valdoro", .ability = "WrathoftheCartel"},
};

INSTANTIATE_TEST_SUITE_P(Shipped, CriticalShots,
                         ::testing::Combine(::testing::ValuesIn(CriticalCases), ::testing::Values(1.0f / 30, 0.25f)),
                         CaseName);

using ShippedAvenger = ShippedBattle<::testing::TestWithParam<float>>;

TEST_P(ShippedAvenger, StrikesBackBeforeItsDeathPlays) {
    const float frame = GetParam();
    auto sheriffEntity = battle.Spawn(ShippedPlaycard("Sheriff", TeamId::Team2, {10, 12}));
    auto bishopEntity = battle.Spawn(ShippedPlaycard("Bishop", TeamId::Team1, {10, 10}));
    battle.Start();
    sheriffEntity.Health()->HitPoints = 5;
    StandInFighter& sheriff = Show(sheriffEntity, Arms::Gun, true);
    StandInFighter& bishop = Show(bishopEntity, Arms::Gun, false);
    UseTargetedAbilityCommand shot(bishopEntity.Id(), "RangedAttack", sheriffEntity.Id());
    ASSERT_EQ(battle.Refusals(shot), std::vector<std::string>());
    battle.Run(shot);
    const auto uses = battle.Events<AbilityIsUsedEvent>();
    ASSERT_EQ(std::ranges::count(uses, Text("Revenge"), &AbilityIsUsedEvent::AbilityTemplateId), 1);
    Publish(std::make_shared<UseTargetedAbilityCommand>(shot));

    // Struck, the sheriff stands until its own shot has hit.
    for (int frames = 0; frames < 200 && !sheriff.dead; ++frames) fixture.engine.Step(1, frame);
    EXPECT_TRUE(std::ranges::any_of(bishop.blows, [](const auto& blow) { return !blow.dodged; }));
    EXPECT_LT(fixture.PlayOut(frame, 200), 200);
    EXPECT_EQ(sheriff.deaths, 1);
    EXPECT_EQ(View().CountOf("OnDie"), 1);
    EXPECT_FALSE(bishop.IsBusy());
    EXPECT_EQ(Queue().LinkCount(0), 0);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedAvenger, ::testing::Values(1.0f / 30, 0.25f));

}  // namespace
}  // namespace scorvex::test
