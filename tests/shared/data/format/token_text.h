#pragma once

#include <string>
#include <string_view>

#include "shared/data/format/data_format.h"

namespace scorvex {

/// Every token of a document on one line: brackets as they are, members as "name:", values as "Kind(text)".
/// A failure ends the line with "! " and its message, or the name of its class when it is no `ReaderException`.
inline std::string TokenText(DataFormat format, std::string_view bytes) {
    std::string text;
    const auto add = [&](std::string_view word) { text += fmt::format("{}{}", text.empty() ? "" : " ", word); };
    try {
        for (const auto reader = OpenReader(format, bytes); reader->NextToken();) {
            switch (const auto& node = reader->Node(); node.Token) {
                case ReaderToken::BeginObject: add("{"); break;
                case ReaderToken::EndOfObject: add("}"); break;
                case ReaderToken::BeginArray: add("["); break;
                case ReaderToken::EndOfArray: add("]"); break;
                case ReaderToken::Null: add("null"); break;
                case ReaderToken::Member: add(node.AsString() + ":"); break;
                default: add(fmt::format("{}({})", node.ValueType(), node.AsString()));
            }
        }
    } catch (const ReaderException& failure) {
        add(fmt::format("! {} @{}:{}", failure.Message(), failure.LineNumber, failure.ColumnNumber));
    } catch (const Exception& failure) {
        add("! " + FailureTypeName(failure));
    }
    return text;
}

}  // namespace scorvex
