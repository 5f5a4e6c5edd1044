#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/value.h"
#include "shared/data/format/reader_exception.h"
#include "shared/data/format/reader_node.h"

namespace scorvex {

/// A pull reader over a game-data document, standing on one token at a time. A syntax only supplies the tokens;
/// everything above them is here. Make one with `OpenReader` (data_format.h). After a failure it is not read further.
///
/// With `nextToken` an operation ends on the token after what it read; without, on the last token of it.
class Reader {
public:
    /// Objects and arrays nest no deeper than this, so that a hostile document cannot exhaust the stack.
    static constexpr int MaxDepth = 256;

    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    virtual ~Reader() = default;

    /// The current token; the first look reads it. Convert its value before moving on.
    const ReaderNode& Node() {
        if (node_.Token == ReaderToken::None) NextToken();
        return node_;
    }
    ReaderToken Token() { return Node().Token; }
    /// Moves on by one token; false at the end of the input.
    bool NextToken() {
        ReadToken(node_);
        return node_.Token != ReaderToken::EndOfStream;
    }

    /// Where the reader stands: counted from 1 in the text syntaxes, line 0 and a byte count in the binary ones.
    virtual std::int32_t LineNumber() const = 0;
    virtual std::int32_t ColumnNumber() const = 0;

    void ReadObjectBegin(bool nextToken = true);
    void ReadObjectEnd(bool nextToken = true);
    void ReadArrayBegin(bool nextToken = true);
    void ReadArrayEnd(bool nextToken = true);
    /// The member's name, valid until the next member is read (by any operation).
    std::string_view ReadMember(bool nextToken = true);

    Value ReadAny(bool nextToken = true);
    /// `ReadAny` for a value that nobody wants: the same checks, without building it.
    void SkipAny(bool nextToken = true);
    /// `SkipAny`, answering the value's text as the document writes it, where the syntax can read such a piece again
    /// (`OpenPiece`). Elsewhere it reads nothing and answers nothing.
    std::optional<std::string_view> SkipAsText(bool nextToken = true);
    /// A reader of the same syntax over a piece of this one's text, such as `SkipAsText` gives; it views `text`.
    /// Null for a syntax that cannot.
    virtual std::unique_ptr<Reader> OpenPiece(std::string_view text) const;
    /// An object of up to four members enumerates last to first and keeps the first of a repeated name; a larger one
    /// enumerates in document order and keeps the last. Stored patches rely on that order.
    ValueMap ReadObject(bool nextToken = true);
    ValueList ReadArray(bool nextToken = true);
    ValueMap ReadDocument() { return ReadObject(); }

    /// Calls `setText(std::string_view languageId, std::string text)` for each language. Null is the empty text.
    template <class SetText>
    void ReadLocalizedString(SetText&& setText, bool nextToken = true) {
        ReadObjectBegin();
        while (Token() != ReaderToken::EndOfObject) {
            const std::string languageId(ReadMember());
            if (languageId == "notes") {
                SkipAny();
            } else {
                setText(std::string_view(languageId), ReadText());
            }
        }
        ReadObjectEnd(nextToken);
    }
    /// The "Id" of a reference object, in whatever kind it was written; null when it has none.
    Value ReadReference(bool nextToken = true);
    /// The ids of an array of reference objects. Null elements are skipped.
    ValueList ReadReferenceCollection(bool nextToken = true);

    bool IsNull() { return Token() == ReaderToken::Null; }
    bool IsEndOfStream() { return Token() == ReaderToken::EndOfStream; }
    /// `expected` is the label of the value's kind, such as "value of Integer type".
    void ThrowIfNull(std::string_view expected, std::string_view attributeName, std::string_view entityName);
    void ThrowIfNotValue();

    std::string ToString() { return Node().ToString(); }

protected:
    Reader() = default;

    /// Replaces `node` with the next token, or with `EndOfStream`.
    virtual void ReadToken(ReaderNode& node) = 0;
    /// Where the current token begins and ends in the text that `OpenPiece` can read; null where it cannot.
    virtual const char* TokenBegin() const { return nullptr; }
    virtual const char* TokenEnd() const { return nullptr; }

private:
    void Expect(ReaderToken token);
    void Open(ReaderToken token, bool nextToken);
    void Close(ReaderToken token, bool nextToken);
    std::string ReadText();

    ReaderNode node_;
    std::string memberName_;
    int depth_ = 0;
};

}  // namespace scorvex
