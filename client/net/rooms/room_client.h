#pragma once

#include "client/net/async/concurrent_signal.h"
#include "client/net/session/message_sender.h"
#include "engine/core/handle.h"

namespace scorvex {

class PlayerApi;

/// The client's end of one room: a destination on the channel that the server keeps for one purpose.
/// The session makes it and holds it until it is disposed. For the main thread.
class RoomClient : public engine::Owner, public std::enable_shared_from_this<RoomClient> {
public:
    /// Where rooms are joined, left and checked.
    static constexpr const char* Lobby = "Rooms";

    // The states of a client. None of its own operations abandons it, but an abandoned client is treated as a
    // disposed one, and leaves no room when it is disposed.
    static constexpr std::int32_t STATE_LIVE = 0;
    static constexpr std::int32_t STATE_ABANDONED = 1;
    static constexpr std::int32_t STATE_DISPOSED = 2;

    const std::string RoomId;
    /// Raised once. Any thread may connect to it.
    ConcurrentSignal<RoomClient&> Disposed;

    /// True once it can no longer be used.
    bool IsAbandoned() const { return state_.load(std::memory_order_acquire) > STATE_LIVE; }
    /// Leaves the room. Only the first call, from whichever thread, does anything.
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
    /// The last chance to send something, through `SendLastEvent`: the client takes no other sends by then.
    virtual void OnLeaving() {}
    virtual void Release();

    void ThrowIfAbandoned() const;
    void SendLastEvent(AnyRecord content);

    const std::string className_;
    ILog& log_;

private:
    MessageSender& Sender() const;

    engine::Handle<PlayerApi> playerApi_;
    std::atomic<std::int32_t> state_ = STATE_LIVE;
};

}  // namespace scorvex
