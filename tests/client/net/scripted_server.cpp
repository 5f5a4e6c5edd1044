/*
 * Runs a small HTTP and WebSocket server on the test's own thread, and builds the session
 * fixture's helpers on it. Each frame's input phase accepts connections, gathers their bytes and
 * reads whole requests or, after an upgrade, whole frames. Decoded envelopes go to OnEnvelope,
 * which keeps the counters of both directions and stores new messages in Received. The fixture's
 * helpers push or answer envelopes, wait until the exchange has settled, and take what was stored.
 */
#include "tests/client/net/scripted_server.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/sha.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/encoding.h"
#include "shared/server_api/envelope_framing.h"

namespace scorvex::test {
namespace {

using api::MessageEnvelope;
using api::MessageType;

// MSG_NOSIGNAL makes a write to a closed connection fail quietly instead of ending the test
// process with a signal.
void Write(int socket, std::string_view bytes) { send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

// The WebSocket handshake demands this proof: the client's key joined with a fixed text, hashed
// with SHA-1 and put in Base64. A client rejects any other value.
std::string AcceptanceOf(const std::string& key) {
    const auto salted = key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    Bytes digest(SHA_DIGEST_LENGTH);
    SHA1(ByteView(salted).data(), salted.size(), digest.data());
    return ToBase64(digest);
}

}  // namespace

// Non-blocking, because accepting happens on the thread that also runs the client's frames.
ScriptedServer::ScriptedServer() : listener_(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {
    // The port stays zero, so the system picks a free one, and getsockname below reads it back.
    sockaddr_in local{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    auto* address = reinterpret_cast<sockaddr*>(&local);
    socklen_t size = sizeof local;
    if (bind(listener_, address, size) || listen(listener_, 8) || getsockname(listener_, address, &size)) {
        throw IOException("No port to listen on.");
    }
    address_ = fmt::format("127.0.0.1:{}/game/", ntohs(local.sin_port));
    engine::Engine::Current().On(engine::Phase::Input, *this, [this] { Serve(); });
}

ScriptedServer::~ScriptedServer() {
    DropConnections();
    StopListening();
}

void ScriptedServer::DropConnections() {
    for (const auto& connection : std::exchange(connections_, {})) close(connection.Socket);
    // Until a new upgrade, Send writes to an invalid socket: the envelope is lost but still takes
    // a number.
    webSocket_ = -1;
}

// Leaves -1 behind, so the destructor does not close a number that may by then belong to another
// file.
void ScriptedServer::StopListening() { close(std::exchange(listener_, -1)); }

void ScriptedServer::Serve() {
    for (int socket = 0, on = 1; (socket = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        // Sends small frames at once instead of holding them back to join them.
        setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        connections_.push_back({socket});
    }
    for (auto& connection : connections_) {
        char buffer[4096];
        // Accepted sockets are blocking, so each read must ask not to wait. Both a closed
        // connection and an empty one end the loop.
        for (ssize_t count = 0; (count = recv(connection.Socket, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;) {
            connection.Input.append(buffer, count);
        }
        while (connection.IsWebSocket ? ReadFrame(connection) : ReadRequest(connection)) continue;
    }
}

// Returns true after handling one request. Returns false, with the input untouched, while part of
// it is still to come.
bool ScriptedServer::ReadRequest(Connection& connection) {
    const auto headEnd = connection.Input.find("\r\n\r\n");
    if (headEnd == std::string::npos) return false;

    std::istringstream head(connection.Input.substr(0, headEnd + 2));
    HttpRequest request{.Body = connection.Input.substr(headEnd + 4)};
    std::getline(head, request.Line);
    // Cuts the protocol version and the line's trailing return, so "GET /a HTTP/1.1" becomes "GET
    // /a".
    request.Line.erase(request.Line.rfind(' '));
    for (std::string name, value; std::getline(head, name, ':') && std::getline(head, value);) {
        request.Headers.Add(name, TrimView(value));
    }
    if (request.Body.size() < std::stoul(request.Headers.Get("Content-Length").value_or("0"))) return false;
    // Drops everything gathered, so a client must await the answer before it sends more.
    connection.Input.clear();
    Requests.push_back(request);

    const auto key = request.Headers.Get("Sec-WebSocket-Key");
    if (key && !RefusesWebSockets) {
        connection.IsWebSocket = true;
        // Send writes to the latest upgraded connection only.
        webSocket_ = connection.Socket;
        Write(webSocket_, "HTTP/1.1 101 Go\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " +
                              AcceptanceOf(*key) + "\r\n\r\n");
    } else {
        Write(connection.Socket, fmt::format("HTTP/1.1 {} So\r\nConnection: close\r\nContent-Length: {}\r\n\r\n{}",
                                             Status, Body.size(), Body));
    }
    return true;
}

// No frame of these tests reaches 64 KiB, or comes in pieces.
bool ScriptedServer::ReadFrame(Connection& connection) {
    const ByteView input(connection.Input);
    // A client's frame has at least two header bytes and a four-byte mask. A long one has two more
    // bytes for the size.
    if (input.size() < 6) return false;
    const bool isLong = (input[1] & 127) == 126;
    // For a payload of 300 bytes the short size is 126 and the next two bytes are 1 and 44: 1 ×
    // 256 + 44 = 300.
    const std::size_t size = isLong ? input[2] << 8 | input[3] : input[1] & 127;
    const std::size_t start = isLong ? 8 : 6;
    if (input.size() < start + size) return false;

    Bytes payload(size);
    // The mask is the four bytes just before the payload, used in turn.
    for (std::size_t i = 0; i < size; ++i) payload[i] = input[start + i] ^ input[start - 4 + i % 4];
    // Read before the erase below, which invalidates the view. Frames other than whole binary ones
    // are consumed and ignored.
    const bool isBinary = input[0] == 0x82;
    connection.Input.erase(0, start + size);
    if (isBinary) OnEnvelope(api::DecodeEnvelope(payload).value());
    return true;
}

void ScriptedServer::OnEnvelope(const MessageEnvelope& envelope) {
    if (envelope.Type == MessageType::Connect) {
        auto greeting = ContentOf<api::ConnectionEvent>(envelope);
        // The flag works once: the next greeting gets another id and zeroed counters, which tells
        // the client that its channel is gone.
        if (std::exchange(HasLostChannel, false)) {
            greeting.ConnectionId = "another";
            lastSent_ = lastReceived_ = 0;
        }
        // Tells the client which of its messages arrived, so that it can send the rest again.
        greeting.LastReceivedMessageNumber = lastReceived_;
        greeting.LastSentMessageNumber = lastSent_;
        Send({.Type = MessageType::ConnectResponse, .Content = AnyRecord(greeting)});
    } else if (envelope.Type == MessageType::Ready) {
        Send({.Type = MessageType::Ready});
    } else if (envelope.Number == lastReceived_ + 1) {
        // Only the next number is taken. With 4 received, 5 is stored, 3 counts as a repeat and 7
        // is dropped.
        ++lastReceived_;
        Received.push_back(envelope);
    } else if (envelope.Number > 0 && envelope.Number <= lastReceived_) {
        ++Repeats;
    }
}

std::int32_t ScriptedServer::Send(MessageEnvelope envelope) {
    // Depends on the order of the enum: types after Event get no number and do not move the
    // counter.
    if (envelope.Type <= MessageType::Event) envelope.Number = ++lastSent_;
    const auto payload = api::EncodeEnvelope(envelope);
    const auto size = payload.size();
    // A server's frames carry no mask. A size of 300 is written as 126, 1, 44.
    auto frame =
        size < 126 ? Bytes{0x82, std::uint8_t(size)} : Bytes{0x82, 126, std::uint8_t(size >> 8), std::uint8_t(size)};
    frame.insert(frame.end(), payload.begin(), payload.end());
    Write(webSocket_, ByteView(frame).AsText());
    return envelope.Number;
}

void SessionFixture::Connect() {
    // The added characters need escaping in a URL, and the token within still lets the fixture's
    // log check find a leak.
    session_ =
        std::make_shared<PlayerApi>(rest_, api::AuthenticateResponse{.AuthToken = Token + "+/=", .AccountId = "ann"});
    Finish(session_->InitialConnection);
    // Throws if the connection failed, as Finish only waits.
    session_->InitialConnection.GetResult();
}

void SessionFixture::Reconnect() {
    // The handlers refer to the two local flags, so their owner is local too.
    const engine::Owner listener;
    bool isLost = false, isBack = false;
    session_->ConnectionLost.Connect(listener, [&](auto&, auto&) { isLost = true; });
    session_->ConnectionEstablished.Connect(listener, [&](auto&, auto&) { isBack = true; });
    server_->DropConnections();
    StepUntil([&] { return isLost; });
    engine_.Step(2);
    // The wait moves no time by itself, so the timeout must be passed here for the session to come
    // back.
    clock_.Advance(PlayerApi::ConnectionTimeout);
    StepUntil([&] { return isBack; });
}

void SessionFixture::Settle() {
    engine_.Step(3);
    // A request for nobody is answered in its turn, behind everything else.
    const auto probe = server_->Send({.Destination = "Nobody", .Content = AnyRecord(api::RoomStatusRequest())});
    StepUntil([&] {
        // Ends the wait and also removes the probe's answer, so tests never see it.
        return std::erase_if(server_->Received, [&](const auto& answer) { return answer.ResponseToNumber == probe; });
    });
    engine_.Step(2);
}

std::vector<MessageEnvelope> SessionFixture::TakeSent() {
    Settle();
    return std::exchange(server_->Received, {});
}

std::vector<std::string> SessionFixture::TakeSentNames() {
    std::vector<std::string> names;
    for (const auto& sent : TakeSent()) {
        names.push_back(Format("{0} {1}", sent.Destination, sent.Content.Get<AnyRecord>().GetTable().Name()));
    }
    return names;
}

MessageEnvelope SessionFixture::TakeOne() {
    const auto sent = TakeSent();
    EXPECT_EQ(sent.size(), 1u);
    // With several messages the test fails but goes on with the first. With none, `at` throws.
    return sent.at(0);
}

void SessionFixture::Push(const std::string& destination, AnyRecord event) {
    server_->Send({.Destination = destination, .Type = MessageType::Event, .Content = std::move(event)});
    // Settling sends its probe behind the event, so what the client sent in reply is in Received
    // on return.
    Settle();
}

void SessionFixture::Answer(const MessageEnvelope& request, Value response) {
    server_->Send({.ResponseToNumber = request.Number, .Type = MessageType::Response, .Content = std::move(response)});
    Settle();
}

}  // namespace scorvex::test
