/*
 * Describes the channel's envelope and its connection, ping and room messages, and builds replies
 * to requests. Each message travels as the Content of a MessageEnvelope, whose numbers tie a
 * response to its request.
 */
#include "shared/server_api/channel_messages.h"

#include "base/composite_format.h"
#include "shared/server_api/message_tables.h"

namespace scorvex::api {

SCORVEX_INFO_RECORD(wire_namespace::Channels, MessageEnvelope, SCORVEX_FIELD(Number).OnWire("n"),
                    SCORVEX_FIELD(ResponseToNumber).OnWire("rt"), SCORVEX_FIELD(Destination).OnWire("ds"),
                    SCORVEX_FIELD(Type).OnWire("tp"), SCORVEX_FIELD(Content).OnWire("c"))

MessageEnvelope MessageEnvelope::CreateResponse(AnyRecord responseContent) const {
    // All three checks come before the reply is built, so a failing call yields no half-filled
    // envelope.
    RequireNotNull(responseContent, "responseContent");
    if (Type != MessageType::Request)
        throw InvalidOperationException("Response is only available for Request messages.");
    // Zero stands for no number; a reply to it could not be matched to its request.
    if (Number == 0) throw InvalidOperationException("Response requires valid Number value.");
    // A request numbered 7 gives a response with ResponseToNumber 7. Number and Destination are
    // not copied and keep their defaults, so the sender has to fill in what it needs.
    return {.ResponseToNumber = Number, .Type = MessageType::Response, .Content = std::move(responseContent)};
}

std::string MessageEnvelope::ToString() const {
    // ResponseToNumber is not printed, so the text of a reply does not show which request it
    // answers.
    return Format("{0}({1})->{2}, {3}", Type, Number, Destination, Content);
}

SCORVEX_MESSAGE(wire_namespace::Channels, ConnectionEvent, ConnectionId, LastReceivedMessageNumber,
                LastSentMessageNumber)
SCORVEX_MESSAGE(wire_namespace::Channels, PongResponse, LastReceivedMessageNumber)
SCORVEX_MESSAGE(wire_namespace::Channels, PingRequest, LastReceivedMessageNumber, ServerTime)
SCORVEX_MESSAGE(wire_namespace::Channels, DestinationUnavalableEvent, Destination)
SCORVEX_MESSAGE(wire_namespace::Channels, JoinRoomResponse, Result)
SCORVEX_MESSAGE(wire_namespace::Channels, JoinRoomRequest, RoomId)
SCORVEX_MESSAGE(wire_namespace::Channels, LeaveRoomResponse, IsSuccessful)
SCORVEX_MESSAGE(wire_namespace::Channels, LeaveRoomRequest, RoomId)
SCORVEX_MESSAGE(wire_namespace::Channels, RoomStatusRequest, RoomId)
SCORVEX_INFO_RECORD(wire_namespace::Channels, ErrorResponse, SCORVEX_FIELDS(Message))

std::string ErrorResponse::ToString() const { return OrEmpty(Message); }

// Includes MessageEnvelope itself, not just the messages it carries.
void RegisterChannelMessages(WireTypes& types) {
    types.Add<MessageEnvelope, ConnectionEvent, PongResponse, PingRequest, DestinationUnavalableEvent, JoinRoomResponse,
              JoinRoomRequest, LeaveRoomResponse, LeaveRoomRequest, RoomStatusRequest, ErrorResponse>();
}

}  // namespace scorvex::api
