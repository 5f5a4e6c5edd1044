/*
 * Sends envelopes over the channel and keeps a promise for each request until it is answered,
 * times out or is given up. Request sends first and then files the request under the number that
 * the channel returned; CompleteRequest finds it by that number, and CastResponseSync turns the
 * raw answer into a record of the wanted type or an exception. OnTimeout, run in the engine's
 * input phase, and FailAll, run on a reset or disposal, settle the rest. Both tables hold copies
 * of a request that share its completion, so whichever path comes first decides the outcome.
 */
#include "client/net/session/message_sender.h"

#include "base/clock.h"
#include "client/net/logging/game_log.h"
#include "engine/core/engine.h"
#include "shared/server_api/server_exception.h"

namespace scorvex {

std::string MessageSender::PendingRequest::ToString() const {
    const auto elapsed = Clock::UtcNow() - StartTime;
    if (!Completion.IsCompleted()) {
        return Format("Pending request, id: {0}, content: ({1}), elapsed time: {2}", Id, Content, elapsed);
    }
    return Format("Complete request, id: {0}, content: ({1}), state: {2}, elapsed time: {3}", Id, Content,
                  Completion.HasErrors() ? "(failed)" : "(success)", elapsed);
}

MessageSender::MessageSender(MessageChannel& channel)
    : channel_(channel), log_(GameLogManager::Default().GetLogger<MessageSender>(LogGroup::Network)) {
    Keep(channel_.Reset().Subscribe([this] { OnReset(); }));
    engine::Engine::Current().On(engine::Phase::Input, *this, [this] { OnTimeout(); });
}

MessageSender::~MessageSender() { Dispose(); }

void MessageSender::SendEvent(const std::string& destination, AnyRecord eventContent) {
    RequireNotNull(eventContent, "eventContent");
    SendMessage({.Destination = destination, .Type = api::MessageType::Event, .Content = std::move(eventContent)});
}

void MessageSender::SendMessage(api::MessageEnvelope messageEnvelope) {
    ThrowIfDisposed();
    channel_.SendMessage(std::move(messageEnvelope));
}

Promise<Value> MessageSender::Request(const std::string& destination, AnyRecord content, TimeSpan timeout) {
    RequireNotNull(content, "requestContent");
    ThrowIfDisposed();
    // The content is copied here rather than moved, since the pending request keeps it for the
    // log.
    const auto id =
        channel_.SendMessage({.Destination = destination, .Type = api::MessageType::Request, .Content = content});
    return RegisterResponseCallback(id, std::move(content), timeout);
}

Promise<Value> MessageSender::RegisterResponseCallback(std::int32_t id, AnyRecord content, TimeSpan timeout) {
    const PendingRequest request{.Id = id, .Content = std::move(content), .StartTime = Clock::UtcNow()};
    // A duplicate number leaves the first request in place. If 7 is still waiting and another 7
    // comes, the new promise fails at once and the old one can still be answered.
    if (!responseCallbacks_.emplace(id, request).second) {
        request.Completion.TrySetFailed(
            InvalidOperationException(Format("There is already registered request with id {0}.", id)));
    } else if (timeout > TimeSpan::Zero) {
        timeoutQueue_.emplace(request.StartTime + timeout, request);
    }
    return request.Completion;
}

void MessageSender::CompleteRequest(std::int32_t requestId, const Value& responseContent) {
    ThrowIfDisposed();
    const auto entry = responseCallbacks_.extract(requestId);
    if (!entry) {
        return log_.DebugFormat(
            "An invalid Response message received. There is no registered callback for request with id '{0}'.",
            requestId);
    }
    // A null answer becomes an error record, which CastResponseSync reports as a ServerException.
    // A request that timed out is still registered, and a late answer leaves its failure as it is.
    entry.mapped().Completion.TrySetResult(responseContent.IsNull()
                                               ? AnyRecord(api::ErrorResponse{.Message = "No result is provided."})
                                               : responseContent);
}

const AnyRecord& MessageSender::CastResponseSync(const Promise<Value>& requestTask, const RecordType& expected) {
    const auto& result = requestTask.GetResult();
    if (result.IsNull()) {
        throw ServerException(Format("A null response is received while '{0}' is expected.", expected.Name()));
    }
    const auto* record = result.If<AnyRecord>();
    // Errors are looked for before the expected type, so an error record throws whatever was
    // expected, with a generic text if it brings none.
    if (const auto* error = record ? record->As<api::ErrorResponse>() : nullptr) {
        throw ServerException::Mean(error->Message.value_or(api::ErrorResponse::GENERIC_ERROR_MESSAGE));
    }
    if (record && record->As(expected)) return *record;
    throw ServerException(Format("A invalid response type is received '{0}' while '{1}' is expected.",
                                 record ? record->GetTable().FullName() : EnumName(result.Kind()),
                                 expected.FullName()));
}

void MessageSender::OnTimeout() {
    // Taken out first, since a caller that hears of its failure may send again or destroy the sender.
    std::vector<Promise<Value>> expired;
    // The queue is sorted by due time, so the loop can stop at the first entry that is not yet
    // due. A request sent at 12:00:00 with a time-out of 5 seconds is taken by the first pass
    // after 12:00:05.
    while (!timeoutQueue_.empty() && timeoutQueue_.begin()->first < Clock::UtcNow()) {
        const auto entry = timeoutQueue_.extract(timeoutQueue_.begin());
        if (entry.mapped().Completion.IsCompleted()) continue;
        log_.DebugFormat("Request '{0}' has been timed out. TimeoutException will be thrown.", entry.mapped());
        expired.push_back(entry.mapped().Completion);
    }
    // One failure serves every request that times out, as callers may compare it.
    static const auto timedOut = std::make_exception_ptr(TimeoutException());
    for (const auto& completion : expired) completion.TrySetFailed(timedOut);
}

void MessageSender::OnReset() { FailAll(std::make_exception_ptr(InvalidOperationException("Connection was lost."))); }

void MessageSender::FailAll(const std::exception_ptr& error) {
    // A request that is sent in answer to one of these failures must stay registered.
    const auto pending = std::exchange(responseCallbacks_, {});
    // Cleared before any caller hears of the failure, or the time-outs of requests sent in reply
    // would be lost too.
    timeoutQueue_.clear();
    for (const auto& [id, request] : pending) request.Completion.TrySetFailed(error);
}

void MessageSender::Dispose() {
    // Set before anything fails, so that a caller who sends again from its continuation gets an
    // ObjectDisposedException.
    if (std::exchange(disposed_, true)) return;
    log_.Info("MessageSender has been disposed.");
    EndLifetime();
    FailAll(std::make_exception_ptr(ObjectDisposedException("MessageSender")));
}

void MessageSender::ThrowIfDisposed() const {
    if (disposed_) throw ObjectDisposedException("MessageSender");
}

}  // namespace scorvex
