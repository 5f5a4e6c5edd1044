#include "base/wire.h"

#include <cstdlib>
#include <fstream>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "tests/support/base/paths.h"
#include "tests/support/base/sample_records.h"

namespace scorvex::test {
namespace {

using namespace std::string_literals;

std::string Hex(std::string_view bytes) {
    return fmt::format("{:02x}", fmt::join(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), ""));
}

TEST(Wire, ValuesTakeTheirOneForm) {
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
        EXPECT_EQ(ParseMessagePack(ToMessagePack(value)), value) << hex;
    }
}

TEST(Wire, RecordStartsWithItsTypeAndItsBase) {
    const auto order = FullDossier().Next;
    EXPECT_EQ(ToMessagePack(order),
              "\x83\xa5_type\xd9\x21Sample.MoveOrder, Vantrel.Scorvex\xa8Priority\x01\xa1s\xd1\x00\xc8"s);
    EXPECT_EQ(ToJson(order), R"({"_type":"Sample.MoveOrder, Vantrel.Scorvex","Priority":1,"s":200})");
}

TEST(Wire, BothSyntaxesRoundTrip) {
    for (const auto& dossier : {Dossier{}, FullDossier()}) {
        const auto bytes = ToMessagePack(dossier);
        EXPECT_EQ(ToMessagePack(FromMessagePack<Dossier>(bytes, &SampleTypes())), bytes);
        EXPECT_EQ(ToMessagePack(FromMessagePack<Value>(bytes, &SampleTypes()).Get<AnyRecord>()), bytes);
        EXPECT_EQ(ToMessagePack(FromJson<Dossier>(ToJson(dossier), &SampleTypes())), bytes);
    }
}

TEST(Wire, ReaderIsLenientAboutWhatDoesNoHarm) {
    const auto dossier = FromJson<Dossier>(
        R"({"name": "wrong case", "Unknown": [{"_type": "Nobody"}], "Temper": "Angry", "Luck": 1, "Aliases": null,
            "News": {"_type": "sample.RUMOUR, Other", "Source": "x"}})",
        &SampleTypes());
    EXPECT_TRUE(ValuesEqual(dossier, Dossier{.Luck = 1, .Temper = Mood::Angry, .News = Rumour{.Source = "x"}}));
    EXPECT_EQ(FromJson<Rumour>(R"({"_type": "Nobody", "Source": "x"})").Source, "x");
}

TEST(Wire, HostileInputIsRefused) {
    for (const auto* json : {R"({"_type": "Nobody"})", R"({"_type": 5})", R"({"_type": "Sample.Rumour"})",
                             R"({"Next": {"_type": "Sample.Rumour"}})", R"({"News": {"_type": "Sample.MoveOrder"}})",
                             R"({"Next": {}})", R"({"Extra": [{"_type": "Nobody"}]})", R"({"Cells": [3000000000]})",
                             R"({"Name": {}})", R"({"Name": )", "[]"}) {
        EXPECT_THROW(FromJson<Dossier>(json, &SampleTypes()), InvalidDataException) << json;
    }
    EXPECT_THROW(ParseJson(std::string(100'000, '[')), InvalidDataException);

    for (const auto& bytes :
         {""s, "\xc1"s, "\xc0\xc0"s, "\xdd\xff\xff\xff\xff"s, "\xdb\xff\xff\xff\xffx"s, "\x81\x90\x01"s,
          "\xd4\x28\x00"s, "\xd8\x28\x03"s + std::string(15, '\0'), std::string(100'000, '\x91')}) {
        EXPECT_THROW(ParseMessagePack(bytes), InvalidDataException) << Hex(bytes.substr(0, 20));
    }
}

TEST(Wire, AnIndependentCodecAgrees) {
    const auto ours = ToMessagePack(FullDossier());
    const auto path = BuildPath("wire_peer.bin");
    std::ofstream(path, std::ios::binary) << ours;

    const auto command = fmt::format("/usr/bin/python3 '{}' '{}'", SourcePath("tests/base/wire_peer.py"), path);
    ASSERT_EQ(std::system(command.c_str()), 0);

    std::ifstream reply(path, std::ios::binary);
    const std::string theirs(std::istreambuf_iterator<char>(reply), {});
    EXPECT_NE(theirs, ours);
    EXPECT_EQ(ToMessagePack(FromMessagePack<Dossier>(theirs, &SampleTypes())), ours);
}

}  // namespace
}  // namespace scorvex::test
