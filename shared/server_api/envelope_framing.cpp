/*
 * Turns envelopes into frames and back. Writing packs to MessagePack and then compresses; reading
 * inflates or takes JSON text, parses within the limits, and fills the envelope from the parsed
 * tree. An optional budget, shared by the caller across frames, shrinks with each one.
 */
#include "shared/server_api/envelope_framing.h"

#include "base/failures.h"
#include "base/gzip.h"
#include "base/wire.h"
#include "shared/server_api/message_registry.h"

namespace scorvex::api {
namespace {

/// Each key, element and scalar, as the parsers count them.
std::size_t CountValues(const Value& value) {
    if (const auto* list = value.If<ValueList>()) {
        std::size_t count = 1;
        for (const auto& element : *list) count += CountValues(element);
        return count;
    }
    if (const auto* map = value.If<ValueMap>()) {
        std::size_t count = 1;
        // The extra 1 is the key. {"a": [1, 2]} counts 5: the map, the key, the list and two
        // numbers.
        for (const auto& [key, member] : *map) count += 1 + CountValues(member);
        return count;
    }
    return 1;
}

/// Parses within the budget, and takes what the parse has made off it.
template <class Parse>
Value ParseWithin(std::string_view bytes, DecodeBudget* budget, Parse parse) {
    if (!budget) return parse(bytes, MostEnvelopeValues);
    if (bytes.size() > budget->Bytes) throw InvalidDataException("The message costs more than is left to spend.");
    // Taken off before the parse, so a frame that fails to parse has still cost its bytes.
    budget->Bytes -= bytes.size();
    auto parsed = parse(bytes, std::min(budget->Values, MostEnvelopeValues));
    // `SIZE_MAX` means no limit and stays as it is. The `min` keeps the unsigned subtraction from
    // wrapping below zero.
    if (budget->Values != SIZE_MAX) budget->Values -= std::min(budget->Values, CountValues(parsed));
    return parsed;
}

std::optional<MessageEnvelope> ReadEnvelope(const Value& parsed, WireForm form) {
    if (parsed.IsNull()) return std::nullopt;
    MessageEnvelope envelope;
    ReadWireValue(MutableRefTo(envelope), parsed, &MessageTypes(), form);
    return envelope;
}

}  // namespace

Bytes EncodeEnvelope(const MessageEnvelope& envelope) { return GzipCompress(ToMessagePack(envelope)); }

Bytes EncodeEnvelope(const MessageEnvelope& envelope, std::size_t& inflatedSize) {
    const auto packed = ToMessagePack(envelope);
    // Adds and doesn't assign, so one counter can sum several frames; the caller sets its start.
    inflatedSize += packed.size();
    return GzipCompress(packed);
}

std::optional<MessageEnvelope> DecodeEnvelope(ByteView frame, DecodeBudget* budget) {
    const auto bytes = GzipDecompress(frame, budget ? std::min(budget->Bytes, MaxEnvelopeSize) : MaxEnvelopeSize);
    const auto parse = [](std::string_view text, std::size_t mostValues) { return ParseMessagePack(text, mostValues); };
    return ReadEnvelope(ParseWithin(ByteView(bytes).AsText(), budget, parse), WireForm::ExactMessagePack);
}

std::optional<MessageEnvelope> DecodeJsonEnvelope(std::string_view text, DecodeBudget* budget) {
    // Text isn't inflated, so its length is checked here.
    if (text.size() > MaxEnvelopeSize) throw InvalidDataException("The message is too long.");
    const auto parse = [](std::string_view json, std::size_t mostValues) { return ParseJson(json, mostValues); };
    return ReadEnvelope(ParseWithin(text, budget, parse), WireForm::ExactJson);
}

}  // namespace scorvex::api
