// The daily quests screen: its rows, its countdown and a claim.

#include "shared/data/strategy/quests.h"

#include <functional>
#include <map>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "client/screens/quests/daily_quest_state.h"
#include "client/screens/quests/daily_quests_canvas.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/resources/language_helper.h"
#include "client/ui/widgets/daily_quest_element.h"
#include "engine/ui/box.h"
#include "engine/ui/label.h"
#include "shared/commands/execution_context.h"
#include "shared/commands/strategy/daily_quest_commands.h"
#include "shared/data/game_data.h"
#include "shared/world/strategy/events_tracker.h"
#include "shared/world/strategy/strategy_components.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "tests/support/client/hub_fixture.h"

namespace scorvex::test {
namespace {

// Opens the daily quests screen from the hub and compares its rows with the player's quests and
// the game data. The constructor refreshes the quests of the new account, and `Open` enters the
// hub and clicks through to the screen, after which `Quests` can find the canvas. `SetCounter`
// moves a quest's progress in the player's world. The client is offline in these tests, so a claim
// made by its button is refused, and a test that needs it granted runs the command on the player
// directly.
class QuestsTest : public HubFixture {
protected:
    QuestsTest() {
        Components().Add<UiDailyQuestsCanvas>();
        States.Add<UiDailyQuestState>();
        // A new account has its first quests once they are refreshed.
        Player.Run(RefreshDailyQuestsCommand());
    }

    void Open(const std::string& language = "en") {
        EnterHub(language);
        Ui.Click("QuestsButton");
        Settle();
        ASSERT_TRUE(Machine().IsCurrentState<UiDailyQuestState>());
    }
    UiDailyQuestsCanvas& Quests() { return *Canvases().FindCanvas<UiDailyQuestsCanvas>(); }
    // Reads the world anew at each call, so the order is that of the quests at that moment.
    std::vector<std::string> QuestIds() {
        std::vector<std::string> ids;
        for (const Entity& quest : Player.Helpers().DailyQuests.List())
            ids.push_back(quest.RequireComponent<DailyQuestComponent>().Id);
        return ids;
    }
    // Reads the text that the label holds, not the quest's data. The row must exist, as the index
    // is not checked.
    std::string Title(std::size_t row) {
        return Quests().Rows()[row]->GetNode().FindChild("Title")->GetComponent<engine::Label>()->Text;
    }
    // Progress is kept under a key made of the daily quest prefix and the quest's id. The change
    // runs inside `Apply`, which supplies the context that the tracker comes from.
    void SetCounter(std::string_view questId, std::int32_t value) {
        Player.Apply([&](ExecutionContext& context) {
            context.Get<EventsTracker>().ChangeCounterValue(
                std::string(EventsTracker::TRACKER_DAILY_QUEST_PREFIX) + std::string(questId), value);
        });
    }
};

TEST_F(QuestsTest, OfflineTheQuestsTakeTheFirstRowsInTheirOrderAndTheRestAreHidden) {
    Open();
    const auto ids = QuestIds();
    ASSERT_FALSE(ids.empty());
    const auto& rows = Quests().Rows();
    // There must be more rows than quests, or the loop over the hidden rows would have nothing to
    // check.
    ASSERT_GT(rows.size(), ids.size());
    // No social task while offline.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        EXPECT_TRUE(rows[i]->GetNode().IsActiveSelf()) << i;
        EXPECT_EQ(Title(i), Core().GameData().GetDailyQuest(ids[i]).Title.Value()) << i;
    }
    for (std::size_t i = ids.size(); i < rows.size(); ++i) EXPECT_FALSE(rows[i]->GetNode().IsActiveSelf()) << i;

    // A change of language rewrites the rows.
    const std::string english = Title(0);
    Core().UiService.UiHelper<LanguageHelper>().SetCurrentLanguage("ru-RU", false);
    Quests().OnLanguageChanged();
    // The title is read from the game data again, because its value follows the current language.
    EXPECT_EQ(Title(0), Core().GameData().GetDailyQuest(ids[0]).Title.Value());
    EXPECT_NE(Title(0), english);
    Core().UiService.UiHelper<LanguageHelper>().SetCurrentLanguage("en-US", false);
}

TEST_F(QuestsTest, TheCountdownShowsTheTimeToTheNextQuestsAndNothingBelowZero) {
    Open();
    const auto period = Core().GameData().DailyQuestSettings().UpdatePeriod;
    auto& player = Player.Player();
    // Sets the last refresh so that the next one is due in `left`: last refresh plus period equals
    // now plus `left`. With a period of 24 hours and 1 hour left, the last refresh lies 23 hours
    // back. Returns the time that the canvas worked out while it wrote the text.
    const auto at = [&](TimeSpan left) {
        player.LastDailyQuestRefreshTime = Now() + left.Ticks - period.Ticks;
        return Quests().UpdateTimerText();
    };
    // Compared to the tick, which relies on the clock standing still between the two reads.
    EXPECT_EQ(at(TimeSpan::FromHours(25) + TimeSpan::FromMinutes(3) + TimeSpan::FromSeconds(7)).Ticks,
              (TimeSpan::FromHours(25) + TimeSpan::FromMinutes(3) + TimeSpan::FromSeconds(7)).Ticks);
    // Hours run past 24 and are not turned into days.
    EXPECT_THAT(Ui.VisibleTexts(), testing::Contains("25:03:07"));
    // The returned time goes below zero while the text stops at it, so a caller can still tell
    // that the refresh is due.
    EXPECT_LT(at(TimeSpan::FromSeconds(-30)).Ticks, 0);
    EXPECT_THAT(Ui.VisibleTexts(), testing::Contains("0:00:00"));
    // Due, and the refresh is refused offline: the rows stay and it is tried again each second.
    Pass(2);
    EXPECT_EQ(Title(0), Core().GameData().GetDailyQuest(QuestIds()[0]).Title.Value());
}

TEST_F(QuestsTest, AFinishedQuestOffersItsRewardsAndTheClaimGrantsWhatTheRowShows) {
    StartClient();
    const auto ids = QuestIds();
    ASSERT_FALSE(ids.empty());
    const auto& quest = Core().GameData().GetDailyQuest(ids[0]);
    // With two rewards the later comparison also covers their order.
    ASSERT_GE(quest.Reward.size(), 2u) << "a quest that pays two things";
    // Set before the screen opens, so that the row is first filled with the quest already
    // finished.
    SetCounter(quest.Id, quest.CountToComplete);
    Open();
    auto& row = Quests().Rows()[0]->GetNode();
    EXPECT_TRUE(row.FindChild("Claim")->IsActiveSelf());
    EXPECT_FALSE(row.FindChild("Progress")->IsActiveSelf());
    // The amounts that the claim button shows, in its order.
    std::vector<std::string> shown;
    // Walks the tree depth first and gathers the labels in the order of the children. An inactive
    // node is left with all below it, so a hidden spare label does not count as shown. It is a
    // `std::function` because a lambda held by `auto` cannot call itself by name.
    const std::function<void(const engine::Node&)> collect = [&](const engine::Node& node) {
        if (!node.IsActive()) return;
        if (const auto* label = node.GetComponent<engine::Label>()) shown.push_back(label->Text);
        for (const engine::Node* child : node.Children()) collect(*child);
    };
    collect(*row.FindChild("Claim/Reward"));
    Ui.Screenshot("quests-claim");

    // Offline the claim is refused: nothing is granted and the row still offers it.
    std::map<std::string, std::int32_t> before;
    // The state before the claim, first to prove that the refusal changed nothing and then to
    // measure the grant.
    for (const auto& reward : quest.Reward) before[reward.Item->Id] = Player.Quantity(reward.Item->Id);
    Ui.Click(*row.FindChild("Claim"));
    Settle();
    for (const auto& [item, count] : before) EXPECT_EQ(Player.Quantity(item), count) << item;
    EXPECT_TRUE(row.FindChild("Claim")->IsActiveSelf());

    // Where it runs, it grants each amount shown, and nothing that the row does not show; the screen drops the quest.
    Player.Run(CompleteDailyQuestsCommand(quest.Id));
    std::vector<std::string> granted;
    for (const auto& reward : quest.Reward) {
        // The grant is the difference in quantity, written as text to match the labels: from 100
        // to 150 gives "50".
        granted.push_back(std::to_string(Player.Quantity(reward.Item->Id) - before.at(reward.Item->Id)));
    }
    EXPECT_EQ(shown, granted);
    // Refreshes the rows, so `shown` has to be collected before this.
    Quests().UpdateQuests();
    EXPECT_NE(Title(0), quest.Title.Value());
}

TEST_F(QuestsTest, AQuestThatTheGameDataLeavesWithoutARewardFailsTheScreenNamingIt) {
    StartClient();
    const auto ids = QuestIds();
    ASSERT_FALSE(ids.empty());
    const auto& quest = Core().GameData().GetDailyQuest(ids[0]);
    // Casts away the constness of the shipped list and reaches its base class, the only way here
    // to replace its records.
    auto& rewards = static_cast<DocumentList&>(const_cast<ReadOnlyList<Reward>&>(quest.Reward));
    const auto shipped = quest.Reward.Records();
    rewards = DocumentList(std::vector<const Document*>());
    // `Open` is not used, since it asserts that the screen is reached, and this screen is meant to
    // fail.
    EnterHub();
    Ui.Click("QuestsButton");
    Settle();
    // Put back before the check, so the game data is whole again whatever the check finds.
    rewards = DocumentList(shipped);
    EXPECT_THAT(TakeErrors(), testing::Contains(testing::HasSubstr("The daily quest " + quest.Id + " has no reward.")));
}

TEST_F(QuestsTest, LooksFinishedAtEverySizeAndInBothLanguages) {
    StartClient();
    const auto ids = QuestIds();
    ASSERT_GE(ids.size(), 3u);
    // One quest finished and another with a count of 3 give the shots both a claim and a progress.
    // The indexes 0 and 2 are why three quests are asked for.
    SetCounter(ids[0], Core().GameData().GetDailyQuest(ids[0]).CountToComplete);
    SetCounter(ids[2], 3);
    for (const auto* language : {"en", "ru"}) {
        for (const auto& [width, height] : {std::pair{1280, 720}, {1920, 1080}, {1024, 768}, {900, 1400}}) {
            // Resized before the screen opens, so each pass also covers building the rows at that
            // size.
            Ui.Resize(width, height);
            Open(language);
            Ui.Screenshot(fmt::format("quests-{}-{}x{}", language, width, height));
            EXPECT_THAT(Ui.CutLabels(), testing::IsEmpty()) << language << " " << width << "x" << height;
            // Each row shown lies whole inside the screen's width.
            for (const auto& row : Quests().Rows()) {
                // Hidden rows have no place on the screen that would be worth checking.
                if (!row->GetNode().IsActive()) continue;
                const engine::Rect area = engine::Box::Of(row->GetNode()).ScreenArea();
                EXPECT_GE(area.Min.X, 0) << language << " " << width << "x" << height;
                EXPECT_LE(area.Max.X, static_cast<float>(width)) << language << " " << width << "x" << height;
            }
            // Back to the hub, where the next pass finds the quests button again.
            Machine().MoveBack();
            Settle();
        }
    }
}

}  // namespace
}  // namespace scorvex::test
