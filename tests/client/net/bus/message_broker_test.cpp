/*
 * Checks how events find their handlers and how the events compare, hash and print. A subscription
 * is made for one class and lasts as long as its owner, and Publish calls the handlers before it
 * returns. The order of the calls can therefore be read straight from what the handlers recorded.
 */
#include "client/net/bus/message_broker.h"

#include <gmock/gmock.h>

#include "client/net/bus/ui_events.h"

namespace scorvex {

// Stands outside the unnamed namespace because it has to be the same scorvex::UiState that
// UiStateIsEnteredEvent refers to.
class UiState : public engine::Owner {};

namespace {

using Round = UiBattleNewRoundEvent;

// A handler for the base class does not hear derived events. For an event wrapped in AnyOf, the
// typed broker goes by the class inside, hence "2", and the untyped one by the declared IEvent,
// hence "declared".
TEST(MessageBroker, DeliversByExactClass) {
    MessageBrokerOf<IEvent> typed;
    MessageBroker untyped;
    std::string heard;
    {
        const engine::Owner owner;
        typed.Receive<IEvent>().Subscribe(owner, [&](auto&) { heard += "any "; });
        typed.Receive<Round>().Subscribe(owner, [&](auto& event) { heard += std::to_string(event.round) + " "; });
        untyped.Receive<IEvent>().Subscribe(owner, [&](auto&) { heard += "declared "; });
        untyped.Receive<Round>().Subscribe(owner, [&](auto&) { heard += "own "; });

        typed.Publish(Round{.round = 1});
        typed.Publish(AnyOf<IEvent>(Round{.round = 2}));
        typed.Publish(UiPopupIsOpenedEvent());
        untyped.Publish(AnyOf<IEvent>(Round()));
        untyped.Publish(Round());
    }
    // The owner is gone by now, so 3 is not heard.
    typed.Publish(Round{.round = 3});
    EXPECT_EQ(heard, "1 2 declared own ");
}

TEST(MessageBroker, LetsHandlersPublishSubscribeFailAndDispose) {
    MessageBrokerOf<IUiEvent> broker;
    const engine::Owner owner;
    std::vector<int> late;
    broker.Receive<Round>().Subscribe(owner, [&](const Round& event) {
        if (event.round == 1) {
            // A handler added during a Publish misses the event being delivered but gets the
            // nested one, so it hears 2 and not 1. It does not hear 3 either, since the first
            // handler's exception leaves Publish before its turn.
            broker.Receive<Round>().Subscribe(owner, [&](const Round& next) { late.push_back(next.round); });
            broker.Publish(Round{.round = 2});
        }
        if (event.round == 3) throw FormatException();
    });
    broker.Publish(Round{.round = 1});
    EXPECT_THROW(broker.Publish(Round{.round = 3}), FormatException);

    broker.Dispose();
    // After disposal Publish does nothing, whereas Receive throws.
    broker.Publish(Round{.round = 4});
    EXPECT_THAT(late, testing::ElementsAre(2));
    EXPECT_THROW(broker.Receive<Round>(), ObjectDisposedException);
}

TEST(UiEvents, CompareByValueAndTheirObjectsByIdentity) {
    EXPECT_FALSE(ValuesEqual(UiPopupIsOpenedEvent(), UiPopupIsOpenedEvent()));
    EXPECT_TRUE(ValuesEqual(UiBattleCompleteEvent(), UiBattleCompleteEvent()));
    EXPECT_EQ(HashOf(UiSetTemporaryInteractableEvent{.isInteractable = true}), 1);

    auto state = std::make_unique<UiState>();
    const UiStateIsEnteredEvent entered{.state = *state};
    EXPECT_TRUE(ValuesEqual(entered, UiStateIsEnteredEvent{.state = *state}));
    EXPECT_FALSE(ValuesEqual(entered, UiStateIsEnteredEvent()));
    // Once the state is destroyed, the event's reference reads as empty: it equals a default event
    // and hashes to 0.
    state.reset();
    EXPECT_TRUE(ValuesEqual(entered, UiStateIsEnteredEvent()));
    EXPECT_EQ(HashOf(entered), 0);
}

TEST(UiEvents, PrintTheirFieldsButNeverAToken) {
    EXPECT_EQ(TextOf(UiJoinedClanEvent()), "UiJoinedClanEvent, clanId: ");
    EXPECT_EQ(TextOf(UiOnApplicationPauseEvent{.isPause = true}), "UiOnApplicationPauseEvent, isPause: True");
    EXPECT_THAT(TextOf(UiLoginFinishedEvent{.AccountId = "ann", .AuthToken = "secret"}),
                testing::EndsWith(", AccountId: ann, AuthToken: ***"));
}

}  // namespace
}  // namespace scorvex
