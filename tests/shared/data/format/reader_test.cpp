/*
 * Checks how documents are read into values, how single nodes convert to C++ types, how two
 * documents merge, and how a format is picked from a name. Many cases start from JSON text, call
 * one read method and write the result back as JSON, so one text comparison covers values and
 * member order together. A reader moves forward through its tokens, so several calls on the same
 * reader depend on their sequence. Conversions are tried from two sides: parsed JSON text follows
 * strict rules, while a boxed value follows those of its stored type.
 */
#include <limits>

#include <gmock/gmock.h>

#include "shared/data/format/data_format.h"
#include "tests/support/data/document_writers.h"

namespace scorvex {
namespace {

using testing::HasSubstr;
using testing::StrEq;
using testing::ThrowsMessage;

std::unique_ptr<Reader> Json(std::string_view text) { return OpenReader(DataFormat::Json, text); }

// The text keeps the order in which members are enumerated, so expectations built on it pin that
// order as well as the values.
std::string Rewritten(const Value& value) { return test::WriteDocument(value, DataFormat::Json); }

// Skips parsing, so a conversion meets exactly the C++ type put in the box, such as a float or a
// decimal, instead of JSON text.
ReaderNode Boxed(ValueBox box) { return {ReaderToken::Value, box}; }

TEST(Reader, SmallObjectsEnumerateBackwardsAndKeepTheFirstDuplicate) {
    EXPECT_EQ(Rewritten(Json("{}")->ReadObject()), "{}");
    // Four entries come out as if walked from the end: c, a, b. The repeated a takes the place of
    // its later entry but the value 1 of its first.
    EXPECT_EQ(Rewritten(Json(R"({"a":1,"b":2,"a":3,"c":[1,null,15]})")->ReadObject()),
              R"({"c":[1,null,"15"],"a":1,"b":2})");
    // With five entries the order is forward and the rule for duplicates turns round: a stays in
    // front and takes the later value 3.
    EXPECT_EQ(Rewritten(Json(R"({"a":1,"b":2,"a":3,"c":4,"d":5})")->ReadObject()), R"({"a":3,"b":2,"c":4,"d":5})");
}

TEST(Reader, ReadsReferencesAndLocalizedTexts) {
    EXPECT_TRUE(Json("{}")->ReadReference().IsNull());
    // The null element leaves no entry, the Id 6 nested under x does not replace 5, and of two Ids
    // in one object the later wins.
    EXPECT_EQ(Rewritten(Json(R"([null, {"Id":5,"x":{"Id":6}}, {"Id":"a","Id":"b"}])")->ReadReferenceCollection()),
              R"([5,"b"])");

    std::string texts;
    const auto reader = Json(R"({"en-US":"Hi","notes":{"a":1},"Notes":7,"ru-RU":null})");
    // The object under notes is passed over without a callback, 7 arrives as text and null as
    // empty text. The reader stops on the closing token, not past it.
    reader->ReadLocalizedString([&](auto language, auto text) { texts += fmt::format("{}={};", language, text); },
                                false);
    EXPECT_EQ(texts, "en-US=Hi;Notes=7;ru-RU=;");
    EXPECT_EQ(reader->ToString(), "EndOfObject:");
}

TEST(Reader, HandsBackAValueAsWrittenForItsSyntaxToReadAgain) {
    const auto reader = Json(R"([ {"a": "}{", /* ] */ "b": [1, {"c": "\"}"}]}, 7])");
    reader->ReadArrayBegin();
    // The braces inside the string and the bracket inside the comment must not end the piece. The
    // call also moves the reader on to the 7.
    const auto text = reader->SkipAsText();
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, R"({"a": "}{", /* ] */ "b": [1, {"c": "\"}"}]})");
    EXPECT_EQ(Rewritten(reader->OpenPiece(*text)->ReadObject()), R"({"b":[1,{"c":"\"}"}],"a":"}{"})");
    // With false the text is returned but the reader stays on the value.
    EXPECT_EQ(reader->SkipAsText(false), "7");
    EXPECT_EQ(reader->ToString(), "Value:7");

    const std::string bson = test::WriteDocument(Value(ValueMap{{"a", 1}}), DataFormat::Bson);
    const auto binary = OpenReader(DataFormat::Bson, bson);
    // A binary syntax has no text to hand back. The result is empty and the reader has not moved,
    // so the object can still be read in the ordinary way.
    EXPECT_FALSE(binary->SkipAsText());
    EXPECT_EQ(binary->Token(), ReaderToken::BeginObject);
    EXPECT_FALSE(binary->OpenPiece(bson));
}

TEST(Reader, NamesWhatItExpectedAndFound) {
    const auto fails = [](const char* message) { return ThrowsMessage<ReaderException>(StrEq(message)); };
    EXPECT_THAT([] { Json("[")->ReadMember(); },
                fails("Expected one of there 'Member, Value' but found 'BeginArray'(Void)."));
    EXPECT_THAT([] { Json("{")->ReadAny(); },
                fails("Expected one of there 'Member, Value' but found 'EndOfStream'(Void)."));
    EXPECT_THAT([] { Json("1.5")->ReadObject(); },
                fails("Expected one of there 'BeginObject' but found 'Value'(Double)."));
    EXPECT_THAT([] { Json("[}")->SkipAny(); },
                fails("Expected one of there 'BeginArray, BeginObject, Null, Value' but found 'EndOfObject'(Void)."));
    EXPECT_THAT([] { Json("null")->ThrowIfNull("value of Integer type", "Cooldown", "AbilityTemplate"); },
                fails("A null value is deserialized instead of value of Integer type for required attribute "
                      "'Cooldown' in entity 'AbilityTemplate'."));
}

TEST(Reader, LimitsNestingInEverySyntax) {
    Value deepest = ValueMap{};
    // One object exists before the loop and MaxDepth - 1 are wrapped around it, which gives
    // exactly MaxDepth levels, the deepest tree allowed.
    for (int depth = 1; depth < Reader::MaxDepth; ++depth) deepest = ValueMap{{"a", deepest}};
    const auto refused = ThrowsMessage<ReaderException>(HasSubstr("nested more than 256"));
    for (const auto format : test::AllDataFormats) {
        const auto allowed = test::WriteDocument(deepest, format);
        EXPECT_EQ(OpenReader(format, allowed)->ReadAny(), deepest);
        const auto tooDeep = test::WriteDocument(ValueMap{{"a", deepest}}, format);
        EXPECT_THAT([&] { OpenReader(format, tooDeep)->ReadAny(); }, refused);
    }
    // Skipping must count levels too: a million open brackets have to end in the nesting error,
    // not in an exhausted stack.
    EXPECT_THAT([] { Json(std::string(1'000'000, '['))->SkipAny(); }, refused);
}

TEST(Reader, EverySyntaxCarriesTheSameTree) {
    const auto start = DateTime::Utc(2026, 3, 1, 12).AddMilliseconds(250);
    // The values press on differences between syntaxes: a fraction of a second, a span longer than
    // a day, and a name that XML cannot use as an element name as it stands.
    const Value document = ValueMap{
        {"Count", -300},
        {"Chance", 0.1f},
        {"On", true},
        {"Start", start},
        {"Turn", TimeSpan::FromHours(36)},
        {"0 <я>", ValueList{" \"a\" & <b>\n", "", nullptr}},
    };
    const auto json = Rewritten(document);
    std::vector<std::pair<DataFormat, std::string>> forms;
    for (const auto format : test::AllDataFormats) forms.emplace_back(format, test::WriteDocument(document, format));
    for (const auto format : {DataFormat::Bson, DataFormat::MessagePack}) {
        // These bytes come from a second writer, so a mistake shared by the test writer and the
        // reader cannot cancel itself out.
        forms.emplace_back(format, test::ConvertWithPython(json, format));
    }

    for (const auto& [format, bytes] : forms) {
        SCOPED_TRACE(bytes);
        const auto read = OpenReader(format, bytes)->ReadDocument();
        // A syntax may hold a scalar as text or as another type, so scalars are compared after
        // conversion. The list of texts and null is compared directly.
        const auto node = [&](const char* name) { return ReaderNode::FromValue(read.At(name)); };
        EXPECT_EQ(node("Count").AsInt32(), -300);
        EXPECT_EQ(node("Chance").AsSingle(), 0.1f);
        EXPECT_TRUE(node("On").AsBoolean());
        EXPECT_EQ(node("Start").AsDateTime(), start);
        EXPECT_EQ(node("Start").AsDateTime().Kind, DateTimeKind::Utc);
        EXPECT_EQ(node("Turn").AsTimeSpan(), TimeSpan::FromHours(36));
        EXPECT_EQ(read.At("0 <я>"), *document.Find("0 <я>"));
    }
}

TEST(ReaderNode, JsonScalarsConvertStrictly) {
    EXPECT_EQ(Json(R"("123")")->Node().AsInt32(), 123);
    // The comma is taken as a digit group separator, not a decimal point, so the result is 15 and
    // not 1.5.
    EXPECT_EQ(Json(R"("1,5")")->Node().AsSingle(), 15);
    EXPECT_EQ(Json("9999999999999999999")->Node().AsUInt64(), 9999999999999999999u);
    EXPECT_EQ(Json("2")->Node().AsTimeSpan(), TimeSpan::FromDays(2));
    EXPECT_TRUE(Json("5")->Node().AsBoolean());
    EXPECT_TRUE(Json("True")->Node().AsBoolean());

    // A lone minus counts as zero for these signed types, while the unsigned conversion below
    // refuses it.
    EXPECT_EQ(Json(R"("-")")->Node().AsInt32(), 0);
    EXPECT_EQ(Json(R"("-")")->Node().AsInt16(), 0);
    // The last text spells the digit 5 as an escape, and that is refused like the sign, the space
    // and the fraction.
    for (const auto* text : {"5.0", "+5", R"("--")", R"("")", R"(" 5")", R"("\x35")"}) {
        EXPECT_THROW(Json(text)->Node().AsInt32(), FormatException) << text;
    }
    EXPECT_THROW(Json("-5")->Node().AsUInt32(), FormatException);
    EXPECT_THROW(Json(R"("-")")->Node().AsUInt32(), FormatException);
    EXPECT_THROW(Json("15")->Node().AsBoolean(), FormatException);
    EXPECT_THROW(Json(R"("2026-03-01")")->Node().AsDateTime(), FormatException);
    EXPECT_THROW(Json("-40000")->Node().AsInt16(), OverflowException);
    EXPECT_THROW(Json("9999999999999999999")->Node().AsInt64(), OverflowException);
}

TEST(ReaderNode, TypedScalarsRoundToEvenAndCheckTheirRange) {
    constexpr auto NaN = std::numeric_limits<double>::quiet_NaN();
    // Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Doubles and decimals must
    // agree on this.
    for (const auto& [number, rounded] : {std::pair{"2.5", 2}, {"3.5", 4}, {"-2.5", -2}, {"0.51", 1}}) {
        EXPECT_EQ(Boxed(std::stod(number)).AsInt32(), rounded);
        EXPECT_EQ(Boxed(StoredDecimal::Parse(number)).AsInt32(), rounded);
    }
    // Boxed text is looser than JSON text: surrounding spaces and a plus sign are accepted.
    EXPECT_EQ(Boxed(std::string_view(" +42 ")).AsInt32(), 42);
    EXPECT_EQ(Boxed(1e300).AsSingle(), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(Boxed(NaN).AsBoolean());
    EXPECT_EQ(Boxed(0.1f).AsDecimal().ToString(), "0.1");
    EXPECT_EQ(Boxed(-1.5e20).AsDecimal().ToString(), "-150000000000000000000");
    EXPECT_EQ(Boxed(std::string_view("1,000.50-")).AsDecimal().ToString(), "-1000.50");
    EXPECT_EQ(ReaderNode{ReaderToken::Null}.AsInt32(), 0);

    EXPECT_THROW(Boxed(300).AsByte(), OverflowException);
    EXPECT_THROW(Boxed(-1).AsUInt64(), OverflowException);
    EXPECT_THROW(Boxed(NaN).AsInt64(), OverflowException);
    // The number rounds to 2147483648, one past the largest Int32, so the range has to be checked
    // on the rounded value.
    EXPECT_THROW(Boxed(2147483647.5).AsInt32(), OverflowException);
    EXPECT_THROW(Boxed(1e300).AsDecimal(), OverflowException);
    EXPECT_THROW(Boxed(DateTime::UnixEpoch).AsInt64(), InvalidCastException);
    EXPECT_THROW(ReaderNode::FromValue(ValueList{}), InvalidCastException);
}

TEST(MergeDocuments, MergesObjectsDeeplyAndLetsNullBeatThem) {
    const auto merged = [](const char* left, const char* right) {
        return Rewritten(MergeDocuments(Json(left)->ReadDocument(), Json(right)->ReadDocument()));
    };
    EXPECT_EQ(merged(R"({"a":{"x":1}})", R"({"a":{"y":2}})"), R"({"a":{"x":1,"y":2}})");
    EXPECT_EQ(merged(R"({"a":{"x":1}})", R"({"a":null})"), R"({"a":null})");
    // A null on the left survives an object on the right, yet the scalar 3 in the next case
    // replaces it. Arrays are replaced whole, not joined.
    EXPECT_EQ(merged(R"({"a":null})", R"({"a":{"y":2}})"), R"({"a":null})");
    EXPECT_EQ(merged(R"({"a":null})", R"({"a":3})"), R"({"a":3})");
    EXPECT_EQ(merged(R"({"a":[1]})", R"({"a":[2],"b":1})"), R"({"a":[2],"b":1})");
}

TEST(GetFormat, KnowsExtensionsAndMediaTypes) {
    EXPECT_EQ(GetFormat(".GDJS"), DataFormat::Json);
    EXPECT_EQ(GetFormat(" application/x-msgpack ; v=1"), DataFormat::MessagePack);
    EXPECT_EQ(GetFormat(".gdml?x"), DataFormat::Xml);
    // The message shows the name cut at the semicolon, but with its leading space and capitals
    // kept.
    EXPECT_THAT([] { GetFormat(" .TXT;a"); },
                ThrowsMessage<InvalidOperationException>(StrEq("Unknown format of GameData file ' .TXT'.")));
}

}  // namespace
}  // namespace scorvex
