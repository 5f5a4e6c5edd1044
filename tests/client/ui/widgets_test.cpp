// The small elements of the city's screens at their edges: a quest row without a reward or with one that has no icon,
// goals of nothing, leagues without a span, and cards pushed away from the point they stand on.

#include <gmock/gmock.h>

#include "client/ui/framework/ui_canvas.h"
#include "client/ui/resources/resources.h"
#include "client/ui/widgets/changers.h"
#include "client/ui/widgets/daily_quest_element.h"
#include "client/ui/widgets/labels.h"
#include "client/ui/widgets/rating_rows.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/quests.h"
#include "shared/data/strategy/rewards.h"
#include "tests/support/client/ui_fixture.h"

namespace scorvex {

/// Holds one of each element.
class UiWidgetsTestCanvas final : public UiCanvas {
public:
    static const RecordType& Table();
};

}  // namespace scorvex

#include "engine/scene/fields.h"

namespace scorvex {
SCORVEX_COMPONENT(UiWidgetsTestCanvas, UiCanvas)
}  // namespace scorvex

namespace scorvex::test {
namespace {

/// An icon label under the quest row.
std::string RewardLabel(std::string_view name) {
    return "  /" + std::string(name) +
           ":\n    UiIconLabel: {IconImageComponent: Icon, TextComponent: Text}\n"
           "    /Icon: {Box: {size: 48}, Image: {}}\n    /Text: {Label: {}}\n";
}

class WidgetsTest : public UiFixture {
protected:
    WidgetsTest() {
        AddCanvas<UiWidgetsTestCanvas>(
            "include: Widgets/Screen\nUiWidgetsTestCanvas:\n"
            "/Quest:\n"
            "  UiDailyQuestElement: {progressGroup: Progress, title: Title, description: Description, "
            "progressText: Progress/Text, progressImage: Progress/Bar, questImage: Picture, rewardIconLabel: Reward, "
            "rewardIconLabelCompleted: Claimed, completeQuestButton: Claim, glowTubeImage: Glow}\n"
            "  /Title: {Label: {}}\n  /Description: {Label: {}}\n"
            "  /Progress:\n    /Text: {Label: {}}\n    /Bar: {Image: {}}\n"
            "  /Picture: {Image: {}}\n  /Glow: {Image: {}}\n"
            "  /Claim:\n    include: Widgets/Button\n" +
            RewardLabel("Reward") + RewardLabel("Claimed") +
            "/League:\n"
            "  UiLeagueElement: {flatIcon: Flat, iconImage: Flat, scoreText: Score, spinningIcon: Spin, "
            "rawIconImage: Spin, currentsScoreText: Current, progressBarFill: Fill, renderTextureLeagueIcon: Spin}\n"
            "  /Flat: {Image: {}}\n  /Spin: {Image: {}}\n  /Score: {Label: {}}\n  /Current: {Label: {}}\n"
            "  /Fill: {Image: {}}\n"
            "/Mover: {UiTransformRadialMover: {distance: 20, rotation: 30, alpha: 0.5}}\n");
        Start();
        canvas_ = Canvases().CreateCanvas<UiWidgetsTestCanvas>();
        canvas_->Show();
        Settle();
    }

    engine::Node& Node(std::string_view path) const { return Dereference(canvas_->GetNode().FindChild(path)); }
    template <class T>
    T& Get(std::string_view path) const {
        return Dereference(Node(path).GetComponent<T>());
    }
    const std::string& Text(std::string_view path) const { return Get<engine::Label>(path).Text; }

    /// The quest pictures are not among the shipped art yet.
    void ForgetMissingQuestPictures() {
        Ui.Step();
        EXPECT_THAT(TakeErrors(), testing::Each(testing::HasSubstr("UiGraphics/DailyQuests/")));
    }

    engine::Handle<UiWidgetsTestCanvas> canvas_;
};

TEST_F(WidgetsTest, AQuestRowShowsItsFirstRewardAndAnIconOnlyWhereTheItemCanHaveOne) {
    const auto& gameData = Core().GameData();
    auto& row = Get<UiDailyQuestElement>("Quest");

    Reward reward;
    Achievement achievement;
    achievement.Id = "NoSuchAchievement";
    achievement.CountToComplete = 3;
    struct Case {
        const char* Item;
        std::int32_t Quantity;
        PictureRef Icon;
    };
    for (const Case& test : std::initializer_list<Case>{
             {"Money", 1200, UiResourcesHelper::LoadFlatIcon(UiFlatIcon::MoneyColor)},
             {"GoldCase", 1, UiResourcesHelper::InvalidImage()},
             {"Experience", 50, nullptr},
             {nullptr, 0, nullptr},
         }) {
        SCOPED_TRACE(test.Item ? test.Item : "no reward");
        if (test.Item) {
            reward.Item = &gameData.GetItemTemplate(test.Item);
            reward.QuantityMax = test.Quantity;
            achievement.Reward = {&reward};
        } else {
            achievement.Reward = {};
        }
        ASSERT_NO_THROW(row.SetAchievement(achievement));
        for (const char* label : {"Quest/Reward", "Quest/Claimed"}) {
            EXPECT_EQ(Get<engine::Image>(std::string(label) + "/Icon").Picture, test.Icon) << label;
            EXPECT_EQ(Text(std::string(label) + "/Text"), test.Item ? std::to_string(test.Quantity) : "") << label;
        }
        EXPECT_EQ(Text("Quest/Progress/Text"), "0/3");
    }
    ForgetMissingQuestPictures();
}

TEST_F(WidgetsTest, AQuestRowIsFinishedWhenItsCountIsReachedAndAGoalOfNothingIsReachedAtOnce) {
    auto& row = Get<UiDailyQuestElement>("Quest");
    struct Case {
        std::int64_t Progress;
        std::int32_t Count;
        const char* Text;
        float Fill;
    };
    for (const Case& test : std::initializer_list<Case>{
             {0, 5, "0/5", 0},
             {2, 8, "2/8", 0.25f},
             {7, 5, "5/5", 1},
             {0, 0, "0/0", 1},
         }) {
        SCOPED_TRACE(test.Text);
        row.UpdateProgress(test.Progress, test.Count);
        const bool isFinished = test.Fill == 1;
        EXPECT_EQ(Text("Quest/Progress/Text"), test.Text);
        EXPECT_EQ(Get<engine::Image>("Quest/Progress/Bar").FillAmount, test.Fill);
        EXPECT_EQ(Get<engine::Image>("Quest/Glow").IsEnabled(), isFinished);
        EXPECT_EQ(Node("Quest/Claim").IsActiveSelf(), isFinished);
        EXPECT_EQ(Node("Quest/Claimed").IsActiveSelf(), isFinished);
        EXPECT_EQ(Node("Quest/Progress").IsActiveSelf(), !isFinished);
        EXPECT_EQ(Node("Quest/Reward").IsActiveSelf(), !isFinished);
    }

    // The goals that are met outside the game count to 0.
    row.SetAchievement(Core().GameData().GetAchievement("OpenStore"));
    EXPECT_EQ(Text("Quest/Progress/Text"), "0/0");
    EXPECT_TRUE(Node("Quest/Claim").IsActiveSelf());
    ForgetMissingQuestPictures();
}

TEST_F(WidgetsTest, ALeagueBarShowsTheWayToTheNextAndIsFullWhereThereIsNoWayLeft) {
    auto& league = Get<UiLeagueElement>("League");
    struct Case {
        std::int32_t Score;
        std::int32_t Min;
        std::int32_t Next;
        float Fill;
    };
    for (const Case& test : std::initializer_list<Case>{
             {150, 100, 200, 0.5f},
             {50, 100, 200, 0},
             {300, 100, 200, 1},
             {100, 100, 100, 1},
             {0, 0, 0, 1},
         }) {
        SCOPED_TRACE(testing::Message() << test.Score << " of " << test.Min << ".." << test.Next);
        league.SetScore(test.Score, test.Min, test.Next, true);
        EXPECT_EQ(Get<engine::Image>("League/Fill").FillAmount, test.Fill);
        EXPECT_EQ(Text("League/Score"), std::to_string(test.Min));
        EXPECT_EQ(Text("League/Current"), std::to_string(test.Score));
    }
    EXPECT_TRUE(Node("League/Spin").IsActiveSelf());
    league.SetScore(0, 0, 100, false);
    EXPECT_FALSE(Node("League/Spin").IsActiveSelf());
    EXPECT_TRUE(Node("League/Flat").IsActiveSelf());
}

TEST_F(WidgetsTest, TheRadialMoverPushesCardsAwayFromThePivotLeavesOneOnItAndPutsAllBack) {
    auto& mover = Get<UiTransformRadialMover>("Mover");
    auto& right = engine::Node::Create("Right");
    right.SetPosition({50, 10, 0});
    auto& fading = right.AddComponent<engine::OpacityGroup>();
    fading.Alpha = 0.8f;
    auto& onPivot = engine::Node::Create("OnPivot");
    onPivot.SetPosition({0, 10, 0});

    mover.SetPivotPoint({0, 10, 0});
    mover.AddTarget(right);
    mover.AddTarget(onPivot);
    mover.AddTarget(right);
    mover.Enable();
    Ui.Step();

    EXPECT_EQ(right.LocalPosition(), engine::Vec3(70, 10, 0));
    EXPECT_NE(right.Rotation(), engine::Quat());
    EXPECT_FLOAT_EQ(fading.Alpha, 0.4f) << "added once";
    EXPECT_EQ(onPivot.LocalPosition(), engine::Vec3(0, 10, 0));
    EXPECT_EQ(onPivot.Rotation(), engine::Quat());

    mover.Disable();
    Ui.Step();
    EXPECT_EQ(right.LocalPosition(), engine::Vec3(50, 10, 0));
    EXPECT_EQ(right.Rotation(), engine::Quat());
    EXPECT_FLOAT_EQ(fading.Alpha, 0.8f);
    EXPECT_EQ(onPivot.LocalPosition(), engine::Vec3(0, 10, 0));
}

}  // namespace
}  // namespace scorvex::test
