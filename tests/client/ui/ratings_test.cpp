// The league screen.

#include <gmock/gmock.h>

#include "client/ui/framework/state_machine.h"
#include "client/ui/resources/language_helper.h"
#include "client/ui/screens/ratings/ratings_canvas.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/cases.h"
#include "tests/client/ui/training_fixture.h"

namespace scorvex::test {
namespace {

using testing::IsEmpty;

class RatingsTest : public TrainingFixture {
protected:
    RatingsTest() {
        Machine().MoveToUiRatingsState();
        Settle();
    }
    UiRatingsCanvas& Ratings() const {
        return dynamic_cast<UiRatingsCanvas&>(Dereference(Canvases().FindCanvas("UiRatingsCanvas")));
    }
};

TEST_F(RatingsTest, StepsThroughTheRewardsOfEveryLeagueAndLooksRightInEachLanguage) {
    EXPECT_EQ(Ratings().SelectedRewardLeague(), 0);
    Ui.Click("Rewards/RightArrow");
    Ui.Click("Rewards/RightArrow");
    EXPECT_EQ(Ratings().SelectedRewardLeague(), 2);
    Ui.Click("Rewards/LeftArrow");
    EXPECT_EQ(Ratings().SelectedRewardLeague(), 1);
    for (const char* language : {"en-US", "ru-RU"}) {
        Core().UiService.UiHelper<LanguageHelper>().SetCurrentLanguage(language, true);
        for (const auto& [width, height] : {std::pair(1280, 720), std::pair(1920, 1080), std::pair(1024, 768)}) {
            Ui.Resize(width, height);
            Ui.Step(3);
            Ui.Screenshot(Format("ratings-{0}-{1}x{2}", language, width, height));
            EXPECT_THAT(Ui.CutLabels(), IsEmpty()) << language << " " << width << "x" << height;
        }
    }
}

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
