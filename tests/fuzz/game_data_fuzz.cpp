// The input is a JSON document and then any number of patches, each after a form feed.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/failures.h"
#include "base/text.h"
#include "shared/data/format/data_format.h"
#include "shared/data/game_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace scorvex;
    // `A\fB\fC` gives the document A with the patches B and C; input without a form feed has no
    // patches.
    const auto documents = Split(std::string_view(reinterpret_cast<const char*>(data), size), '\f');
    // Loads without validation first. If that already fails, the break below skips the validating
    // pass.
    for (const bool validate : {false, true}) {
        try {
            GameData gameData(documents.front(), DataFormat::Json,
                              {.Patches = {documents.begin() + 1, documents.end()}, .Validate = validate});
            // Comparing with the last record means that the last one is also compared with itself.
            for (const Document* record : gameData.GetAllDocuments()) {
                record->ToString();
                record->GetHashCode();
                record->Equals(*gameData.GetAllDocuments().back());
            }
        } catch (const Exception&) {
            break;
        }
    }
    return 0;
}
