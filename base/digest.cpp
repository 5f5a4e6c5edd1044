/*
 * Computes MD5 through OpenSSL and CRC-32 through zlib. Both forms of `Md5` end in the two-part
 * one, which feeds its inputs into one running digest and so needs no joined copy.
 */
#include "base/digest.h"

#include <memory>

#include <openssl/evp.h>
#include <zlib.h>

#include "base/encoding.h"
#include "base/failures.h"

namespace scorvex {

Md5Digest Md5(ByteView bytes) { return Md5(bytes, {}); }

Md5Digest Md5(ByteView first, ByteView second) {
    // Every command takes a digest, and for so few bytes finding the algorithm would cost more than running it.
    static const EVP_MD* const algorithm = EVP_MD_fetch(nullptr, "MD5", nullptr);
    // One context per thread is reused between calls; sharing it across threads would mix their
    // digests.
    thread_local const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                                       &EVP_MD_CTX_free);
    Md5Digest digest{};
    // The initialisation resets the context, so nothing of an earlier or failed digest carries
    // over. The first step that fails stops the chain.
    if (!algorithm || !context || !EVP_DigestInit_ex2(context.get(), algorithm, nullptr) ||
        !EVP_DigestUpdate(context.get(), first.data(), first.size()) ||
        !EVP_DigestUpdate(context.get(), second.data(), second.size()) ||
        !EVP_DigestFinal_ex(context.get(), digest.data(), nullptr)) {
        throw NotSupportedException("MD5 is not available on this system.");
    }
    return digest;
}

std::string Md5Hex(ByteView bytes) { return HexConvert::ToHex(Md5(bytes)); }

// `crc32_z` takes the length as a `size_t`, so a large buffer is not cut short. Empty input gives
// 0.
std::uint32_t Crc32(ByteView bytes) { return static_cast<std::uint32_t>(crc32_z(0, bytes.data(), bytes.size())); }

}  // namespace scorvex
