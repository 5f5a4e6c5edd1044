#pragma once

#include <map>
#include <vector>

#include "base/bytes.h"
#include "shared/server_api/channel_messages.h"
#include "shared/server_api/envelope_framing.h"

namespace scorvex {
class ILog;
}

namespace scorvex::api {

/// The body of a poll or of its answer: one part per envelope. An object either writes a body or reads one.
class MultipartContent {
public:
    /// A written body stays below this size.
    static constexpr std::size_t MaxBodySize = 1'048'539;
    /// The most that the parts of a body may inflate to, together.
    static constexpr std::size_t MaxInflatedSize = 32 << 20;

    /// A writer, with a new boundary.
    explicit MultipartContent(ILog& log);
    /// A reader of a received body.
    MultipartContent(Bytes buffer, Text contentType, ILog& log);

    /// Appends a part, unless the body would get too big.
    bool TryWriteMessage(const MessageEnvelope& message);
    /// The same for an envelope that is already encoded.
    bool TryWriteFrame(ByteView frame);
    /// Closes the body. One without parts stays empty, and its type becomes "application/octet-stream".
    void EndWriteMessages();

    /// The envelopes up to the first damaged part. What is wrong is logged, never thrown. Together they inflate to
    /// at most `MaxInflatedSize`, and to no more than `budget` allows when there is one.
    std::vector<MessageEnvelope> ReadMessages(DecodeBudget* budget = nullptr) const;

    const Bytes& Body() const { return buffer_; }
    const Text& ContentType() const { return contentType_; }
    /// A parameter of the content type as it stands there; empty when there is none.
    std::string ContentTypeParam(std::string_view name) const;
    /// The content type with the two parameters that both ends add: what they have received, and on which channel.
    std::string ContentTypeFor(std::int32_t lastMessageNumber, std::string_view connectionId) const;

private:
    void SetContentType(Text contentType);
    void RequireWriter(bool isWriter) const;
    void Append(ByteView bytes) { buffer_.insert(buffer_.end(), bytes.begin(), bytes.end()); }

    Bytes buffer_;
    /// Empty in a reader.
    std::string boundary_;
    ILog& log_;
    Text contentType_;
    std::map<std::string, std::string, std::less<>> contentTypeParams_;
};

}  // namespace scorvex::api
