// Popup pages as the builders make them: rows before and after a change, their checks, and when two pages are equal;
// a gang's bonus lines.

#include "client/ui/popups/popup_data.h"

#include <gmock/gmock.h>

#include "client/ui/popups/popup_helper.h"
#include "shared/data/strategy/playcards.h"
#include "tests/support/world/shipped_content.h"

namespace scorvex::test {
namespace {

using Sign = UiPopupParameterData::DifferenceSign;

// Checks the data that popups are filled from, without a client or a screen. Pages are made by
// chained builder calls, each of which adds a block to the page and hands it on. The tests cover
// how a row words a change of value, which arguments the builders refuse, and how pages compare
// and hash. The last one turns a gang's effect entries into rich text with the help of the shipped
// game data.
TEST(PopupDataTest, ARowBeforeAndAfterAChangeShowsBothValuesAndTheSignedDifference) {
    struct Case {
        std::int32_t From, To;
        std::string_view Units;
        bool Inverted;
        std::string Left, Right, Difference;
        Sign Sign;
    };
    // The sign tells whether a change is good, not which way it goes. From 5 to 3 is -2, yet
    // `Inverted` makes it positive, and from -2 to 4 is +6 and negative. Units are appended as
    // given, so " m" keeps its space in "[-5 m]". No change gives an empty difference text rather
    // than "[+0%]".
    for (const auto& c : std::vector<Case>{
             {3, 5, "%", false, "3%", "5%", "[+2%]", Sign::Positive},
             {5, 3, "", true, "5", "3", "[-2]", Sign::Positive},
             {-2, 4, "", true, "-2", "4", "[+6]", Sign::Negative},
             {4, -1, " m", false, "4 m", "-1 m", "[-5 m]", Sign::Negative},
             {0, 0, "%", false, "0%", "0%", "", Sign::Zero},
         }) {
        const UiPopupParameterData row(UiSpriteData(), "Damage", c.From, c.To, c.Units, c.Inverted);
        EXPECT_TRUE(row.IsDefined);
        EXPECT_EQ(row.LeftValue, c.Left) << c.From << " to " << c.To;
        EXPECT_EQ(row.RightValue, c.Right) << c.From << " to " << c.To;
        EXPECT_EQ(row.DifferenceValue, c.Difference) << c.From << " to " << c.To;
        EXPECT_EQ(row.Difference, c.Sign) << c.From << " to " << c.To;
        // A row with two values leaves the single one empty.
        EXPECT_EQ(row.SingleValue, "");
    }
}

TEST(PopupDataTest, BuildersRefuseMissingTextsAndASixthRow) {
    // Runs a builder and returns the name of the argument it refused, or "no failure" if it took
    // them all. An exception of another type is not caught here and fails the test.
    const auto paramOf = [](const auto& build) {
        try {
            build();
        } catch (const ArgumentException& failure) {
            return failure.ParamName();
        }
        return std::string("no failure");
    };
    EXPECT_EQ(paramOf([] { (void)UiPopupParameterData(UiSpriteData(), "", "1"); }), "label");
    EXPECT_EQ(paramOf([] { (void)UiPopupParameterData(UiSpriteData(), "Level", ""); }), "singleValue");
    EXPECT_EQ(paramOf([] { (void)UiPopupParameterData(UiSpriteData(), "", 1, 2); }), "label");
    // Sprite, title and row are all missing here, and the sprite is the one reported, so it is
    // checked before the texts.
    EXPECT_EQ(paramOf([] { (void)UiPopupTitleItemData(UiSpriteData(), "", ""); }), "spriteData must be defined");
    // An empty picture with a colour given counts as a defined sprite, unlike a default
    // `UiSpriteData`. That lets the next checks get past the sprite to the texts.
    const UiSpriteData icon(PictureRef(), engine::Color::White());
    EXPECT_EQ(paramOf([&] { (void)UiPopupTitleItemData(icon, "", "Row"); }), "title");
    EXPECT_EQ(paramOf([&] { (void)UiPopupTitleItemData(icon, "Title", ""); }), "firstRow");
    // The conversion is stricter than the constructor above: it refuses an empty picture.
    EXPECT_EQ(paramOf([] { (void)ToUiSpriteData(PictureRef()); }), "sprite");
    EXPECT_TRUE(UiPopupTitleItemData(icon, "Title", "Row").IsDefined) << "the second row may be left out";

    UiPopupData page;
    // Fills the page to its limit of five rows, so that the next one is the first to be refused.
    for (int row = 1; row <= 5; ++row) page.AddParameter("Row", std::to_string(row));
    try {
        page.AddParameter("Row", "6");
        ADD_FAILURE() << "a sixth row was taken";
    } catch (const InvalidOperationException& failure) {
        EXPECT_STREQ(failure.what(),
                     "You already filled 5 popup parameters - extend popup if you want to show more params");
    }
    // The last row is still the fifth: the refusal comes before anything is added.
    EXPECT_EQ(page.PopupParameterData.back().SingleValue, "5");
}

TEST(PopupDataTest, APageIsDefinedByAnyBuilderAndEqualOnlyWithTheSamePriceObject) {
    EXPECT_FALSE(UiPopupData().IsDefined);
    auto page = UiPopupData().AddPopupMode(UiPopupMode::LockScreen).AddPopupMode(UiPopupMode::Default);
    EXPECT_TRUE(page.IsDefined) << "a page with no blocks is still a page";
    EXPECT_EQ(page.UiPopupMode, UiPopupMode::Default) << "a mode replaces the one before";
    // A currency block needs neither a sprite nor a positive amount, and keeps the minus sign.
    EXPECT_EQ(UiPopupData().AddCurrency(UiSpriteData(), -5).CurrencyData.Text, "-5");

    // Pages from this builder can differ only in the price object handed in.
    const auto build = [](Shared<ItemsWithQuantity> price) {
        return UiPopupData().AddTitle("Upgrade").AddDescription("Faster").AddPrice(std::move(price));
    };
    const Shared<ItemsWithQuantity> price = ItemsWithQuantity({{"Money", 100}});
    EXPECT_EQ(build(price), build(price));
    EXPECT_NE(build(price), build(ItemsWithQuantity({{"Money", 100}}))) << "prices compare as objects";
    // An empty caption that was set differs from one never set, so the two must not be stored
    // alike.
    EXPECT_NE(UiPopupData().AddCancelButtonText(""), UiPopupData()) << "a blank caption is not the default one";

    // A result nobody has filled in reads as a rejection, with index 0 and an undefined page.
    const UiPopupResult rejection;
    EXPECT_FALSE(rejection.IsAccepted);
    EXPECT_TRUE(rejection.IsRejected());
    EXPECT_EQ(rejection.DataIndex, 0);
    EXPECT_FALSE(rejection.PopupData.IsDefined);
}

TEST(PopupDataTest, EqualPagesHaveEqualCodesAndAChangeInAnyBlockTellsThemApart) {
    // Made once outside `full`, so that each page holds the same price object. A price made inside
    // would leave no two pages equal.
    const Shared<ItemsWithQuantity> price = ItemsWithQuantity({{"Money", 100}});
    const auto icon = [](float red) { return UiSpriteData(nullptr, engine::Color{red, 1, 1, 1}); };
    // Builds a new page at each call, so a change made to one cannot show in the next.
    const auto full = [&] {
        return UiPopupData()
            .AddTitle(icon(1), "Upgrade", "Level 2", "Level 3")
            .AddParameter(icon(1), "Damage", 10, 12, "hp")
            .AddParameter("Range", "4")
            .AddParameterDescription("Better")
            .AddCurrency(icon(1), 5)
            .AddDescription(icon(1), "Faster")
            .AddTimerData("Ends in", TimeSpan::FromMinutes(5))
            .AddTabText("First")
            .AddTabFirstSelection()
            .AddOkButtonText("Go")
            .AddOkButtonIcon(icon(1))
            .AddOkButtonStyle(UiButtonStyleEnum::Green)
            .AddCancelButtonText("No")
            .AddPrice(price);
    };
    EXPECT_EQ(full(), full());
    EXPECT_EQ(full().GetHashCode(), full().GetHashCode());
    EXPECT_EQ(UiPopupData().GetHashCode(), UiPopupData().GetHashCode());
    // Colours that compare equal have one code.
    EXPECT_EQ(UiSpriteData(nullptr, engine::Color{0.0f, 1, 1, 1}).GetHashCode(),
              UiSpriteData(nullptr, engine::Color{-0.0f, 1, 1, 1}).GetHashCode());

    // Each entry changes one thing on a full page. In "row value", for example, the damage row of
    // 10 to 12 gets "13" on its right while its difference text stays as it was. A field left out
    // of the comparison or of the code shows up under its entry's name.
    const std::pair<const char*, std::function<void(UiPopupData&)>> changes[] = {
        {"title icon", [&](UiPopupData& page) { page.PopupTitleItemData.SpriteData = icon(0.5f); }},
        {"title row", [](UiPopupData& page) { page.PopupTitleItemData.SecondRow = "Level 4"; }},
        {"row value", [](UiPopupData& page) { page.PopupParameterData[0].RightValue = "13"; }},
        {"row sign", [](UiPopupData& page) { page.PopupParameterData[0].Difference = {}; }},
        {"second row", [](UiPopupData& page) { page.PopupParameterData[1].SingleValue = "5"; }},
        {"rows text", [](UiPopupData& page) { page.PopupParametersDescription = "Worse"; }},
        {"currency", [](UiPopupData& page) { page.CurrencyData.Text = "6"; }},
        {"description", [](UiPopupData& page) { page.PopupDescriptionData.IsDefined = false; }},
        {"timer", [](UiPopupData& page) { page.PopupTimerData.EndTime = TimeSpan::FromMinutes(6); }},
        {"tab", [](UiPopupData& page) { page.IsFirstTab = false; }},
        {"mode", [](UiPopupData& page) { page.UiPopupMode = UiPopupMode::LockScreen; }},
        {"ok style", [](UiPopupData& page) { page.OkButtonStyle.reset(); }},
        {"cancel caption", [](UiPopupData& page) { page.CancelButtonText = ""; }},
        {"ok icon", [&](UiPopupData& page) { page.OkButtonSpriteData = UiSpriteData(); }},
        {"price object", [](UiPopupData& page) { page.AddPrice(ItemsWithQuantity({{"Money", 100}})); }},
        {"price getter", [](UiPopupData& page) { page.AddPriceGetter([] { return ItemsWithQuantity(); }); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        UiPopupData changed = full();
        change(changed);
        EXPECT_NE(changed, full());
        // Hashing in general lets unequal objects share a code. These fixed pairs are asked to
        // differ so that a field missing from the code is noticed.
        EXPECT_NE(changed.GetHashCode(), full().GetHashCode());
    }
}

TEST(PopupDataTest, AGangsBonusLinesReadEachEntryAndAnEntryNotOfTheirFormFailsNamingIt) {
    PlaycardSkinSet gang;
    gang.Id = "Ringers";
    // Entries are parted by ";", the label from its values by "$" and the three values by "/". The
    // doubled ";" makes an empty entry, which adds nothing to the result. Values are plain text,
    // so letters do as well as numbers.
    gang.EffectInfos = std::string("NoSuchText$1/2/3;;Other$a/b/c");
    // Both labels come out as written, and one entry follows the other with nothing between them.
    EXPECT_EQ(UiPopUpHelper::GetTribeDescription(gang, ShippedGameData()),
              "NoSuchText <color=#00FF00><size=36>1</size>/ <size=36>2</size>/ <size=36>3</size></color>"
              "Other <color=#00FF00><size=36>a</size>/ <size=36>b</size>/ <size=36>c</size></color>");
    // The first lacks its third value, the second has no "$" at all.
    for (const char* broken : {"Damage$1/2", "Damage"}) {
        // A good entry stands in front, so the failure must quote the broken entry alone and not
        // the whole string.
        gang.EffectInfos = std::string("Other$a/b/c;") + broken;
        try {
            (void)UiPopUpHelper::GetTribeDescription(gang, ShippedGameData());
            ADD_FAILURE() << broken << ": no failure";
        } catch (const InvalidOperationException& failure) {
            EXPECT_EQ(std::string(failure.what()),
                      std::string("The skin set 'Ringers' has an effect entry that is not 'label$two/three/four': '") +
                          broken + "'");
        }
    }
}

}  // namespace
}  // namespace scorvex::test
