#pragma once

#include "client/net/http/http_client.h"
#include "shared/server_api/api_response.h"

namespace scorvex {

/// Decodes a finished download into `reply`, an `ApiResponse` of `resultType`. Whatever went wrong on the way comes
/// out as a `ServerException`.
void ReadApiResponse(const Promise<ResponseStream>& streamPromise, Ref reply, const RecordType& resultType);

/// Raises the server's complaint, if the reply holds one.
void RequireNoMessage(const Text& message, std::exception_ptr inner = nullptr);

/// The result of a REST call, which the server may leave out.
template <class ResponseT>
Shared<ResponseT> ReadMsgPackResponse(const Promise<ResponseStream>& streamPromise) {
    api::ApiResponse<ResponseT> reply;
    ReadApiResponse(streamPromise, MutableRefTo(reply), ResponseT::Table());
    RequireNoMessage(reply.Message);
    return reply.Result;
}

}  // namespace scorvex
