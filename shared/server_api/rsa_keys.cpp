/*
 * Generates RSA key pairs and encrypts or decrypts short data through OpenSSL, taking and
 * returning keys and results as Base64 text. Import turns a stored key into an OpenSSL key, Export
 * does the reverse, and Transform runs either cipher direction on an imported key. The OpenSSL
 * steps report failure through Require, which throws, and smart pointers free the OpenSSL objects
 * on that path as well.
 */
#include "shared/server_api/rsa_keys.h"

#include <memory>

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include "base/encoding.h"

namespace scorvex {
namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

// Callers compare OpenSSL results with 0 before passing them in, because some of these functions
// report failure with a negative number, which would convert to true.
void Require(bool succeeded, const char* failure) {
    if (succeeded) return;
    ERR_clear_error();  // or a later TLS call on this thread would find it
    throw CryptographicException(failure);
}

std::string Export(const Key& key, decltype(i2b_PublicKey_bio) writeBlob) {
    const std::unique_ptr<BIO, decltype(&BIO_free)> memory(BIO_new(BIO_s_mem()), BIO_free);
    Require(memory && writeBlob(memory.get(), key.get()) > 0, "The key could not be exported.");
    char* blob = nullptr;
    // The pointer leads into memory that the BIO owns, so the Base64 text has to be made before
    // the BIO goes out of scope.
    const auto size = BIO_get_mem_data(memory.get(), &blob);
    return ToBase64(std::string_view(blob, static_cast<std::size_t>(size)));
}

Key Import(std::string_view base64, decltype(b2i_PublicKey) readBlob) {
    const auto blob = FromBase64(base64);
    const auto* cursor = blob.data();
    // The reader moves the pointer it is given, hence the separate cursor.
    Key key(readBlob(&cursor, std::ssize(blob)), EVP_PKEY_free);
    // The blob format can also hold DSA keys, so a blob that parses is not yet proof of an RSA
    // key.
    Require(key && EVP_PKEY_is_a(key.get(), "RSA"), "The key is not a valid RSA key blob.");
    return key;
}

std::string Transform(const Key& key, ByteView input, decltype(EVP_PKEY_encrypt_init) begin,
                      decltype(EVP_PKEY_encrypt) run, const char* failure) {
    const std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(EVP_PKEY_CTX_new(key.get(), nullptr),
                                                                              EVP_PKEY_CTX_free);
    // The direction must be set first, as the padding can only be set on a context that is ready
    // for an operation.
    Require(context && begin(context.get()) > 0, failure);
    Require(EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) > 0, failure);

    // A result is at most as long as the modulus: 128 bytes for a 1024-bit key. `size` goes in as
    // the room available and comes back as the length written, so decrypting a 16-byte token
    // shrinks the buffer from 128 to 16.
    Bytes output(static_cast<std::size_t>(EVP_PKEY_get_size(key.get())));
    auto size = output.size();
    Require(run(context.get(), output.data(), &size, input.data(), input.size()) > 0, failure);
    output.resize(size);
    return ToBase64(output);
}

}  // namespace

RsaKeyPair RsaKeyPair::Generate() {
    const Key key(EVP_RSA_gen(KeySize), EVP_PKEY_free);
    Require(key != nullptr, "No key could be generated.");
    // Both halves come from one key, and a failed export throws before a pair exists.
    return {Export(key, i2b_PublicKey_bio), Export(key, i2b_PrivateKey_bio)};
}

std::int32_t RsaKeyBits(std::string_view publicKeyBase64String) {
    return EVP_PKEY_get_bits(Import(publicKeyBase64String, b2i_PublicKey).get());
}

std::string RsaEncrypt(std::string_view publicKeyBase64String, ByteView plainBytes) {
    return Transform(Import(publicKeyBase64String, b2i_PublicKey), plainBytes, EVP_PKEY_encrypt_init, EVP_PKEY_encrypt,
                     "The data could not be encrypted.");
}

std::string RsaDecrypt(std::string_view privateKeyBase64String, std::string_view encryptedBase64String) {
    return Transform(Import(privateKeyBase64String, b2i_PrivateKey), FromBase64(encryptedBase64String),
                     EVP_PKEY_decrypt_init, EVP_PKEY_decrypt, "The data could not be decrypted.");
}

}  // namespace scorvex
