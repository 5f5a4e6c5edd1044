/*
 * Loads small JSON collections into a GameData and checks how it lists, finds, orders, compares
 * and visits records, and how it picks its languages. The records go in without validation, so a
 * test can leave out fields it has no use for. Tests that share the `icons` text load their own
 * GameData from it. Failures are mostly compared as one "Type: message" text from FailureOf.
 */
#include "shared/data/schema/document_visitor.h"
#include "tests/shared/data/schema/loading.h"

namespace scorvex::test {
namespace {

using testing::ElementsAre;

// Awkward on purpose: "b" occurs twice, one icon has no Id, and the set embeds two more icons that
// are not roots.
const std::string icons = R"(
    "Icon": [{"Id": "b", "Width": 1}, {"Id": "a"}, {"Id": "b", "Width": 2}, {"Width": 3}],
    "ItemIconSet": [{"Id": "set", "Big": {"Id": "c"}, "Small": {"Id": "B"}}],
    "Reward": [{"Id": 10}, {"Id": -1}, {"Id": 2}])";

TEST(GameData, ListsRootsAsWrittenAndAllRecordsById) {
    const auto data = LoadCollections(icons);
    // With true the roots come as written; the blank at the end belongs to the icon without an Id.
    EXPECT_EQ(IdsOf(data->GetIcons(true)), "b a b ");
    // Without it embedded icons join in and the order is by id: the missing one first, capitals
    // before small letters.
    EXPECT_EQ(IdsOf(data->GetIcons()), " B a b b c");
    EXPECT_EQ(IdsOf(data->GetRewards(false)), "-1 2 10");
    // 4 root icons, 2 embedded ones, 1 set and 3 rewards make 10.
    EXPECT_EQ(data->GetAllDocuments().size(), 10U);
    EXPECT_EQ(data->GetAllDocuments().front(), &data->GetReward(-1));
}

TEST(GameData, OrdersIdsByUtf16UnitsWhetherOrNotTheyComeInOrder) {
    const auto idsRead = [](std::vector<std::string_view> ids) {
        const std::string icons =
            Join(", ", ids, [](std::string_view id) { return fmt::format(R"({{"Id": "{}"}})", id); });
        return IdsOf(LoadCollections(R"("Icon": [)" + icons + "]")->GetIcons());
    };
    // U+1F600 starts with the unit D83D in UTF-16, which is below E000, so it precedes U+E000.
    // Comparing code points or UTF-8 bytes would swap the last two.
    const std::string ordered = "B a \u044F \U0001F600 \uE000";
    EXPECT_EQ(idsRead({"B", "a", "\u044F", "\U0001F600", "\uE000"}), ordered);
    EXPECT_EQ(idsRead({"\uE000", "a", "\U0001F600", "B", "\u044F"}), ordered);
}

TEST(GameData, FindsRecordsById) {
    const auto data = LoadCollections(icons);
    // Of two records with the same id, the one written last is found.
    EXPECT_EQ(data->GetIcon("b").Width, 2);
    // The lookup returns the embedded record itself, not a copy of it.
    EXPECT_EQ(data->FindIcon("c"), data->GetItemIconSet("set").Big.Get());
    EXPECT_FALSE(data->HasIcon("A"));
    // The icon without an Id is not found under the empty text, while an absent text as the key is
    // a failure.
    EXPECT_FALSE(data->HasIcon(""));
    EXPECT_THROW(data->HasIcon(Text()), ArgumentNullException);

    // Starts at a real record so that the null below shows that a failed search clears the
    // variable.
    const Icon* icon = data->FindIcon("a");
    EXPECT_FALSE(data->TryGetIcon("z", icon));
    EXPECT_EQ(icon, nullptr);

    EXPECT_EQ(FailureOf([&] { data->GetReward(-5); }), "ArgumentException: Unable find Reward with Id '-5'.");
    EXPECT_EQ(FailureOf([&] { data->GetUserMarker(UserMarkerId::Paying | UserMarkerId::Android); }),
              "ArgumentException: Unable find UserMarker with Id 'Paying, Android'.");
}

TEST(GameData, TellsTheListFromTheLookupOfTheSameName) {
    // A bool asks for the list and an id for one record. With numeric ids the two calls differ
    // just by argument type, so 1 must not be taken for true.
    const auto data = LoadCollections(R"("TutorialSettings": [{"Id": "x"}], "BattleSettings": [{"Id": 1}])");
    EXPECT_EQ(&data->GetTutorialSettings("x"), &data->GetTutorialSettings(true)[0]);
    EXPECT_EQ(&data->GetBattleSettings(1), &data->GetBattleSettings(false)[0]);
}

TEST(GameData, SecondaryKeysSkipAbsentTextsAndKeepTheGreatestId) {
    const auto data = LoadCollections(R"("League": [
        {"Id": "c", "Name": "Gold", "MinScore": 7}, {"Id": "b", "Name": "Gold"}, {"Id": "a", "Name": ""}, {"Id": "z"}])");
    // "c" and "b" share the name, and the greater id wins although it is written first.
    EXPECT_EQ(data->GetLeagueByName("Gold").Id, "c");
    // An empty name is a key like others; "z" has no name and so takes no part.
    EXPECT_EQ(data->GetLeagueByName("").Id, "a");
    // A missing MinScore reads as 0, so "b", "a" and "z" share that key and "z" wins.
    EXPECT_EQ(data->GetLeagueByMinScore(0).Id, "z");
    EXPECT_FALSE(data->HasLeagueWithName("gold"));
    EXPECT_THAT([&] { data->GetLeagueByMinScore(8); },
                testing::Throws<ArgumentException>(
                    testing::AllOf(testing::Property(&Exception::Message, "Unable find League with MinScore '8'."),
                                   testing::Property(&ArgumentException::ParamName, "minscore"))));
}

TEST(GameData, SettingsNeedExactlyOneRoot) {
    // One root, no root and two roots: the first answers, the others fail with different messages.
    const auto data = LoadCollections(R"("RaidsSettings": [{"Id": 4}], "CaseSettings": [{"Id": 1}, {"Id": 2}])");
    EXPECT_EQ(data->RaidsSettings().Id, 4);
    EXPECT_EQ(FailureOf([&] { data->Global(); }),
              "InvalidOperationException: Unable to find Global document. Please create Global document before using "
              "this property.");
    EXPECT_EQ(FailureOf([&] { data->CaseSettings(); }),
              "InvalidOperationException: There is a multiple variants of CaseSettings document. Please remove the "
              "excess before using this property.");
}

TEST(GameData, ConvertsIdsToTheSchemasType) {
    const auto data = LoadCollections(R"("Icon": [{"Id": "7"}], "Reward": [{"Id": 2}, {"Id": 12}],
                                         "BuffCoefficient": [{"Id": 0}, {"Id": 3}])");
    // The entity may be given by its id as well as by name, and the number 7 turns into the text
    // that icon ids are.
    EXPECT_EQ(&data->FindDocument("56fd78103302cd2a2098df45", 7), data->FindIcon("7"));
    // Numeric ids accept text with blanks around it, and 2.5 is cut to 2.
    EXPECT_EQ(&data->FindDocument("Reward", " 12 "), data->FindReward(12));
    EXPECT_EQ(&data->FindDocument("Reward", 2.5), data->FindReward(2));
    EXPECT_EQ(&data->FindDocument("BuffCoefficient", "3"),
              data->FindBuffCoefficient(CoefficientId::TalentTrainingTime));
    // Null stands for the zero value of an enum id, but cannot become a plain number. Enum ids
    // take digits in a text, not names.
    EXPECT_EQ(&data->FindDocument("BuffCoefficient", nullptr), data->FindBuffCoefficient(CoefficientId::None));

    EXPECT_THROW(data->FindDocument("BuffCoefficient", "TalentTrainingTime"), FormatException);
    EXPECT_THROW(data->FindDocument("Reward", nullptr), InvalidCastException);
    EXPECT_EQ(FailureOf([&] { data->FindDocument("icon", 7); }),
              "ArgumentException: Unable find Entity with id 'icon'.");
}

TEST(GameData, TakesItsLanguagesFromTheProjectSettings) {
    const auto languages = [](const std::string& members) {
        const auto data = LoadCollections(R"("ProjectSettings": [{"Id": "p", )" + members + "}]");
        return data->PrimaryLanguage() + " of " + Join(" ", data->SupportedLanguages());
    };
    // Semicolons, commas and blanks separate, empty entries drop out, and the result is sorted.
    EXPECT_EQ(languages(R"("Languages": "ru-RU; en-US,,de-DE", "PrimaryLanguage": "en-US")"),
              "en-US of de-DE en-US ru-RU");
    // Without a primary language the first one written is taken, not the first after sorting.
    EXPECT_EQ(languages(R"("Languages": "fr-FR|de-DE")"), "fr-FR of de-DE fr-FR");
    // A primary language missing from the list is added to it.
    EXPECT_EQ(languages(R"("Languages": "ru-RU", "PrimaryLanguage": "en-US")"), "en-US of en-US ru-RU");
    EXPECT_EQ(languages(R"("Languages": ";")"), "EN-US of EN-US");
    // Without a Languages member the given primary language has no effect.
    EXPECT_EQ(languages(R"("PrimaryLanguage": "en-US")"), "ru-RU of " + Join(" ", Languages::All));
}

TEST(GameData, SwitchesTheLanguageOfEmbeddedRecordsToo) {
    const auto data = LoadCollections(
        R"("CarTemplate": [{"Id": "c", "Item": {"Id": "c", "DisplayName": {"en-US": "Car", "ru-RU": "Тачка"}}}])");
    // A reference into the loaded data, so the switch below must reach this very text; it shows
    // Russian before the first switch.
    const LocalizedString& name = data->GetCarTemplate("c").Item->DisplayName;
    EXPECT_EQ(name.Value(), "Тачка");
    data->SetLanguage(Languages::en_US);
    EXPECT_EQ(name.Value(), "Car");
}

TEST(GameData, ShowsAVisitorParentsBeforeWhatTheyEmbed) {
    // Overriding some Visit overloads hides the inherited ones, hence the using-declaration.
    struct Recorder : DocumentVisitor {
        using DocumentVisitor::Visit;
        void Visit(const Icon& icon) override { Seen.push_back(icon.Id); }
        void Visit(const ItemIconSet& set) override { Seen.push_back(set.Id); }
        std::vector<std::string> Seen;
    } recorder;
    LoadCollections(icons)->ApplyVisitor(recorder);
    // Roots come as written, and the set precedes the "B" and "c" inside it. Rewards leave no
    // trace, as Recorder does not override their overload.
    EXPECT_THAT(recorder.Seen, ElementsAre("b", "a", "b", "", "set", "B", "c"));
}

TEST(GameData, RecordsThatReferToEachOtherCompareByIds) {
    // The two missions require each other, so comparing or hashing through the links would not
    // end. Two separate loads rule out equality by address.
    const std::string missions = R"("CampaignMission": [{"Id": "a", "RequiredMissions": [{"Id": "b"}]},
                                                        {"Id": "b", "RequiredMissions": [{"Id": "a"}]}])";
    const auto first = LoadCollections(missions);
    const auto second = LoadCollections(missions);
    EXPECT_EQ(first->GetCampaignMission("a"), second->GetCampaignMission("a"));
    EXPECT_EQ(first->GetCampaignMission("a").GetHashCode(), second->GetCampaignMission("a").GetHashCode());
    EXPECT_NE(first->GetCampaignMission("a"), second->GetCampaignMission("b"));
}

}  // namespace
}  // namespace scorvex::test
