/*
 * Checks that versions and GUIDs survive the way to text and back, that malformed texts are
 * refused, and that the values supplied by the build have the expected shape.
 */
#include <gmock/gmock.h>

#include "base/build_parameters.h"
#include "base/encoding.h"
#include "base/failures.h"
#include "base/guid.h"
#include "base/version.h"

namespace scorvex {
namespace {

using testing::MatchesRegex;

TEST(Version, ComparesByNumberAndKeepsItsLength) {
    EXPECT_LT(Version::Parse("2020.2.9"), Version::Parse("2020.2.20"));
    // A part that is left out sorts before a zero, so "1.2" and "1.2.0" are different versions.
    EXPECT_LT(Version::Parse("1.2"), Version::Parse("1.2.0"));
    for (const auto* text : {"1.2", "1.2.0", "1.2.3.4"}) {
        EXPECT_EQ(Version::Parse(text).ToString(), text);
    }
    EXPECT_EQ(Version::Parse("1.2.3").ToString(2), "1.2");
    EXPECT_THROW(Version::Parse("1.2").ToString(3), ArgumentException);
    for (const auto* text : {"", "1", "1.2.3.4.5", "1.-2", "1.x", "1..2", "1.99999999999"}) {
        EXPECT_FALSE(Version::TryParse(text)) << text;
    }
}

TEST(Guid, TextAndBinaryForms) {
    const auto guid = Guid::Parse("{00112233-4455-6677-8899-AABBCCDDEEFF}");
    EXPECT_EQ(guid.ToString(), "00112233-4455-6677-8899-aabbccddeeff");
    // The first three groups are stored with their low byte first, 00112233 as 33221100, and the
    // last eight bytes keep the order of the text.
    EXPECT_EQ(HexConvert::ToHex(guid.ToByteArray()), "33221100554477668899aabbccddeeff");
    EXPECT_EQ(Guid::FromByteArray(guid.ToByteArray()), guid);
    for (const auto* format : {"N", "D", "B", "P"}) {
        EXPECT_EQ(Guid::Parse(guid.ToString(format)), guid);
    }
    // The third text has 32 valid digits, but its first hyphen comes one digit early.
    for (const auto* text : {"", "{}", "0011223-34455-6677-8899-aabbccddeeff", "g0112233445566778899aabbccddeeff"}) {
        EXPECT_THROW(Guid::Parse(text), FormatException) << text;
    }
}

TEST(Guid, NewOnesAreRandom) {
    // The 13th digit is the version, 4 for random, and the 17th carries the variant bits 10, which
    // leaves 8, 9, a or b.
    EXPECT_THAT(Guid::NewGuid().ToString("N"), MatchesRegex(".{12}4.{3}[89ab].{15}"));
    EXPECT_NE(Guid::NewGuid(), Guid::NewGuid());
}

TEST(BuildParameters, AreFilledInByTheBuild) {
    EXPECT_THAT(std::string(BuildParameters::CodeHash), MatchesRegex("[0-9a-fA-F]{32}"));
    EXPECT_THAT(std::string(BuildParameters::CommitHash), MatchesRegex("[0-9a-f]{40}"));
    EXPECT_EQ(BuildParameters::BuildTime().Kind, DateTimeKind::Utc);
}

}  // namespace
}  // namespace scorvex
