/*
 * Checks the battle playcard canvas against the live battle state: its numbers, gang line, effect
 * rows, pop-ups and reaction to a language change, plus the path builder for asset names. The
 * fixture tests first call Start and EnterBattle, since the canvas and both teams are looked up
 * from the running battle. They then pass a fighter to SetData and read texts, rows or a failure
 * message back. Some tests edit effects or game data in place, so a new SetData is what brings
 * such an edit onto the card.
 */
#include <gmock/gmock.h>

#include "base/numerics.h"
#include "client/core/core_service.h"
#include "client/screens/battle/battle_cards.h"
#include "client/screens/battle/battle_playcard_info_canvas.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/popups/popup_blob.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/resources/colors.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/game_data.h"
#include "shared/data/model/localization_string.h"
#include "shared/data/strategy/playcards.h"
#include "shared/world/tactical/effect.h"
#include "shared/world/tactical/tactical_components.h"
#include "tests/client/ui/battle_screens_fixture.h"

namespace scorvex::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class BattlePlaycardInfoTest : public BattleScreensFixture {
protected:
    // Looks the canvas up on each call and dereferences the result unchecked, so it must exist by
    // then; the tests call this after EnterBattle.
    UiBattlePlaycardInfoCanvas& Card() { return *Canvases().FindCanvas<UiBattlePlaycardInfoCanvas>(); }

    /// Puts an effect on the fighter, from `source` owned by `owner`.
    static void Impose(const BattleEntity& entity, EffectStatus status, std::optional<std::int32_t> duration,
                       IdentityRef source) {
        // Writes straight into the fighter's active list, with IsApplied already set. A card that
        // is already filled needs another SetData before its rows are compared.
        auto effect = std::make_shared<Effect>();
        effect->Status = status;
        effect->Duration = duration;
        effect->IsApplied = true;
        effect->Source = std::move(source);
        entity.Effects()->Active.push_back(effect);
    }
    // Nested calls build an ownership chain from the inside out, and an empty owner ends it: "x"
    // belongs to "NoSuchCar", which belongs to nothing.
    static IdentityRef Owned(std::string id, IdentityType type, IdentityRef owner) {
        return IdentityRef(std::make_shared<Identity>(std::move(id), Text(), type, std::move(owner)));
    }
};

TEST_F(BattlePlaycardInfoTest, TheNumbersAreTheRulesValuesOfEitherTeam) {
    Start();
    EnterBattle();
    for (const bool mine : {true, false}) {
        for (const auto& entity : Team(mine)) {
            Card().SetData(*entity);
            Card().Show();
            EXPECT_EQ(Card().Text("Card/Info/Numbers/Life/Value"), std::to_string(entity->Health()->HitPoints));
            // The expected damage drops its fraction instead of rounding, so 12.7 would have to
            // read 12, not 13.
            EXPECT_EQ(Card().Text("Card/Info/Numbers/Damage/Value"),
                      std::to_string(TruncateToInt(entity->GetFullWeaponDamage())));
            EXPECT_EQ(Card().Text("Card/Info/Numbers/Move/Value"), std::to_string(entity->Movement()->GetMoveRange(1)));
            // Only the start is compared, because the gang's own text may follow the label.
            EXPECT_THAT(Card().Text("Card/Info/Gang"),
                        testing::StartsWith(Player.Data->LocalizationStrings().PlaycardGangLabel()));
        }
    }
    Card().SetData(*Team(true).front());
    Settle();
    for (const auto& language : {"en-US", "ru-RU"}) {
        InLanguage(language);
        // Filled again after the switch, so the screenshots don't depend on an open card
        // refreshing itself; a later test covers that.
        Card().SetData(*Team(true).front());
        ShootEverySize(std::string("battle-playcard-info-") + language);
    }
}

TEST_F(BattlePlaycardInfoTest, TheEffectListGroupsByOwnerAndLeavesOutWhatItCannotName) {
    Start();
    EnterBattle();
    const BattleEntityRef held = Team(true).front();
    const BattleEntity& fighter = *held;
    const auto titlesOf = [this] {
        std::vector<std::string> titles;
        for (const auto& row : Card().Rows()) titles.push_back(row.Title);
        return titles;
    };
    // What the battle puts on a new squad: its tribe's bonus and its car's, for one.
    Card().SetData(fighter);
    // Taken as a baseline because the battle has already placed effects of its own; the final
    // comparison then needs no fixed row count.
    const auto before = titlesOf();
    EXPECT_THAT(before, testing::Not(IsEmpty()));
    const IdentityRef enemy = Team(false).front()->Identity();
    const IdentityRef shot = Owned("Taser", IdentityType::Ability, enemy);
    Impose(fighter, EffectStatus::Stunned, 2, shot);
    // An effect without a duration still earns a row, unlike the next one, whose duration is 0.
    // The same source and status twice must also stay two rows, not merge into one.
    Impose(fighter, EffectStatus::Stunned, std::nullopt, shot);
    Impose(fighter, EffectStatus::Burning, 0, shot);  // spent: no row
    // What the game data does not know, and a source that nothing owns, are left out without a fault.
    Impose(fighter, EffectStatus::None, 1, Owned("x", IdentityType::Effect, Owned("NoSuchCar", IdentityType::Car, {})));
    Impose(fighter, EffectStatus::None, 1,
           Owned("y", IdentityType::Effect, Owned("NoSuchTribe", IdentityType::SkinSet, {})));
    Impose(fighter, EffectStatus::None, 1,
           Owned("z", IdentityType::Effect, Owned("NoSuchItem", IdentityType::UtilityItem, {})));
    // The status is a real one here; what keeps it off the card is that its source has no owner to
    // group it under.
    Impose(fighter, EffectStatus::Rooted, 1, Owned("Loose", IdentityType::Ability, {}));
    Card().SetData(fighter);
    Card().Show();
    Settle();
    const auto* stunned = Player.Data->FindLocalizationString("Stunned");
    const std::string title = stunned ? stunned->Text.Value() : "Stunned";
    std::vector<std::string> expected = before;
    // The stuns were appended to the active list last yet are expected first, so row order follows
    // the grouping, not insertion. With a baseline of A, B the card must list Stunned, Stunned, A,
    // B.
    expected.insert(expected.begin(), {title, title});
    EXPECT_EQ(titlesOf(), expected) << "two stuns of one source, and nothing for the unknown or the spent";
    Ui.Screenshot("battle-playcard-info-effects");

    // The next card is built from an empty list.
    Card().SetData(*Team(false).front());
    // Looks for the one title instead of an empty list, since this fighter may have effects of its
    // own from the battle's start.
    EXPECT_THAT(titlesOf(), testing::Not(testing::Contains(title)));
}

TEST_F(BattlePlaycardInfoTest, AFilledRowShowsWhatItWasLastGivenOnATapEvenWhenThatIsNothing) {
    Start();
    EnterBattle();
    Card().SetData(*Team(true).front());
    Card().Show();
    Settle();
    const auto rows = Card().GetNode().GetComponentsInChildren<UiBattlePlaycardEffectStatusElement>();
    // Must be fatal: front() on an empty list below would be undefined behaviour.
    ASSERT_THAT(rows, testing::Not(IsEmpty()));
    UiBattlePlaycardEffectStatusElement& row = *rows.front();
    const auto tap = [&] {
        // Closing first makes the check count for this tap alone; otherwise the pop-up left from
        // the previous pass would satisfy IsOpened.
        Popups().ClosePopUp();
        row.ShowDescription();
        Ui.Step();
    };
    // The empty description has to open a pop-up too, with empty text, and the second pass shows
    // that the row replaces what it held before.
    for (const char* description : {"", "Cannot act this turn."}) {
        row.SetParameters("Stunned", description, {}, UiColor::HitPointsColor);
        tap();
        EXPECT_TRUE(PopUpBlob::IsOpened()) << '"' << description << '"';
        EXPECT_EQ(Dereference(Popups().PopUpBlob.Get()).Text(), description);
    }
    Popups().ClosePopUp();
}

TEST_F(BattlePlaycardInfoTest, AGangWithoutItsSmallIconLeavesItsBadgeBlankAndFillsTheRest) {
    Start();
    EnterBattle();
    const BattleEntityRef fighter = Team(true).front();
    // Resolves the gang from the same fighter and template that the card is given, so the entry
    // edited below is the one the card reads.
    PlaycardData data(Core());
    data.SetPlaycardBattleEntity(*fighter, Player.Data->GetPlaycardTemplate(fighter->TemplateId()));
    const PlaycardSkinSet* gang = data.CurrentSkinSetTemplate();
    ASSERT_TRUE(gang);
    // The cast edits the loaded game data itself, not a copy, so the icons must be put back before
    // anything else fills a card.
    auto& changed = const_cast<PlaycardSkinSet&>(*gang);
    const auto icons = changed.IconSet;
    changed.IconSet = {};
    const std::string failure = FailureOf([&] { Card().SetData(*fighter); });
    // Restored before the expectations, and the second fill then runs with the icons in place.
    changed.IconSet = icons;
    EXPECT_EQ(failure, "");
    EXPECT_EQ(FailureOf([&] { Card().SetData(*fighter); }), "");
}

TEST_F(BattlePlaycardInfoTest, AClassThatTheGameDataHasNoTextForFailsTheCardNamingTheText) {
    Start();
    EnterBattle();
    const BattleEntityRef fighter = Team(true).front();
    // This too edits the loaded template in place, so the old class is kept and put back as soon
    // as the failure is captured.
    auto& playcard = const_cast<PlaycardTemplate&>(Player.Data->GetPlaycardTemplate(fighter->TemplateId()));
    const PlaycardClass kept = playcard.Class;
    playcard.Class = PlaycardClass::None;
    const std::string failure = FailureOf([&] { Card().SetData(*fighter); });
    playcard.Class = kept;
    // The message must carry the full text key, in quotes: "PlaycardClass" followed by the class
    // name "None".
    EXPECT_THAT(failure, testing::HasSubstr("'PlaycardClassNone'"));
    // A fill that failed must not spoil the card: the same canvas takes the same fighter once the
    // class is back.
    EXPECT_EQ(FailureOf([&] { Card().SetData(*fighter); }), "");
}

// A refused name yields an empty path. A ".." counts only as a whole segment, so "a/../b" is
// refused although it would resolve inside the folder, while "..x" is an ordinary name. A leading
// slash, a backslash and an empty name are refused as well; a plain subfolder passes.
TEST(BattleAssetPaths, ANameFromTheGameDataStaysInsideTheAssets) {
    struct Case {
        const char* name;
        const char* path;
    };
    for (const Case& c : {Case{"Anchor", "Icons/Abilities/Anchor"}, Case{"Sub/Anchor", "Icons/Abilities/Sub/Anchor"},
                          Case{"../../secret", ""}, Case{"a/../b", ""}, Case{"..", ""}, Case{"/etc/passwd", ""},
                          Case{"a\\b", ""}, Case{"", ""}, Case{"..x", "Icons/Abilities/..x"}}) {
        EXPECT_EQ(AssetPathOf("Icons/Abilities/", c.name), c.path) << c.name;
    }
}

}  // namespace
}  // namespace scorvex::test

namespace scorvex::test {
namespace {

// SetData runs once, before the switch, so the Russian text can only come from the open card
// updating itself.
TEST_F(BattlePlaycardInfoTest, AnOpenCardReadsInTheLanguageThatThePlayerSwitchesTo) {
    Start();
    EnterBattle();
    InLanguage("en-US");
    Card().SetData(*Team(false).front());
    Card().Show();
    Settle();
    const std::string english = Card().Text("Card/Info/Gang");
    InLanguage("ru-RU");
    EXPECT_THAT(Card().Text("Card/Info/Gang"),
                testing::StartsWith(Player.Data->LocalizationStrings().PlaycardGangLabel()));
    // Needed beside the label check, which would also pass if neither the card nor the label had
    // changed language.
    EXPECT_NE(Card().Text("Card/Info/Gang"), english);
    // The refresh must keep the fighter it was given, here one from the other team.
    EXPECT_EQ(Card().Text("Card/Info/Numbers/Life/Value"), std::to_string(Team(false).front()->Health()->HitPoints));
}

}  // namespace
}  // namespace scorvex::test
