#pragma once

#include <optional>

#include "base/bytes.h"
#include "shared/server_api/channel_messages.h"

namespace scorvex::api {

// What one envelope may cost either end, so that a small frame cannot stall it: the most that it receives as one
// frame, the most that a frame may inflate to, and the most values (keys, elements and scalars) that an envelope may
// hold. Maps and lists nest at most `MaxWireDepth` deep. The largest real envelope, a whole world, stays far below
// each of them.
inline constexpr std::size_t MaxFrameSize = 10 << 20;
inline constexpr std::size_t MaxEnvelopeSize = 16 << 20;
inline constexpr std::size_t MostEnvelopeValues = 1 << 20;

/// The gzip of the envelope's MessagePack form: a binary WebSocket frame, or the body of one part of a poll.
Bytes EncodeEnvelope(const MessageEnvelope& envelope);
/// The same, and adds to `inflatedSize` what the frame inflates to.
Bytes EncodeEnvelope(const MessageEnvelope& envelope, std::size_t& inflatedSize);

// Both readers give nothing for a frame that holds nil, and throw `InvalidDataException` for a bad one: one beyond
// the limits above, or one whose numbers and enumerations are not in the forms that the writer gives them.

/// What a reader may still spend: inflated bytes and parsed values. A frame that would go beyond it is refused, and
/// what a frame has cost is taken off it.
struct DecodeBudget {
    std::size_t Bytes = SIZE_MAX;
    std::size_t Values = SIZE_MAX;
};

std::optional<MessageEnvelope> DecodeEnvelope(ByteView frame, DecodeBudget* budget = nullptr);
/// Reads a text frame.
std::optional<MessageEnvelope> DecodeJsonEnvelope(std::string_view text, DecodeBudget* budget = nullptr);

}  // namespace scorvex::api
