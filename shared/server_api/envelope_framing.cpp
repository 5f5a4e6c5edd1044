#include "shared/server_api/envelope_framing.h"

#include "base/failures.h"
#include "base/gzip.h"
#include "base/wire.h"
#include "shared/server_api/message_registry.h"

namespace scorvex::api {
namespace {

std::optional<MessageEnvelope> ReadEnvelope(const Value& parsed, WireForm form) {
    if (parsed.IsNull()) return std::nullopt;
    MessageEnvelope envelope;
    ReadWireValue(MutableRefTo(envelope), parsed, &MessageTypes(), form);
    return envelope;
}

}  // namespace

Bytes EncodeEnvelope(const MessageEnvelope& envelope) { return GzipCompress(ToMessagePack(envelope)); }

std::optional<MessageEnvelope> DecodeEnvelope(ByteView frame, std::size_t* budget) {
    const auto bytes = GzipDecompress(frame, budget ? std::min(*budget, MaxEnvelopeSize) : MaxEnvelopeSize);
    if (budget) *budget -= bytes.size();
    return ReadEnvelope(ParseMessagePack(ByteView(bytes).AsText(), MostEnvelopeValues), WireForm::ExactMessagePack);
}

std::optional<MessageEnvelope> DecodeJsonEnvelope(std::string_view text) {
    if (text.size() > MaxEnvelopeSize) throw InvalidDataException("The message is too long.");
    return ReadEnvelope(ParseJson(text, MostEnvelopeValues), WireForm::ExactJson);
}

}  // namespace scorvex::api
