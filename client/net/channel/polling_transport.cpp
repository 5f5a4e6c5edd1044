#include <algorithm>

#include "client/net/channel/channel_state.h"
#include "client/net/http/http_client.h"
#include "client/net/sockets/web_request.h"
#include "shared/server_api/multipart_content.h"

namespace scorvex {
namespace {

using api::MultipartContent;

constexpr TimeSpan PushDelayStep = TimeSpan::FromSeconds(1);

// With these the server says that the channel is closed for good.
constexpr int Forbidden = 403;
constexpr int Conflict = 409;

/// Writes as many unacknowledged envelopes as fit, and returns whether there were any.
bool WriteOutgoing(const api::MessageOutQueue& window, MultipartContent& body) {
    const auto first = window.FirstMessageNumber() + 1;
    for (auto number = first; const auto* envelope = window.TryGet(number); ++number) {
        if (body.TryWriteMessage(*envelope)) continue;
        // It would hold up every later one for ever. Ending the poll lets the session try the WebSocket again.
        if (number == first) throw InvalidOperationException(Format("Message #{0} is too big for HTTP poll.", number));
        break;
    }
    body.EndWriteMessages();
    return window.Count() > 0;
}

const HttpResponse& RequireAnswer(const Promise<HttpResponse>& request) {
    if (request.HasErrors()) {
        throw InvalidOperationException(
            "HTTP poll failed due connection error. More detailed information in inner exception.",
            request.UnwrappedError());
    }
    const auto& response = request.GetResult();
    if (response.ReceivedStatusCode == Forbidden || response.ReceivedStatusCode == Conflict)
        throw ConnectionClosedException();
    if (response.StatusCode != HttpResponse::Ok) {
        throw InvalidOperationException(Format("Invalid status code [{0}] received from server. HTTP poll has stopped.",
                                               WebRequest::StatusName(response.StatusCode)));
    }
    return response;
}

/// Returns whether the answer held any envelopes.
bool ReadIncoming(ChannelState& channel, const HttpResponse& response) {
    const MultipartContent body(response.Body, response.ContentType, channel.Log);
    if (const auto id = body.ContentTypeParam("connectionId"); !id.empty()) channel.AdoptConnectionId(id);

    const auto envelopes = body.ReadMessages();
    for (const auto& envelope : envelopes) channel.OnNewMessage(envelope, ConnectionTransport::HttpPolling);

    if (const auto received = body.ContentTypeParam("lastMessageNumber"); !received.empty()) {
        channel.OutWindow.Acknowledge(ParseNumber<std::int32_t>(received));
    }
    return !envelopes.empty();
}

}  // namespace

Coroutine<> HttpPollConnectAsync(std::shared_ptr<ChannelState> channel, Uri connectionAddress, TimeSpan timeout) {
    HttpClient client(connectionAddress);
    client.Timeout = timeout;
    auto pushDelay = MessageChannel::MinPushDelay;
    bool wasBusy = false;

    while (!channel->IsDisposed) {
        pushDelay = std::clamp(wasBusy ? pushDelay - PushDelayStep : pushDelay + PushDelayStep,
                               MessageChannel::MinPushDelay, MessageChannel::MaxPushDelay);
        co_yield Promise<>::Delayed(pushDelay);
        if (channel->IsDisposed) break;

        MultipartContent body(channel->Log);
        wasBusy = WriteOutgoing(channel->OutWindow, body);
        HttpHeaders headers;
        headers.Add("Accept", "multipart/mixed,application/octet-stream,application/x-msgpack");
        headers.Add("Content-Type", body.ContentTypeFor(channel->InWindow.LastMessageNumber(), channel->ConnectionId));
        const auto request = client.Post(connectionAddress, body.Body(), std::move(headers));
        co_yield request.IgnoreFault();

        // A failure of the network also comes as a response, so only a good one is a sign of life.
        const auto& response = RequireAnswer(request);
        channel->UpdateActivityTime();
        wasBusy |= ReadIncoming(*channel, response);
    }
}

}  // namespace scorvex
