#pragma once

#include <cstddef>
#include <cstdint>

namespace scorvex::standin {

/// What a peer's channels may cost the server. A live client stays far below each of them.
struct ChannelLimits {
    /// What a session holds for its client until it is acknowledged. A session that goes beyond either is dropped,
    /// and its client starts over on a new one. Sessions outlast their connections, and accounts are free, so all of
    /// them together hold at most `MostUnacknowledgedBytesOfAll`: past it, those that hold the most are dropped.
    std::int32_t MostUnacknowledged = 20'000;
    std::size_t MostUnacknowledgedBytes = 4 << 20;
    std::size_t MostUnacknowledgedBytesOfAll = 256 << 20;
    /// What waits ahead of a missing message, as the bytes that came: in one session, and in all of them together.
    /// What does not fit is dropped, and its sender sends it again when it learns what has arrived.
    std::size_t MostEarlyBytes = 1 << 20;
    std::size_t MostEarlyBytesOfAll = 16 << 20;
    /// What the messages of one account may cost to read: inflated bytes and parsed values, each second and at once.
    /// What the server sends in answer to them, as the bytes that it inflates to, is spent from the same bytes, and
    /// what an answer costs beyond what is left is owed. The connection whose message goes beyond it, or comes while
    /// the account owes, is closed.
    std::size_t BytesPerSecond = 2 << 20;
    std::size_t ValuesPerSecond = 64 << 10;
    std::int32_t BurstSeconds = 4;
    /// Accounts are free, so the accounts that have spent of late share this many bytes a second between them: each
    /// fills again at most at its share, and holds at most its share's few seconds. A megabyte of answers that
    /// compress little costs some 25 ms to make, and the other players' requests wait behind them.
    std::size_t BytesPerSecondOfAll = 6 << 20;
};

}  // namespace scorvex::standin
