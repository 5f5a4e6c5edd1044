/*
 * Checks the view that tracker expressions use to look at an event, first directly and then
 * through parsed handlers. A TrackedEvents view holds one event and has an accessor per event
 * class, which gives null unless that class is the one held. The expression tests register the
 * types, parse and bind a source string, and invoke it on such a view. The integer that comes back
 * is what the tests compare.
 */
#include "shared/events/tracked_events.h"

#include <gtest/gtest.h>

#include "expression/parser.h"
#include "expression/type_registry.h"
#include "shared/data/formulas/formula_registry.h"
#include "shared/data/schema/game_data_types.h"
#include "shared/data/strategy/quests.h"
#include "shared/events/events.h"

namespace scorvex {
namespace {

TEST(TrackedEvents, ShowsOneEventAtATime) {
    auto view = TrackedEvents::Create(BattleKillEvent{.VictimTemplateId = "Thug"});
    EXPECT_EQ(view.Type(), "BattleKillEvent");
    ASSERT_NE(view.BattleKill(), nullptr);
    EXPECT_EQ(view.BattleKill()->VictimTemplateId, "Thug");
    EXPECT_EQ(view.RaidStarted(), nullptr);

    // Update replaces the held event, so the accessor that answered before now gives null.
    view.Update(CarAddedEvent{.CarTemplateId = "Van"});
    EXPECT_EQ(view.BattleKill(), nullptr);
    // A refused null leaves the held event in place, as the text on the next line shows.
    EXPECT_THROW(view.Update(nullptr), ArgumentNullException);
    EXPECT_EQ(view.ToString(), "CarAddedEvent, CarTemplateId: Van");
}

// The wrapper knows just IEvent at compile time, so Is must look at the class of the held record.
// CarAddedToSquadEvent has the same field as CarAddedEvent in these tests but is not marked as
// tracked.
TEST(TrackedEvents, TheMarkIsFoundOnAnEventOfUnknownClass) {
    EXPECT_TRUE(AnyOf<IEvent>(CarAddedEvent{}).Is<ITrackedEvent>());
    EXPECT_TRUE(AnyOf<IEvent>(CarAddedEvent{}).Is<IEvent>());
    EXPECT_FALSE(AnyOf<IEvent>(CarAddedToSquadEvent{}).Is<ITrackedEvent>());
}

// Registers the formula, game data and event types once per test, before Count binds an expression
// that names them.
class EventHandlers : public testing::Test {
protected:
    EventHandlers() {
        RegisterFormulaTypes(types_);
        RegisterGameDataTypes(types_);
        RegisterTrackedEvents(types_);
    }

    // Runs a handler source against one event and returns its number. The steps depend on each
    // other: the parsed tree is stored, names are resolved against types_, the owner is set, and
    // then the handler is invoked. The owner pointer refers to the local tracker, which outlives
    // the call because the handler is its own member.
    std::int32_t Count(std::string_view source, AnyOf<ITrackedEvent> event) {
        Tracker tracker;
        tracker.EventHandler.Store(expression::Parse(source));
        tracker.EventHandler.Bind(types_, "test");
        tracker.EventHandler.SetOwner(&tracker);
        return tracker.EventHandler.Invoke(TrackedEvents::Create(std::move(event)));
    }

private:
    expression::TypeRegistry types_;
};

TEST_F(EventHandlers, ReadFieldsItemMapsEnumerationsAndComputedProperties) {
    EXPECT_EQ(Count("events.StarsEarned?.Delta ?? 0", StarsEarnedEvent{.Delta = 3}), 3);
    EXPECT_EQ(Count("events.StarsEarned?.Delta ?? 0", CarAddedEvent{}), 0);
    // The Type test comes first, so && keeps CarAdded from being read on an event of another
    // class.
    EXPECT_EQ(Count(R"(events.Type == "CarAddedEvent" && events.CarAdded.CarTemplateId == "Van" ? 1 : 0)",
                    CarAddedEvent{.CarTemplateId = "Van"}),
              1);
    EXPECT_EQ(Count(R"(events.CaseWasOpened.Content["Money"])",
                    CaseWasOpenedEvent{.Content = ItemsWithQuantity{{"Money", 70}}}),
              70);

    const auto* knockout =
        "events.BattleCompleted.IsVictory && events.BattleCompleted.IsMultiplayerMatch && "
        "events.BattleCompleted.VictoryType == MissionVictoryType.Elimination ? 1 : 0";
    BattleCompletedEvent battle{.MapId = "Mutiplayer1", .VictoryType = MissionVictoryType::Elimination};
    EXPECT_EQ(Count(knockout, battle), 1);
    // Nothing but the status changes, so the drop from 1 to 0 comes from IsVictory.
    battle.CompletionStatus = MissionCompletionStatus::Draw;
    EXPECT_EQ(Count(knockout, battle), 0);
}

TEST_F(EventHandlers, ReadingAnEventOfAnotherClassFails) {
    // Without ?. the null accessor is dereferenced, and the failure reaches the caller instead of
    // counting as 0.
    EXPECT_THROW(Count("events.StarsEarned.Delta", CarAddedEvent{}), NullReferenceException);
}

}  // namespace
}  // namespace scorvex
