// The first byte picks the syntax ('0' JSON, '1' BSON, '2' XML, '3' MessagePack); the rest is the document.
// A search drifts to the syntaxes that are easiest to hit, so SCORVEX_FUZZ_SYNTAX can hold it to one of these digits.

#include <cstdlib>

#include "shared/data/format/data_format.h"

namespace {

using namespace scorvex;

template <class Action>
void Attempt(Action action) {
    try {
        action();
    } catch (const Exception&) {
        // A refusal is the right answer to most inputs.
    }
}

void ConvertEveryWay(const ReaderNode& node) {
    Attempt([&] { node.AsBoolean(); });
    Attempt([&] { node.AsInt16(); });
    Attempt([&] { node.AsUInt64(); });
    Attempt([&] { node.AsSingle(); });
    Attempt([&] { node.AsDecimal().ToString(); });
    Attempt([&] { node.AsDateTime(); });
    Attempt([&] { node.AsTimeSpan(); });
    node.ToString();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const char* const onlySyntax = std::getenv("SCORVEX_FUZZ_SYNTAX");
    const auto format = static_cast<DataFormat>((onlySyntax ? *onlySyntax : data[0]) & 3);
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    Attempt([&] {
        const auto document = OpenReader(format, bytes)->ReadDocument();
        MergeDocuments(document, document);
    });
    Attempt([&] {
        int conversionsLeft = 4;  // failed conversions are slow, and the first few values show as much as all
        for (const auto reader = OpenReader(format, bytes); reader->NextToken();) {
            if (reader->Node().HasValue() && conversionsLeft-- > 0) ConvertEveryWay(reader->Node());
        }
    });
    return 0;
}
