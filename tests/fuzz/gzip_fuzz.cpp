#include <cstdlib>

#include "base/failures.h"
#include "base/gzip.h"

using namespace scorvex;

/// Inflating either fails cleanly or keeps to its limit, and whatever is compressed comes back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t limit = 100'000;
    const ByteView input(data, size);
    for (const auto inflate : {GzipDecompress, DeflateDecompress}) {
        try {
            if (inflate(input, limit).size() > limit) std::abort();
        } catch (const InvalidDataException&) {
        }
    }
    if (GzipDecompress(GzipCompress(input), size) != input.ToBytes()) std::abort();
    return 0;
}
