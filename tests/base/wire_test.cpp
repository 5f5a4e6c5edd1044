/*
 * Pins the wire encoding byte by byte, then checks that MessagePack and JSON lead back to the same
 * records. Most round trips compare encoded bytes rather than objects, which works because a value
 * has a single encoding. Later tests turn to the reader: what it ignores, what it refuses with
 * InvalidDataException, how strict each WireForm is and how many values one message may make. The
 * last two need more than the library: one measures CPU time, the other runs a Python script on a
 * file they share.
 */
#include "base/wire.h"

#include <cstdlib>
#include <fstream>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include "tests/support/base/paths.h"
#include "tests/support/base/sample_records.h"

namespace scorvex::test {
namespace {

using namespace std::string_literals;

// The bytes are copied into unsigned integers first, so that fmt applies 02x to each as a number
// from 00 to ff rather than to a possibly signed char.
std::string Hex(std::string_view bytes) {
    return fmt::format("{:02x}", fmt::join(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), ""));
}

TEST(Wire, ValuesTakeTheirOneForm) {
    // Integers take the shortest signed form that holds them: 127 is the single byte 7f, 128 needs
    // d1 with two bytes, and 0x80000000 no longer fits 32 signed bits and takes d3 with eight. The
    // DateTime payload is 16 bytes: 01 for Utc, 258 as eight big-endian bytes ending in 0102, then
    // seven zeros.
    const std::pair<Value, const char*> cases[] = {
        {nullptr, "c0"},
        {"", "a0"},
        {true, "c3"},
        {127, "7f"},
        {128, "d10080"},
        {255, "d100ff"},
        {-32, "e0"},
        {-33, "d0df"},
        {-129, "d1ff7f"},
        {32768, "d200008000"},
        {0x8000'0000u, "d30000000080000000"},
        {0.5f, "ca3f000000"},
        {0.5, "cb3fe0000000000000"},
        {TimeSpan{10'000'000}, "d200989680"},
        {DateTime{258, DateTimeKind::Utc}, "d82801000000000000010200000000000000"},
        {ValueMap{{"a", ValueList{}}}, "81a16190"},
    };
    for (const auto& [value, hex] : cases) EXPECT_EQ(Hex(ToMessagePack(value)), hex);

    // Lengths on both sides of the points where the header changes: 31 characters still fit in the
    // one byte bf, while 32 need d9 and a length byte, 20 in hex.
    const std::pair<Value, const char*> headers[] = {
        {std::string(31, 'x'), "bf"},
        {std::string(32, 'x'), "d920"},
        {std::string(256, 'x'), "da0100"},
        {std::string(65536, 'x'), "db00010000"},
        {ValueList(15), "9f"},
        {ValueList(16), "dc0010"},
    };
    for (const auto& [value, hex] : headers) {
        EXPECT_TRUE(Hex(ToMessagePack(value)).starts_with(hex)) << hex;
        // Only the header is spelled out above, so the round trip is what checks the contents.
        EXPECT_EQ(ParseMessagePack(ToMessagePack(value)), value) << hex;
    }
}

TEST(Wire, RecordStartsWithItsTypeAndItsBase) {
    const auto order = FullDossier().Next;
    // \x83 opens a map of three entries, and \x21 is the 33 characters of the type's name. The
    // literal holds a zero byte in d1 00 c8, the number 200, so it needs the s suffix: a plain C
    // string would end there.
    EXPECT_EQ(ToMessagePack(order),
              "\x83\xa5_type\xd9\x21Sample.MoveOrder, Vantrel.Scorvex\xa8Priority\x01\xa1s\xd1\x00\xc8"s);
    EXPECT_EQ(ToJson(order), R"({"_type":"Sample.MoveOrder, Vantrel.Scorvex","Priority":1,"s":200})");
}

TEST(Wire, BothSyntaxesRoundTrip) {
    for (const auto& dossier : {Dossier{}, FullDossier()}) {
        const auto bytes = ToMessagePack(dossier);
        EXPECT_EQ(ToMessagePack(FromMessagePack<Dossier>(bytes, &SampleTypes())), bytes);
        // Read as a plain Value, the same bytes still become a record, since the type table
        // resolves _type without Dossier being named.
        EXPECT_EQ(ToMessagePack(FromMessagePack<Value>(bytes, &SampleTypes()).Get<AnyRecord>()), bytes);
        EXPECT_EQ(ToMessagePack(FromJson<Dossier>(ToJson(dossier), &SampleTypes())), bytes);
    }
}

TEST(Wire, ReaderIsLenientAboutWhatDoesNoHarm) {
    const auto dossier = FromJson<Dossier>(
        R"({"name": "wrong case", "Unknown": [{"_type": "Nobody"}], "Temper": "Angry", "Luck": 1, "Aliases": null,
            "News": {"_type": "sample.RUMOUR, Other", "Source": "x"}})",
        &SampleTypes());
    // The misspelt name, the unknown member and the null leave their defaults. The type is found
    // whatever its case and whatever follows the comma.
    EXPECT_TRUE(ValuesEqual(dossier, Dossier{.Luck = 1, .Temper = Mood::Angry, .News = Rumour{.Source = "x"}}));
    // Without a type table an unknown _type is passed over; with one, the same name at the root is
    // refused in the next test.
    EXPECT_EQ(FromJson<Rumour>(R"({"_type": "Nobody", "Source": "x"})").Source, "x");
}

TEST(Wire, HostileInputIsRefused) {
    // Types that are unknown, not text or wrong for their place, then a number past the 32-bit
    // signed range, an object where a name belongs, a text cut short and a list at the root.
    for (const auto* json : {R"({"_type": "Nobody"})", R"({"_type": 5})", R"({"_type": "Sample.Rumour"})",
                             R"({"Next": {"_type": "Sample.Rumour"}})", R"({"News": {"_type": "Sample.MoveOrder"}})",
                             R"({"Next": {}})", R"({"Extra": [{"_type": "Nobody"}]})", R"({"Cells": [3000000000]})",
                             R"({"Name": {}})", R"({"Name": )", "[]"}) {
        EXPECT_THROW(FromJson<Dossier>(json, &SampleTypes()), InvalidDataException) << json;
    }
    EXPECT_THROW(ParseJson(std::string(100'000, '[')), InvalidDataException);

    // In order: nothing at all, a byte that MessagePack never assigns, a second value after the
    // first, a list and a string that announce 4,294,967,295 items, a list as a map's key, two
    // malformed extensions and lists nested 100,000 deep.
    for (const auto& bytes :
         {""s, "\xc1"s, "\xc0\xc0"s, "\xdd\xff\xff\xff\xff"s, "\xdb\xff\xff\xff\xffx"s, "\x81\x90\x01"s,
          "\xd4\x28\x00"s, "\xd8\x28\x03"s + std::string(15, '\0'), std::string(100'000, '\x91')}) {
        EXPECT_THROW(ParseMessagePack(bytes), InvalidDataException) << Hex(bytes.substr(0, 20));
    }
}

/// A peer's message keeps to the forms that the writer gives: nothing is rounded or read from text, and only JSON may
/// name an enumeration's member. Our own files stay lenient.
TEST(Wire, APeersNumbersKeepToTheirForm) {
    const auto read = [](const std::string& json, WireForm form) {
        Dossier dossier;
        // For MessagePack the JSON is only a notation: its values are encoded and parsed again, so
        // the reader gets them as they come off that wire.
        const auto parsed =
            form == WireForm::ExactMessagePack ? ParseMessagePack(ToMessagePack(ParseJson(json))) : ParseJson(json);
        ReadWireValue(MutableRefTo(dossier), parsed, &SampleTypes(), form);
        return dossier;
    };
    for (const auto form : {WireForm::ExactMessagePack, WireForm::ExactJson}) {
        // 2.0 is refused although it is whole: the form of the number counts, not its value.
        for (const auto* json : {R"({"Score": 1.5})", R"({"Score": 2.0})", R"({"Score": "2"})", R"({"Temper": 1.0})",
                                 R"({"Sentence": 0.5})", R"({"Cells": [1, 2.5]})", R"({"Score": true})"}) {
            EXPECT_THROW(read(json, form), InvalidDataException) << json;
        }
        // The key "4" is text and still reaches the integer slot 4, while Temper may come as its
        // number in either form.
        const auto dossier = read(R"({"Score": -3, "Luck": 2, "Sentence": 7, "Slots": {"4": "x"}, "Temper": 2})", form);
        EXPECT_EQ(dossier.Score, -3);
        EXPECT_EQ(dossier.Sentence, TimeSpan{7});
        EXPECT_EQ(dossier.Slots.At(4), "x");
    }
    EXPECT_THROW(read(R"({"Temper": "Angry"})", WireForm::ExactMessagePack), InvalidDataException);
    EXPECT_EQ(read(R"({"Temper": "Angry"})", WireForm::ExactJson).Temper, Mood::Angry);
    EXPECT_EQ(read(R"({"Score": 1.5})", WireForm::Lenient).Score, 2);
}

TEST(Wire, ParsingMakesNoMoreValuesThanAllowed) {
    const auto nils = "\xdd\x00\x01\x00\x00"s + std::string(65536, '\xc0');  // a list of 65,536 nils
    // The list counts as a value too, so 65,536 nils need a limit of 65,537.
    EXPECT_EQ(ParseMessagePack(nils, 65537).Get<ValueList>().size(), 65536u);
    EXPECT_THROW(ParseMessagePack(nils, 65536), InvalidDataException);
    // The map, its two keys, the 1, the inner list and its two numbers make seven.
    const auto map = ToMessagePack(ValueMap{{"a", 1}, {"b", ValueList{2, 3}}});  // 7 values
    EXPECT_NO_THROW(ParseMessagePack(map, 7));
    EXPECT_THROW(ParseMessagePack(map, 6), InvalidDataException);
    EXPECT_NO_THROW(ParseJson(ToJson(ParseMessagePack(map)), 7));
    EXPECT_THROW(ParseJson(ToJson(ParseMessagePack(map)), 6), InvalidDataException);
}

// CPU time of the calling thread alone, user and system together, so that waiting and other
// threads don't count.
double ThreadSeconds() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

/// A text of 7.5 MiB of empty lists is 2.6 million values, and was read whole before they were counted: 0.15-0.32 s
/// and a peak of 145-254 MB for each one that a peer sent. It is refused at its limit, for about what a text of as
/// many values costs to read.
TEST(Wire, ATextIsRefusedOnceItHasMadeTheValuesAllowed) {
    constexpr std::size_t limit = 1 << 14;
    const auto lists = [](std::size_t count) {
        std::string text = "[";
        for (std::size_t index = 0; index < count; ++index) text += index == 0 ? "[]" : ",[]";
        return text + "]";
    };
    // The outer list counts as well, so limit - 1 empty lists make exactly the number of values
    // allowed.
    const auto small = lists(limit - 1), huge = lists(2'600'000);
    const auto secondsFor = [&](const std::string& text) {
        const double start = ThreadSeconds();
        try {
            // Were the huge text read to its end, its size would differ from limit - 1 and fail
            // here.
            EXPECT_EQ(ParseJson(text, limit).Get<ValueList>().size(), limit - 1);
        } catch (const InvalidDataException& failure) {
            EXPECT_STREQ(failure.what(), "The message holds too many values.");
        }
        return ThreadSeconds() - start;
    };
    secondsFor(small);  // the first pass warms the allocator
    const double usual = secondsFor(small);
    const double refused = secondsFor(huge);
    RecordProperty("Seconds", fmt::format("{:.4f} to refuse, {:.4f} to read as many values", refused, usual));
    // The fixed 5 ms keeps timer noise from deciding: if the usual read takes 1 ms, the refusal
    // may take up to 8 ms.
    EXPECT_LT(refused, 3 * usual + 0.005) << "seconds to refuse 2.6 million values, against " << usual;
}

TEST(Wire, AnIndependentCodecAgrees) {
    const auto ours = ToMessagePack(FullDossier());
    const auto path = BuildPath("wire_peer.bin");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // script opens it.
    std::ofstream(path, std::ios::binary) << ours;

    const auto command = fmt::format("/usr/bin/python3 '{}' '{}'", SourcePath("tests/base/wire_peer.py"), path);
    ASSERT_EQ(std::system(command.c_str()), 0);

    std::ifstream reply(path, std::ios::binary);
    const std::string theirs(std::istreambuf_iterator<char>(reply), {});
    // The script answers in the same file. Bytes that differ from ours show that it was rewritten,
    // and in other forms that must still read back to the same record.
    EXPECT_NE(theirs, ours);
    EXPECT_EQ(ToMessagePack(FromMessagePack<Dossier>(theirs, &SampleTypes())), ours);
}

}  // namespace
}  // namespace scorvex::test
