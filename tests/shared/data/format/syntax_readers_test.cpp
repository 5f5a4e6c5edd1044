/*
 * Feeds short JSON, BSON, MessagePack and XML documents to their readers and compares the
 * resulting tokens, written out as one line of text. A failure is part of that line: tokens read
 * before it stay, and an exclamation mark introduces the message or the exception type, often with
 * a position. Binary input is written in hexadecimal and turned into bytes first, so the same
 * comparison serves text and binary syntaxes. The converter between numbers and bytes is tested
 * directly, in both byte orders.
 */
#include <gmock/gmock.h>

#include "shared/data/format/binary_reader.h"
#include "tests/shared/data/format/token_text.h"

namespace scorvex {
namespace {

using namespace std::string_literals;
using Cases = std::initializer_list<std::pair<std::string, std::string>>;

void ExpectTokens(DataFormat format, Cases cases) {
    for (const auto& [input, tokens] : cases) EXPECT_EQ(TokenText(format, input), tokens) << input;
}

// Spaces are there for grouping and are dropped first. The rest is taken two digits at a time, so
// a document needs an even number of digits: "D2 00" becomes the two bytes D2 and 00.
std::string FromHex(std::string hex) {
    std::erase(hex, ' ');
    std::string bytes;
    for (std::size_t at = 0; at < hex.size(); at += 2) bytes += static_cast<char>(std::stoi(hex.substr(at, 2), {}, 16));
    return bytes;
}

void ExpectBinaryTokens(DataFormat format, Cases cases) {
    // A failure prints the hexadecimal form, since the raw bytes would not be readable.
    for (const auto& [hex, tokens] : cases) EXPECT_EQ(TokenText(format, FromHex(hex)), tokens) << hex;
}

TEST(JsonReader, IsLenientAboutSeparatorsCommentsAndQuotes) {
    // Colons and commas may be missing, doubled or trailing. A bare word such as ab is reported as
    // Int32 with its text untouched, so the token type is no proof that the text is a number. Nor
    // is it the narrowest fit: 1234567890 fits 32 bits but is reported as Int64. The no-break
    // space and U+0085 separate tokens, yet the bytes 0xA0 and 0x85 inside a letter must not, so
    // whitespace cannot be judged byte by byte.
    ExpectTokens(DataFormat::Json, {
                                       {" /* a * b / c **/ // d", ""},
                                       {"/", ""},
                                       {R"({"a" 1,})", "{ String(a) Int32(1) }"},
                                       {"{ab:true,,cd\u00A0null\u0085}", "{ Int32(ab) Boolean(True) Int32(cd) null }"},
                                       {"[хРх]", "[ Int32(хРх) ]"},  // these letters hold the bytes 0x85 and 0xA0
                                       {"23 -4 5.0 1e3 1234567890 -123456789 9999999999999999999",
                                        "Int32(23) Int32(-4) Double(5.0) Double(1e3) Int64(1234567890) "
                                        "Int32(-123456789) UInt64(9999999999999999999)"},
                                   });
}

TEST(JsonReader, ResolvesEscapesAndEncodings) {
    // Digits after a plain backslash are decimal, not octal: \067 is character 67, the letter C,
    // and \233 is é. An unknown escape such as \q yields the character itself. A surrogate without
    // its partner becomes U+FFFD, while a complete pair becomes one emoji. The last cases start
    // with byte order marks; those holding zero bytes need the s suffix, because a plain literal
    // would end at the first zero.
    ExpectTokens(DataFormat::Json,
                 {
                     {R"("" "a\"b" "\\" "\u0041\x42\067\q\n\/")", "String() String(a\"b) String(\\) String(ABCq\n/)"},
                     {R"("\uD83D\uDE00 \uD83D \xE9\233")", "String(😀 \uFFFD éé)"},
                     {R"("\u12")", "! FormatException"},
                     {R"("\1a2")", "! FormatException"},
                     {"\"a\xFF\xE2\x82z\"", "String(a\uFFFD\uFFFDz)"},
                     {"\xEF\xBB\xBF[]", "[ ]"},
                     {"\xFF\xFE\"\0\x3D\xD8\x00\xDE\"\0"s, "String(😀)"},
                     {"\xFE\xFF\0[\0]"s, "[ ]"},
                     {"\xFF\xFE\0\0[\0\0\0"s, "["},
                 });
}

TEST(JsonReader, FindsTheEndOfATextWhereverItFallsAmongItsBytes) {
    // Nine shifts place the closing quote, the backslash and the line break at every offset within
    // an eight-byte word, so a search that handles several bytes at once cannot pass by lucky
    // alignment.
    for (std::size_t shift = 0; shift < 9; ++shift) {
        // These letters hold the bytes of a quote, a backslash and both line breaks with the high bit set.
        const std::string text = std::string(shift, 'a') + "\u00A2\u071C\u010A\u010D";
        // U+00A2 ends in byte 0xA2, which is a quote, 0x22, plus the high bit; a search that masks
        // that bit would stop too early. In the last case the opening quote, shift + 4 letters and
        // the line break fill shift + 6 columns, and the failure is placed one past them. Letters
        // count once here although they take two bytes.
        ExpectTokens(DataFormat::Json,
                     {
                         {'"' + text + '"', "String(" + text + ")"},
                         {'"' + text + R"(\"\\)" + text + '"', "String(" + text + "\"\\" + text + ")"},
                         {'"' + text + "\n\"", fmt::format("! An unterminated string literal. @1:{}", shift + 7)},
                     });
    }
}

TEST(JsonReader, ReplacesEachMalformedSequenceAndKeepsTheWellFormedOnes) {
    // A cut-off but valid beginning, such as E1 80, gives one replacement character. Bytes that
    // cannot form a sequence at all give one apiece: C0 and C1 start nothing valid, ED A0 80 would
    // be a surrogate and E0 80 80 an overlong form, so those last two make six in total. In 8F D1
    // D1 8F the second D1 must still pair with the final 8F to give я.
    ExpectTokens(DataFormat::Json,
                 {
                     {"\"\u044F\u0800\uFFFD\uE000\U0001F600\"", "String(\u044F\u0800\uFFFD\uE000\U0001F600)"},
                     {"\"\xC0\x80\xC1\xBF\"", "String(\uFFFD\uFFFD\uFFFD\uFFFD)"},
                     {"\"\xED\xA0\x80\xE0\x80\x80\"", "String(\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD)"},
                     {"\"\xD1\" \"\xE1\x80\" \"\xE1\x80z\"", "String(\uFFFD) String(\uFFFD) String(\uFFFDz)"},
                     {"\"\x8F\xD1\xD1\x8F\"", "String(\uFFFD\uFFFD\u044F)"},
                 });
}

TEST(JsonReader, PlacesItsFailures) {
    // Positions are line and column, counted from 1, and lie past the offending text. In the third
    // case the last line holds five characters up to я, which gives 3:6; line breaks inside the
    // comment have to be counted for that. An unterminated string stays on the line where it
    // began, even when a line break ended it.
    ExpectTokens(DataFormat::Json, {
                                       {R"("abc\")", "! An unterminated string literal. @1:7"},
                                       {"\"a\nb\"", "! An unterminated string literal. @1:4"},
                                       {"// c\n{a:1}", "{ ! An unknown notation 'a'. @2:4"},
                                       {"/*\n\n*/ /я", "! An unknown notation '/я'. @3:6"},
                                       {"\"😀\" 1-2", "String(😀) ! An unknown notation '1-2'. @1:9"},
                                       {"12 .5", "Int32(12) ! An unknown notation '.5'. @1:7"},
                                       {"1e5-", "! An unknown notation '1e5-'. @1:5"},
                                   });
}

TEST(BsonReader, ReadsEveryElementType) {
    // A declared length of zero is never checked, which keeps these cases short.
    const auto element = [](std::string type, std::string value) { return "00000000" + type + "6100" + value + "00"; };
    // A string's length includes its terminator, so 03 covers 68 FF 00. In the decimal, 0x96 is
    // 150 and the last of its four words holds scale 2 and the sign, giving -1.50; the four
    // further bytes counted in the size 0x14 do not change it. Date ticks are 100 nanoseconds:
    // 0xC92A69C000 of them make one day, hence 2 January. Code with a scope yields its code alone,
    // and the scope is skipped.
    ExpectBinaryTokens(
        DataFormat::Bson,
        {
            {"010203", ""},
            {"05000000 00 05000000 00", "{ } { }"},
            {element("01", "0000000000000440"), "{ a: Double(2.5) }"},
            {element("02", "03000000 68FF00"), "{ a: String(h\uFFFD) }"},
            {element("04", "0F000000 10 3900 01000000 0A 3100 00"), "{ a: [ Int32(1) null ] }"},
            {element("05", "02000000 00 ABCD"), "{ a: Byte[](abcd) }"},
            {element("05", "10000000 04 000102030405060708090A0B0C0D0E0F"),
             "{ a: Guid(03020100-0504-0706-0809-0a0b0c0d0e0f) }"},
            {element("05", "14000000 78 96000000 00000000 00000000 00000280 FFFFFFFF"), "{ a: Decimal(-1.50) }"},
            {element("05", "10000000 79 01 00C0692AC9000000 00000000000000"), "{ a: DateTime(01/02/0001 00:00:00) }"},
            {element("05", "10000000 7A 00C0692AC9000000 0068C46108000000"),
             "{ a: DateTimeOffset(01/02/0001 00:00:00 +01:00) }"},
            {element("06", ""), "{ a: null }"},
            {element("07", "0102030405060708090A0B0C"), "{ a: String(04030201080706050C0B0A09) }"},
            {element("08", "02"), "{ a: Boolean(True) }"},
            {element("09", "FFFFFFFFFFFFFFFF"), "{ a: DateTime(12/31/1969 23:59:59) }"},
            {element("0B", "7800 6900"), "{ a: String(/x/i) }"},
            {element("0C", "02000000 6300 0102030405060708090A0B0C"), "{ a: String(c -> 04030201080706050C0B0A09) }"},
            {element("0F", "00000000 02000000 6600 00000000 03 7800 05000000 00 00"), "{ a: String(f) }"},
            {element("11", "3C000000 FFFFFFFF"), "{ a: DateTime(01/01/1970 00:01:00) }"},
            {element("12", "FFFFFFFFFFFFFFFF"), "{ a: Int64(-1) }"},
            {element("7F", ""), "{ a: String(max) }"},
            {element("FF", ""), "{ a: String(min) }"},
        });
}

TEST(BsonReader, RefusesBrokenDocuments) {
    const auto broken =
        "! Failed to continue deserialize because document's structure is invalid. Additional information: "s;
    ExpectBinaryTokens(
        DataFormat::Bson,
        {
            {"E8030000 00", "{ " + broken + "invalid BSON document length '1,000' read, while actual size is '5' @0:5"},
            {"00000000 10 61", "{ ! An unterminated string literal. @0:5"},
            {"00000000 10 6100 01", "{ a: ! Unexpected end of stream. @0:7"},
            {"00000000 13 6100", "{ a: ! An unknown notation '19'. @0:7"},
            {"00000000 02 6100 00000000", "{ a: ! ArgumentOutOfRangeException"},
            {"00000000 02 6100 FFFFFFFF", "{ a: " + broken + "negative size of string literal @0:11"},
            {"00000000 02 6100 01000001",
             "{ a: ! String literal is too long '16777217'. Maximum size is 16777216. @0:11"},
            {"00000000 05 6100 0F000000 04", "{ a: " + broken + "wrong size of binary data @0:12"},
            {"00000000 05 6100 01000001 00",
             "{ a: ! Binary data is too long '16777217'. Maximum size is 16777216. @0:11"},
            {"00000000 05 6100 FFFFFFFF 00", "{ a: " + broken + "negative size of binary data @0:11"},
            {"00000000 09 6100 FFFFFFFFFFFFFF7F", "{ a: ! OverflowException"},
            {"00000000 09 6100 0000000000000100", "{ a: ! ArgumentOutOfRangeException"},
        });

    auto scopesInScopes = FromHex("00000000");
    // Each round adds an element with an empty name, an empty code string and the start of a
    // scope, which the next round then fills. Scopes produce no tokens, so this shows that skipped
    // content counts towards the nesting limit as well.
    for (int i = 0; i < 100'000; ++i) scopesInScopes += FromHex("0F 00 00000000 01000000 00 00000000");
    EXPECT_THAT(TokenText(DataFormat::Bson, scopesInScopes), testing::HasSubstr("nested more than 256 levels"));
}

TEST(EndianBitConverter, ReadsAndWritesInItsOwnOrder) {
    using Bytes = std::vector<std::uint8_t>;
    const Bytes bytes{1, 2, 3, 4, 5};
    const auto& little = EndianBitConverter::Little;
    const auto& big = EndianBitConverter::Big;
    EXPECT_TRUE(little.IsLittleEndian());
    EXPECT_FALSE(big.IsLittleEndian());
    // The first four bytes read as 0x04030201 here and as 0x01020304 in the big-endian case.
    EXPECT_EQ(little.To<std::int32_t>(bytes), 67'305'985);
    EXPECT_EQ(big.To<std::int32_t>(bytes), 16'909'060);
    // From index 2 just three bytes remain, one fewer than an Int32 needs.
    EXPECT_THROW(little.To<std::int32_t>(bytes, 2), ArgumentOutOfRangeException);
    EXPECT_TRUE(little.To<bool>(bytes, 4));
    EXPECT_EQ(big.To<char16_t>(bytes, 1), u'\x0203');
    EXPECT_EQ(EndianBitConverter::ToString(bytes, 1, 3), "02-03-04");
    EXPECT_EQ(EndianBitConverter::ToString(Bytes{0xAB}), "AB");
    EXPECT_THROW(EndianBitConverter::ToString(bytes, 4, 2), ArgumentOutOfRangeException);

    EXPECT_EQ(little.GetBytes(std::int32_t{0x01020304}), (Bytes{4, 3, 2, 1}));
    EXPECT_EQ(big.GetBytes(std::int16_t{-2}), (Bytes{0xFF, 0xFE}));
    EXPECT_EQ(big.GetBytes(true), Bytes{1});
    // A count keeps the low bytes: 0x0A0B0C cut to two loses 0A and leaves 0C, 0B in little-endian
    // order.
    EXPECT_EQ(little.GetBytes(0x0A0B0C, 2), (Bytes{0x0C, 0x0B}));
    EXPECT_EQ(big.To<double>(big.GetBytes(2.5)), 2.5);
    EXPECT_EQ(little.To<float>(little.GetBytes(-0.25f)), -0.25f);
    const auto decimal = StoredDecimal::Parse("-1.50");
    EXPECT_EQ(big.ToDecimal(big.GetBytes(decimal)).ToString(), "-1.50");
    // One filler byte goes in front, so the read at index 1 proves that the start offset applies
    // to the whole decimal.
    Bytes shifted(1);
    std::ranges::copy(little.GetBytes(decimal), std::back_inserter(shifted));
    EXPECT_EQ(little.ToDecimal(shifted, 1).ToString(), "-1.50");

    Bytes buffer(4);
    big.CopyBytes(std::uint16_t{0x0102}, buffer, 2);
    EXPECT_EQ(buffer, (Bytes{0, 0, 1, 2}));
    // Four bytes from index 1 would end one past the four-byte buffer.
    EXPECT_THAT([&] { big.CopyBytes(std::int32_t{1}, buffer, 1); },
                testing::ThrowsMessage<ArgumentOutOfRangeException>(testing::HasSubstr("Buffer not big enough")));
    EXPECT_THROW(little.CopyBytes(decimal, buffer, 0), ArgumentOutOfRangeException);
}

TEST(MessagePackReader, ReadsEveryFormat) {
    // Numbers are big-endian here, unlike in BSON. The eight-byte timestamp packs nanoseconds into
    // its upper 30 bits: 0x77359400 shifted right by two is 500,000,000, and with 1 second below
    // it that makes 1.5 seconds. Extension types 28 to 2B carry dates, offsets, decimals and
    // GUIDs, but type 28 with two bytes instead of sixteen falls back to plain bytes. In a map,
    // the token before each value is a name when it is a string, while the integer key 1 appears
    // as an ordinary value.
    ExpectBinaryTokens(
        DataFormat::MessagePack,
        {
            {"90 80 C0 C2 C3", "[ ] { } null Boolean(False) Boolean(True)"},
            {"82 A161 A162 A163 92 A164 81 01 A165", "{ a: String(b) c: [ String(d) { Int32(1) String(e) } ] }"},
            {"DE0001 D90161 DD00000001 DA000162", "{ a: [ String(b) ] }"},
            {"7F FF D0FF D18000 CCFF CEFFFFFFFF",
             "Int32(127) Int32(-1) Int32(-1) Int32(-32768) UInt32(255) UInt32(4294967295)"},
            {"D3FFFFFFFFFFFFFFFE CFFFFFFFFFFFFFFFFF", "Int64(-2) UInt64(18446744073709551615)"},
            {"CA40200000 CB3FB999999999999A C402ABCD", "Single(2.5) Double(0.1) Byte[](abcd)"},
            {"D6FF0000003C D7FF7735940000000001 C70CFF00000000FFFFFFFFFFFFFFFF",
             "TimeSpan(00:01:00) TimeSpan(00:00:01.5000000) TimeSpan(-00:00:01)"},
            {"D828 01 000000C92A69C000 00000000000000", "DateTime(01/02/0001 00:00:00)"},
            {"D829 000000C92A69C000 FFFFFFF79E3B9800", "DateTimeOffset(01/02/0001 00:00:00 -01:00)"},
            {"D82A 00000005 00000000 00000000 00020000", "Decimal(0.05)"},
            {"D82B 000102030405060708090A0B0C0D0E0F", "Guid(03020100-0504-0706-0809-0a0b0c0d0e0f)"},
            {"D528 0102", "Byte[](0102)"},
        });
}

TEST(MessagePackReader, RefusesBrokenDocuments) {
    // Extension payloads are checked after their size matches: the date's leading byte 03 is
    // refused where 01 is accepted, an offset of a single tick is not a whole minute, and 0x1D
    // asks for 29 decimal places when a decimal holds at most 28.
    ExpectBinaryTokens(DataFormat::MessagePack,
                       {
                           {"92 01", "[ Int32(1)"},  // the count is the consumer's to miss
                           {"01 C1", "Int32(1) ! An unknown Message Pack type 'Unused'. @0:2"},
                           {"D2 00", "! Unexpected end of stream. @0:1"},
                           {"DB 01000001", "! String literal is too long '16777217'. Maximum size is 16777216. @0:5"},
                           {"C9 01000001 28", "! Binary data is too long '16777217'. Maximum size is 16777216. @0:6"},
                           {"D828 03 0000000000000000 00000000000000", "! ArgumentException"},
                           {"D829 0000000000000000 0000000000000001", "! ArgumentException"},
                           {"D82A 00000000 00000000 00000000 001D0000", "! ArgumentException"},
                           {"C70CFF 00000000 7FFFFFFFFFFFFFFF", "! OverflowException"},
                       });
}

TEST(XmlReader, MapsTheNotationOntoTokens) {
    const auto xsi = R"(xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance")"s;
    // The koi8-r declaration does not change how the UTF-8 text is decoded. Entities are expanded
    // once, so &amp;#38; stays &#38;. An empty Value element is null, but an empty named member is
    // an empty string unless xsi:nil is exactly true in lower case. Escapes such as _x0020_ are
    // decoded in element names with four or eight digits, not in attribute names, and _x12_ is too
    // short to be one.
    ExpectTokens(
        DataFormat::Xml,
        {
            {R"(<?xml version="1.0" encoding="koi8-r"?><!DOCTYPE Object><Value> я </Value>)", "String( я )"},
            {"<Object a='1&amp;#38;&lt;' " + xsi + " xsi:type='t'>\n <b>2</b> </Object>",
             "{ a: String(1&#38;<) b: String(2) }"},
            {"<Array><Value>1</Value><Value/><Object/><Value><Array/></Value></Array>", "[ String(1) null { } [ ] ]"},
            {"<Object " + xsi + "><a/><b xsi:nil='true'/><c xsi:nil='True'/></Object>",
             "{ a: String() b: null c: String() }"},
            {"<Object><Value>x</Value><Object/></Object>", "{ Value: String(x) Object: String() }"},
            {"<Object a_x0020_b=''><a_x0020_b_x0001F600__x12_/></Object>",
             "{ a_x0020_b: String() a b😀_x12_: String() }"},
        });
}

TEST(XmlReader, GivesEveryMemberExactlyOneValue) {
    // The comment and the CDATA section split the text into pieces that are joined again, and the
    // trailing piece made of just a line break is dropped. A Value may wrap one array; the second
    // is refused at column 17, where its name starts.
    ExpectTokens(DataFormat::Xml,
                 {
                     {"<Object><a></a><b> </b></Object>", "{ a: String() b: String() }"},
                     {"<Array><Value></Value></Array>", "[ null ]"},
                     {"<Value>a<!-- b -->c &amp; <![CDATA[<d>]]>\n</Value>", "String(ac & <d>)"},
                     {"<Value><Array/><Array/></Value>", "[ ] ! An unknown notation 'Element[Array]'. @1:17"},
                 });
}

TEST(XmlReader, RefusesOtherNotations) {
    // The position points at the name of the refused element, after its bracket, so <Foo/> at the
    // start gives 1:2.
    ExpectTokens(DataFormat::Xml,
                 {
                     {"<Foo/>", "! An unknown notation 'Element[Foo]'. @1:2"},
                     {"<Array>\n  <Foo/></Array>", "[ ! An unknown notation 'Element[Foo]'. @2:4"},
                     {"<Object>abc</Object>", "{ ! An unknown notation 'Text[]'. @1:9"},
                     {"<Object><a><Value/></a></Object>", "{ a: ! An unknown notation 'Element[Value]'. @1:13"},
                     {"<Array><?go on?></Array>", "[ ! An unknown notation 'ProcessingInstruction[go]'. @1:9"},
                 });
    // The wording for malformed XML is left open; it is enough that some failure appears, be it
    // for empty input, a missing end tag or a second root.
    for (const auto* malformed : {"", "<Array>", "<Array></Object>", "<Array/><Array/>", "<Value>&x;</Value>"}) {
        EXPECT_THAT(TokenText(DataFormat::Xml, malformed), testing::HasSubstr("! ")) << malformed;
    }
}

TEST(XmlReader, ExpandsNoEntity) {
    for (const std::string declaration : {"[<!ENTITY x 'secret'>]", "[<!ENTITY x SYSTEM 'file:///etc/passwd'>]",
                                          "SYSTEM 'http://127.0.0.1:9/none.dtd'"}) {
        // The line must begin with the failure. An expanded entity would show up as a String token
        // instead, and a reader that noticed too late would already have produced a token.
        EXPECT_THAT(TokenText(DataFormat::Xml, "<!DOCTYPE Value " + declaration + "><Value>&x;</Value>"),
                    testing::StartsWith("! "));
        EXPECT_THAT(TokenText(DataFormat::Xml, "<!DOCTYPE Object " + declaration + "><Object a='&x;'/>"),
                    testing::StartsWith("! "));
    }
}

}  // namespace
}  // namespace scorvex
