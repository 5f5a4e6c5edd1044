/*
 * Checks the accessors that reach game data records by a method name instead of an id string, and
 * the texts that follow the chosen language.
 */
#include <gtest/gtest.h>

#include "base/failures.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/accessors/templates_by_id.h"
#include "tests/support/data/small_game.h"

namespace scorvex {
namespace {

TEST(Accessors, AnswerTheRecordOfTheirNameAndFailOnlyWhenUsed) {
    const auto data = LoadSmallGame(R"(
        'AbilityTemplate': [{'Id': 'RangedAttack'}, {'Id': 'meleeAttack'}], 'StuffTemplate': [{'Id': 'C4Charge'}],
        'ItemTemplate': [{'Id': 'Swat'}, {'Id': 'SWAT'}], 'Tracker': [{'Id': 'PvpLoseSteak'}])");

    // Addresses are compared: an accessor returns the stored record itself, not a copy.
    EXPECT_EQ(&data->Abilities().RangedAttack(), &data->GetAbilityTemplate("RangedAttack"));
    EXPECT_EQ(&data->Stuff().C4Charge(), &data->GetStuffTemplate("C4Charge"));
    EXPECT_EQ(&data->Trackers().PvpLoseSteak(), &data->GetTracker("PvpLoseSteak"));
    EXPECT_EQ(&data->Items().Swat(), &data->GetItemTemplate("Swat"));
    EXPECT_EQ(&data->Items().SWAT(), &data->GetItemTemplate("SWAT"));
    // Ids are matched with case, so meleeAttack does not answer for MeleeAttack. Loading succeeded
    // all the same; only the call fails.
    EXPECT_THROW(data->Abilities().MeleeAttack(), ArgumentException);
}

TEST(Accessors, TextsFollowTheLanguageAndFillPlaceholdersInTurn) {
    const auto data = LoadSmallGame(R"('LocalizationString': [
        {'Id': 'OkButton', 'Text': {'ru-RU': 'Ладно', 'en-US': 'OK {value}'}},
        {'Id': 'AbilityParameterAccuracy', 'Text': {'en-US': '{value} {Value} {0} {value}'}},
        {'Id': 'AbilityParameterCharges'},
        {'Id': 'BundlesDownloadPopUpProgress', 'Text': {'en-US': '{value} of {value1}'}}])");
    const auto texts = data->LocalizationStrings();

    EXPECT_EQ(texts.OkButton(), "Ладно");
    data->SetLanguage("en-US");
    // The texts object was taken before the language changed, so it looks the language up at each
    // call.
    EXPECT_EQ(texts.OkButton(), "OK {value}");
    // Every exact {value} is replaced, and a {value} inside the inserted text is not replaced
    // again.
    EXPECT_EQ(texts.AbilityParameterAccuracy("<{value}>"), "<{value}> {Value} {0} <{value}>");
    // Placeholders are filled one after another: the first step gives "1 ({value1}) of {value1}",
    // and the second also fills the one that came in with the first value.
    EXPECT_EQ(texts.BundlesDownloadPopUpProgress("1 ({value1})", "9"), "1 (9) of 9");
    // A record without text reads as empty, while an absent record throws.
    EXPECT_EQ(texts.AbilityParameterCharges("3"), "");
    EXPECT_THROW(texts.YesButton(), ArgumentException);
}

}  // namespace
}  // namespace scorvex
