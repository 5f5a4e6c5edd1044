#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/bytes.h"

namespace scorvex {

using Md5Digest = std::array<std::uint8_t, 16>;

/// Names revisions and game data. It is no defence against tampering.
Md5Digest Md5(ByteView bytes);
/// The digest of `first` followed by `second`.
Md5Digest Md5(ByteView first, ByteView second);
/// The digest as 32 lower-case hex digits.
std::string Md5Hex(ByteView bytes);

std::uint32_t Crc32(ByteView bytes);

}  // namespace scorvex
