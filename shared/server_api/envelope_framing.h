#pragma once

#include <optional>

#include "base/bytes.h"
#include "shared/server_api/channel_messages.h"

namespace scorvex::api {

/// The most that either end receives as one frame, and the most that a frame may inflate to.
inline constexpr std::size_t MaxFrameSize = 10 << 20;
inline constexpr std::size_t MaxEnvelopeSize = 16 << 20;

/// The gzip of the envelope's MessagePack form: a binary WebSocket frame, or the body of one part of a poll.
Bytes EncodeEnvelope(const MessageEnvelope& envelope);

// Both readers give nothing for a frame that holds nil, and throw `InvalidDataException` for a bad one.

/// With `budget`, the inflated size is also limited by it, and taken off it.
std::optional<MessageEnvelope> DecodeEnvelope(ByteView frame, std::size_t* budget = nullptr);
/// Reads a text frame.
std::optional<MessageEnvelope> DecodeJsonEnvelope(std::string_view text);

}  // namespace scorvex::api
