// The state parameters: their link texts from the start, what a plain, forced or silent set tells the tutorial, and
// how link texts are read back.

#include <gmock/gmock.h>

#include "client/net/bus/screen_events.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/models/playcard_data.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/items.h"
#include "tests/support/client/ui_fixture.h"

namespace scorvex {

// Has no canvases and no routes; these tests work on the machine's parameters and do not move
// between states.
class UiParametersState final : public UiState {
public:
    explicit UiParametersState(UiStateMachine& machine) : UiState(machine, {}) {}
};

}  // namespace scorvex

namespace scorvex::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Records each announced change in order, as the address of its parameter, so a test can tell both
// which parameter spoke and how often.
class StateParametersTest : public UiFixture {
protected:
    StateParametersTest() {
        States.Add<UiParametersState>();
        Start();
        // Subscribed after Start(), so changes announced while starting are not in the list.
        MessageBroker::Ui.Receive<UiStateParameterIsChangedEvent>().Subscribe(
            listener_, [this](const UiStateParameterIsChangedEvent& event) { changes.push_back(event.parameter); });
    }

    StateParameters& Parameters() const { return Machine().Parameters; }

    /// What the text stands for, and whether it was found.
    template <class T>
    std::pair<bool, T> Decode(const UiStateParameter<T>& parameter, std::string_view text) const {
        // Starts from the type's default value and is returned even on failure, so the tests also
        // see what a failed reading leaves behind: 0 for most numbers, but -1 for a SlotIndex of
        // "two".
        T value{};
        const bool found = parameter.TryDecode(text, Machine(), value);
        return {found, value};
    }

    // Declared before the owner of the subscription, and so destroyed after it, because the
    // handler appends to this vector.
    std::vector<const IUiStateParameter*> changes;

private:
    engine::Owner listener_;
};

TEST_F(StateParametersTest, EveryParameterStartsWithoutALinkTextAndEncodesItsDefaultOnceStored) {
    // A separate object rather than the machine's, so nothing has been stored in it yet.
    StateParameters fresh;
    for (const std::string& name : StateParameters::TypeNames()) {
        // No text at all differs from an empty text: after the silent sets below, many parameters
        // hold "" instead of nullopt.
        EXPECT_EQ(Dereference(fresh.Find(name)).LinkString, std::nullopt) << name;
    }
// The included list expands this once per parameter. For BankMode it becomes
// fresh.BankMode.SetSilently(fresh.BankMode.Value()), which stores the default again and so
// encodes it.
#define SCORVEX_PARAMETER(member, Type, Codec) fresh.member.SetSilently(fresh.member.Value());
#include "client/ui/framework/state_parameters.def"
#undef SCORVEX_PARAMETER
    // The two nullopt entries stay without a link text even after a value is stored. An empty list
    // of upgrade events is "/", not "".
    const std::vector<std::pair<std::string, Text>> expected{
        {"LocationMap", ""},
        {"LocationGang", ""},
        {"BankMode", "0"},
        {"SpecialOffer", ""},
        {"ShopLot", ""},
        {"InAppPurchase", ""},
        {"ItemData", ""},
        {"ItemsWithQuantity", ""},
        {"CarTemplate", ""},
        {"BattleInitializationEvent", ""},
        {"BattleCompletedEvent", ""},
        {"CharacterDialogue", ""},
        {"ComicsName", ""},
        {"PlaycardData", ""},
        {"ItemType", "None"},
        {"SlotId", "0"},
        {"PlaycardUpgradeEvents", "/"},
        {"UtilityItemTemplate", ""},
        {"AmmoItemTemplate", ""},
        {"ArmorItemTemplate", ""},
        {"ItemsCount", "0"},
        {"CampaignMission", ""},
        {"SquadData", ""},
        {"ProcessComponent", ""},
        {"IsPremiumPayment", "False"},
        {"CommandExecutedEvent", ""},
        {"PendingRewardInfo", ""},
        {"UiSeasonFinishedEvent", ""},
        {"WeaponType", "None"},
        {"BattleSelectedActionType", "NothingSelected"},
        {"BattlePlaycardSelection", "0"},
        {"BattleTargetSelected", std::nullopt},
        {"BattleCurrentPlaycard", ""},
        {"BattlePointSelected", "(0,0)"},
        {"BattleSelectedAbility", std::nullopt},
        {"SlotIndex", "0"},
        {"GangScreenMode", "Gang"},
    };
    std::vector<std::string> names;
    for (const auto& [member, linkString] : expected) {
        // The lookup name is the member's name with a suffix, as in "BankModeStateParameter".
        names.push_back(member + "StateParameter");
        const IUiStateParameter* parameter = fresh.Find(names.back());
        ASSERT_NE(parameter, nullptr) << member;
        EXPECT_EQ(parameter->LinkString, linkString) << member;
    }
    // Comparing the whole list means that a parameter added to the definitions has to be added
    // above too, at the same position.
    EXPECT_EQ(StateParameters::TypeNames(), names) << "all of them, in their order";
}

TEST_F(StateParametersTest, OnlyAChangeOrAForcedSetIsAnnouncedAndASilentSetStillEncodes) {
    auto& bankMode = Parameters().BankMode;
    bankMode.Set(BankMode::Gold);
    EXPECT_EQ(bankMode.LinkString, "Gold");
    bankMode.Set(BankMode::Gold);
    EXPECT_THAT(changes, ElementsAre(&bankMode)) << "the same value again";
    bankMode.SetForced(BankMode::Gold);
    EXPECT_THAT(changes, ElementsAre(&bankMode, &bankMode));

    changes.clear();
    // The value and the link text both change here, but no event is sent. The Set() of Vip that
    // follows therefore finds nothing new to announce.
    bankMode.SetSilently(BankMode::Vip);
    EXPECT_EQ(bankMode.Value(), BankMode::Vip);
    EXPECT_EQ(bankMode.LinkString, "Vip");
    bankMode.Set(BankMode::Vip);
    EXPECT_THAT(changes, IsEmpty()) << "equal to the silently stored value";
    bankMode.Set(static_cast<BankMode>(9));
    EXPECT_EQ(bankMode.LinkString, "9") << "a number without a member";

    // A list is the same value for as long as it is the same list.
    auto& tokens = Parameters().PlaycardUpgradeEvents;
    const auto& data = *Player.Data;
    // Copies of a SharedList refer to one list, so the parameter and this variable go on sharing
    // it.
    SharedList<const UpgradeTokenTemplate*> list = std::vector<const UpgradeTokenTemplate*>();
    tokens.Set(list);
    EXPECT_EQ(tokens.LinkString, "/");
    changes.clear();
    // Changes the list that the parameter already holds. Set() compares which list it is, not what
    // it contains, so it stays quiet; the forced set announces it and encodes the new content.
    list->push_back(&data.GetUpgradeTokenTemplate("Ivan_lvl_3"));
    tokens.Set(list);
    EXPECT_THAT(changes, IsEmpty());
    tokens.SetForced(list);
    // Each id is followed by a slash, after one leading slash: no ids give "/", one gives
    // "/Ivan_lvl_3/".
    EXPECT_EQ(tokens.LinkString, "/Ivan_lvl_3/");
    EXPECT_THAT(changes, ElementsAre(&tokens));

    Parameters().BattlePointSelected.Set({12, 10});
    EXPECT_EQ(Parameters().BattlePointSelected.LinkString, "(12,10)");
}

TEST_F(StateParametersTest, LinkTextsAreReadBackByTheRulesOfEachKind) {
    const auto& p = Parameters();
    EXPECT_EQ(Decode(p.BattlePointSelected, "(3,-4)"), std::pair(true, Point{3, -4}));
    // Spaces around the numbers are ignored. The next case shows that the brackets may be missing
    // and that a third number is dropped, while fewer than two numbers fail.
    EXPECT_EQ(Decode(p.BattlePointSelected, "( 12 , 10 )"), std::pair(true, Point{12, 10}));
    EXPECT_EQ(Decode(p.BattlePointSelected, "12,10,7"), std::pair(true, Point{12, 10}));
    EXPECT_EQ(Decode(p.BattlePointSelected, "(5)"), std::pair(false, Point{}));
    EXPECT_EQ(Decode(p.BattlePointSelected, "(a,1)"), std::pair(false, Point{}));

    EXPECT_EQ(Decode(p.SlotIndex, "2"), std::pair(true, 2));
    // SlotIndex refuses 0 even though its own default is written as "0", so that text does not
    // survive a round trip.
    EXPECT_EQ(Decode(p.SlotIndex, "0"), std::pair(false, 0));
    EXPECT_EQ(Decode(p.SlotIndex, "two"), std::pair(false, -1));
    // SlotId is looser than SlotIndex: it takes a negative number and surrounding spaces. The next
    // text is one above the largest 32-bit signed integer, 2147483647, and fails.
    EXPECT_EQ(Decode(p.SlotId, " -1 "), std::pair(true, -1));
    EXPECT_EQ(Decode(p.SlotId, "2147483648"), std::pair(false, 0));

    EXPECT_EQ(Decode(p.ItemType, "2"), std::pair(true, ItemType::Weapon));
    EXPECT_EQ(Decode(p.ItemType, "Weapon"), std::pair(false, ItemType::None)) << "written by name, read by number";
    // A failed reading leaves Spectator, which is not the parameter's default, NothingSelected.
    // Callers have to look at the result before using the value.
    EXPECT_EQ(Decode(p.BattleSelectedActionType, "Move"), std::pair(false, BattleActionType::Spectator));
    EXPECT_EQ(Decode(p.BankMode, "Gold"), std::pair(true, BankMode::Gold));
    // Names must match in case. Numbers may have spaces around them and need no named member, as 9
    // shows, as long as they fit in a byte: 255 is the largest.
    EXPECT_EQ(Decode(p.BankMode, "gold"), std::pair(false, BankMode{}));
    EXPECT_EQ(Decode(p.BankMode, " 3 "), std::pair(true, BankMode::Vip));
    EXPECT_EQ(Decode(p.BankMode, "9"), std::pair(true, static_cast<BankMode>(9)));
    EXPECT_EQ(Decode(p.BankMode, "256"), std::pair(false, BankMode{})) << "more than a byte";
    EXPECT_EQ(Decode(p.BankMode, "Gold,Bucks"), std::pair(false, BankMode{})) << "a list of names is no member";
    EXPECT_EQ(Decode(p.GangScreenMode, "SquadSelect"), std::pair(true, GangScreenMode::SquadSelect));
    // Case and surrounding spaces do not matter for a boolean, but a number is not accepted.
    EXPECT_EQ(Decode(p.IsPremiumPayment, " tRUE "), std::pair(true, true));
    EXPECT_EQ(Decode(p.IsPremiumPayment, "1"), std::pair(false, false));

    // Compares the ids, because each decoding gives a list of its own and two lists are equal only
    // when they are the same one.
    const auto tokenIds = [&](std::string_view text) {
        const auto [found, tokens] = Decode(p.PlaycardUpgradeEvents, text);
        std::vector<std::string> ids;
        for (const auto* token : *tokens) ids.push_back(token->Id);
        return std::pair(found, ids);
    };
    EXPECT_EQ(tokenIds("/"), std::pair(true, std::vector<std::string>{}));
    EXPECT_EQ(tokenIds("//"), std::pair(true, std::vector<std::string>{}));
    // The unknown id "x" is dropped and the rest is kept; the text still counts as found.
    EXPECT_EQ(tokenIds("/x/Thug_lvl_7/"), std::pair(true, std::vector<std::string>{"Thug_lvl_7"}));

    // The result points at the game data's own template, so comparing addresses is enough.
    EXPECT_EQ(Decode(p.CarTemplate, "Van").second, &Player.Data->GetCarTemplate("Van"));
    EXPECT_EQ(Decode(p.CarTemplate, "Nothing"), std::pair(false, static_cast<const CarTemplate*>(nullptr)));

    // Only the three records that never have a link text take the empty one.
    EXPECT_EQ(Decode(p.CommandExecutedEvent, "").first, false);
    EXPECT_EQ(Decode(p.UiSeasonFinishedEvent, "").first, false);
    // An empty text throws for these two, where the two records above merely report that nothing
    // was found.
    EXPECT_THROW(Decode(p.ItemsWithQuantity, ""), ArgumentNullException);
    EXPECT_THROW(Decode(p.ComicsName, ""), ArgumentNullException);
}

TEST_F(StateParametersTest, ASquadTextFillsTheSlotsOfItsFirstFourPlacesWithOwnedPlaycards) {
    // The new account owns Ivan, Ludmila, Bishop and VovevAvuvi, and the Van.
    if (!Core().ItemsCache) Core().ItemsCache = std::make_shared<ItemsCache>(Core());
    // The texts are matched against owned playcards, so the cache is filled before any of them is
    // read.
    Core().ItemsCache->FillData();
    const auto squad = [&](std::string_view text) {
        const auto [found, data] = Decode(Parameters().SquadData, text);
        std::vector<std::string> ids;
        // A dash stands for a slot without a playcard, so the result shows gaps as well as names.
        for (const auto& member : data->Squad) ids.push_back(member ? member->PlaycardTemplate->Id : "-");
        return std::tuple(found, data->CarTemplate ? data->CarTemplate->Id : "-", ids);
    };
    // Semicolons, spaces and commas all separate places, and they can be mixed in one text.
    EXPECT_EQ(squad("Ivan;Ludmila Bishop,VovevAvuvi"),
              std::tuple(true, "-", std::vector<std::string>{"Ivan", "Ludmila", "Bishop", "VovevAvuvi"}));
    // The empty piece between the two commas is not counted, which leaves five places: Van, Ivan,
    // Nobody, Ludmila, Bishop. The car takes no slot and the unknown name leaves no gap, so Ivan
    // and Ludmila get the first two slots. Bishop comes fifth and is left out, although two slots
    // are free.
    EXPECT_EQ(squad("Van,Ivan,,Nobody,Ludmila,Bishop"),
              std::tuple(true, "Van", std::vector<std::string>{"Ivan", "Ludmila", "-", "-"}))
        << "the fifth place has no slot";
    // The van stands sixth, so no car is set. The text still counts as found although nothing in
    // it matched.
    EXPECT_EQ(squad("Nobody,Nobody,Nobody,Nobody,Nobody,Van"),
              std::tuple(true, "-", std::vector<std::string>{"-", "-", "-", "-"}))
        << "nothing after the fifth is looked at";
}

}  // namespace
}  // namespace scorvex::test
