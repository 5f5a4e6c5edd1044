#include "standin/web/web_server.h"

#include <deque>
#include <list>
#include <map>
#include <tuple>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/multi_buffer.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/http/message_generator.hpp>
#include <boost/beast/websocket.hpp>
#include <fcntl.h>

#include "base/clock.h"
#include "base/encoding.h"
#include "base/failures.h"
#include "shared/server_api/envelope_framing.h"

namespace scorvex::standin {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
namespace websocket = boost::beast::websocket;
using Tcp = asio::ip::tcp;
using ErrorCode = boost::system::error_code;
/// A body in memory, which grows only with what has come, where a string would take the room that its length claims.
using MemoryBody = http::basic_dynamic_body<boost::beast::multi_buffer>;
/// A body that the answer only points at.
using SharedBody = http::span_body<const char>;

/// How long a peer may take over each step, by the game's clock. A connection past its deadline is closed.
constexpr auto HeaderTime = TimeSpan::FromSeconds(10);      // from the connection or the previous answer
constexpr auto BodyTime = TimeSpan::FromSeconds(30);        // without a byte of it
constexpr auto AnswerTime = TimeSpan::FromSeconds(30);      // for the peer to take the answer
constexpr auto ChannelSilence = TimeSpan::FromSeconds(60);  // a live client answers a ping every two seconds
constexpr auto AcceptPause = TimeSpan::FromMilliseconds(100);
/// What a WebSocket keeps of the room that its messages took, for the next: most of a client's fit in it.
constexpr std::size_t MostKeptRoom = 64 << 10;
/// What a WebSocket reads at once of a message: it holds no more room than has come.
constexpr std::size_t ReadPiece = 64 << 10;
/// Out of descriptors, this many connections that are not channels give up theirs, so that after the pause as many
/// waiting ones get in.
constexpr std::size_t AcceptBatch = 8;

class Tracked;
using Registry = std::list<std::weak_ptr<Tracked>>;

/// What all connections hold of the messages that have not yet come whole. Past its most, those whose messages have
/// been coming the longest are closed: a client's message comes at once, and only a peer's that stops halfway lasts.
class InFlight {
public:
    InFlight(std::size_t most, const Registry& connections) : most_(most), connections_(connections) {}

    std::size_t Bytes() const { return bytes_; }
    void Add(std::size_t bytes) { bytes_ += bytes; }
    void Remove(std::size_t bytes) { bytes_ -= std::min(bytes_, bytes); }
    /// Closes connections until what is held fits.
    void Enforce();

private:
    const std::size_t most_;
    const Registry& connections_;
    std::size_t bytes_ = 0;
};

/// What a connection holds of a message that is coming, counted in the total of all.
class Holding {
public:
    explicit Holding(InFlight& inFlight) : inFlight_(inFlight) {}
    Holding(const Holding&) = delete;
    Holding& operator=(const Holding&) = delete;
    ~Holding() { Hold(0); }

    /// The message has this much now; 0 once it has come whole or has been given up.
    void Hold(std::size_t bytes) {
        if (isStopped_) bytes = 0;
        if (held_ == 0 && bytes > 0) since_ = Clock::Monotonic();
        inFlight_.Remove(held_);
        inFlight_.Add(held_ = bytes);
        if (bytes > 0) inFlight_.Enforce();
    }
    std::size_t Held() const { return held_; }
    TimeSpan Since() const { return since_; }
    /// The connection is closing: what it reads after now, which was on its way, counts for nothing.
    void Stop() {
        Hold(0);
        isStopped_ = true;
    }

private:
    InFlight& inFlight_;
    std::size_t held_ = 0;
    TimeSpan since_;
    bool isStopped_ = false;
};

/// What the listener keeps of each connection: it closes one that is past its deadline or in the way of a new one.
class Tracked {
public:
    /// What a connection has shown of itself; the lower make way first.
    enum class Standing { Silent, Requesting, Channel, ChannelInUse };

    explicit Tracked(InFlight& inFlight) : Coming(inFlight) {}
    virtual ~Tracked() = default;
    /// Closes at once; the connection goes when its pending operations have ended.
    virtual void Shut() = 0;

    /// What has come of the message under way.
    Holding Coming;

    Standing Rank() const { return rank_; }
    /// Empty for a connection that is not a channel.
    const std::string& Owner() const { return owner_; }
    void Own(std::string owner) { owner_ = std::move(owner); }
    void Rise(Standing rank) { rank_ = std::max(rank_, rank); }

    TimeSpan Deadline() const { return deadline_; }
    /// When the peer last had to do something and has not done it: the older, the idler.
    TimeSpan Since() const { return since_; }
    /// One step begins, which the peer has `span` to complete.
    void Expect(TimeSpan span) {
        Touch();
        Prolong(span);
    }
    /// The peer has done what it had to, and is no longer idle.
    void Touch() { since_ = Clock::Monotonic(); }
    /// The peer has `span` from now for the step under way.
    void Prolong(TimeSpan span) { deadline_ = Clock::Monotonic() + span; }

private:
    TimeSpan since_;
    TimeSpan deadline_ = TimeSpan::MaxValue;
    Standing rank_ = Standing::Silent;
    std::string owner_;
};

template <class Body>
HttpRequest Translate(http::request<Body>& raw, const std::string& remoteAddress) {
    const std::string_view target = raw.target();
    const auto mark = std::min(target.find('?'), target.size());
    HttpRequest request{.Method = std::string(raw.method_string()),
                        .Path = UnescapeUriData(TrimStart(target.substr(0, mark), "/")),
                        .RemoteAddress = remoteAddress};
    for (const auto& pair : SplitAny(target.substr(mark), "?&", SplitOptions::RemoveEmptyEntries)) {
        const auto sign = pair.find('=');
        if (sign != pair.npos) request.Query[pair.substr(0, sign)] = UnescapeUriData(pair.substr(sign + 1));
    }
    for (const auto& field : raw) request.Headers[std::string(field.name_string())] = std::string(field.value());
    return request;
}

/// A program that the process starts must not keep a port or a connection open.
template <class Socket>
void KeepFromChildren(Socket& socket) {
    fcntl(socket.native_handle(), F_SETFD, FD_CLOEXEC);
}

/// Lives for as long as one of its operations is pending, as does `HttpConnection`.
class WebSocketConnection final : public IWebSocket,
                                  public Tracked,
                                  public std::enable_shared_from_this<WebSocketConnection> {
public:
    WebSocketConnection(asio::io_context& context, std::size_t mostUnwrittenBytes, InFlight& inFlight)
        : Tracked(inFlight), stream_(context), mostUnwrittenBytes_(mostUnwrittenBytes) {}

    template <class Body>
    void Accept(Tcp::socket socket, const http::request<Body>& upgrade, FrameListener listener) {
        listener_ = std::move(listener);
        Rise(Standing::Channel);
        Expect(ChannelSilence);
        stream_.next_layer() = std::move(socket);
        stream_.binary(true);
        stream_.auto_fragment(false);
        stream_.read_message_max(api::MaxFrameSize);
        stream_.async_accept(upgrade, [self = shared_from_this()](ErrorCode error) {
            if (!error) self->Read();
        });
    }

    using IWebSocket::Send;

    std::uint64_t Send(std::shared_ptr<const Bytes> binaryFrame) override {
        constexpr auto never = std::numeric_limits<std::uint64_t>::max();
        if (isClosing_) return never;
        // A peer that does not read must not make the server hold what it sends it.
        if (unwrittenBytes_ + binaryFrame->size() > mostUnwrittenBytes_) {
            Abort();
            return never;
        }
        unwrittenBytes_ += binaryFrame->size();
        outbox_.push_back(std::move(binaryFrame));
        if (outbox_.size() == 1) Write();
        return written_ + outbox_.size();
    }

    std::uint64_t Written() const override { return written_; }

    void Close() override {
        if (!std::exchange(isClosing_, true) && outbox_.empty()) Write();
    }

    void Abort() override {
        isClosing_ = true;
        ErrorCode ignored;
        stream_.next_layer().close(ignored);
    }

    void Shut() override { Abort(); }

    void MarkInUse() override {
        Rise(Standing::ChannelInUse);
        Touch();
    }

    void SetOwner(std::string owner) override { Own(std::move(owner)); }

private:
    /// A message comes a piece at a time, so that its room grows only with what has come.
    void Read() {
        stream_.async_read_some(inbox_, ReadPiece, [self = shared_from_this()](ErrorCode error, std::size_t) {
            if (error) return self->Abort();
            if (!self->stream_.is_message_done()) {
                self->Coming.Hold(self->inbox_.capacity());
                return self->Read();
            }
            self->Coming.Hold(0);
            // Any message keeps a channel open, but one in use is as idle as the last message that it carried.
            self->Rank() == Standing::ChannelInUse ? self->Prolong(ChannelSilence) : self->Expect(ChannelSilence);
            self->Deliver();
            self->Read();
        });
    }

    void Deliver() {
        try {
            const ByteView frame(static_cast<const std::uint8_t*>(inbox_.data().data()), inbox_.size());
            if (!isClosing_) listener_(frame, stream_.got_text());
        } catch (const std::exception&) {
            Abort();
        }
        inbox_.clear();
        // The room that a large message took goes back at once, or every connection would keep its largest.
        if (inbox_.capacity() > MostKeptRoom) inbox_.shrink_to_fit();
    }

    void Write() {
        if (!outbox_.empty()) {
            stream_.async_write(asio::buffer(*outbox_.front()),
                                [self = shared_from_this()](ErrorCode error, std::size_t) {
                                    if (error) return self->Abort();
                                    ++self->written_;
                                    self->unwrittenBytes_ -= self->outbox_.front()->size();
                                    self->outbox_.pop_front();
                                    self->Write();
                                });
        } else if (isClosing_) {
            stream_.async_close(websocket::close_code::normal, [self = shared_from_this()](ErrorCode) {});
        }
    }

    websocket::stream<Tcp::socket, false> stream_;
    boost::beast::flat_buffer inbox_;
    std::deque<std::shared_ptr<const Bytes>> outbox_;  // the first is being written
    std::size_t unwrittenBytes_ = 0;
    const std::size_t mostUnwrittenBytes_;
    std::uint64_t written_ = 0;
    FrameListener listener_;
    bool isClosing_ = false;
};

class HttpConnection final : public Tracked, public std::enable_shared_from_this<HttpConnection> {
public:
    HttpConnection(asio::io_context& context, Tcp::socket socket, const WebHandlers& handlers, Registry& registry,
                   std::size_t mostUnwrittenBytes, InFlight& inFlight)
        : Tracked(inFlight),
          inFlight_(inFlight),
          context_(context),
          socket_(std::move(socket)),
          handlers_(handlers),
          registry_(registry),
          mostUnwrittenBytes_(mostUnwrittenBytes) {
        ErrorCode error;
        const auto remote = socket_.remote_endpoint(error);
        if (!error) remoteAddress_ = remote.address().to_string();
    }

    ~HttpConnection() override { RemoveBodyFile(); }

    void Read() {
        Expect(HeaderTime);
        // What a body may hold is for its place to say.
        head_.emplace().body_limit(boost::none);
        http::async_read_header(socket_, buffer_, *head_, [self = shared_from_this()](ErrorCode error, std::size_t) {
            if (error) return;
            self->Rise(Standing::Requesting);
            self->Place();
        });
    }

    void Shut() override {
        ErrorCode ignored;
        socket_.close(ignored);
    }

private:
    /// Sends the body to memory or to a file, as the handlers say, once its headers show that it may come.
    void Place() {
        // No client sends a body in chunks, and each chunk costs far more to read than its bytes.
        if (head_->chunked()) return Write({.Status = HttpStatus::LengthRequired}, head_->get());
        BodyPlace place;
        try {
            if (handlers_.Place) place = handlers_.Place(Translate(head_->get(), remoteAddress_));
        } catch (const std::exception&) {
            return Write({.Status = HttpStatus::Failed}, head_->get());
        }
        if (head_->content_length().value_or(0) > place.MostSize)
            return Write({.Status = HttpStatus::TooLarge}, head_->get());
        bodyLength_ = head_->content_length().value_or(0);
        if (place.File.empty() || bodyLength_ == 0) {
            auto& parser = inMemory_.emplace(std::move(*head_));
            head_.reset();
            parser.body_limit(place.MostSize);
            return ReadBody(parser);
        }
        auto& parser = inFile_.emplace(std::move(*head_));
        head_.reset();
        parser.body_limit(place.MostSize);
        ErrorCode error;
        bodyFile_ = place.File;
        parser.get().body().open(bodyFile_.c_str(), boost::beast::file_mode::write, error);
        if (error) {
            bodyFile_.clear();
            return Write({.Status = HttpStatus::Failed}, parser.get());
        }
        ReadBody(parser);
    }

    /// A body may take long on a slow line, but must not stop coming.
    template <class Parser>
    void ReadBody(Parser& parser) {
        if (parser.is_done()) {
            Coming.Hold(0);
            return Serve(parser.get());
        }
        Coming.Hold(bodyLength_ - parser.content_length_remaining().value_or(0));
        Expect(BodyTime);
        http::async_read_some(socket_, buffer_, parser,
                              [self = shared_from_this(), &parser](ErrorCode error, std::size_t) {
                                  if (!error) self->ReadBody(parser);
                              });
    }

    template <class Body>
    void Serve(http::request<Body>& raw) {
        try {
            auto request = Translate(raw, remoteAddress_);
            if constexpr (std::is_same_v<Body, http::file_body>) {
                raw.body().close();
                request.BodyFile = bodyFile_;
            } else {
                request.Body = boost::beast::buffers_to_string(raw.body().data());
                raw.body().clear();
            }
            if (!websocket::is_upgrade(raw)) return Write(handlers_.Answer(request), raw);

            const auto connection = std::make_shared<WebSocketConnection>(context_, mostUnwrittenBytes_, inFlight_);
            auto listener = handlers_.Upgrade(request, connection);
            if (!listener) return Write({.Status = HttpStatus::Unauthorized}, raw);
            connection->Accept(std::move(socket_), raw, std::move(listener));
            registry_.push_back(connection);
        } catch (const std::exception&) {
            Write({.Status = HttpStatus::Failed}, raw);
        }
    }

    void RemoveBodyFile() {
        if (bodyFile_.empty()) return;
        std::error_code ignored;
        std::filesystem::remove(bodyFile_, ignored);
        bodyFile_.clear();
    }

    template <class Request>
    void Write(HttpResponse answer, const Request& request) {
        RemoveBodyFile();
        if (!answer.File.empty()) {
            http::response<http::file_body> response;
            ErrorCode error;
            response.body().open(answer.File.c_str(), boost::beast::file_mode::scan, error);
            if (!error) return Write(std::move(response), std::move(answer), request);
            answer = {.Status = HttpStatus::Failed};
        }
        if (answer.SharedBody) {
            body_ = answer.SharedBody;
            return Write(http::response<SharedBody>(http::status::ok, request.version(),
                                                    SharedBody::value_type(body_->data(), body_->size())),
                         std::move(answer), request);
        }
        auto body = std::move(answer.Body);
        Write(http::response<http::string_body>(http::status::ok, request.version(), std::move(body)),
              std::move(answer), request);
    }

    template <class Body, class Request>
    void Write(http::response<Body> response, const HttpResponse& answer, const Request& request) {
        response.result(static_cast<http::status>(answer.Status));
        response.version(request.version());
        if (!answer.ContentType.empty()) response.set(http::field::content_type, answer.ContentType);
        if (!answer.ContentEncoding.empty()) response.set(http::field::content_encoding, answer.ContentEncoding);
        response.keep_alive(request.keep_alive() && answer.Status == HttpStatus::Ok);
        response.prepare_payload();
        answer_.emplace(std::move(response));
        WriteSome();
    }

    /// The peer may take the answer slowly, but must not stop taking it.
    void WriteSome() {
        if (answer_->is_done()) {
            const bool keepAlive = answer_->keep_alive();
            answer_.reset();
            body_.reset();
            inMemory_.reset();
            inFile_.reset();
            if (keepAlive) Read();
            return;
        }
        Expect(AnswerTime);
        ErrorCode error;
        const auto pieces = answer_->prepare(error);
        if (error) return Shut();
        socket_.async_write_some(pieces, [self = shared_from_this()](ErrorCode error, std::size_t written) {
            if (error) return;
            self->answer_->consume(written);
            self->WriteSome();
        });
    }

    InFlight& inFlight_;
    asio::io_context& context_;
    Tcp::socket socket_;
    const WebHandlers& handlers_;
    Registry& registry_;
    const std::size_t mostUnwrittenBytes_;
    std::string remoteAddress_;
    boost::beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::empty_body>> head_;
    std::optional<http::request_parser<MemoryBody>> inMemory_;
    std::optional<http::request_parser<http::file_body>> inFile_;
    std::uint64_t bodyLength_ = 0;
    std::filesystem::path bodyFile_;  // removed once the request has been answered
    std::optional<http::message_generator> answer_;
    std::shared_ptr<const std::string> body_;  // what a shared body's answer points into
};

void InFlight::Enforce() {
    while (bytes_ > most_) {
        std::shared_ptr<Tracked> longest;
        for (const auto& entry : connections_) {
            const auto connection = entry.lock();
            if (connection && connection->Coming.Held() > 0 &&
                (!longest || connection->Coming.Since() < longest->Coming.Since()))
                longest = connection;
        }
        if (!longest) return;
        longest->Coming.Stop();
        longest->Shut();
    }
}

}  // namespace

std::size_t HttpRequest::BodySize() const {
    std::error_code error;
    const auto size = BodyFile.empty() ? Body.size() : std::filesystem::file_size(BodyFile, error);
    return error ? 0 : static_cast<std::size_t>(size);
}

class WebServer::Listener {
public:
    Listener(std::uint16_t port, WebHandlers handlers, std::size_t mostConnections, std::size_t mostUnwrittenBytes,
             std::size_t mostBytesInFlight)
        : handlers_(std::move(handlers)),
          mostConnections_(mostConnections),
          mostUnwrittenBytes_(mostUnwrittenBytes),
          inFlight_(mostBytesInFlight, connections_),
          acceptor_(context_, {asio::ip::address_v4::loopback(), port}) {
        KeepFromChildren(acceptor_);
        Accept();
    }

    std::uint16_t Port() const { return acceptor_.local_endpoint().port(); }

    /// The work is limited, so that a flood cannot keep the server from its timers.
    void Poll(TimeSpan longestWait) {
        constexpr int mostHandlers = 10'000;
        if (longestWait > TimeSpan::Zero) context_.run_one_for(std::chrono::microseconds(longestWait.Ticks / 10));
        for (int count = 0; count < mostHandlers && context_.poll_one() > 0;) ++count;
        Sweep();
        if (!isAccepting_ && Clock::Monotonic() >= nextAccept_) Accept();
    }

private:
    void Accept() {
        isAccepting_ = true;
        acceptor_.async_accept([this](ErrorCode error, Tcp::socket socket) {
            isAccepting_ = false;
            if (error) {
                // Out of descriptors, most likely: idle connections give up their own, and the next try waits.
                std::size_t shut = 0;
                while (shut < AcceptBatch && ShutIdlest(Tracked::Standing::Requesting)) ++shut;
                if (shut == 0) ShutIdlest(Tracked::Standing::ChannelInUse);
                nextAccept_ = Clock::Monotonic() + AcceptPause;
                return;
            }
            KeepFromChildren(socket);
            socket.set_option(Tcp::no_delay(true), error);
            Sweep();
            if (connections_.size() >= mostConnections_) ShutIdlest(Tracked::Standing::ChannelInUse);
            const auto connection = std::make_shared<HttpConnection>(context_, std::move(socket), handlers_,
                                                                     connections_, mostUnwrittenBytes_, inFlight_);
            connections_.push_back(connection);
            connection->Read();
            Accept();
        });
    }

    /// Forgets the connections that have gone, and closes those past their deadlines.
    void Sweep() {
        const auto now = Clock::Monotonic();
        std::erase_if(connections_, [&](const std::weak_ptr<Tracked>& entry) {
            const auto connection = entry.lock();
            if (connection && connection->Deadline() < now) connection->Shut();
            return !connection || connection->Deadline() < now;
        });
    }

    /// Closes the connection of the lowest standing, if it stands no higher than `highest`: of those, the idlest, but
    /// of channels the idlest of the owner that has the most, so that many channels of one peer, however busy, make
    /// way before a player's one.
    bool ShutIdlest(Tracked::Standing highest) {
        std::erase_if(connections_, [](const std::weak_ptr<Tracked>& entry) { return entry.expired(); });
        std::vector<std::shared_ptr<Tracked>> live;
        for (const auto& entry : connections_) live.push_back(entry.lock());
        if (live.empty()) return false;
        const auto lowest = std::ranges::min(live, {}, &Tracked::Rank)->Rank();
        if (lowest > highest) return false;
        std::map<std::string_view, std::size_t> owned;
        if (lowest >= Tracked::Standing::Channel) {
            for (const auto& connection : live) {
                if (connection->Rank() == lowest) ++owned[connection->Owner()];
            }
        }
        const auto rank = [&](const std::shared_ptr<Tracked>& connection) {
            const auto count = owned.empty() ? 0 : owned[connection->Owner()];
            return std::tuple(connection->Rank(), ~count, connection->Since());
        };
        const auto idlest = std::ranges::min(live, {}, rank);
        idlest->Shut();
        std::erase_if(connections_, [&](const std::weak_ptr<Tracked>& entry) { return entry.lock() == idlest; });
        return true;
    }

    WebHandlers handlers_;
    const std::size_t mostConnections_;
    const std::size_t mostUnwrittenBytes_;
    Registry connections_;  // the HTTP connections and the WebSockets, both
    // Declared before the context, which holds the connections that count in it.
    InFlight inFlight_;
    asio::io_context context_{1};
    /// While the accepts wait out a pause, the context may have no work at all; it must not stop for that, or it would
    /// never run the next accept.
    asio::executor_work_guard<asio::io_context::executor_type> keepRunning_{context_.get_executor()};
    Tcp::acceptor acceptor_;
    bool isAccepting_ = false;
    TimeSpan nextAccept_;
};

WebServer::WebServer(std::uint16_t port, WebHandlers handlers, std::size_t mostConnections,
                     std::size_t mostUnwrittenBytes, std::size_t mostBytesInFlight) try
    : listener_(std::make_unique<Listener>(port, std::move(handlers), mostConnections, mostUnwrittenBytes,
                                           mostBytesInFlight)) {
} catch (const boost::system::system_error& failure) {
    throw IOException(fmt::format("Cannot listen on port {}: {}.", port, failure.code().message()));
}

WebServer::~WebServer() = default;

std::uint16_t WebServer::Port() const { return listener_->Port(); }

void WebServer::Poll(TimeSpan longestWait) { listener_->Poll(longestWait); }

}  // namespace scorvex::standin
