#pragma once

#include "shared/server_api/message.h"

// The vocabulary of the message channel, and of the rooms above it.
namespace scorvex::api {

/// Only the first three are numbered, kept for resending and put in order on receipt.
enum class MessageType : std::int32_t { Request, Response, Event, Connect, ConnectResponse, Ready, Ping, Pong, Close };
SCORVEX_ENUM(MessageType, Request, Response, Event, Connect, ConnectResponse, Ready, Ping, Pong, Close)

/// The unit of the channel. `Number` is 0 outside the numbered sequence; `Destination` is a room id or a service name.
struct MessageEnvelope {
    std::int32_t Number = 0;
    std::int32_t ResponseToNumber = 0;
    Text Destination;
    MessageType Type{};
    Value Content;

    /// The envelope that answers this request.
    MessageEnvelope CreateResponse(AnyRecord responseContent) const;
    std::string ToString() const;
    static const RecordType& Table();
};

/// The handshake, both ways. An answer with another id means that the server has lost the channel's state.
struct ConnectionEvent : IEvent {
    Text ConnectionId;
    std::int32_t LastReceivedMessageNumber = 0;
    std::int32_t LastSentMessageNumber = 0;
    static const RecordType& Table();
};

struct PongResponse : IResponse {
    std::int32_t LastReceivedMessageNumber = 0;
    static const RecordType& Table();
};

/// The server's keep-alive, and the client's only source of server time.
struct PingRequest : IRequestFor<PongResponse> {
    std::int32_t LastReceivedMessageNumber = 0;
    DateTime ServerTime;
    static const RecordType& Table();
};

/// A room is gone. The server spells it so.
struct DestinationUnavalableEvent : IEvent {
    Text Destination;
    static const RecordType& Table();
};

enum class RoomJoinResult : std::int32_t { UnknownError, Successful, NotFound, NoSlots };
SCORVEX_ENUM(RoomJoinResult, UnknownError, Successful, NotFound, NoSlots)

struct JoinRoomResponse : IResponse {
    RoomJoinResult Result{};
    static const RecordType& Table();
};

struct JoinRoomRequest : IRequestFor<JoinRoomResponse> {
    Text RoomId;
    static const RecordType& Table();
};

struct LeaveRoomResponse : IResponse {
    bool IsSuccessful = false;
    static const RecordType& Table();
};

struct LeaveRoomRequest : IRequestFor<LeaveRoomResponse> {
    Text RoomId;
    static const RecordType& Table();
};

/// Asks whether the client is still in the room.
struct RoomStatusRequest : IRequestFor<SuccessResponse> {
    Text RoomId;
    static const RecordType& Table();
};

/// The reply to a request that failed.
struct ErrorResponse : IResponse {
    Text Message = GENERIC_ERROR_MESSAGE;

    static constexpr const char* GENERIC_ERROR_MESSAGE = "An error occurred while executing request.";
    static constexpr const char* CANCELED_ERROR_MESSAGE = "Operation has been canceled.";
    std::string ToString() const;
    static const RecordType& Table();
};

void RegisterChannelMessages(WireTypes& types);

}  // namespace scorvex::api
