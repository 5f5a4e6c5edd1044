/*
 * Checks the battle records of the game data: what they inherit, how absent texts read, how their
 * formulas are evaluated, and how zones and grids become cells. Some tests load records from small
 * data, others build a record by hand and give it a formula through SetFormula. Formulas that take
 * world objects receive small structs with a single Number, which BattleTypes registers under the
 * names of the real classes. Bound this way, a formula reads Number from the very address that the
 * test passed in.
 */
#include "shared/data/battle/battle_records.h"

#include <gtest/gtest.h>

#include "base/failures.h"
#include "expression/parser.h"
#include "expression/type_registry.h"
#include "shared/data/format/reader_exception.h"
#include "shared/data/formulas/cell_state.h"
#include "shared/data/formulas/entity_events.h"
#include "shared/data/schema/game_data_types.h"
#include "tests/support/base/recording_log.h"
#include "tests/support/data/small_game.h"

namespace scorvex {
namespace {

/// Stands in for the classes of the world that ability formulas are given: only its address travels.
template <int>
struct StandIn {
    int Number = 0;

    template <class Actual>
    const Actual& As() const {
        // The result may only be passed on by reference. Reading it as Actual would be undefined,
        // since no such object lives at that address. The integer parameter of the template exists
        // to make three distinct types, as each needs its own entry in the registry.
        return *reinterpret_cast<const Actual*>(this);
    }
};
using Context = StandIn<0>;
using Target = StandIn<1>;
using TargetPoint = StandIn<2>;

const expression::TypeRegistry& BattleTypes() {
    // Built once, on first use, and shared by all the tests. The game data types are added as
    // well, so that formulas can use members of their record through this.
    static const auto registry = [] {
        expression::TypeRegistry types;
        types.Add<Context>("AbilityContext").Property("Number", &Context::Number);
        types.Add<Target>("BattleEntity").Property("Number", &Target::Number);
        types.Add<TargetPoint>("TargetPointInfo").Property("Number", &TargetPoint::Number);
        RegisterGameDataTypes(types);
        return types;
    }();
    return registry;
}

template <class Record>
void SetFormula(const Record& owner, FormulaBase& formula, std::string_view source,
                const expression::TypeRegistry& types = DataLayerFormulaTypes()) {
    // Stores the parsed source, binds it to the types, then sets the record that this refers to.
    // The owner is kept by address and read at each evaluation, so it must outlive the formula's
    // use and stay where it is.
    formula.Store(expression::Parse(source));
    formula.Bind(types, owner.Id);
    formula.SetOwner(&owner);
}

TEST(AbilityTemplate, InheritsTheEffectsAndKindOfItsBases) {
    // Leaf refers to Middle, and Middle to Root, before they are defined, so references must not
    // depend on the order in the data.
    const auto data = LoadSmallGame(R"(
        'AbilityTemplate': [
            {'Id': 'Leaf', 'BaseAbility': @Middle, 'Effects': [{'Id': 1}]},
            {'Id': 'Middle', 'BaseAbility': @Root},
            {'Id': 'Root', 'Effects': [{'Id': 3}, {'Id': 2}]},
            {'Id': 'Other'}],
        'BattleSettings': [{'AttackAbilities': [@Middle]}])");
    const auto& leaf = data->GetAbilityTemplate("Leaf");
    const auto& root = data->GetAbilityTemplate("Root");

    std::vector<int> effectIds;
    for (const auto& effect : leaf.AllEffects()) {
        effectIds.push_back(effect.Id);
    }
    // Effects of the furthest base come first, and each record keeps its own order: Root's 3 and
    // 2, nothing from Middle, then Leaf's 1. They are not sorted by id.
    EXPECT_EQ(effectIds, (std::vector{3, 2, 1}));

    EXPECT_TRUE(leaf.IsEqualsOrDescendantOf(leaf));
    EXPECT_TRUE(leaf.IsEqualsOrDescendantOf(root));
    EXPECT_FALSE(root.IsEqualsOrDescendantOf(leaf));
    EXPECT_FALSE(leaf.IsEqualsOrDescendantOf(data->GetAbilityTemplate("Other")));
    // Leaf counts because its base Middle is listed. Root does not: the search goes from an
    // ability up to its bases, never down.
    EXPECT_TRUE(leaf.IsAttackAbility(data->BattleSettings().AttackAbilities));
    EXPECT_FALSE(root.IsAttackAbility(data->BattleSettings().AttackAbilities));
}

TEST(BattleRecords, TextsThatTheDataLeavesOutReadAsAbsentAndAnEmptyOneStaysEmpty) {
    const auto data = LoadSmallGame(R"(
        'AbilityTemplate': [{'Id': 'Loose'}, {'Id': 'Empty', 'Group': ''}, {'Id': 'Stance', 'Group': 'Stances'}],
        'BotSetupTemplate': [{'Id': 'Nameless'}, {'Id': 'Named', 'PlayerName': 'Rook'}],
        'AnimationSoundEvent': [{'Id': 'Quiet', 'Name': null}, {'Id': 'Shot', 'Name': 'shot'}],
        'SoundEventAmbient': [{'Id': 'Harbour'}], 'Location': [{'Id': 'Yard', 'Width': 1, 'Height': 1}],
        'StuffRollTemplate': [{'Id': 1}])");

    EXPECT_EQ(data->GetAbilityTemplate("Loose").Group, std::nullopt);
    EXPECT_EQ(data->GetAbilityTemplate("Empty").Group, "");
    EXPECT_EQ(data->GetAbilityTemplate("Stance").Group, "Stances");
    // Absent and empty have to stay different values, so code may not treat one as the other.
    EXPECT_NE(data->GetAbilityTemplate("Loose").Group, data->GetAbilityTemplate("Empty").Group);
    EXPECT_EQ(data->GetBotSetupTemplate("Nameless").PlayerName, std::nullopt);
    EXPECT_EQ(data->GetBotSetupTemplate("Named").PlayerName, "Rook");
    EXPECT_EQ(data->GetAnimationSoundEvent("Quiet").Name, std::nullopt);
    EXPECT_EQ(data->GetAnimationSoundEvent("Shot").Name, "shot");
    // A member that may not be null is still absent when the data leaves it out.
    EXPECT_EQ(data->GetSoundEventAmbient("Harbour").Name, std::nullopt);
    EXPECT_EQ(data->GetLocation("Yard").Grid, std::nullopt);
    EXPECT_EQ(data->GetStuffRollTemplate(1).DisplayName, std::nullopt);
    // Leaving the member out is allowed, but an explicit null is not, whereas AnimationSoundEvent
    // above accepts null for its Name.
    EXPECT_THROW(LoadSmallGame("'SoundEventAmbient': [{'Id': 'Harbour', 'Name': null}]"), ReaderException);
}

TEST(AbilityTemplate, IsPassiveWithATriggerUnlessAimedAtTheGround) {
    const auto isPassive = [](AbilityType type, EntityEvent trigger) {
        AbilityTemplate ability;
        ability.Type = type;
        ability.Trigger = trigger;
        return ability.IsPassive();
    };
    EXPECT_TRUE(isPassive(AbilityType::Self, EntityEvent::Kill));
    EXPECT_TRUE(isPassive(AbilityType::Targeted, EntityEvent::AttackHit));
    // A trigger alone is not enough: Ground stays active even with Kill, which makes Self passive.
    EXPECT_FALSE(isPassive(AbilityType::Ground, EntityEvent::Kill));
    EXPECT_FALSE(isPassive(AbilityType::Self, EntityEvent::None));
}

TEST(AbilityTemplate, AsksItsBaseFirstAndTakesAFailureAsARefusal) {
    AbilityTemplate base;
    AbilityTemplate derived;
    // BaseAbility is a plain pointer here, so base has to outlive derived.
    derived.BaseAbility = &base;
    base.ChanceOfSuccess = 5;
    SetFormula(base, base.UseCondition, "context.Number < this.ChanceOfSuccess && !this.IsPassive()", BattleTypes());
    SetFormula(derived, derived.UseCondition, "6 / (context.Number % 2) > 0", BattleTypes());

    RecordingLog log;
    const auto mayUse = [&](int number) {
        return derived.CheckUseCondition(Context{number}.As<AbilityContext>(), &log);
    };
    // 1 passes both: 1 < 5, and 6 / 1 > 0.
    EXPECT_TRUE(mayUse(1));
    // 7 would satisfy the derived formula, since 7 % 2 = 1, so this refusal comes from the base.
    EXPECT_FALSE(mayUse(7));
    EXPECT_FALSE(mayUse(6));
    // For 6 the derived formula would divide by zero. The empty log proves that it was not
    // evaluated once the base had refused.
    EXPECT_TRUE(log.Lines.empty());
    // 2 passes the base, then 6 / (2 % 2) divides by zero: the failure is logged and counts as a
    // refusal instead of reaching the caller.
    EXPECT_FALSE(mayUse(2));
    EXPECT_EQ(log.Lines.size(), 1u);
}

TEST(AbilityTemplate, EachCheckAsksItsOwnFormula) {
    AbilityTemplate base;
    AbilityTemplate derived;
    derived.BaseAbility = &base;
    SetFormula(base, base.TargetSelector, "target.Number == context.Number && this.IsEqualsOrDescendantOf(this)",
               BattleTypes());
    SetFormula(derived, derived.TargetPointSelector, "targetPoint.Number != context.Number", BattleTypes());

    // Kept in a named variable because As returns a reference into it; a reference taken from a
    // temporary would dangle after this statement. The targets below may be temporaries, as they
    // live until their call ends.
    const Context one{1};
    const auto& context = one.As<AbilityContext>();
    // Neither ability has a use condition, and an absent formula allows the use.
    EXPECT_TRUE(derived.CheckUseCondition(context));
    EXPECT_TRUE(derived.CheckTarget(context, Target{1}.As<BattleEntity>()));
    EXPECT_FALSE(derived.CheckTarget(context, Target{2}.As<BattleEntity>()));
    EXPECT_TRUE(derived.CheckTargetPoint(context, TargetPoint{2}.As<TargetPointInfo>()));
    EXPECT_FALSE(derived.CheckTargetPoint(context, TargetPoint{1}.As<TargetPointInfo>()));
}

TEST(EffectZone, KeepsItsGeneratorButNotAFailure) {
    EffectZone zone;
    const auto cellCount = [&] { return zone.GetCachedZoneGenerator()({10, 10}, 0).size(); };
    // Without a formula the zone is empty, and that empty answer is not kept: the formula set next
    // takes effect.
    EXPECT_EQ(cellCount(), 0u);

    SetFormula(zone, zone.ZoneGenerator, "shape.Square(0, 2 / this.Id.Length)");
    // Id is still empty, so its Length is 0 and the division fails. The failure is not cached, and
    // the next call tries again.
    EXPECT_THROW(cellCount(), DivideByZeroException);
    zone.Id = "ab";
    // 2 / 2 = 1, and a square reaching one cell each way has 3 x 3 = 9 cells.
    EXPECT_EQ(cellCount(), 9u);
    zone.Id = "a";
    // Evaluated anew, this would be 2 / 1 = 2 and 25 cells. The 9 shows that the first generator
    // that succeeded is kept, even when the record changes.
    EXPECT_EQ(cellCount(), 9u);
}

TEST(LocationZone, LaysItsShapeAtItsCentreAndDirection) {
    LocationZone zone;
    EXPECT_TRUE(zone.Cells().empty());

    zone.CenterX = 3;
    zone.CenterY = 7;
    // About a quarter turn in radians, which lays the line along x from the centre: offsets 0 to 2
    // give 3;7 to 5;7.
    zone.Direction = 1.5708f;
    SetFormula(zone, zone.ZoneGenerator, "shape.Line(0, 2)");
    EXPECT_EQ(zone.Cells(), (std::vector<Point>{{3, 7}, {4, 7}, {5, 7}}));
}

auto DecodeGrid(std::string grid, std::int32_t width, std::int32_t height) {
    Location location;
    location.Grid = std::move(grid);
    location.Width = width;
    location.Height = height;
    return location.DecodeGrid();
}

TEST(Location, StoresItsGridColumnByColumn) {
    using enum CellState;
    // Two digits make a cell, and the outer vector runs over columns: 00 and 01 form the first
    // column, 02 and 05 the second.
    EXPECT_EQ(DecodeGrid("00010205", 2, 2),
              (std::vector<std::vector<CellState>>{{Clear, LargeStaticObstacle}, {Unused, SmallDynamicObstacle}}));
}

TEST(Location, RefusesABadGrid) {
    // Three cells where 2 x 2 needs four.
    EXPECT_THROW(DecodeGrid("000102", 2, 2), InvalidOperationException);
    // -1 x -1 = 1 would match the single cell, so the signs must be checked separately from the
    // length.
    EXPECT_THROW(DecodeGrid("00", -1, -1), InvalidOperationException);
    // 65536 x 65536 is 2 to the power 32, which wraps to 0 in 32 bits and would then match an
    // empty grid.
    EXPECT_THROW(DecodeGrid("", 65536, 65536), InvalidOperationException);
    EXPECT_THROW(DecodeGrid("06", 1, 1), InvalidOperationException);
    // This is not a number at all, so it fails while being parsed, with another exception than the
    // well-formed 06, which names no state.
    EXPECT_THROW(DecodeGrid("0x", 1, 1), FormatException);
}

TEST(EntityEvents, AnswerOnlyThePayloadOfTheirKind) {
    // The events never look inside an entity, so any two addresses serve.
    const auto entity = [] {
        const auto owner = std::make_shared<int>();
        // The pointer shares ownership of the int but is typed as an entity. When the last copy
        // goes, the int is deleted as an int, and no entity destructor runs.
        return Shared<BattleEntity>(std::shared_ptr<BattleEntity>(owner, reinterpret_cast<BattleEntity*>(owner.get())));
    };
    const auto first = entity();
    const auto second = entity();

    const auto healed = EntityEvents::NewGotHealedEvent(first, 5, 8, "FirstAid");
    EXPECT_EQ(healed.Type(), EntityEvent::GotHealed);
    // Asking for the payload of another kind gives null, so callers must check the pointer or the
    // type first.
    EXPECT_EQ(healed.GotHpDamage(), nullptr);
    EXPECT_FALSE(healed.Target());
    ASSERT_NE(healed.GotHealed(), nullptr);
    EXPECT_EQ(healed.GotHealed()->HealedHp, 5);

    const auto damaged = EntityEvents::NewGotHpDamageEvent(first, 1, 2, {}, second);
    // Target is the entity passed last, not the one the event is about; the healing event above
    // has none.
    EXPECT_TRUE(damaged.Target() == second);
}

}  // namespace
}  // namespace scorvex
