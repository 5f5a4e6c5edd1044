/*
 * Packs encoded envelopes into a multipart body and takes them out again. A writer gets a fresh
 * boundary, appends parts until one is refused, and is closed with `EndWriteMessages`, which may
 * still change the content type. A reader is given body and type, finds the boundary among the
 * type's parameters and decodes part after part. Whether `boundary_` is empty tells the two apart,
 * and reading from a writer or writing to a reader throws.
 */
#include "shared/server_api/multipart_content.h"

#include "base/encoding.h"
#include "base/guid.h"
#include "base/log.h"
#include "shared/server_api/envelope_framing.h"

namespace scorvex::api {
namespace {

constexpr std::string_view MultipartType = "multipart/mixed";
constexpr std::string_view EmptyType = "application/octet-stream";
constexpr std::string_view LineBreak = "\r\n";
constexpr std::string_view EmptyLine = "\r\n\r\n";
constexpr std::string_view PartHeaders =
    "Content-Disposition: form-data; name=\"message\"\r\nContent-Type: application/x-msgpack";

/// The body of the part that `rest` starts with. Leaves `rest` at the next delimiter.
std::string_view TakePart(std::string_view& rest, std::string_view delimiter) {
    // The search starts behind the opening delimiter, or it would find that one again. A part with
    // no delimiter after it counts as cut off and ends in the throw below.
    const auto next = rest.starts_with(delimiter) ? rest.find(delimiter, delimiter.size()) : rest.npos;
    if (next != rest.npos) {
        const auto part = rest.substr(delimiter.size(), next - delimiter.size());
        rest.remove_prefix(next);
        if (const auto gap = part.find(EmptyLine); gap != part.npos) {
            auto body = part.substr(gap + EmptyLine.size());
            // The closing delimiter has a line break more before it, which is no part of the last body.
            const bool isLast = rest.substr(delimiter.size()).starts_with("--");
            // After a 10-byte body the writer leaves 2 bytes of line break before a further part
            // and 4 before the closing delimiter; either way 10 bytes come back.
            const auto breaks = isLast && body.ends_with(EmptyLine) ? EmptyLine.size() : LineBreak.size();
            if (body.size() >= breaks) return body.substr(0, body.size() - breaks);
        }
    }
    throw InvalidOperationException(Format("Invalid or in-complete content of '{0}' response.", MultipartType));
}

}  // namespace

MultipartContent::MultipartContent(ILog& log) : boundary_(Guid::NewGuid().ToString("N")), log_(log) {
    SetContentType(Format("{0}; boundary=\"{1}\";charset=utf-8", MultipartType, boundary_));
}

MultipartContent::MultipartContent(Bytes buffer, Text contentType, ILog& log) : buffer_(std::move(buffer)), log_(log) {
    SetContentType(std::move(contentType));
}

bool MultipartContent::TryWriteMessage(const MessageEnvelope& message) {
    return TryWriteFrame(EncodeEnvelope(message));
}

bool MultipartContent::TryWriteFrame(ByteView frame) {
    RequireWriter(true);
    const auto head = Format("--{0}\r\n{1}\r\n\r\n", boundary_, PartHeaders);
    // Checked before anything is appended, so a refused frame leaves the body as it was and can go
    // into another one.
    if (buffer_.size() + head.size() + frame.size() + LineBreak.size() >= MaxBodySize) return false;
    Append(head);
    Append(frame);
    Append(LineBreak);
    return true;
}

void MultipartContent::EndWriteMessages() {
    RequireWriter(true);
    if (buffer_.empty()) return SetContentType(std::string(EmptyType));
    // The first line break is one too many, but the server expects it.
    Append(Format("\r\n--{0}--\r\n\r\n", boundary_));
}

std::vector<MessageEnvelope> MultipartContent::ReadMessages(DecodeBudget* budget) const {
    RequireWriter(false);
    const auto& type = OrEmpty(contentType_);
    if (StartsWithIgnoreCase(type, EmptyType)) return {};
    if (!StartsWithIgnoreCase(type, MultipartType)) {
        log_.WarnFormat("Content type '{0}' of push response is invalid.", contentType_.value_or("<null>"));
        return {};
    }
    const auto boundary = ContentTypeParam("boundary");
    if (boundary.empty()) {
        log_.ErrorFormat("Content boundary for '{0}' is not set.", type);
        return {};
    }
    if (buffer_.empty()) return {};

    // The writer puts quotes around the boundary in the content type, but the delimiters in the
    // body have none.
    const auto delimiter = "--" + Trim(boundary, " \"");
    const auto closingDelimiter = delimiter + "--";
    std::vector<MessageEnvelope> messages;
    try {
        // Both limits hold: the body's own, and what the caller has left.
        const auto limit = budget ? std::min(budget->Bytes, MaxInflatedSize) : MaxInflatedSize;
        const auto start = budget ? *budget : DecodeBudget{};
        DecodeBudget left{.Bytes = limit, .Values = start.Values};
        for (auto rest = ByteView(buffer_).AsText(); !rest.starts_with(closingDelimiter);) {
            auto message = DecodeEnvelope(TakePart(rest, delimiter), &left);
            // Charges the caller for what this part took. With 40 MiB allowed, the limit is 32
            // MiB; once a part has taken 2 MiB, `left` holds 30 and the caller keeps 38. This
            // comes before the null check, so a null envelope is charged too.
            if (budget) *budget = {start.Bytes - (limit - left.Bytes), left.Values};
            if (!message) throw InvalidOperationException("Null message is received in Push response.");
            messages.push_back(std::move(*message));
        }
    } catch (const Exception& failure) {
        log_.Error("Failed to read incoming message from HTTP push response.", failure);
    }
    return messages;
}

std::string MultipartContent::ContentTypeParam(std::string_view name) const {
    const auto found = contentTypeParams_.find(name);
    return found == contentTypeParams_.end() ? std::string() : found->second;
}

std::string MultipartContent::ContentTypeFor(std::int32_t lastMessageNumber, std::string_view connectionId) const {
    // Escaping keeps a `;` or `=` in the id from being taken for a separator when `SetContentType`
    // splits the type again.
    return Format("{0};lastMessageNumber={1};connectionId={2}", contentType_, lastMessageNumber,
                  EscapeUriData(connectionId));
}

void MultipartContent::SetContentType(Text contentType) {
    contentType_ = std::move(contentType);
    contentTypeParams_.clear();
    const std::string_view type = OrEmpty(contentType_);
    const auto start = type.find(';');
    if (start == type.npos) return;
    // From `multipart/mixed; boundary="ab";charset=utf-8` come `boundary` with the value `"ab"`,
    // quotes included, and `charset` with `utf-8`. A parameter without `=` gets an empty value,
    // one with two or more is skipped, and a repeated name keeps its last value.
    for (const auto& parameter : Split(type.substr(start), ';', SplitOptions::RemoveEmptyEntries)) {
        const auto sides = Split(parameter, '=');
        if (sides.size() <= 2) contentTypeParams_[Trim(sides[0])] = sides.size() == 2 ? Trim(sides[1]) : "";
    }
}

void MultipartContent::RequireWriter(bool isWriter) const {
    if (boundary_.empty() == isWriter) {
        throw InvalidOperationException(isWriter ? "The content is for reading." : "The content is for writing.");
    }
}

}  // namespace scorvex::api
