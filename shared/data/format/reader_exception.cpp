/*
 * Builds the failures that stop the reading of a document. Each factory composes a message and
 * returns it together with the reader, which runs the constructor that takes a reader; that one
 * asks for the line and column and delegates to the constructor that stores them. The position is
 * therefore the one at the time of the factory call, so a reader that has moved on since the fault
 * reports a later place.
 */
#include "shared/data/format/reader_exception.h"

#include "shared/data/format/reader.h"

namespace scorvex {

// Copies the position as two integers and keeps no reference to the reader, so the exception may
// outlive it.
ReaderException::ReaderException(std::string message, const Reader& reader)
    : ReaderException(std::move(message), reader.LineNumber(), reader.ColumnNumber()) {}

ReaderException::ReaderException(std::string message, std::int32_t lineNumber, std::int32_t columnNumber)
    : Exception(std::move(message)), LineNumber(lineNumber), ColumnNumber(columnNumber) {}

// Replaces both numbers and leaves the message and `Code` as they were; the earlier position is
// lost.
void ReaderException::Update(const Reader& reader) {
    LineNumber = reader.LineNumber();
    ColumnNumber = reader.ColumnNumber();
}

ReaderException ReaderException::UnexpectedEndOfStream(const Reader& reader) {
    return {"Unexpected end of stream.", reader};
}

ReaderException ReaderException::UnexpectedToken(Reader& reader, std::initializer_list<ReaderToken> expectedTokens) {
    std::string expected;
    for (const auto token : expectedTokens) {
        if (!expected.empty()) expected += ", ";
        expected += ReaderTokenName(token);
    }
    const auto& node = reader.Node();
    // The numbered placeholders print the expected list first although it is passed last. With
    // BeginArray and Null expected, a string value is reported as 'Value'(String); a token that
    // carries no value shows Void as its kind.
    return {fmt::format("Expected one of there '{2}' but found '{0}'({1}).", ReaderTokenName(node.Token),
                        node.ValueType(), expected.empty() ? "<no tokens>" : expected),
            reader};
}

ReaderException ReaderException::UnknownEscapeSequence(std::string_view escape, const Reader& reader) {
    return {fmt::format("An unknown escape sequence '{}'.", escape), reader};
}

ReaderException ReaderException::UnterminatedStringLiteral(const Reader& reader) {
    return {"An unterminated string literal.", reader};
}

ReaderException ReaderException::UnknownNotation(const Reader& reader, std::string_view notation) {
    return {fmt::format("An unknown notation '{}'.", notation), reader};
}

// Both numbers are `std::int64_t`, so swapping them still compiles: the actual size comes first,
// the limit second.
ReaderException ReaderException::StringLiteralIsTooLong(const Reader& reader, std::int64_t size, std::int64_t maxSize) {
    return {fmt::format("String literal is too long '{}'. Maximum size is {}.", size, maxSize), reader};
}

ReaderException ReaderException::BinaryDataIsTooLong(const Reader& reader, std::int64_t size, std::int64_t maxSize) {
    return {fmt::format("Binary data is too long '{}'. Maximum size is {}.", size, maxSize), reader};
}

ReaderException ReaderException::ReadingBrokenDocument(const Reader& reader, std::string_view additionalInformation) {
    return {fmt::format("Failed to continue deserialize because document's structure is invalid. "
                        "Additional information: {}",
                        additionalInformation),
            reader};
}

ReaderException ReaderException::UnknownMessagePackType(std::string_view type, const Reader& reader) {
    return {fmt::format("An unknown Message Pack type '{}'.", type), reader};
}

// The three texts share one type and are told apart only by order: expected kind, attribute,
// entity.
ReaderException ReaderException::UnexpectedNullValue(std::string_view expected, std::string_view attributeName,
                                                     std::string_view entityName, const Reader& reader) {
    return {fmt::format("A null value is deserialized instead of {} for required attribute '{}' in entity '{}'.",
                        expected, attributeName, entityName),
            reader};
}

ReaderException ReaderException::NestedTooDeeply(const Reader& reader) {
    return {fmt::format("The document is nested more than {} levels deep.", Reader::MaxDepth), reader};
}

}  // namespace scorvex
