#pragma once

#include <optional>
#include <vector>

#include "shared/server_api/channel_messages.h"

// What each end of the channel keeps so that numbered envelopes arrive in order and exactly once. Neither has a lock.
namespace scorvex::api {

/// The size of both windows. A sender may be no further ahead than this of what its peer has received in order.
inline constexpr std::int32_t MessageWindowSize = 100;

/// The receive window: holds envelopes that come early, and refuses repeats and those too far ahead.
class MessageInQueue {
public:
    explicit MessageInQueue(std::int32_t size = MessageWindowSize);

    /// False when the number is out of bounds. An envelope still held under that number is replaced.
    bool TrySet(std::int32_t messageNumber, MessageEnvelope message);
    /// The next envelope in order, if it has come.
    std::optional<MessageEnvelope> TryDequeue();
    bool InBounds(std::int32_t messageNumber) const;

    /// The last number released in order; 0 for none.
    std::int32_t LastMessageNumber() const { return lastMessageNumber_; }
    std::int32_t Count() const { return count_; }

    void Reset();
    std::string ToString() const;

private:
    std::optional<MessageEnvelope>& SlotOf(std::int64_t messageNumber);

    std::vector<std::optional<MessageEnvelope>> messages_;
    std::int32_t lastMessageNumber_ = 0;
    std::int32_t count_ = 0;
};

/// The send window: holds every envelope until the peer acknowledges it, and grows when it must.
class MessageOutQueue {
public:
    explicit MessageOutQueue(std::int32_t size = MessageWindowSize, std::int32_t firstMessageNumber = 0);

    /// The envelope must be numbered `LastMessageNumber() + 1`.
    void Enqueue(MessageEnvelope message);
    /// Null when no such number is held. The pointer lasts until the window next changes.
    const MessageEnvelope* TryGet(std::int32_t messageNumber) const;

    /// Drops the envelopes up to a number, which must not be below `FirstMessageNumber()` nor as far beyond it as
    /// the window is long. One that was never sent counts as the last that was.
    void PushHead(std::int32_t toMessageNumberInclusive);
    /// `PushHead` for a number from the peer, which may be stale; one too far ahead throws as there.
    void Acknowledge(std::int32_t lastReceivedMessageNumber);

    /// The last number acknowledged; the window holds the ones after it.
    std::int32_t FirstMessageNumber() const { return firstMessageNumber_; }
    std::int32_t LastMessageNumber() const { return lastMessageNumber_; }
    std::int32_t Count() const { return lastMessageNumber_ - firstMessageNumber_; }

    void Reset();
    std::string ToString() const;

private:
    std::size_t IndexOf(std::int32_t messageNumber) const;
    void Grow();

    std::vector<MessageEnvelope> messages_;
    std::int32_t firstMessageNumber_;
    std::int32_t lastMessageNumber_;
};

}  // namespace scorvex::api
