/*
 * Tracks numbered envelopes at both ends of a channel. The receiving window parks envelopes that
 * are ahead of the last released number and hands them out in sequence as gaps close. The sending
 * window accepts numbers without gaps and keeps the envelopes until they are acknowledged.
 */
#include "shared/server_api/message_windows.h"

#include <algorithm>

#include "base/composite_format.h"

// Both windows are rings in which an envelope's slot is its number modulo the size.
namespace scorvex::api {
namespace {

std::size_t CheckedSize(std::int32_t size) {
    if (size < 1) throw ArgumentOutOfRangeException("size");
    return static_cast<std::size_t>(size);
}

}  // namespace

MessageInQueue::MessageInQueue(std::int32_t size) : messages_(CheckedSize(size)) {}

bool MessageInQueue::TrySet(std::int32_t messageNumber, MessageEnvelope message) {
    if (!InBounds(messageNumber)) return false;
    // Every envelope stored is counted, one that replaces another held under its number too.
    SlotOf(messageNumber) = std::move(message);
    ++count_;
    return true;
}

std::optional<MessageEnvelope> MessageInQueue::TryDequeue() {
    // The sum is taken in 64 bits so that it cannot overflow at the largest number. Emptying the
    // slot frees it for the number one ring length later; on a gap it is empty already and nothing
    // changes.
    auto next = std::exchange(SlotOf(std::int64_t{lastMessageNumber_} + 1), std::nullopt);
    if (next) {
        ++lastMessageNumber_;
        --count_;
    }
    return next;
}

// With 5 released and a size of 100, 6 to 105 pass. Those 100 numbers fall into 100 different
// slots, so two numbers in the window never share one. The first test also keeps the subtraction
// from overflowing, as the last number is never negative.
bool MessageInQueue::InBounds(std::int32_t messageNumber) const {
    return messageNumber > lastMessageNumber_ && messageNumber - lastMessageNumber_ <= std::ssize(messages_);
}

void MessageInQueue::Reset() {
    std::ranges::fill(messages_, std::nullopt);
    lastMessageNumber_ = count_ = 0;
}

std::string MessageInQueue::ToString() const { return Format("count: {0}, head: {1}", count_, lastMessageNumber_); }

std::optional<MessageEnvelope>& MessageInQueue::SlotOf(std::int64_t messageNumber) {
    return messages_[static_cast<std::size_t>(messageNumber) % messages_.size()];
}

MessageOutQueue::MessageOutQueue(std::int32_t size, std::int32_t firstMessageNumber)
    : messages_(CheckedSize(size)), firstMessageNumber_(firstMessageNumber), lastMessageNumber_(firstMessageNumber) {
    if (firstMessageNumber < 0) throw ArgumentOutOfRangeException("firstMessageNumber");
}

void MessageOutQueue::Enqueue(MessageEnvelope message) {
    if (message.Number != std::int64_t{lastMessageNumber_} + 1) {
        throw ArgumentException("The envelope does not carry the next number.", "message");
    }
    // Keeps the count below the ring's size: with 100 slots and 99 held, the next envelope grows
    // the ring to 150. `PushHead` refuses a distance as long as the ring, so without the spare
    // slot the newest number could not be acknowledged.
    if (Count() + 1 >= std::ssize(messages_)) Grow();
    messages_[IndexOf(++lastMessageNumber_)] = std::move(message);
}

const MessageEnvelope* MessageOutQueue::TryGet(std::int32_t messageNumber) const {
    const bool isHeld = messageNumber > firstMessageNumber_ && messageNumber <= lastMessageNumber_;
    return isHeld ? &messages_[IndexOf(messageNumber)] : nullptr;
}

void MessageOutQueue::PushHead(std::int32_t toMessageNumberInclusive) {
    if (toMessageNumberInclusive < firstMessageNumber_ ||
        toMessageNumberInclusive - std::int64_t{firstMessageNumber_} >= std::ssize(messages_)) {
        throw ArgumentOutOfRangeException("toMessageNumberInclusive");
    }
    const auto last = std::min(toMessageNumberInclusive, lastMessageNumber_);
    while (firstMessageNumber_ < last) messages_[IndexOf(++firstMessageNumber_)] = {};
}

void MessageOutQueue::Acknowledge(std::int32_t lastReceivedMessageNumber) {
    PushHead(std::max(lastReceivedMessageNumber, firstMessageNumber_));
}

void MessageOutQueue::Reset() {
    PushHead(lastMessageNumber_);
    firstMessageNumber_ = lastMessageNumber_ = 0;
}

std::string MessageOutQueue::ToString() const {
    return Format("count: {0}, first: {1}, last: {2}, capacity: {3}", Count(), firstMessageNumber_, lastMessageNumber_,
                  messages_.size());
}

std::size_t MessageOutQueue::IndexOf(std::int32_t messageNumber) const {
    return static_cast<std::size_t>(messageNumber) % messages_.size();
}

void MessageOutQueue::Grow() {
    // A slot depends on the size, so the envelopes must be placed anew: 120 moves from slot 20 of
    // 100 to slot 120 of 150. The second operand matters for a size of 1, where 1 * 3 / 2 is still
    // 1.
    std::vector<MessageEnvelope> grown(std::max(messages_.size() * 3 / 2, messages_.size() + 1));
    for (auto number = lastMessageNumber_; number > firstMessageNumber_; --number) {
        grown[static_cast<std::size_t>(number) % grown.size()] = std::move(messages_[IndexOf(number)]);
    }
    messages_ = std::move(grown);
}

}  // namespace scorvex::api
