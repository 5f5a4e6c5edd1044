#pragma once

#include "client/net/session/message_sender.h"
#include "engine/core/handle.h"
#include "engine/core/signal.h"

namespace scorvex {

class PlayerApi;

/// The client's end of one room: a destination on the channel that the server keeps for one purpose.
/// The session makes it and holds it until it is disposed. For the main thread.
class RoomClient : public engine::Owner, public std::enable_shared_from_this<RoomClient> {
public:
    /// Where rooms are joined, left and checked.
    static constexpr const char* Lobby = "Rooms";

    const std::string RoomId;
    /// Raised once.
    engine::Signal<RoomClient&> Disposed;

    /// True once it can no longer be used.
    bool IsAbandoned() const { return isAbandoned_; }
    /// Leaves the room.
    void Dispose();

    /// Publishes on the room's channel of the bus.
    virtual void EmitEvent(const AnyOf<IEvent>& eventToEmit) = 0;
    /// Handles what the server has sent to the room. The promise has no value, or the handler's failure.
    virtual Promise<AnyRecord> AcceptMessageAsync(const Value& messageContent);

    void SendEvent(AnyRecord content);
    template <class ResponseT>
    Promise<ResponseT> SendRequestAsync(AnyRecord content, TimeSpan timeout) {
        RequireNotNull(content, "content");
        return Sender().SendRequest<ResponseT>(RoomId, std::move(content), timeout);
    }

protected:
    /// `type` is the class that is being made, and names it in logs and failures.
    RoomClient(std::string roomId, PlayerApi& playerApi, const std::type_info& type);

    /// Returns false for a message of a class that the room does not know.
    virtual bool Handle(const AnyRecord& message) = 0;
    virtual void OnConnectionLost() {}
    virtual void OnConnectionEstablished() {}
    /// The last chance to send something.
    virtual void OnLeaving() {}
    virtual void Release();

    void ThrowIfAbandoned() const;

    const std::string className_;
    ILog& log_;

private:
    MessageSender& Sender() const;

    engine::Handle<PlayerApi> playerApi_;
    bool isAbandoned_ = false;
};

}  // namespace scorvex
