#include "base/log.h"
#include "shared/server_api/multipart_content.h"

using namespace scorvex;

/// The input is a content type, a line feed and a body. Reading never throws.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = ByteView(data, size).AsText();
    const auto type = text.substr(0, text.find('\n'));
    const ByteView body = text.substr(std::min(type.size() + 1, size));
    api::MultipartContent(body.ToBytes(), std::string(type), NullLog()).ReadMessages();
    return 0;
}
