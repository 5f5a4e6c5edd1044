// Popup pages as the builders make them: rows before and after a change, their checks, and when two pages are equal.

#include "client/ui/popups/popup_data.h"

#include <gmock/gmock.h>

namespace scorvex::test {
namespace {

using Sign = UiPopupParameterData::DifferenceSign;

TEST(PopupDataTest, ARowBeforeAndAfterAChangeShowsBothValuesAndTheSignedDifference) {
    struct Case {
        std::int32_t From, To;
        std::string_view Units;
        bool Inverted;
        std::string Left, Right, Difference;
        Sign Sign;
    };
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
        EXPECT_EQ(row.SingleValue, "");
    }
}

TEST(PopupDataTest, BuildersRefuseMissingTextsAndASixthRow) {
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
    EXPECT_EQ(paramOf([] { (void)UiPopupTitleItemData(UiSpriteData(), "", ""); }), "spriteData must be defined");
    const UiSpriteData icon(PictureRef(), engine::Color::White());
    EXPECT_EQ(paramOf([&] { (void)UiPopupTitleItemData(icon, "", "Row"); }), "title");
    EXPECT_EQ(paramOf([&] { (void)UiPopupTitleItemData(icon, "Title", ""); }), "firstRow");
    EXPECT_EQ(paramOf([] { (void)ToUiSpriteData(PictureRef()); }), "sprite");
    EXPECT_TRUE(UiPopupTitleItemData(icon, "Title", "Row").IsDefined) << "the second row may be left out";

    UiPopupData page;
    for (int row = 1; row <= 5; ++row) page.AddParameter("Row", std::to_string(row));
    try {
        page.AddParameter("Row", "6");
        ADD_FAILURE() << "a sixth row was taken";
    } catch (const InvalidOperationException& failure) {
        EXPECT_STREQ(failure.what(),
                     "You already filled 5 popup parameters - extend popup if you want to show more params");
    }
    EXPECT_EQ(page.PopupParameterData.back().SingleValue, "5");
}

TEST(PopupDataTest, APageIsDefinedByAnyBuilderAndEqualOnlyWithTheSamePriceObject) {
    EXPECT_FALSE(UiPopupData().IsDefined);
    auto page = UiPopupData().AddPopupMode(UiPopupMode::LockScreen).AddPopupMode(UiPopupMode::Default);
    EXPECT_TRUE(page.IsDefined) << "a page with no blocks is still a page";
    EXPECT_EQ(page.UiPopupMode, UiPopupMode::Default) << "a mode replaces the one before";
    EXPECT_EQ(UiPopupData().AddCurrency(UiSpriteData(), -5).CurrencyData.Text, "-5");

    const auto build = [](Shared<ItemsWithQuantity> price) {
        return UiPopupData().AddTitle("Upgrade").AddDescription("Faster").AddPrice(std::move(price));
    };
    const Shared<ItemsWithQuantity> price = ItemsWithQuantity({{"Money", 100}});
    EXPECT_EQ(build(price), build(price));
    EXPECT_NE(build(price), build(ItemsWithQuantity({{"Money", 100}}))) << "prices compare as objects";
    EXPECT_NE(UiPopupData().AddCancelButtonText(""), UiPopupData()) << "a blank caption is not the default one";

    const UiPopupResult rejection;
    EXPECT_FALSE(rejection.IsAccepted);
    EXPECT_TRUE(rejection.IsRejected());
    EXPECT_EQ(rejection.DataIndex, 0);
    EXPECT_FALSE(rejection.PopupData.IsDefined);
}

}  // namespace
}  // namespace scorvex::test
