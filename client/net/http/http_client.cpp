/*
 * Turns HTTP calls into promises that a polling coroutine fulfils. The public methods lead to
 * Send, which settles the address, headers and timeout at once and hands them by value to
 * CreateRequest. That coroutine starts a WebRequest, polls it once per pass, shapes the outcome
 * with MakeResponse and undoes the content codings before yielding the response. DownloadAsStream
 * and UploadAsStream chain ReadResponseAsStream behind it, which turns a status outside 200 to 299
 * into a WebException.
 */
#include "client/net/http/http_client.h"

#include <cmath>

#include "base/gzip.h"
#include "client/net/async/coroutine.h"
#include "client/net/async/main_thread_context.h"
#include "client/net/logging/game_log.h"
#include "client/net/sockets/web_request.h"

namespace scorvex {
namespace {

constexpr int FirstErrorStatus = 400;

GameLog& Log() {
    static auto& log = GameLogManager::Default().GetLogger("HttpClient", LogGroup::Network);
    return log;
}

void SetHeaders(WebRequest& request, const HttpHeaders& headers) {
    for (const auto& [name, value] : headers) {
        // A caller's Content-Length is never passed on, and a header with an empty value is left
        // out. A header that the request refuses is logged and skipped, so the rest are still set.
        if (name.empty() || value.empty() || EqualsIgnoreCase(name, "Content-Length")) continue;
        try {
            request.SetRequestHeader(name, value);
        } catch (const ArgumentException& refusal) {
            // The value may be a token.
            Log().WarnFormat("Failed to set '{0}' header to '{1}'. {2}\n{3}", name, "***", refusal.Message(), refusal);
        }
    }
}

// StatusCode starts at 500 and only the last branch replaces it, so a 404 gives StatusCode 500,
// ReceivedStatusCode 404 and no body. The order of the tests matters: a network error wins over
// whatever status came with it. A 3xx passes as a success here, description "OK" included, and is
// turned down only by ReadResponseAsStream.
HttpResponse MakeResponse(Uri address, WebRequest::Result result) {
    HttpResponse response{.ResponseUri = std::move(address),
                          .StatusCode = HttpResponse::InternalServerError,
                          .ReceivedStatusCode = result.StatusCode,
                          .Headers = std::move(result.Headers)};
    response.ContentEncoding = response.Headers.Get("Content-Encoding");
    response.ContentType = response.Headers.Get("Content-Type").value_or("application/octet-stream");

    if (!result.NetworkError.empty()) {
        response.StatusDescription = result.NetworkError;
    } else if (result.StatusCode >= FirstErrorStatus) {
        response.StatusDescription =
            Format("HTTP {0} {1}", result.StatusCode, WebRequest::StatusName(result.StatusCode));
    } else if (result.StatusCode == 0) {
        // An exchange that failed without a word from the socket brought no answer at all.
        response.StatusDescription = "Internal Server Error";
    } else if (result.RefusedBodySize) {
        // Thrown inside the coroutine, so it reaches the caller through the promise and not as a
        // response with status 500.
        throw InvalidOperationException(Format("Response body is too big {1} bytes (max: {0} bytes)",
                                               HttpClient::MAX_RESPONSE_CONTENT_LENGTH, result.RefusedBodySize));
    } else {
        response.StatusCode = result.StatusCode;
        response.StatusDescription = "OK";
        response.ContentLength = std::ssize(result.Body);
        response.Body = std::move(result.Body);
    }
    return response;
}

void DecompressResponseIfNeeded(HttpResponse& response) {
    if (IsNullOrEmpty(response.ContentEncoding) || response.Body.empty()) return;
    const auto codings = SplitAny(*response.ContentEncoding, ",;");
    // Codings are listed in the order they were applied, so they are undone from the last. For
    // "deflate, gzip" the gzip layer comes off first. The size limit holds for each layer
    // separately.
    for (auto coding = codings.rbegin(); coding != codings.rend(); ++coding) {
        const auto name = ToLower(TrimView(*coding));
        if (name == "gzip") {
            response.Body = GzipDecompress(response.Body, HttpClient::MAX_DECODED_CONTENT_LENGTH);
        } else if (name == "deflate") {
            response.Body = DeflateDecompress(response.Body, HttpClient::MAX_DECODED_CONTENT_LENGTH);
        } else if (name != "identity") {
            throw WebException(Format("Unable to read request in '{0}' encoding", *coding),
                               WebExceptionStatus::ProtocolError);
        }
    }
    // The header must go once the body is plain, or a later reader would try to decode it again.
    // The ContentEncoding field stays as a record of what was received.
    response.Headers.Remove("Content-Encoding");
}

// The parameters are taken by value because the coroutine runs on after its caller has returned.
// It holds nothing of the HttpClient, which may be gone by then.
Coroutine<HttpResponse> CreateRequest(std::string method, Uri address, Bytes content, HttpHeaders headers,
                                      TimeSpan timeout) {
    WebRequest request(address, method, std::move(content), HttpClient::MAX_RESPONSE_CONTENT_LENGTH);
    SetHeaders(request, headers);
    Log().DebugFormat("Starting a new request to {0} '{1}'", method, address.WithoutQuery());
    // A timeout of 1.2 seconds becomes 2, and 0.3 becomes 1 rather than falling to zero, which
    // would mean no limit.
    request.Send(timeout > TimeSpan::Zero ? TimeSpan::FromSeconds(std::ceil(timeout.TotalSeconds())) : TimeSpan::Zero);

    // Poll gives an empty optional until the exchange has ended; until then each pass of the main
    // thread asks once and yields.
    std::optional<WebRequest::Result> result;
    while (!(result = request.Poll())) co_yield NextPass;

    auto response = MakeResponse(address, std::move(*result));
    Log().DebugFormat(
        "Request to [{1}]'{0}' is completed successfully. Media Type: {2}, Size: {3:F2}Kib, Compression: {4}",
        address.WithoutQuery(), method, response.ContentType, static_cast<double>(response.ContentLength) / 1024,
        response.ContentEncoding.value_or("none"));
    DecompressResponseIfNeeded(response);
    co_yield std::move(response);
}

ResponseStream ReadResponseAsStream(const Promise<HttpResponse>& request) {
    const auto& response = request.GetResult();
    if (response.StatusCode < 200 || response.StatusCode > 299) {
        // The two statuses differ when MakeResponse put 500 in place of the real one. For a 404
        // the message names 500 and the inner IOException carries the "HTTP 404" text; a genuine
        // 500 has equal statuses and gets no inner exception.
        const bool isOurOwn = response.StatusCode != response.ReceivedStatusCode;
        // A server that never answered returned no status: saying 500 would blame a server that may not be there.
        const bool isAnswered = response.ReceivedStatusCode != 0;
        WebException failure(isAnswered ? Format("Server returned status code {0}[{1}].", response.StatusCode,
                                                 WebRequest::StatusName(response.StatusCode))
                                        : Format("No response from the server: {0}.", response.StatusDescription),
                             isAnswered ? WebExceptionStatus::ProtocolError : WebExceptionStatus::ConnectFailure,
                             isOurOwn ? std::make_exception_ptr(IOException(response.StatusDescription)) : nullptr);
        // Empty for statuses from 400 up, since MakeResponse keeps no body for them. A 3xx does
        // bring its body along.
        failure.ResponseBody = response.Body;
        throw failure;
    }
    return {response.Body, response.Headers, response.StatusCode, response.StatusDescription};
}

}  // namespace

std::string ResponseStream::ToString() const {
    return Format("Status: {0} [{1}], Stream: {2} bytes", WebRequest::StatusName(StatusCode), StatusDescription,
                  Body.size());
}

HttpClient::HttpClient(std::optional<Uri> baseAddress) : BaseAddress(std::move(baseAddress)) {
    MainThreadContext::GetOrCreate();
}

Promise<HttpResponse> HttpClient::Post(const Uri& address, Bytes content, HttpHeaders headers,
                                       HttpRequestOptions) const {
    return Send("POST", address, std::move(content), std::move(headers));
}

Promise<ResponseStream> HttpClient::DownloadAsStream(const Uri& address, HttpHeaders headers,
                                                     HttpRequestOptions) const {
    return Send("GET", address, {}, std::move(headers)).ContinueWith(ReadResponseAsStream);
}

Promise<ResponseStream> HttpClient::UploadAsStream(const Uri& address, Bytes content, HttpHeaders headers,
                                                   HttpRequestOptions options) const {
    return Post(address, std::move(content), std::move(headers), options).ContinueWith(ReadResponseAsStream);
}

Promise<HttpResponse> HttpClient::Send(std::string method, const Uri& address, Bytes content,
                                       HttpHeaders headers) const {
    // MakeValidAddress runs before the coroutine exists, which is why its exception goes straight
    // to the caller. Timeout is copied here, so a later change affects only later requests.
    return CreateRequest(std::move(method), MakeValidAddress(address), std::move(content),
                         CombineHeaders(std::move(headers)), Timeout);
}

Uri HttpClient::MakeValidAddress(const Uri& address) const {
    if (address.IsAbsolute()) return address;
    if (!BaseAddress) {
        throw InvalidOperationException("BaseAddress should be set if relative addresses is used with HttpClient.");
    }
    return BaseAddress->Resolve(address);
}

HttpHeaders HttpClient::CombineHeaders(HttpHeaders headers) const {
    for (const auto& [name, value] : DefaultHeaders) {
        // The caller's header wins, whatever the case of its name. One with an empty value also
        // counts as set: it holds back the default, and SetHeaders then drops it.
        if (!headers.Get(name)) headers.Add(name, value);
    }
    return headers;
}

}  // namespace scorvex
