#pragma once

#include "shared/server_api/channel_messages.h"
#include "shared/server_api/message_tables.h"

namespace scorvex::api {

/// The body of every REST reply. A `Message` that is not empty reports a failure.
template <class T>
struct ApiResponse : IResponse {
    Text Message;
    Shared<T> Result;

    /// What the same call answers over the channel.
    AnyRecord ToChannelResponse() const {
        return IsNullOrEmpty(Message) ? AnyRecord(Result) : AnyRecord(ErrorResponse{.Message = Message});
    }

    std::string ToString() const { return Message ? *Message : TextOf(Result); }

    /// How the server answers: a result, or an error's text.
    static ApiResponse Create(Shared<T> response, Text errorMessage) {
        return {.Message = std::move(errorMessage), .Result = std::move(response)};
    }

    static const RecordType& Table() {
        using Self = ApiResponse;
        static const RecordType table = RecordType::Of<Self>("ApiResponse")
                                            .InNamespace(wire_namespace::Rest)
                                            .ComparedByIdentity()
                                            .With({SCORVEX_FIELDS(Message, Result)});
        return table;
    }
};

inline ApiResponse<SuccessResponse> CreateErrorResponse(std::string errorMessage) {
    return {.Message = std::move(errorMessage), .Result = SuccessResponse::Failed};
}

}  // namespace scorvex::api
