#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "base/bytes.h"
#include "base/text.h"
#include "base/time_span.h"

namespace scorvex::standin {

struct HttpRequest {
    using Fields = std::map<std::string, std::string, IgnoreCaseLess>;

    std::string Method;
    std::string Path;  ///< Unescaped, without the leading slash.
    Fields Query;
    Fields Headers;
    /// The body, unless it has gone to `BodyFile` as it came.
    std::string Body;
    std::filesystem::path BodyFile;
    /// The peer's IP address, such as "127.0.0.1".
    std::string RemoteAddress;

    // Each is empty when there is none.
    std::string Parameter(std::string_view name) const { return Find(Query, name); }
    std::string Header(std::string_view name) const { return Find(Headers, name); }
    std::size_t BodySize() const;

private:
    static std::string Find(const Fields& fields, std::string_view name) {
        const auto found = fields.find(name);
        return found == fields.end() ? std::string() : found->second;
    }
};

/// The most that the body of a request may hold: enough for the largest, a problem report with the client's logs.
inline constexpr std::size_t MaxRequestBodySize = 12 << 20;
/// What the body of any other request holds, unless its handlers say otherwise.
inline constexpr std::size_t SmallRequestBodySize = 64 << 10;

/// Where a request's body goes as it comes, and how large it may be: a larger one is refused at its headers. A body
/// in memory grows only with what has come, and one in a file is written there as it comes; the server removes the
/// file once it has answered.
struct BodyPlace {
    std::size_t MostSize = SmallRequestBodySize;
    std::filesystem::path File;
};

enum class HttpStatus {
    Ok = 200,
    BadRequest = 400,
    Unauthorized = 401,
    Forbidden = 403,
    NotFound = 404,
    LengthRequired = 411,
    TooLarge = 413,
    TooMany = 429,
    Failed = 500
};

/// The body is `Body`, or the one that `SharedBody` points at, or the file `File`. The two last are not copied: the
/// shared body is held until the answer has gone, and the file is read as the peer takes it.
struct HttpResponse {
    HttpStatus Status = HttpStatus::Ok;
    std::string ContentType;
    std::string ContentEncoding;
    std::string Body;
    std::shared_ptr<const std::string> SharedBody;
    std::filesystem::path File;
};

/// The sending side of a WebSocket.
class IWebSocket {
public:
    virtual ~IWebSocket() = default;
    /// Queues a frame, and answers its place among all that the connection has queued, from 1. A frame that will
    /// never go out, since the connection is closing, has the largest place there is. A frame that a session holds
    /// for its client is shared with it, not copied.
    virtual std::uint64_t Send(std::shared_ptr<const Bytes> binaryFrame) = 0;
    std::uint64_t Send(Bytes binaryFrame) { return Send(std::make_shared<const Bytes>(std::move(binaryFrame))); }
    /// How many of the frames, in the order of their places, have been written to the socket: the peer can have read
    /// no others.
    virtual std::uint64_t Written() const = 0;
    /// The peer has sent a message of substance, not only kept the connection alive. Past the cap of connections, a
    /// channel that has carried one makes way only after those that have not, and is as idle as its last such message.
    virtual void MarkInUse() = 0;
    /// Whose channel it is, such as an account's id. Past the cap of connections, of channels that stand alike, those
    /// of the owner with the most make way first.
    virtual void SetOwner(std::string owner) = 0;
    /// Ends the connection once what is queued has gone out. Nothing more is received.
    virtual void Close() = 0;
    /// Ends it at once.
    virtual void Abort() = 0;
};

/// Takes the frames of one WebSocket. A failure that it throws ends the connection.
using FrameListener = std::function<void(ByteView frame, bool isText)>;

struct WebHandlers {
    std::function<HttpResponse(const HttpRequest&)> Answer;
    /// Places the body of a request by its headers; with none, every body is small and in memory.
    std::function<BodyPlace(const HttpRequest& head)> Place;
    /// Gives no listener to refuse the WebSocket.
    std::function<FrameListener(const HttpRequest&, std::weak_ptr<IWebSocket>)> Upgrade;
};

/// HTTP and WebSockets on the loopback interface. It calls its handlers only from `Poll`. A peer has a deadline for
/// each step, by the game's clock: 10 s for a request's headers (from the connection or the previous answer), 30 s
/// between two pieces of its body and as long between two pieces of the answer that it takes; a WebSocket that has sent
/// nothing for 60 s is closed, as is one that holds more than `mostUnwrittenBytes` that its peer has not taken. Past
/// `mostConnections`, connections make way for new ones: first those that have sent nothing, then those that have
/// asked for something, then channels that have only been kept alive, and channels in use last; of each, the idlest
/// first, but of channels those of the owner that has the most. What has come of the bodies and WebSocket messages that
/// have not yet come whole, in memory or in a file, is at most `mostBytesInFlight` for all connections together: past
/// it, the connections whose messages have been coming the longest are closed.
class WebServer {
public:
    WebServer(std::uint16_t port, WebHandlers handlers, std::size_t mostConnections = 256,
              std::size_t mostUnwrittenBytes = 16 << 20, std::size_t mostBytesInFlight = 64 << 20);
    ~WebServer();

    std::uint16_t Port() const;
    /// Does the work that is ready, after waiting at most `longestWait` for some.
    void Poll(TimeSpan longestWait = {});

private:
    class Listener;
    std::unique_ptr<Listener> listener_;
};

}  // namespace scorvex::standin
