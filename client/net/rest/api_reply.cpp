#include "client/net/rest/api_reply.h"

#include "base/wire.h"
#include "shared/server_api/server_exception.h"

namespace scorvex {
namespace {

/// The largest reply, a rating of a thousand rows, holds some twenty thousand values. Without a limit a body of
/// 10 MiB, inflated to 128 MiB, could make a value of every byte.
constexpr std::size_t MostReplyValues = 1 << 20;

/// The declared classes are built, whichever the reply names.
void Decode(ByteView body, Ref reply) {
    if (body.empty()) throw InvalidDataException("Response stream is empty.");
    const auto parsed = ParseMessagePack(body.AsText(), MostReplyValues);
    if (parsed.IsNull()) throw InvalidDataException("The response holds nothing.");
    ReadWireValue(reply, parsed, nullptr);
}

[[noreturn]] void Explain(const WebException& failure, const std::exception_ptr& inner) {
    if (failure.Status == WebExceptionStatus::ConnectFailure ||
        failure.Status == WebExceptionStatus::ConnectionClosed) {
        throw ServerException("There is a network problem.", inner);
    }
    Shared<api::ApiResponse<api::SuccessResponse>> reply;
    try {
        if (!failure.ResponseBody.empty()) {
            ReadWireValue(MutableRefTo(reply),
                          ParseMessagePack(ByteView(failure.ResponseBody).AsText(), MostReplyValues), nullptr);
        }
    } catch (const Exception&) {
        throw ServerException(
            "Failed to deserialize error message from response. Detailed information about request in inner exception.",
            inner);
    }
    if (reply) RequireNoMessage(reply->Message, inner);
    throw ServerException(failure.Message(), inner);
}

}  // namespace

void ReadApiResponse(const Promise<ResponseStream>& streamPromise, Ref reply, const RecordType& resultType) {
    try {
        Decode(streamPromise.GetResult().Body, reply);
    } catch (const WebException& failure) {
        Explain(failure, std::current_exception());
    } catch (const InvalidDataException&) {
        throw ServerException(Format("Failed to deserialize response as '{0}'.", resultType.FullName()),
                              std::current_exception());
    }
}

void RequireNoMessage(const Text& message, std::exception_ptr inner) {
    if (!IsNullOrEmpty(message)) throw ServerException::Mean(*message, std::move(inner));
}

}  // namespace scorvex
