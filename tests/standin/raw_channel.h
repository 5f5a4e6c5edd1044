#pragma once

#include <malloc.h>

#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
#endif

#include "base/encoding.h"
#include "base/gzip.h"
#include "base/wire.h"
#include "shared/server_api/envelope_framing.h"
#include "tests/standin/loopback_socket.h"

namespace scorvex::test {

/// What the process has allocated and not yet freed, in bytes.
inline std::size_t HeapInUse() {
#if __has_feature(address_sanitizer)
    return __sanitizer_get_current_allocated_bytes();
#else
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

/// An event whose content is a list of `count` nils: a few bytes on the wire, a value each once read. It is made by
/// hand, since the list that it stands for would take long to make and to write.
inline Bytes NilsFrame(std::int32_t number, std::uint32_t count) {
    const api::MessageEnvelope envelope{
        .Number = number, .Destination = "Rooms", .Type = api::MessageType::Event, .Content = ValueList()};
    auto bytes = ToMessagePack(envelope);
    if (!bytes.ends_with('\x90')) throw InvalidOperationException("The content is not written last.");
    bytes.back() = '\xdd';  // a list with a count of 32 bits
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(count >> shift);
    bytes.append(count, '\xc0');
    return GzipCompress(bytes);
}

/// A peer that speaks the channel by hand over one WebSocket. It acknowledges nothing unless it is told to.
class RawChannel {
public:
    RawChannel(std::uint16_t port, const std::string& authToken, const std::string& connectionId = "raw",
               int receiveBuffer = 0)
        : socket_(LoopbackSocket::Connect(port, receiveBuffer)) {
        Write(
            fmt::format("GET /ws/?authToken={} HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                        "Sec-WebSocket-Key: AAAAAAAAAAAAAAAAAAAAAA==\r\nSec-WebSocket-Version: 13\r\n\r\n",
                        EscapeUriData(authToken)));
        Send({.Type = api::MessageType::Connect,
              .Content = AnyRecord(api::ConnectionEvent{.ConnectionId = connectionId})});
        Send({.Type = api::MessageType::Ready});
    }

    void Send(const api::MessageEnvelope& envelope) { SendFrame(api::EncodeEnvelope(envelope)); }

    /// A binary frame of the client's, or a text frame, with a mask of zeros.
    void SendFrame(ByteView payload, bool isText = false) {
        SendBytes(FrameHeader(payload.size(), isText) + std::string(payload.AsText()));
    }

    /// What goes before a payload of `size` bytes.
    static std::string FrameHeader(std::size_t size, bool isText = false) {
        std::string header{isText ? '\x81' : '\x82'};
        // The length in its shortest form, as the protocol wants it.
        const int width = size < 126 ? 0 : size <= 0xffff ? 2 : 8;
        header += static_cast<char>(0x80 | (width == 0 ? size : width == 2 ? 126 : 127));
        for (int shift = 8 * width - 8; shift >= 0; shift -= 8) header += static_cast<char>(size >> shift);
        return header + std::string(4, '\0');
    }

    /// Bytes as they stand, such as the start of a frame that never ends.
    void SendBytes(std::string_view bytes) {
        frames_ += bytes;
        Pump();
    }

    /// Sends what waits and reads what has come; false once the server has closed the connection. Frames wait for
    /// the answer to the upgrade, since the server reads nothing past the request before it.
    bool Pump() {
        if ((isReading_ || !isUpgraded_) && !socket_.Receive(received_)) isOpen_ = false;
        Parse();
        if (isUpgraded_) pending_ += std::exchange(frames_, {});
        bool hasGone = false;
        if (!pending_.empty()) pending_.erase(0, socket_.Send(pending_, &hasGone));
        if (hasGone) isOpen_ = false;
        if (pending_.empty()) pending_.shrink_to_fit();  // so that what a test measures is the server's
        return isOpen_;
    }

    /// Takes nothing more of what the server sends, once it has answered the upgrade. That the server has closed the
    /// connection shows only once a frame cannot go out.
    void StopReading() { isReading_ = false; }
    bool IsOpen() const { return isOpen_; }
    bool HasSentAll() const { return pending_.empty() && frames_.empty(); }
    /// Every envelope that the server has sent, in order.
    const std::vector<api::MessageEnvelope>& Received() const { return envelopes_; }
    /// Lets go of what has been received, for a peer that takes much.
    void ForgetReceived() { envelopes_.clear(); }
    std::size_t ReceivedBytes() const { return receivedBytes_; }

private:
    void Write(std::string bytes) {
        pending_ += bytes;
        Pump();
    }

    /// Takes the answer to the upgrade, and then each whole frame of the server's, which has no mask.
    void Parse() {
        if (!isUpgraded_) {
            const auto end = received_.find("\r\n\r\n");
            if (end == received_.npos) return;
            received_.erase(0, end + 4);
            isUpgraded_ = true;
        }
        for (;;) {
            if (received_.size() < 2) return;
            const auto bytes = ByteView(received_);
            std::size_t size = bytes[1] & 0x7f, start = 2;
            if (size >= 126) {
                const std::size_t width = size == 126 ? 2 : 8;
                if (received_.size() < 2 + width) return;
                size = 0;
                for (std::size_t index = 0; index < width; ++index) size = size << 8 | bytes[2 + index];
                start += width;
            }
            if (received_.size() < start + size) return;
            if ((bytes[0] & 0x0f) == 2) {
                receivedBytes_ += size;
                if (auto envelope = api::DecodeEnvelope(bytes.subspan(start, size))) {
                    envelopes_.push_back(std::move(*envelope));
                }
            }
            received_.erase(0, start + size);
        }
    }

    LoopbackSocket socket_;
    std::string pending_;
    std::string frames_;  // until the upgrade is answered
    std::string received_;
    std::vector<api::MessageEnvelope> envelopes_;
    std::size_t receivedBytes_ = 0;
    bool isUpgraded_ = false;
    bool isOpen_ = true;
    bool isReading_ = true;
};

}  // namespace scorvex::test
