#pragma once

#include <optional>
#include <string>
#include <utility>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/failures.h"

namespace scorvex::test {

/// A TCP socket on the loopback interface. Nothing but connecting blocks.
class LoopbackSocket {
public:
    static LoopbackSocket Listen() {
        LoopbackSocket listener(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        const auto address = AddressOf(0);
        Require(bind(listener.descriptor_, reinterpret_cast<const sockaddr*>(&address), sizeof address));
        Require(listen(listener.descriptor_, SOMAXCONN));
        return listener;
    }

    /// With `receiveBuffer`, the kernel holds no more than about that much of what comes for it.
    static LoopbackSocket Connect(std::uint16_t port, int receiveBuffer = 0) {
        LoopbackSocket client(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (receiveBuffer > 0)
            setsockopt(client.descriptor_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        const auto address = AddressOf(port);
        Require(connect(client.descriptor_, reinterpret_cast<const sockaddr*>(&address), sizeof address));
        return client;
    }

    /// From any address of the loopback network, such as 127.0.0.2, which a peer may choose as freely.
    static LoopbackSocket ConnectFrom(std::uint16_t port, std::uint32_t from) {
        LoopbackSocket client(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        const sockaddr_in source{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(from)}};
        Require(bind(client.descriptor_, reinterpret_cast<const sockaddr*>(&source), sizeof source));
        const auto address = AddressOf(port);
        Require(connect(client.descriptor_, reinterpret_cast<const sockaddr*>(&address), sizeof address));
        return client;
    }

    LoopbackSocket(LoopbackSocket&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
    ~LoopbackSocket() {
        if (descriptor_ >= 0) close(descriptor_);
    }

    std::uint16_t Port() const {
        sockaddr_in address{};
        socklen_t size = sizeof address;
        Require(getsockname(descriptor_, reinterpret_cast<sockaddr*>(&address), &size));
        return ntohs(address.sin_port);
    }

    std::optional<LoopbackSocket> Accept() const {
        const int accepted = accept4(descriptor_, nullptr, nullptr, SOCK_CLOEXEC);
        return accepted < 0 ? std::nullopt : std::optional(LoopbackSocket(accepted));
    }

    /// Appends what has arrived; false once the peer has gone.
    bool Receive(std::string& bytes) const {
        char buffer[16384];
        const auto count = recv(descriptor_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (count > 0) bytes.append(buffer, static_cast<std::size_t>(count));
        return count > 0 || (count < 0 && errno == EAGAIN);
    }

    /// Answers how much has gone out. What is sent to a peer that has gone counts as that, and sets `hasGone`.
    std::size_t Send(std::string_view bytes, bool* hasGone = nullptr) const {
        const auto count = send(descriptor_, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (count >= 0) return static_cast<std::size_t>(count);
        if (errno == EAGAIN) return 0;
        if (hasGone) *hasGone = true;
        return bytes.size();
    }

private:
    explicit LoopbackSocket(int descriptor) : descriptor_(descriptor) {
        const int on = 1;
        setsockopt(descriptor_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }

    static sockaddr_in AddressOf(std::uint16_t port) {
        return {.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    }

    static void Require(int result) {
        if (result != 0) throw IOException("A socket call has failed.");
    }

    int descriptor_;
};

}  // namespace scorvex::test
