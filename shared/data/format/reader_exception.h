/*
 * Declares the exception that ties a reading failure to a line and a column. The static functions
 * each word one kind of failure and take the position from the reader they are given, while the
 * constructors accept free text; `Update` moves an existing exception to a reader's current
 * position.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "base/failures.h"
#include "shared/data/format/reader_node.h"

namespace scorvex {

// Only references to `Reader` occur here, so this declaration is enough; code that calls its
// members must include its header.
class Reader;

/// A game-data document that cannot be read, with the place where its reader stood.
class ReaderException : public Exception {
public:
    // Neither constructor takes a code, so this stays 0 until someone assigns it.
    std::int32_t Code = 0;
    std::int32_t LineNumber = 0;
    std::int32_t ColumnNumber = 0;

    ReaderException(std::string message, const Reader& reader);
    ReaderException(std::string message, std::int32_t lineNumber, std::int32_t columnNumber);

    /// Takes the place where `reader` stands now.
    void Update(const Reader& reader);

    // The factories only build and return the exception; the caller has to write the `throw`
    // itself.
    static ReaderException UnexpectedEndOfStream(const Reader& reader);
    static ReaderException UnexpectedToken(Reader& reader, std::initializer_list<ReaderToken> expectedTokens);
    static ReaderException UnknownEscapeSequence(std::string_view escape, const Reader& reader);
    static ReaderException UnterminatedStringLiteral(const Reader& reader);
    static ReaderException UnknownNotation(const Reader& reader, std::string_view notation);
    static ReaderException StringLiteralIsTooLong(const Reader& reader, std::int64_t size, std::int64_t maxSize);
    static ReaderException BinaryDataIsTooLong(const Reader& reader, std::int64_t size, std::int64_t maxSize);
    static ReaderException ReadingBrokenDocument(const Reader& reader, std::string_view additionalInformation);
    static ReaderException UnknownMessagePackType(std::string_view type, const Reader& reader);
    static ReaderException UnexpectedNullValue(std::string_view expected, std::string_view attributeName,
                                               std::string_view entityName, const Reader& reader);
    static ReaderException NestedTooDeeply(const Reader& reader);
};

}  // namespace scorvex
