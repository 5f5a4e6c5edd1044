#include <cstdlib>

#include "tests/support/base/sample_records.h"

using namespace scorvex;

/// Reading either fails cleanly, or gives a record whose bytes read back as the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto& types = test::SampleTypes();
    try {
        const auto dossier = input.starts_with('{') ? FromJson<test::Dossier>(input, &types)
                                                    : FromMessagePack<test::Dossier>(input, &types);
        TextOf(dossier);
        ToJson(dossier);
        const auto bytes = ToMessagePack(dossier);
        if (ToMessagePack(FromMessagePack<test::Dossier>(bytes, &types)) != bytes) std::abort();
    } catch (const InvalidDataException&) {
    }
    return 0;
}
