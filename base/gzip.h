#pragma once

#include <cstddef>

#include "base/bytes.h"

namespace scorvex {

Bytes GzipCompress(ByteView bytes);

/// Inflates the gzip stream at the start of `compressed`; bytes after its end are ignored.
/// Throws `InvalidDataException` when it is damaged, is cut short, or holds more than `maxSize` bytes.
Bytes GzipDecompress(ByteView compressed, std::size_t maxSize);
/// The same for a deflate stream, with or without the zlib wrapper: web servers send either.
Bytes DeflateDecompress(ByteView compressed, std::size_t maxSize);

}  // namespace scorvex
