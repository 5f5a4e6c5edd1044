#include <gmock/gmock.h>

#include "client/ui/models/playcard_data.h"
#include "client/ui/widgets/ui_extensions.h"
#include "tests/support/client/ui_fixture.h"

namespace scorvex::test {
namespace {

TEST(ShortNumbersTest, CountInThousandsAndMillions) {
    for (const auto& [value, text] : std::initializer_list<std::pair<std::int32_t, const char*>>{
             {0, "0"}, {999, "999"}, {1'000, "1K"}, {1'500, "1K"}, {999'999, "999K"}, {1'500'000, "1M"}}) {
        EXPECT_EQ(UiExtensions::ToShortKString(value), text) << value;
    }
}

class ViewModelsTest : public UiFixture {
protected:
    ViewModelsTest() { Start(); }
};

TEST_F(ViewModelsTest, ASquadPacksItsMembersAndEmptiesTheSlotsBehind) {
    std::vector<Shared<PlaycardData>> cards;
    for (int i = 0; i < 4; ++i) cards.push_back(std::make_shared<PlaycardData>(Core()));
    SquadData squad;
    squad.SetSquad(nullptr, cards);
    EXPECT_THAT(squad.Squad, testing::ElementsAre(cards[0], cards[1], cards[2], cards[3]));

    squad.SetSquad(nullptr, {cards[0], nullptr, cards[2], cards[3]});
    EXPECT_THAT(squad.Squad, testing::ElementsAre(cards[0], cards[2], cards[3], nullptr));
    squad.SetSquad(nullptr, {cards[1]});
    EXPECT_THAT(squad.Squad, testing::ElementsAre(cards[1], nullptr, nullptr, nullptr));
}

}  // namespace
}  // namespace scorvex::test
