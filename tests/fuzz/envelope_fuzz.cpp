#include "base/gzip.h"
#include "shared/server_api/envelope_framing.h"

using namespace scorvex;

/// A frame either fails cleanly, or gives an envelope that can be logged. Input that is neither JSON nor gzip is
/// compressed first, or no mutation would get past the checksum.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteView input(data, size);
    const auto text = input.AsText();
    try {
        const auto envelope = text.starts_with('{')      ? api::DecodeJsonEnvelope(text)
                              : text.starts_with('\x1f') ? api::DecodeEnvelope(input)
                                                         : api::DecodeEnvelope(GzipCompress(input));
        if (envelope) envelope->ToString();
    } catch (const InvalidDataException&) {
    }
    return 0;
}
