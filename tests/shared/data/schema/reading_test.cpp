/*
 * Loads whole documents into GameData and checks what the reader accepts, skips and refuses, and
 * how formulas are bound to the records that own them. The generated documents serve the broad
 * checks, which compare formats and walk the schema list, so a new record or field is covered
 * without a new test. Small hand-written collections pin single rules, mostly through
 * LoadCollections, and failures are compared by the start or a part of their text. Formulas are
 * spliced in as stored expression trees, and binding comes after the patches have been applied,
 * which several of the later tests depend on.
 */
#include "expression/parser.h"
#include "shared/data/schema/schema.h"
#include "tests/shared/data/schema/loading.h"
#include "tests/support/data/document_writers.h"
#include "tests/support/data/generated_game_data.h"

namespace scorvex::test {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

/// Formulas equal only themselves, so here they compare by their text.
void ExpectSameRecords(const GameData& actual, const GameData& expected) {
    // Records are paired by position, so both sides need the same count before any indexing. A
    // failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(actual.GetAllDocuments().size(), expected.GetAllDocuments().size());
    for (std::size_t i = 0; i < expected.GetAllDocuments().size(); ++i) {
        const Document& a = *actual.GetAllDocuments()[i];
        const Document& b = *expected.GetAllDocuments()[i];
        ASSERT_EQ(a.ToString(), b.ToString());
        for (const SchemaField& field : a.GetSchema().Fields()) {
            // These kinds are not compared by value. The two loads hold separate records, so a
            // pointer into one cannot equal a pointer into the other, and a formula equals only
            // itself or its copy; the ToString comparison above has to do for them.
            if (field.Kind == FieldKind::Formula || field.Kind == FieldKind::Document ||
                field.Kind == FieldKind::DocumentList || field.Kind == FieldKind::Reference) {
                continue;
            }
            // Lists of references are compared through their hash, not with ValuesEqual.
            if (field.Kind == FieldKind::ReferenceList) {
                EXPECT_EQ(HashOf(field.In(a)), HashOf(field.In(b))) << a.ToString() << ": " << field.Name;
            } else {
                EXPECT_TRUE(ValuesEqual(field.In(a), field.In(b))) << a.ToString() << ": " << field.Name;
            }
        }
    }
}

// JSON is the baseline for the other three formats. XML is written straight from the generated
// value, while BSON and MessagePack are converted from the JSON text, so all start from one
// document. The version check makes sure that the baseline itself was read and is not merely blank
// in the same way as the others.
TEST(Reading, AllFourFormatsGiveTheSameRecords) {
    const Value document = GenerateGameData(0);
    const std::string json = WriteDocument(document, DataFormat::Json);
    const GameData expected(json, DataFormat::Json);
    EXPECT_EQ(expected.Version.ToString(), "1.12.0.345");

    ExpectSameRecords(GameData(WriteDocument(document, DataFormat::Xml), DataFormat::Xml), expected);
    for (const DataFormat format : {DataFormat::Bson, DataFormat::MessagePack}) {
        ExpectSameRecords(GameData(ConvertWithPython(json, format), format), expected);
    }
}

// A field that the reader skipped would keep its default, so each field of the last root record
// must differ from that of a freshly created one. This needs a generator that gives every
// collection at least one root record and every field of the last one a value other than its
// default.
TEST(Reading, EveryFieldOfEverySchemaIsRead) {
    const GameData data(WriteDocument(GenerateGameData(1), DataFormat::Json), DataFormat::Json);
    for (const auto& schema : SchemaSet::All().Schemas()) {
        const auto blank = schema->Create();
        const DocumentList& roots = data.GetDocuments(schema->Index(), true);
        for (const SchemaField& field : schema->Fields()) {
            // The blank record is made const so that both sides go through the same kind of access
            // to the field.
            EXPECT_FALSE(ValuesEqual(field.In(roots.At(roots.Count() - 1)), field.In(std::as_const(*blank))))
                << schema->Name() << "." << field.Name;
        }
    }
}

// The two macros are expanded over the schema lists, one check for each entry, and each looks up
// the first record by its own key. A key that the list and the record disagree about gives false.
// Every collection must hold a record, because element 0 is read unchecked.
TEST(Reading, TheSchemaListAgreesWithTheRecordsAboutTheirKeys) {
    const GameData data(WriteDocument(GenerateGameData(0), DataFormat::Json), DataFormat::Json);
    std::vector<bool> found;
// The trailing dots swallow further arguments of a schema entry that this check has no need of.
#define FIND_BY_ID(Record, Plural, ...) found.push_back(data.Has##Record(data.Get##Plural()[0].Id));
#define FIND_BY_KEY(Record, Member, Key) \
    found.push_back(data.Has##Record##With##Member(data.GetDocuments<Record>()[0].Member));
    SCORVEX_SCHEMAS(FIND_BY_ID)
    SCORVEX_SECONDARY_KEYS(FIND_BY_KEY)
    EXPECT_THAT(found, testing::Each(true));
}

TEST(Reading, RecordsThatAPatchAddsEqualThoseOfTheStream) {
    const Value document = GenerateGameData(0);
    const std::string json = WriteDocument(document, DataFormat::Json);
    ValueMap empty;
    // A patch adds records only to collections that the base document has, so each one is put
    // there as an empty list first. Without this the whole document, used here as a patch, would
    // add nothing.
    for (const auto& schema : SchemaSet::All().Schemas()) empty.Add(std::string(schema->Name()), ValueList());

    const GameData patched(WriteDocument(ValueMap{{"Collections", empty}}, DataFormat::Json), DataFormat::Json,
                           {.Patches = {json}});
    ExpectSameRecords(patched, GameData(json, DataFormat::Json));
}

// Unknown collections and members are skipped along with everything nested in them, and so are
// null records. Names match by case, so "width" leaves Width at 0. When a name comes twice the
// later one wins: the second "Icon" list replaces "dropped", and Height ends as 30. A zero limit
// stays distinct from one that is null.
TEST(Reading, IsLenientAboutWhatItDoesNotNeed) {
    const auto data = LoadCollections(R"(
        "Unknown": [{"a": [1]}], "Map": null,
        "Icon": [{"Id": "dropped"}],
        "Icon": [null, {"Height": 2, "width": 9, "Other": {"a": [null]}, "Id": "a", "Height": 30}],
        "Restrictions": [{"Id": 1, "LevelMin": 0, "LevelMax": null}])");

    EXPECT_EQ(IdsOf(data->GetIcons()), "a");
    EXPECT_EQ(data->GetIcon("a").ToString(), "Id: a, Path: , Name: , Width: 0, Height: 30");
    EXPECT_EQ(data->GetRestrictions(1).LevelMin, 0);
    EXPECT_EQ(data->GetRestrictions(1).LevelMax, std::nullopt);
}

// Absent and null both give nullopt, and only "" gives an empty text. ToString prints nothing
// after the label for an absent comment, so the difference has to be checked on the field itself.
TEST(Reading, KeepsAnAbsentTextApartFromAnEmptyOne) {
    const auto data = LoadCollections(R"("LocalizationString": [
        {"Id": "a", "Text": {"en-US": "A"}, "Precompiled": false},
        {"Id": "b", "Text": {"en-US": "A"}, "Comment": null, "Precompiled": false},
        {"Id": "c", "Text": {"en-US": "A"}, "Comment": "", "Precompiled": false}])");

    EXPECT_EQ(data->GetLocalizationString("a").Comment, std::nullopt);
    EXPECT_EQ(data->GetLocalizationString("b").Comment, std::nullopt);
    EXPECT_EQ(data->GetLocalizationString("c").Comment, "");
    EXPECT_EQ(data->GetLocalizationString("b").ToString(), "Id: b, Текст: A, Комментарии: , Precompiled: False");
}

// Reading ends with the collections, so a ChangeNumber that follows them is not seen and stays 0.
// Header members must therefore be written before "Collections"; unknown ones among them are
// skipped, and null counts as 0.
TEST(Reading, StopsAtTheEndOfTheCollections) {
    const auto changeNumber = [](std::string_view json) {
        return GameData(json, DataFormat::Json, {.Validate = false}).ChangeNumber();
    };
    EXPECT_EQ(changeNumber(R"({"Other": [1], "ChangeNumber": 77})"), 77);
    EXPECT_EQ(changeNumber(R"({"ChangeNumber": null})"), 0);
    EXPECT_EQ(changeNumber(R"({"Collections": {}, "ChangeNumber": 77})"), 0);
}

TEST(Reading, RefusesBadData) {
    // Each failure is matched by its start. Unlike the patched "Shop", the streamed "Type" does
    // not take a name. The numbers are checked against the width of the field: 200 is past the 127
    // of a signed byte, and 40000 past the 32767 of a 16-bit integer. A reference fails in two
    // ways, with an Id that no record has or with no Id at all.
    const std::pair<const char*, const char*> cases[] = {
        {R"("BattleSettings": [{"Id": 1, "TurnTime": null}])",
         "ReaderException: A null value is deserialized instead of value of Time type for required attribute "
         "'TurnTime' in entity 'BattleSettings'."},
        {R"("Icon": [{"Width": {}}])", "ReaderException: Expected one of there 'Value' but found 'BeginObject'(Void)."},
        {R"("Icon": [5])", "ReaderException: Expected one of there 'BeginObject' but found 'Value'"},
        {R"("ItemTemplate": [{"Type": "Weapon"}])", "FormatException"},
        {R"("ItemTemplate": [{"Type": 200}])", "OverflowException"},
        {R"("StatusEffects": [{"KindOfStatus": 40000}])", "OverflowException"},
        {R"("EffectZone": [{}])", "ArgumentNullException"},
        {R"("Reward": [{"Item": {"Id": "Gold"}}])", "ArgumentException: Unable find ItemTemplate with Id 'Gold'."},
        {R"("Season": [{"Leagues": [{"Id": 3}]}])", "ArgumentException: Unable find League with Id '3'."},
        {R"("Reward": [{"Item": {}}])", "ArgumentNullException"},
    };
    for (const auto& [collections, failure] : cases) {
        EXPECT_THAT(FailureOf([&] { LoadCollections(collections); }), StartsWith(failure)) << collections;
    }
    EXPECT_EQ(FailureOf([] { GameData("{}", DataFormat{-1}); }),
              "ArgumentException: Unknown/Unsupported data format specified '-1'.");
}

TEST(Reading, SaysWhereTheDocumentIsWrong) {
    try {
        // The two line breaks put the record with the null Id on the third line, which works only
        // while LoadCollections adds no line break of its own in front.
        LoadCollections("\"Icon\": [\n{\"Id\": \"a\"},\n{\"Id\": null}]");
        FAIL();
    } catch (const ReaderException& failure) {
        EXPECT_EQ(failure.LineNumber, 3);
    }
}

// Formulas are stored as expression trees, not as text, so a formula is parsed and its tree
// written as JSON that can be placed directly after a member name.
std::string Stored(std::string_view formula) { return WriteDocument(expression::Parse(formula), DataFormat::Json); }

// Effect 40 sits inside the ability Burn and refers back to it through AbilityGranting, so
// formulas can go from the effect to its owner and down again. Each is invoked with level 2, which
// makes "this.Id + level" 40 + 2 = 42. A name that cannot be resolved fails with a message that
// gives the record.
TEST(Reading, FormulasSeeTheirOwnerAndWhatItLeadsTo) {
    const auto valueOf = [](std::string_view formula) {
        const auto data = LoadCollections(R"(
            "AbilityTemplate": [{"Id": "Burn", "AbilityName": {"ru-RU": "Fire"}, "Effects": [
                {"Id": 40, "Duration": 3, "Subject": 1, "AbilityGranting": {"Id": "Burn"}, "UIValue": )" +
                                          Stored(formula) + "}]}]");
        return data->GetEffectTemplate(40).UIValue.Invoke(2);
    };
    EXPECT_EQ(valueOf("this.Id + level"), 42);
    EXPECT_EQ(valueOf("this.AbilityGranting.Effects[0].Duration ?? 0"), 3);
    EXPECT_EQ(valueOf("this.AbilityGranting.AllEffects.Count"), 1);
    EXPECT_EQ(valueOf("this.AbilityGranting.AbilityName == \"Fire\" ? 1 : 0"), 1);
    EXPECT_EQ(valueOf("this.AbilityGranting.BaseAbility == null ? 1 : 0"), 1);
    EXPECT_EQ(valueOf("this.Subject == (EffectSubject)1 ? 1 : 0"), 1);
    EXPECT_THAT(FailureOf([&] { valueOf("this.Nothing"); }), HasSubstr("for EffectTemplate with id '40'"));
}

// "broken" parses as a name but means nothing to an effect, so binding it would fail. The load
// succeeds because the patch has already taken both formulas away by then, one with null and one
// with "level * 2", which gives 8 for level 4.
TEST(Reading, BindsAFormulaOnlyAfterItsPatch) {
    const auto data = LoadCollections(
        R"("EffectTemplate": [{"Id": 1, "Value": )" + Stored("broken") + R"(, "UIValue": )" + Stored("broken") + "}]",
        {R"("EffectTemplate": [{"Id": 1, "Value": null, "UIValue": )" + Stored("level * 2") + "}]"});
    EXPECT_FALSE(data->GetEffectTemplate(1).Value);
    EXPECT_EQ(data->GetEffectTemplate(1).UIValue.Invoke(4), 8);
}

// Records 1 and 2 store the same formula, yet "this" must be the record that owns it: with level 2
// they give 1 + 2 = 3 and 2 + 2 = 4. Patching record 3 must not touch the others. Equality goes by
// identity, so equal text is not enough, while a copy still equals its source.
TEST(Reading, FormulasWrittenAlikeAreStillEachTheirOwn) {
    const std::string own = Stored("this.Id + level");
    const auto data =
        LoadCollections(R"("EffectTemplate": [{"Id": 1, "UIValue": )" + own + R"(}, {"Id": 2, "UIValue": )" + own +
                            R"(}, {"Id": 3, "UIValue": )" + own + "}]",
                        {R"("EffectTemplate": [{"Id": 3, "UIValue": )" + Stored("level * 10") + "}]"});
    const auto& first = data->GetEffectTemplate(1).UIValue;
    const auto& second = data->GetEffectTemplate(2).UIValue;
    EXPECT_EQ(first.Invoke(2), 3);
    EXPECT_EQ(second.Invoke(2), 4);
    EXPECT_EQ(data->GetEffectTemplate(3).UIValue.Invoke(2), 20);
    EXPECT_FALSE(first == second);
    EXPECT_TRUE(first == EffectTemplateUIValueExpression(first));
    EXPECT_EQ(second.ToString(), "this.Id + level");

    // What binds for one member need not bind for another.
    const std::string level = Stored("level * 2");
    // The text binds first as the UIValue of record 1, where level is known, and must still be
    // refused as the Value of record 2. Reusing a bound formula by its text alone would let it
    // pass.
    EXPECT_THAT(FailureOf([&] {
                    LoadCollections(R"("EffectTemplate": [{"Id": 1, "UIValue": )" + level +
                                    R"(}, {"Id": 2, "Value": )" + level + "}]");
                }),
                HasSubstr("Value Expression 'level * 2' for EffectTemplate with id '2'"));
}

}  // namespace
}  // namespace scorvex::test
