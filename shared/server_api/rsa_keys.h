#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "base/failures.h"

// The keys with which a device logs in: the server encrypts a token for the public half that the device registered.
// Keys travel and are stored as the Base64 of their key blobs, and the padding is PKCS #1 v1.5.
namespace scorvex {

/// A key or a cipher text is unusable. The message never quotes either.
class CryptographicException final : public Exception {
public:
    using Exception::Exception;
};

struct RsaKeyPair {
    static constexpr unsigned KeySize = 1024;

    static RsaKeyPair Generate();

    std::string PublicKey;
    std::string PrivateKey;
};

/// The size of a public key's modulus, which sets what each use of the key costs.
std::int32_t RsaKeyBits(std::string_view publicKeyBase64String);
/// The Base64 of the cipher text. At most 117 bytes fit.
std::string RsaEncrypt(std::string_view publicKeyBase64String, ByteView plainBytes);
/// The Base64 of the plain bytes, which is the form that a token has.
std::string RsaDecrypt(std::string_view privateKeyBase64String, std::string_view encryptedBase64String);

}  // namespace scorvex
