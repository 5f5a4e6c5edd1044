#pragma once

#include <map>

#include "client/net/channel/message_channel.h"

namespace scorvex {

class ILog;

/// Pairs requests with their answers over a channel, which must outlive it. For the main thread.
class MessageSender final : public engine::Owner {
public:
    explicit MessageSender(MessageChannel& channel);
    ~MessageSender() override;

    /// The promise fails with a `ServerException` for an error or a wrong reply, and otherwise when the time is up,
    /// the channel is reset or the sender is disposed. A time-out of zero or less means none.
    template <class ResponseT>
    Promise<ResponseT> SendRequest(const std::string& destination, AnyRecord requestContent, TimeSpan timeout = {}) {
        return Request(destination, std::move(requestContent), timeout)
            .ContinueWith([](const Promise<Value>& answer) {
                return CastResponseSync(answer, ResponseT::Table()).template Get<ResponseT>();
            })
            .LogErrors();
    }

    void SendEvent(const std::string& destination, AnyRecord eventContent);
    void SendMessage(api::MessageEnvelope messageEnvelope);

    /// Hands an answer to the request that waits for it.
    void CompleteRequest(std::int32_t requestId, const Value& responseContent);

    bool IsDisposed() const { return disposed_; }
    /// Fails every pending request, and refuses everything from now on.
    void Dispose();

private:
    struct PendingRequest {
        std::int32_t Id = 0;
        AnyRecord Content;
        DateTime StartTime;
        Promise<Value> Completion;

        std::string ToString() const;
    };

    static const AnyRecord& CastResponseSync(const Promise<Value>& requestTask, const RecordType& expected);

    Promise<Value> Request(const std::string& destination, AnyRecord content, TimeSpan timeout);
    Promise<Value> RegisterResponseCallback(std::int32_t id, AnyRecord content, TimeSpan timeout);
    void OnTimeout();
    void OnReset();
    void FailAll(const std::exception_ptr& error);
    void ThrowIfDisposed() const;

    MessageChannel& channel_;
    ILog& log_;
    std::map<std::int32_t, PendingRequest> responseCallbacks_;
    /// By due time. An answered request stays until then, and is skipped.
    std::multimap<DateTime, PendingRequest> timeoutQueue_;
    bool disposed_ = false;
};

}  // namespace scorvex
