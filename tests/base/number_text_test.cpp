/*
 * Checks the way from numbers to text and back, and then Format, which puts values into the
 * numbered places of a pattern. ExpectTexts runs tables of value, format and expected text for one
 * numeric type at a time, because the type decides the result: a float shows seven significant
 * digits by default and a double fifteen. The parsing tests keep two failures apart,
 * FormatException for a text of the wrong form and OverflowException for a well-formed number
 * outside the type's range.
 */
#include "base/number_text.h"

#include <cmath>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "base/composite_format.h"
#include "base/date_time.h"
#include "base/enums.h"
#include "base/record.h"
#include "base/text.h"

namespace scorvex {
namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

// Integer literals in the tables are converted to T inside braces, which compiles only if T holds
// them exactly: 16777216 is accepted for a float, 16777217 would not be.
template <class T>
struct Formatted {
    T Value;
    const char* Format;
    const char* Expected;
};

// The caller has to name T, since nested braces give the compiler nothing to deduce it from.
template <class T>
void ExpectTexts(std::initializer_list<Formatted<T>> cases) {
    for (const auto& [value, format, expected] : cases) {
        EXPECT_EQ(NumberText(value, format), expected) << value << " as " << format;
    }
}

TEST(NumberText, GeneralForm) {
    // The exponent form starts where the seven digits end: 9999999 is written out and 1e7 is not.
    // Negative zero loses its sign.
    ExpectTexts<float>({{0.1F, "", "0.1"},
                        {1.0F / 3, "", "0.3333333"},
                        {9999999, "", "9999999"},
                        {1e7F, "", "1E+07"},
                        {-12345678, "", "-1.234568E+07"},
                        {-0.0F, "", "0"},
                        {0.1F, "G9", "0.100000001"},
                        {16777216, "R", "16777216"}});
    // "g2" rounds 995 to 1.0e3 first. The exponent 3 is then not below the precision 2, so the
    // exponent form is chosen, with a small "e" after the small "g".
    ExpectTexts<double>({{0.1 + 0.2, "", "0.3"},
                         {0.1 + 0.2, "R", "0.30000000000000004"},
                         {0.0001, "", "0.0001"},
                         {0.00001, "", "1E-05"},
                         {1e14, "", "100000000000000"},
                         {1e15, "", "1E+15"},
                         {1.5e-300, "", "1.5E-300"},
                         {995, "g2", "1e+03"},
                         {-Infinity, "", "-Infinity"},
                         {std::nan(""), "F2", "NaN"}});
}

TEST(NumberText, LetterFormats) {
    // The sign does not count towards the digits, so -5 with "D3" is "-005". Hexadecimal shows the
    // two's complement at the width of the type: -1 has eight digits here and sixteen as a 64-bit
    // number.
    ExpectTexts<std::int32_t>({{5, "D2", "05"},
                               {-5, "D3", "-005"},
                               {0, "D", "0"},
                               {1200, "D2", "1200"},
                               {255, "X4", "00FF"},
                               {-1, "x", "ffffffff"},
                               {-1234567, "N0", "-1,234,567"},
                               {100, "N", "100.00"},
                               {1000000, "", "1000000"}});
    ExpectTexts<std::int64_t>({{INT64_MIN, "D", "-9223372036854775808"}, {-1, "X", "FFFFFFFFFFFFFFFF"}});
    // The double nearest to 2.675 lies slightly below it, yet the result is 2.68: rounding goes by
    // the decimal digits, halves away from zero. A result that rounds to zero drops its minus.
    ExpectTexts<double>({{2.675, "F2", "2.68"},
                         {2.5, "F0", "3"},
                         {999.996, "N2", "1,000.00"},
                         {-0.004, "F2", "0.00"},
                         {0.005, "F2", "0.01"},
                         {0.0005, "F2", "0.00"},
                         {0.1234, "P1", "12.3 %"},
                         {1234.5, "E2", "1.23E+003"},
                         {0, "e1", "0.0e+000"}});
    EXPECT_THROW(NumberText(1.5, "D2"), FormatException);
    EXPECT_THROW(NumberText(1, "Q"), FormatException);
}

TEST(NumberText, Pictures) {
    // The section is chosen again after rounding: -0.2 starts as negative, becomes 0 under "-0"
    // and so ends in the third section. Integer digits are written even if the picture has no
    // place for them, as 12.5 with ".0" shows.
    ExpectTexts<float>({{12, "0.##", "12"},
                        {0.5F, "0.##", "0.5"},
                        {-1.005F, "0.##", "-1.01"},
                        {99.999F, "0.##", "100"},
                        {-0.001F, "0.##", "0"},
                        {0.5F, "#.##", ".5"},
                        {3.1F, "00.00#", "03.10"},
                        {12.5F, ".0", "12.5"},
                        {0.256F, "0%", "26%"},
                        {-0.2F, "+0;-0;none", "none"}});
    // A negative section brings its own sign, so -70 gives "-70" and not "--70". A comma right
    // before the point divides by a thousand, which turns 1500 into 1.5. Digits in quotes and an
    // escaped "#" are plain text.
    ExpectTexts<std::int32_t>({{1234567, "##,###", "1,234,567"},
                               {12, "##,###", "12"},
                               {0, "##,###", ""},
                               {7, "#;-#;0", "7"},
                               {-7, "#;-#;0", "-7"},
                               {0, "#;-#;0", "0"},
                               {70, "+#;-#", "+70"},
                               {-70, "+#;-#", "-70"},
                               {1500, "0,.0K", "1.5K"},
                               {1234, "00-00", "12-34"},
                               {4, "\\#0' of 10'", "#4 of 10"}});
}

TEST(ParseNumber, IntegersKnowTheirRange) {
    EXPECT_EQ(ParseNumber<std::int32_t>(" +042\n"), 42);
    EXPECT_EQ(ParseNumber<std::int8_t>("-128"), -128);
    EXPECT_EQ(ParseNumber<std::uint8_t>("-0"), 0);
    EXPECT_EQ(ParseNumber<std::int64_t>("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(ParseNumber<std::uint64_t>("18446744073709551615"), UINT64_MAX);
    EXPECT_THROW(ParseNumber<std::int8_t>("128"), OverflowException);
    EXPECT_THROW(ParseNumber<std::int16_t>("-32769"), OverflowException);
    EXPECT_THROW(ParseNumber<std::uint32_t>("-1"), OverflowException);
    EXPECT_THROW(ParseNumber<std::uint64_t>("18446744073709551616"), OverflowException);
    // The last text has too many digits for the type, but the stray "x" decides: the form of the
    // whole text counts before its range.
    for (const auto* text : {"", " ", "-", "--1", "4.2", "1,000", "1 2", "0x10", "99999999999999999999x"}) {
        EXPECT_THROW(ParseNumber<std::int32_t>(text), FormatException) << text;
        EXPECT_FALSE(TryParseNumber<std::int32_t>(text)) << text;
    }
}

TEST(ParseNumber, FloatingPoint) {
    // Commas are skipped as group separators wherever they stand among the integer digits, so
    // "1,5" is 15 and not 1.5. A number too small for the type becomes 0 without a failure.
    const std::pair<const char*, double> cases[] = {{" 4.2 ", 4.2}, {"1,5", 15},   {"-1,000.5e1", -10005},  {".5", 0.5},
                                                    {"5.", 5},      {"1e-400", 0}, {"-Infinity", -Infinity}};
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ParseNumber<double>(text), expected) << text;
    }
    EXPECT_TRUE(std::isnan(ParseNumber<float>("NaN")));
    EXPECT_THROW(ParseNumber<double>("1e400"), OverflowException);
    // The exponent itself exceeds 32 bits and must still count as too large, not wrap round to a
    // small one.
    EXPECT_THROW(ParseNumber<double>("0.1e99999999999"), OverflowException);
    EXPECT_THROW(ParseNumber<float>("1e39"), OverflowException);
    // The names of the special values are case-sensitive, and a comma needs a digit before it and
    // may not follow the point.
    for (const auto* text : {"", ".", "1e", "inf", "nan", ",5", "1.2,3", "+-1", "0x1p3"}) {
        EXPECT_THROW(ParseNumber<double>(text), FormatException) << text;
    }
}

TEST(ParseBoolean, IgnoresCaseAndBlanks) {
    EXPECT_TRUE(ParseBoolean(" tRUE "));
    EXPECT_FALSE(ParseBoolean("False"));
    EXPECT_THROW(ParseBoolean("1"), FormatException);
}

TEST(CompositeFormat, FillsPlaces) {
    EXPECT_EQ(Format("{0}:{1:D2}", 3, 7), "3:07");
    EXPECT_EQ(Format("{1}{0}{1}", 'a', std::string("b"), "unused"), "bab");
    // Widths count characters, not bytes: "я" takes two bytes in UTF-8 and still gets two blanks
    // to fill three places.
    EXPECT_EQ(Format("[{0,5:F1}|{1,-3}]", 2.25F, "я"), "[  2.3|я  ]");
    // The first closing brace ends the place, and the two after it make one literal brace.
    EXPECT_EQ(Format("{{{0:+#;-#}}} {{0}}", 4), "{+4} {0}");
    EXPECT_EQ(Format("{0:HH:mm} {1} {2}", DateTime::Utc(2020, 1, 2, 3, 4), TimeSpan::FromHours(1), true),
              "03:04 01:00:00 True");
    // Inserted text is not scanned again; otherwise "{1}" would ask for an argument that is not
    // there.
    EXPECT_EQ(Format("{0}", "{1}"), "{1}");
}

enum class Side { Left, Right };
SCORVEX_ENUM(Side, Left, Right)

struct Turn {
    Side Toward = Side::Left;
    static const RecordType& Table();
};
SCORVEX_RECORD(Turn, Toward)

TEST(CompositeFormat, EnumerationsAndRecordsFollowTheirTables) {
    EXPECT_EQ(Format("{0}", Turn()), "Turn, Toward: Left");
    EXPECT_EQ(Format("{0} {1}", Side::Right, std::optional(Side::Left)), "Right Left");
}

TEST(CompositeFormat, AbsentValuesAreEmpty) {
    const char* noText = nullptr;
    const TimeSpan* noSpan = nullptr;
    EXPECT_EQ(Format("<{0}{1}{2}{3}>", Text(), noText, noSpan, nullptr), "<>");
    // A pointer is followed, and the format applies to the value it points to.
    EXPECT_EQ(Format("{0} {1:D2}", Text("a"), std::make_unique<int>(1)), "a 01");
}

TEST(CompositeFormat, RefusesMalformedPatterns) {
    // One argument is passed, so "{1}" is well formed but points past the last one.
    for (const auto* pattern : {"{", "}", "{0", "{}", "{x}", "{-0}", "{1}", "{0,}", "{0,9999999}", "{0{0}}"}) {
        EXPECT_THROW(Format(pattern, 1), FormatException) << pattern;
    }
}

}  // namespace
}  // namespace scorvex
