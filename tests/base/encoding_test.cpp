/*
 * Checks the hexadecimal, Base64, URI, digest and gzip helpers against fixed texts and by round
 * trips. The gzip cases build their input with HexConvert::ToBuffer, so a broken hex reader makes
 * them fail as well. Both decompressors take the greatest allowed output size as their second
 * argument. Malformed input has to end in an exception, not in a partial result.
 */
#include "base/encoding.h"

#include <gmock/gmock.h>

#include "base/digest.h"
#include "base/failures.h"
#include "base/gzip.h"

namespace scorvex {
namespace {

using testing::ElementsAre;

TEST(HexConvert, WritesLowerCaseAndReadsEither) {
    const Bytes bytes{0x00, 0xAB, 0xFF};
    EXPECT_EQ(HexConvert::ToHex(bytes), "00abff");
    EXPECT_EQ(HexConvert::ToHex(bytes, 1, 1), "ab");
    // A lone last digit is the high half of its byte: the fifth digit "a" gives 0xA0, not 0x0A.
    EXPECT_THAT(HexConvert::ToBuffer("0aFFa"), ElementsAre(0x0A, 0xFF, 0xA0));
    // Start and count are in hex digits here, whereas ToHex above counts them in bytes.
    EXPECT_THAT(HexConvert::ToBuffer("--7f--", 2, 2), ElementsAre(0x7F));
    // "g" and "@" are the direct neighbours of the ranges a-f and A-F, where a range check that is
    // off by one would show.
    for (const auto* text : {"0g", "@0", " 0", "я"}) {
        EXPECT_THROW(HexConvert::ToBuffer(text), FormatException) << text;
    }
    EXPECT_THROW(HexConvert::ToHex(bytes, 4, 0), ArgumentOutOfRangeException);
    // 1 + SIZE_MAX wraps to 0, so a bounds check that adds start and count would let this pass.
    EXPECT_THROW(HexConvert::ToBuffer("00", 1, SIZE_MAX), ArgumentOutOfRangeException);
}

TEST(Base64, KnownTexts) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foobar", "Zm9vYmFy"}, {"\xFB\xFF\xBF", "+/+/"}};
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(ToBase64(plain), encoded);
        EXPECT_EQ(ByteView(FromBase64(encoded)).AsText(), plain);
    }
    EXPECT_EQ(FromBase64(" Zm9v\r\nYg = ="), FromBase64("Zm9vYg=="));
    // Padding is required and must end the text, and the "-" of the URL alphabet is refused.
    for (const auto* text : {"Zg", "Zg=", "Z===", "Zm9v=", "Zg==Zg==", "Zm-v"}) {
        EXPECT_THROW(FromBase64(text), FormatException) << text;
    }
}

TEST(UriData, EscapesAllButUnreservedCharacters) {
    const std::string text = "aZ9-._~ +/=&?@[я";
    EXPECT_EQ(EscapeUriData(text), "aZ9-._~%20%2B%2F%3D%26%3F%40%5B%D1%8F");
    EXPECT_EQ(UnescapeUriData(EscapeUriData(text)), text);
    // "+" is not read as a blank, and an escape that is malformed or cut short stays as it stands.
    EXPECT_EQ(UnescapeUriData("a+%zz%2f%4"), "a+%zz/%4");
}

TEST(Digest, KnownValues) {
    EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5Hex("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
    EXPECT_EQ(Md5("message", " digest"), Md5("message digest"));
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926);
    // The same 32 bits read as signed: 3304859316 - 4294967296 = -990107980.
    EXPECT_EQ(static_cast<std::int32_t>(Crc32("DefaultOut")), -990107980);
}

TEST(Gzip, ReadsAnotherWritersStreamOrSeriesAndRefusesWhatFollows) {
    const std::string hello = "1f8b0800000000000003cb48cdc9c9070086a6103605000000";
    EXPECT_EQ(ByteView(GzipDecompress(HexConvert::ToBuffer(hello), 100)).AsText(), "hello");
    EXPECT_EQ(ByteView(GzipDecompress(HexConvert::ToBuffer(hello + hello), 100)).AsText(), "hellohello");
    // "1f" is the first byte of a gzip header, so even the start of a further member is refused if
    // it is cut.
    for (const auto* junk : {"0d0a", "00", "1f"}) {
        EXPECT_THROW(GzipDecompress(HexConvert::ToBuffer(hello + junk), 100), InvalidDataException) << junk;
    }
    // The body of the stream above, without its ten-byte header and eight-byte trailer.
    const auto deflated = HexConvert::ToBuffer("cb48cdc9c90700");
    EXPECT_EQ(ByteView(DeflateDecompress(deflated, 100)).AsText(), "hello");
    auto padded = deflated;
    padded.push_back(0);
    EXPECT_THROW(DeflateDecompress(padded, 100), InvalidDataException);
}

TEST(Gzip, InflatesUpToTheLimitAndNoFurther) {
    const Bytes large(200'000, 7);
    const auto compressed = GzipCompress(large);
    EXPECT_LT(compressed.size(), 1000U);
    EXPECT_EQ(GzipDecompress(compressed, large.size()), large);
    EXPECT_THROW(GzipDecompress(compressed, large.size() - 1), InvalidDataException);
    EXPECT_TRUE(GzipDecompress(GzipCompress({}), 0).empty());
}

TEST(Gzip, RefusesCutAndDamagedStreams) {
    auto compressed = GzipCompress("some text to compress");
    for (std::size_t length = 0; length < compressed.size(); ++length) {
        EXPECT_THROW(GzipDecompress(ByteView(compressed).first(length), 100), InvalidDataException) << length;
    }
    // The trailer holds the CRC-32 and then the length, four bytes each, so this flips a bit in
    // the checksum's last byte while the data still inflates.
    compressed[compressed.size() - 5] ^= 1;
    EXPECT_THROW(GzipDecompress(compressed, 100), InvalidDataException);
}

}  // namespace
}  // namespace scorvex
