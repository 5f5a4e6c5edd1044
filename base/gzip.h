#pragma once

#include <cstddef>

#include "base/bytes.h"

namespace scorvex {

Bytes GzipCompress(ByteView bytes);

/// Inflates the gzip stream `compressed`, which may be a series of members.
/// Throws `InvalidDataException` when it is damaged, is cut short, goes on after its end, or holds more than
/// `maxSize` bytes.
Bytes GzipDecompress(ByteView compressed, std::size_t maxSize);
/// The same for one deflate stream, with or without the zlib wrapper: web servers send either.
Bytes DeflateDecompress(ByteView compressed, std::size_t maxSize);

}  // namespace scorvex
