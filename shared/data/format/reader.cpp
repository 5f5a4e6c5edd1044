/*
 * Builds values from the tokens that a syntax supplies. ReadAny hands objects and arrays to
 * ReadObject and ReadArray, which call it again for their contents, while SkipAny walks the same
 * shape without building anything. They share node_, the one current token, so a value must be
 * taken out of it before NextToken overwrites it. Opening and closing brackets go through Open and
 * Close, which keep the depth.
 */
#include "shared/data/format/reader.h"

#include <array>

namespace scorvex {

void Reader::Expect(ReaderToken token) {
    if (Token() != token) throw ReaderException::UnexpectedToken(*this, {token});
}

void Reader::Open(ReaderToken token, bool nextToken) {
    Expect(token);
    // The recursive reads pass through here at each level, so this bounds the stack too: depth 256
    // is accepted, 257 throws.
    if (++depth_ > MaxDepth) throw ReaderException::NestedTooDeeply(*this);
    if (nextToken) NextToken();
}

void Reader::Close(ReaderToken token, bool nextToken) {
    Expect(token);
    --depth_;
    if (nextToken) NextToken();
}

void Reader::ReadObjectBegin(bool nextToken) { Open(ReaderToken::BeginObject, nextToken); }

void Reader::ReadObjectEnd(bool nextToken) { Close(ReaderToken::EndOfObject, nextToken); }

void Reader::ReadArrayBegin(bool nextToken) { Open(ReaderToken::BeginArray, nextToken); }

void Reader::ReadArrayEnd(bool nextToken) { Close(ReaderToken::EndOfArray, nextToken); }

std::string_view Reader::ReadMember(bool nextToken) {
    // JSON names, and MessagePack keys that are not strings, arrive as Value. A null key is
    // refused.
    if (Token() != ReaderToken::Member && Token() != ReaderToken::Value) {
        throw ReaderException::UnexpectedToken(*this, {ReaderToken::Member, ReaderToken::Value});
    }
    std::string_view name;
    if (const auto* json = std::get_if<JsonValueBox>(&node_.Box)) {
        // A name without escapes is a view into the document, which lasts as long as the reader: no copy is needed.
        if (json->Text.data() == json->Lexeme.data()) {
            name = json->Text;
        } else {
            memberName_ = json->Text;
        }
    } else if (const auto* text = std::get_if<std::string_view>(&node_.Box)) {
        memberName_ = *text;
    } else {
        memberName_ = node_.AsString();
    }
    // A null view marks a name that was copied. The view is taken only now, since assigning to
    // memberName_ may move its characters.
    if (name.data() == nullptr) name = memberName_;
    if (nextToken) NextToken();
    return name;
}

Value Reader::ReadAny(bool nextToken) {
    if (Token() == ReaderToken::BeginObject) return ReadObject(nextToken);
    if (Token() == ReaderToken::BeginArray) return ReadArray(nextToken);
    auto value = node_.AsObject();
    SkipAny(nextToken);
    return value;
}

void Reader::SkipAny(bool nextToken) {
    switch (Token()) {
        case ReaderToken::BeginObject:
            ReadObjectBegin();
            while (Token() != ReaderToken::EndOfObject) {
                ReadMember();
                SkipAny();
            }
            return ReadObjectEnd(nextToken);
        case ReaderToken::BeginArray:
            ReadArrayBegin();
            while (Token() != ReaderToken::EndOfArray) SkipAny();
            return ReadArrayEnd(nextToken);
        case ReaderToken::Null:
        case ReaderToken::Value:
            if (nextToken) NextToken();
            return;
        default:
            // The end of the input or a wrong closing bracket inside an array lands here, so the
            // array loop cannot run on for ever. In an object, ReadMember throws instead.
            throw ReaderException::UnexpectedToken(
                *this, {ReaderToken::BeginArray, ReaderToken::BeginObject, ReaderToken::Null, ReaderToken::Value});
    }
}

std::optional<std::string_view> Reader::SkipAsText(bool nextToken) {
    const char* const begin = Node().Token == ReaderToken::EndOfStream ? nullptr : TokenBegin();
    if (!begin) return std::nullopt;
    // Stays on the last token, so that TokenEnd measures this value and not what follows it.
    SkipAny(false);
    const std::string_view text(begin, TokenEnd());
    if (nextToken) NextToken();
    return text;
}

std::unique_ptr<Reader> Reader::OpenPiece(std::string_view) const { return nullptr; }

ValueMap Reader::ReadObject(bool nextToken) {
    std::array<std::pair<std::string, Value>, 4> first;
    std::size_t count = 0;
    ReadObjectBegin();
    for (; count < first.size() && Token() != ReaderToken::EndOfObject; ++count) {
        first[count].first = ReadMember();
        first[count].second = ReadAny();
    }

    const bool isSmall = Token() == ReaderToken::EndOfObject;
    ValueMap members;
    members.reserve(isSmall ? count : 2 * count);
    for (std::size_t i = 0; i < count; ++i) {
        // A small object is set backwards, so the first of a repeated name is set last and wins:
        // {"a":1,"b":2,"a":3} keeps 1 for "a". With five or more members the order is the
        // document's, and the last one wins.
        auto& [name, value] = first[isSmall ? count - 1 - i : i];
        members.Set(std::move(name), std::move(value));
    }
    while (Token() != ReaderToken::EndOfObject) {
        // Copied before ReadAny, because the members of a nested object overwrite memberName_.
        std::string name(ReadMember());
        members.Set(std::move(name), ReadAny());
    }
    ReadObjectEnd(nextToken);
    return members;
}

ValueList Reader::ReadArray(bool nextToken) {
    ValueList elements;
    ReadArrayBegin();
    while (Token() != ReaderToken::EndOfArray) elements.push_back(ReadAny());
    ReadArrayEnd(nextToken);
    return elements;
}

std::string Reader::ReadText() {
    if (Token() != ReaderToken::Value) return ReadAny().ToString();
    auto text = node_.AsString();
    NextToken();
    return text;
}

Value Reader::ReadReference(bool nextToken) {
    Value id;
    ReadObjectBegin();
    while (Token() != ReaderToken::EndOfObject) {
        if (ReadMember() == "Id") {
            // A repeated "Id" replaces the earlier one.
            id = ReadAny();
        } else {
            SkipAny();
        }
    }
    ReadObjectEnd(nextToken);
    return id;
}

ValueList Reader::ReadReferenceCollection(bool nextToken) {
    ValueList ids;
    ReadArrayBegin();
    while (Token() != ReaderToken::EndOfArray) {
        if (IsNull()) {
            NextToken();
        } else {
            // An object without an "Id" still adds a null entry. A null element is handled above
            // because ReadReference accepts nothing but an object.
            ids.push_back(ReadReference());
        }
    }
    ReadArrayEnd(nextToken);
    return ids;
}

void Reader::ThrowIfNull(std::string_view expected, std::string_view attributeName, std::string_view entityName) {
    if (IsNull()) throw ReaderException::UnexpectedNullValue(expected, attributeName, entityName, *this);
}

void Reader::ThrowIfNotValue() { Expect(ReaderToken::Value); }

}  // namespace scorvex
