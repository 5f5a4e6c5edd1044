// The league screen.

#include <gmock/gmock.h>

#include "client/ui/screens/ratings/ratings_canvas.h"
#include "shared/data/strategy/cases.h"

namespace scorvex::test {
namespace {

TEST(RatingsRules, BadgesBarsAndRewardEstimates) {
    EXPECT_EQ(UiRatingsCanvas::LeagueSpriteIndex("Bronze"), 0);
    EXPECT_EQ(UiRatingsCanvas::LeagueSpriteIndex("Diamond"), 10);
    for (const auto* unknown : {"", "diamond", "Wood"}) EXPECT_EQ(UiRatingsCanvas::LeagueSpriteIndex(unknown), -1);

    EXPECT_FLOAT_EQ(UiRatingsCanvas::GetFillAmountForCards(50, 100), 336);
    EXPECT_FLOAT_EQ(UiRatingsCanvas::GetFillAmountForCards(250, 100), 672);
    EXPECT_FLOAT_EQ(UiRatingsCanvas::GetFillAmountForCards(-5, 100), 0);
    EXPECT_FLOAT_EQ(UiRatingsCanvas::GetFillAmountForCards(0, 0), 672);

    const auto text = [](std::int32_t min, std::int32_t max, std::optional<std::int32_t> variety) {
        CaseDropSlot slot;
        slot.QuantityMin = min;
        slot.QuantityMax = max;
        slot.Variationality = variety;
        return UiRatingsCanvas::QuantityText(slot);
    };
    EXPECT_EQ(text(1, 4, 2), "2 - 6");
    EXPECT_EQ(text(10, 20, 1), "11 - 21");
    EXPECT_EQ(text(3, 3, 5), "3");
    EXPECT_EQ(text(5, 10, std::nullopt), "5 - 10");
    EXPECT_EQ(text(5, 10, 0), "0");
}

}  // namespace
}  // namespace scorvex::test
