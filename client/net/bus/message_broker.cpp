/*
 * Defines the bus's channels and the delivery behind them. Subscribing files a handler under the
 * address of the message class's table, and publishing looks that address up and runs the handlers
 * on the publisher's thread.
 */
#include "client/net/bus/message_broker.h"

namespace scorvex {

SCORVEX_TABLE(IUiEvent, .DerivedFrom<Self, IEvent>())
SCORVEX_TABLE(ICommandExecutedEvent, .DerivedFrom<Self, IEvent>())

MessageBroker MessageBroker::Default;
MessageBrokerOf<ICommandExecutedEvent> MessageBroker::StrategyCommand;
MessageBrokerOf<IEvent> MessageBroker::Strategy;
MessageBrokerOf<ICommandExecutedEvent> MessageBroker::TacticalCommand;
MessageBrokerOf<IEvent> MessageBroker::Tactical;
MessageBrokerOf<IUiEvent> MessageBroker::Ui;
MessageBroker MessageBroker::Clan;
MessageBrokerOf<IEvent> MessageBroker::Matchmaker;

namespace detail {

// Shared, so that a delivery under way keeps its handlers after `Dispose` has emptied the map.
struct Notifiers::Notifier {
    /// Held while the handlers run, and they may publish again.
    std::recursive_mutex Delivery;
    HandlerList Handlers;
};

Subscription Notifiers::Add(const RecordType& type, HandlerList::Handler handler) {
    const std::scoped_lock lock(mutex_);
    // Locks `mutex_` a second time, which works because it is recursive.
    RequireLive();
    auto& notifier = notifiers_[&type];
    if (!notifier) notifier = std::make_shared<Notifier>();
    return notifier->Handlers.Add(std::move(handler));
}

void Notifiers::Deliver(const RecordType& type, const void* message) {
    std::unique_lock lock(mutex_);
    const auto found = notifiers_.find(&type);
    // Nobody has subscribed to this class, or the channel is disposed and its map empty.
    if (found == notifiers_.end()) return;
    const auto notifier = found->second;
    // Handlers run without the map's lock, so a long one doesn't hold up other classes.
    lock.unlock();

    const std::scoped_lock delivery(notifier->Delivery);
    notifier->Handlers.Deliver(message);
}

void Notifiers::RequireLive() const {
    const std::scoped_lock lock(mutex_);
    if (isDisposed_) throw ObjectDisposedException("MessageBroker");
}

void Notifiers::Dispose() {
    const std::scoped_lock lock(mutex_);
    isDisposed_ = true;
    // The map is already empty while the old notifiers are released.
    const auto dropped = std::exchange(notifiers_, {});
}

}  // namespace detail
}  // namespace scorvex
