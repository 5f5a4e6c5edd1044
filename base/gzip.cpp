#include "base/gzip.h"

#define ZLIB_CONST
#include <array>
#include <memory>
#include <new>
#include <string>

#include <zlib.h>

#include "base/failures.h"
#include "base/numerics.h"

namespace scorvex {
namespace {

constexpr int GzipWindowBits = MAX_WBITS + 16;  // the 16 selects the gzip wrapper
constexpr int MemoryLevel = 8;

using StreamGuard = std::unique_ptr<z_stream, int (*)(z_stream*)>;

z_stream StreamOver(ByteView input) { return {.next_in = input.data(), .avail_in = CheckedCast<uInt>(input.size())}; }

bool HasZlibHeader(ByteView bytes) {
    return bytes.size() >= 2 && (bytes[0] & 0x0F) == Z_DEFLATED && (bytes[0] << 8 | bytes[1]) % 31 == 0;
}

bool HasGzipMagic(ByteView bytes) { return bytes.size() >= 2 && bytes[0] == 0x1f && bytes[1] == 0x8b; }

Bytes Inflate(ByteView compressed, std::size_t maxSize, int windowBits) {
    auto stream = StreamOver(compressed);
    if (inflateInit2(&stream, windowBits) != Z_OK) {
        throw std::bad_alloc();
    }
    const StreamGuard guard(&stream, &inflateEnd);

    Bytes bytes;
    std::array<std::uint8_t, 32 * 1024> chunk;
    for (int status = Z_OK; status != Z_STREAM_END;) {
        stream.next_out = chunk.data();
        stream.avail_out = chunk.size();
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) {
            throw InvalidDataException(status == Z_BUF_ERROR ? "The gzip data is cut short."
                                                             : "The gzip data is damaged.");
        }
        if (bytes.size() + (stream.next_out - chunk.data()) > maxSize) {
            throw InvalidDataException("The gzip data holds more than " + std::to_string(maxSize) + " bytes.");
        }
        bytes.insert(bytes.end(), chunk.data(), stream.next_out);
        // A gzip stream may be a series of members; nothing else may follow one.
        if (status == Z_STREAM_END && stream.avail_in > 0) {
            if (windowBits != GzipWindowBits || !HasGzipMagic(std::span(stream.next_in, stream.avail_in))) {
                throw InvalidDataException("The compressed data goes on after its end.");
            }
            inflateReset(&stream);
            status = Z_OK;
        }
    }
    return bytes;
}

}  // namespace

Bytes GzipCompress(ByteView bytes) {
    auto stream = StreamOver(bytes);
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, GzipWindowBits, MemoryLevel, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        throw std::bad_alloc();
    }
    const StreamGuard guard(&stream, &deflateEnd);

    Bytes compressed(deflateBound(&stream, bytes.size()));
    stream.next_out = compressed.data();
    stream.avail_out = CheckedCast<uInt>(compressed.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) {
        throw InvalidOperationException("The data could not be compressed.");
    }
    compressed.resize(stream.total_out);
    return compressed;
}

Bytes GzipDecompress(ByteView compressed, std::size_t maxSize) { return Inflate(compressed, maxSize, GzipWindowBits); }

Bytes DeflateDecompress(ByteView compressed, std::size_t maxSize) {
    return Inflate(compressed, maxSize, HasZlibHeader(compressed) ? MAX_WBITS : -MAX_WBITS);
}

}  // namespace scorvex
