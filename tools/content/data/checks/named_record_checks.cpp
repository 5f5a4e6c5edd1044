/*
 * Tests that the data holds the settings, records and texts that are listed here by type or id,
 * and that the texts keep their placeholders. The text keys are expanded from `text_keys.def` at
 * compile time, so a key added there is tested without a change here. Something absent has no
 * source line and is blamed on `Global`, whereas a text that exists but lacks a placeholder is
 * blamed itself. An absence does not end the run, so the others are still found.
 */
#include <algorithm>

#include "shared/data/battle/battle_records.h"
#include "shared/data/model/localization_string.h"
#include "shared/data/schema/schema.h"
#include "shared/data/strategy/strategy_records.h"
#include "tools/content/data/checks/city_checks.h"

namespace scorvex::content {
namespace {

using Ids = std::initializer_list<std::string_view>;

// A key with fewer than two placeholders leaves the remaining slots as empty views, which
// `CheckText` tolerates.
struct TextKey {
    std::string_view Id;
    std::string_view Placeholders[2]{};
};

// The macros have to be defined before the include, which turns each entry into an initializer.
// Adjacent literals join, so an argument `count` is stored as "{count}", braces included.
constexpr TextKey TextKeys[] = {
#define SCORVEX_TEXT(key) {#key},
#define SCORVEX_TEXT_1(key, a) {#key, {"{" #a "}"}},
#define SCORVEX_TEXT_2(key, a, b) {#key, {"{" #a "}", "{" #b "}"}},
#include "shared/data/accessors/text_keys.def"
#undef SCORVEX_TEXT
#undef SCORVEX_TEXT_1
#undef SCORVEX_TEXT_2
};

// Takes the name from the record type itself, so a message cannot name another type than the one
// tested.
template <class Record>
std::string_view SchemaName() {
    return SchemaSet::All()[SchemaIndexOf<Record>].Name();
}

/// A record that is missing has no line of its own, so `Global` takes the blame.
template <class... Settings>
void CheckOneOfEach(const Inspection& in) {
    (in.Expect(in.Data.GetDocuments<Settings>(true).size() == 1, in.Data.Global(), {},
               fmt::format("The game needs exactly one {}.", SchemaName<Settings>())),
     ...);
}

// Ids are compared letter for letter, and each missing id gets its own mistake.
template <class Record>
void CheckPresent(const Inspection& in, Ids ids) {
    const auto& records = in.Data.GetDocuments<Record>();
    for (const auto id : ids) {
        const auto isPresent = std::ranges::any_of(records, [&](const Record& record) { return record.Id == id; });
        in.Expect(isPresent, in.Data.Global(), {},
                  fmt::format("The game needs the {} '{}'.", SchemaName<Record>(), id));
    }
}

void CheckText(const Inspection& in, const TextKey& key) {
    const auto* string = in.Data.FindLocalizationString(key.Id);
    if (!in.Expect(string, in.Data.Global(), {}, fmt::format("The screens need the text '{}'.", key.Id))) return;

    for (const auto placeholder : key.Placeholders) {
        // A value without a text is passed over; only a written text can lack the placeholder. An
        // empty slot is found at position 0 of any text, so it never causes a mistake.
        const auto lacksIt = [&](const Text& text) { return text && text->find(placeholder) == std::string::npos; };
        in.Expect(std::ranges::none_of(string->Text.Values(), lacksIt), *string, "Text",
                  fmt::format("'{}' needs {} in every language.", key.Id, placeholder));
    }
}

}  // namespace

void CheckNamedRecords(const Inspection& in) {
    // The types are tested one by one in this order, and two records of a type fail just as none
    // does.
    CheckOneOfEach<ProjectSettings, GameFunctionalToggles, UiBattleSettings, ClanSettings, DailyQuestSettings,
                   ShopSettings, CaseSettings, CasinoSettings, PlaycardEquipmentSettings, TrainingSettings,
                   RaidsSettings, MatchmakingSettings, WeaponModificationsSettings, CampaignSettings, SeasonSettings,
                   TournamentSettings, TutorialSettings>(in);

    CheckPresent<ItemTemplate>(in, {"Money", "RealMoney", "Experience", "WeaponParts", "Score", "Star", "DroneCharge",
                                    "Premium1Day", "TournamentPass", "TournamentMoney", "TournamentPoint", "Grenade"});
    // The spelling has to agree with the data exactly, so an id such as 'PvpVictorySteak' can only
    // be changed in both places.
    CheckPresent<Tracker>(
        in, {"VictoryTracker", "DefeatTracker", "PvpVictorySteak", "PvpLoseSteak", "PveVictorySteak", "PveLoseSteak",
             "RaidsStarted", "RaidsCompleted", "InAppPurchases", "InAppPurchaseSpentCurrency"});
    CheckPresent<Achievement>(in, {"OpenStore", "OpenGroup", "FacebookPost"});
    CheckPresent<CharacterDialogue>(
        in, {"TutorialFirstBattle", "TutorialPresidentReceive", "TutorialBuyGrenade", "TutorialGrenadeInfo",
             "TutorialSecondBattle", "TutorialSecondBattlePresident", "TutorialSecondBattleIvan",
             "TutorialSecondBattleFree", "TutorialSecondBattleGetReward", "TutorialSecondBattleCops",
             "TutorialCampainMissionsCompleted", "TutorialTrainingStarted", "TutorialStartPvp",
             "TutorialUpgradePlaycard", "TutorialFinal"});

    // An absent text gives one mistake; a present one gives up to two, one for each placeholder
    // that some language lacks.
    for (const auto& key : TextKeys) CheckText(in, key);
    in.Expect(!in.Data.GetAdviceStrings().empty(), in.Data.Global(), {}, "The loading screen needs an AdviceString.");
}

}  // namespace scorvex::content
