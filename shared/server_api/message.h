#pragma once

#include "base/hash_set.h"
#include "base/text.h"
#include "base/value.h"
#include "shared/events/event.h"

namespace scorvex {
class WireTypes;
}

// The records that client and server exchange. Their names, fields and field order are the wire contract.
namespace scorvex::api {

struct IRequest {
    using Family = IRequest;
    static const RecordType& Table();
};

/// A request that is answered with a `Reply`.
template <class Reply>
struct IRequestFor : IRequest {
    using Response = Reply;
};

struct IResponse {
    using Family = IResponse;
    static const RecordType& Table();
};

/// What the server sends unasked. It travels on the client's message bus beside the game's events.
struct IEvent : scorvex::IEvent {
    using Family = IEvent;
    static const RecordType& Table();
};

/// The reply to a request that has nothing else to tell.
struct SuccessResponse : IResponse {
    bool Success = false;

    static const SuccessResponse Successful;
    static const SuccessResponse Failed;
    static const RecordType& Table();
};

inline constexpr SuccessResponse SuccessResponse::Successful{.Success = true};
inline constexpr SuccessResponse SuccessResponse::Failed{.Success = false};

}  // namespace scorvex::api
