#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>

#include "base/reactive.h"
#include "engine/core/owner.h"
#include "shared/events/event.h"

namespace scorvex {

/// Marks what travels on the `Ui` channel.
struct IUiEvent : IEvent {
    using Family = IUiEvent;
    static const RecordType& Table();
};

/// Marks what travels on the two command channels.
struct ICommandExecutedEvent : IEvent {
    using Family = ICommandExecutedEvent;
    static const RecordType& Table();
};

namespace detail {

/// One list of handlers per message class.
class Notifiers {
public:
    Subscription Add(const RecordType& type, HandlerList::Handler handler);
    void Deliver(const RecordType& type, const void* message);
    void RequireLive() const;
    void Dispose();

private:
    struct Notifier;

    mutable std::recursive_mutex mutex_;
    std::unordered_map<const RecordType*, std::shared_ptr<Notifier>> notifiers_;
    bool isDisposed_ = false;
};

}  // namespace detail

/// The messages of one class on one channel.
template <class T>
class MessageStream {
public:
    using Handler = std::function<void(const T&)>;

    explicit MessageStream(detail::Notifiers& notifiers) : notifiers_(notifiers) {}

    Subscription Subscribe(Handler handler) const {
        return notifiers_.Add(T::Table(), detail::EraseHandler<T>(std::move(handler)));
    }
    /// For as long as `owner` lives.
    void Subscribe(const engine::Owner& owner, Handler handler) const { owner.Keep(Subscribe(std::move(handler))); }

private:
    detail::Notifiers& notifiers_;
};

/// A channel for the records of one family. A receiver gets messages of exactly the class it asks for.
template <class Family>
class MessageBrokerOf {
public:
    /// To the receivers of `T`.
    template <std::derived_from<Family> T>
    void Publish(const T& message) {
        notifiers_.Deliver(T::Table(), &message);
    }
    /// To the receivers of the record's own class.
    void Publish(AnyOf<Family> message) { notifiers_.Deliver(message.GetTable(), message.View().Address); }

    template <std::derived_from<Family> T>
    MessageStream<T> Receive() {
        notifiers_.RequireLive();
        return MessageStream<T>(notifiers_);
    }

    /// From now on publishing does nothing and receiving fails.
    void Dispose() { notifiers_.Dispose(); }

private:
    detail::Notifiers notifiers_;
};

/// The client's message bus: its eight channels, and the class of the two that take any record.
///
///     MessageBroker::Ui.Receive<UiBattleNewRoundEvent>().Subscribe(*this, [this](const auto& event) { ... });
///     MessageBroker::Ui.Publish(UiBattleNewRoundEvent{.round = 3});
///
/// A message is delivered inside `Publish`, in the order of subscription; a handler that wants to keep it makes a
/// copy. One that subscribes meanwhile misses it. A handler's failure ends the delivery and reaches the publisher.
/// The channels hold nothing but subscriptions, and those end with their owners, so never `Detach` one.
class MessageBroker {
public:
    static MessageBroker Default;
    /// A `CommandExecutedEvent` for each command on the player's world, a frame after it ran.
    static MessageBrokerOf<ICommandExecutedEvent> StrategyCommand;
    /// The events of each of those commands, right after it, and the messages of the player's room.
    static MessageBrokerOf<IEvent> Strategy;
    /// The same two for a battle.
    static MessageBrokerOf<ICommandExecutedEvent> TacticalCommand;
    static MessageBrokerOf<IEvent> Tactical;
    static MessageBrokerOf<IUiEvent> Ui;
    static MessageBroker Clan;
    static MessageBrokerOf<IEvent> Matchmaker;

    template <HasTable T>
    void Publish(const T& message) {
        notifiers_.Deliver(T::Table(), &message);
    }
    /// Goes by the declared class: only the receivers of `Family` itself get it.
    template <class Family>
    void Publish(const AnyOf<Family>& message) {
        Publish(message.template Get<Family>());
    }

    template <HasTable T>
    MessageStream<T> Receive() {
        notifiers_.RequireLive();
        return MessageStream<T>(notifiers_);
    }

    void Dispose() { notifiers_.Dispose(); }

private:
    detail::Notifiers notifiers_;
};

}  // namespace scorvex
