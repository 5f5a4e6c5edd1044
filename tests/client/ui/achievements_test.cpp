// The achievements screen: the chain, its statuses, the chosen link's panel and the claim.

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "client/net/logging/memory_logs.h"
#include "client/screens/achievements/achievements_canvas.h"
#include "client/screens/achievements/achievements_state.h"
#include "client/ui/resources/colors.h"
#include "client/ui/resources/language_helper.h"
#include "client/ui/resources/resources.h"
#include "shared/commands/execution_context.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/quests.h"
#include "shared/world/strategy/events_tracker.h"
#include "tests/support/client/hub_fixture.h"

namespace scorvex::test {
namespace {

using enum AchievementStatus;

// Registers the screen's components and its state in the constructor, before a test enters the
// hub. A test then sets the player's progress with Finish or SetCounter, calls EnterHub once and
// Open, and reads the result through Screen(). Progress changed while the screen is up needs
// another Open to be shown for certain.
class AchievementsTest : public HubFixture {
protected:
    AchievementsTest() {
        Components().Add<UiAchievementsCanvas, UiAchievementsReelScroll, UiAchievementReelCell>();
        States.Add<UiAchievementsState>();
    }

    /// The shipped achievements in the order of the screen, the two last included.
    std::vector<const Achievement*> Ordered() const {
        std::vector<const Achievement*> all;
        for (const auto& achievement : Player.Data->GetAchievements()) all.push_back(&achievement);
        // The sort is stable, so achievements with the same IndexNumber keep the order of the
        // data. The pointers lead into Player.Data and are compared by address with the ones that
        // the screen shows.
        std::ranges::stable_sort(all, {}, &Achievement::IndexNumber);
        return all;
    }

    // Writes the achievement's own counter, whose key is the tracker's prefix followed by the Id.
    // The value replaces the one before rather than adding to it: the table test below passes 0 to
    // take a finish back.
    void SetCounter(const Achievement& achievement, std::int32_t value) {
        Player.Apply([&](ExecutionContext& context) {
            context.Get<EventsTracker>().ChangeCounterValue(
                std::string(EventsTracker::TRACKER_ACHIEVEMENT_PREFIX) + achievement.Id, value);
        });
    }
    // Being reached and being claimed are two separate facts: the counter at its target, and a
    // completion date under the Id. The date's value plays no part here, so a default one does.
    // Passing false does not remove a date set earlier; a test that reuses an achievement has to
    // remove it.
    void Finish(const Achievement& achievement, bool claimed) {
        SetCounter(achievement, achievement.CountToComplete);
        if (claimed) Player.Player().AchievementCompletionDates.Set(achievement.Id, DateTime{});
    }

    void Open() {
        // When the screen is already up, it is left for the main state first, so that entering it
        // builds the chain again from the player's present progress. The ASSERT at the end returns
        // from this helper alone, and the calling test goes on.
        if (Machine().IsCurrentState<UiAchievementsState>()) {
            Machine().MoveToUiMainState();
            Settle();
        }
        Machine().MoveToUiAchievementsState();
        Settle();
        ASSERT_TRUE(Machine().IsCurrentState<UiAchievementsState>());
    }

    void Shots(const std::string& language) {
        const auto all = Ordered();
        // One claimed and one waiting link ahead of the locked rest put three different looks into
        // every shot. This comes before the hub is entered, so the first opening already shows
        // them.
        Finish(*all[0], true);
        Finish(*all[1], false);
        EnterHub(language);
        Open();
        for (const auto& [width, height] : {std::pair{1280, 720}, {1920, 1080}, {1024, 768}}) {
            Ui.Resize(width, height);
            // A few frames pass after the resize, so that the labels are measured at the new size
            // and not at the one before.
            Ui.Step(5);
            EXPECT_THAT(Ui.CutLabels(), testing::IsEmpty()) << language << " " << width;
            Ui.Screenshot(fmt::format("achievements-{}-{}x{}", language, width, height));
        }
    }

    UiAchievementsCanvas& Screen() { return *Canvases().FindCanvas<UiAchievementsCanvas>(); }
    // Gives the statuses of the first count links. A shorter chain gives fewer, so a comparison
    // fails on the length instead of reading past the end.
    std::vector<AchievementStatus> Shown(std::size_t count) {
        std::vector<AchievementStatus> statuses;
        for (const auto& record : Screen().CurrentData()) {
            if (statuses.size() < count) statuses.push_back(record.AchievementStatus);
        }
        return statuses;
    }
};

// First checks a new player's chain against the data, then runs a table of progress through the
// same screen. The link to be dealt with next is the first unclaimed one; it is selected on
// opening, and whatever lies behind it is locked.
TEST_F(AchievementsTest, TheChainLeavesOutTheTwoLastAndLeadsFromTheFinishedToTheCurrentOne) {
    const auto all = Ordered();
    // More than six leaves at least five links in the chain after the two last are dropped, enough
    // for the four that the table looks at. It also keeps the unsigned size minus two from
    // wrapping round.
    ASSERT_GT(all.size(), 6u);
    EnterHub();
    Open();
    ASSERT_EQ(Screen().CurrentData().size(), all.size() - 2);
    for (std::size_t i = 0; i + 2 < all.size(); ++i) EXPECT_EQ(Screen().CurrentData()[i].Achievement, all[i]);
    EXPECT_THAT(Shown(3), testing::ElementsAre(Unlocked, Locked, Locked));
    EXPECT_EQ(Screen().SelectedIndex(), 0);

    // Finished holds one entry per link from the first, with 0 for one left untouched, and
    // Expected the first four statuses. In {2, 2} both links are reached, but the second stays
    // Locked until the first is claimed. In {1, 0, 1} the third was claimed, yet it shows Locked
    // because the second is still the current one.
    const struct {
        std::vector<int> Finished;  ///< 1 claimed, 2 waiting for its claim
        std::vector<AchievementStatus> Expected;
        std::int32_t Selected;
    } cases[] = {
        {{1, 1}, {Completed, Completed, Unlocked, Locked}, 2},
        {{1, 2}, {Completed, NeedToBeCompleted, Locked, Locked}, 1},
        {{2, 2}, {NeedToBeCompleted, Locked, Locked, Locked}, 0},
        {{1, 0, 1}, {Completed, Unlocked, Locked, Locked}, 1},
    };
    for (const auto& [finished, expected, selected] : cases) {
        // All four links are put back before a case, since Finish adds progress and dates but
        // takes none away. Without this the dates of {1, 1} would still count in {1, 2}.
        for (std::size_t i = 0; i < 4; ++i) {
            SetCounter(*all[i], 0);
            Player.Player().AchievementCompletionDates.Remove(all[i]->Id);
        }
        for (std::size_t i = 0; i < finished.size(); ++i) {
            if (finished[i]) Finish(*all[i], finished[i] == 1);
        }
        // The hub stays the same from case to case; going out to the main state and in again is
        // what makes the screen read the new progress.
        Open();
        EXPECT_EQ(Shown(4), expected) << testing::PrintToString(finished);
        EXPECT_EQ(Screen().SelectedIndex(), selected) << testing::PrintToString(finished);
        Ui.Screenshot("achievements-" + std::to_string(selected));
    }
}

TEST_F(AchievementsTest, TheChosenLinkShowsItsProgressOnABarThatNeverOverflows) {
    // Three of ten is 0.3, and 0.3 of the full width of 516 is 154.8. The next checks hold the
    // fraction between 0 and 1: 25 of 10 gives 1, and -4 of 10 gives 0. A target of 0 counts as
    // full, with no division by zero.
    EXPECT_FLOAT_EQ(UiAchievementsCanvas::BarFraction(3, 10) * UiAchievementsCanvas::FullBarWidth, 154.8f);
    EXPECT_FLOAT_EQ(UiAchievementsCanvas::BarFraction(25, 10), 1);
    EXPECT_FLOAT_EQ(UiAchievementsCanvas::BarFraction(-4, 10), 0);
    EXPECT_FLOAT_EQ(UiAchievementsCanvas::BarFraction(0, 0), 1);
    // The interval shrinks as the screen gets wider in proportion: 0.1 stays 0.1 at 4:3, becomes
    // about 0.0947 at 16:9 and about 0.0825 at 20:9.
    EXPECT_NEAR(UiAchievementsReelScroll::IntervalFor(0.1f, 16.0f / 9), 0.094667f, 1e-6);
    EXPECT_NEAR(UiAchievementsReelScroll::IntervalFor(0.1f, 2400.0f / 1080), 0.082533f, 1e-6);
    EXPECT_FLOAT_EQ(UiAchievementsReelScroll::IntervalFor(0.1f, 4.0f / 3), 0.1f);

    const auto all = Ordered();
    // A target of at least five makes the count of 3 set below a partial one, whatever numbers the
    // data holds. With a target of 5 the bar would be 0.6 of 516, or 309.6 wide.
    const auto target = std::ranges::find_if(all, [](const Achievement* a) { return a->CountToComplete >= 5; });
    ASSERT_NE(target, all.end());
    const auto index = static_cast<std::size_t>(target - all.begin());
    // Claiming every link before the target makes it the current one, so the screen opens on it
    // without any choice being made.
    for (std::size_t i = 0; i < index; ++i) Finish(*all[i], true);
    SetCounter(**target, 3);
    EnterHub();
    Open();
    ASSERT_EQ(Screen().SelectedIndex(), static_cast<std::int32_t>(index));
    ASSERT_TRUE(Screen().IsInfoShown());
    EXPECT_FALSE(Screen().IsClaimShown());
    EXPECT_EQ(Screen().ProgressText(), fmt::format("3/{}", (*target)->CountToComplete));
    EXPECT_FLOAT_EQ(Screen().BarWidth(), 3.0f / static_cast<float>((*target)->CountToComplete) * 516);
    EXPECT_THAT(Ui.VisibleTexts(), testing::Contains((*target)->Title.Value()));
    Ui.Screenshot("achievements-progress");

    // A change of language rewrites the chosen one's texts.
    const std::string english = (*target)->Title.Value();
    auto& languages = Core().UiService.UiHelper<LanguageHelper>();
    languages.SetCurrentLanguage("ru-RU", false);
    // The title's Value() follows the language in use at the moment of the call, so english was
    // copied before the switch. The screen has to be told before its labels change.
    Screen().OnLanguageChanged();
    const std::string russian = (*target)->Title.Value();
    EXPECT_THAT(Ui.VisibleTexts(), testing::Contains(russian));
    // The screen is not told of this switch back. The checks that follow read counts, widths and
    // node paths, none of which depend on the language.
    languages.SetCurrentLanguage("en-US", false);
    // If both languages gave the same title, finding the Russian one on the screen would prove
    // nothing.
    EXPECT_NE(russian, english);

    // A finished one, chosen from the left of the current one, shows its target twice and offers the way back.
    Screen().ReelScroll().UpdateSelection(0);
    Ui.Step(40);
    EXPECT_EQ(Screen().ProgressText(), fmt::format("{0}/{0}", all[0]->CountToComplete));
    EXPECT_FLOAT_EQ(Screen().BarWidth(), 516);
    // The current link lies to the right of link 0, so the right-hand button is there and the
    // left-hand one is not.
    EXPECT_NE(Ui.TryFind("UiAchievementsCanvas/ToCurrentRight"), nullptr);
    EXPECT_EQ(Ui.TryFind("UiAchievementsCanvas/ToCurrentLeft"), nullptr);
    Ui.Click("UiAchievementsCanvas/ToCurrentRight");
    Ui.Step(40);
    EXPECT_EQ(Screen().SelectedIndex(), static_cast<std::int32_t>(index));
}

// The chain is claimed in its order: one reached behind the current link is shown locked, with its progress and no
// claim.
TEST_F(AchievementsTest, ALinkReachedBehindTheCurrentOneIsShownLockedWithItsProgress) {
    const auto all = Ordered();
    // The first link is left unfinished, so it stays the current one although the second has
    // reached its target.
    Finish(*all[1], false);
    EnterHub();
    Open();
    ASSERT_THAT(Shown(3), testing::ElementsAre(Unlocked, Locked, Locked));
    // The screen opens on link 0, so the reached one has to be chosen by hand; the frames after it
    // let the reel arrive.
    Screen().ReelScroll().UpdateSelection(1);
    Ui.Step(40);
    ASSERT_EQ(Screen().SelectedIndex(), 1);
    EXPECT_TRUE(Screen().IsInfoShown());
    EXPECT_FALSE(Screen().IsClaimShown());
    EXPECT_EQ(Screen().ProgressText(), fmt::format("{0}/{0}", all[1]->CountToComplete)) << "reached";
    EXPECT_THAT(Ui.VisibleTexts(), testing::Contains(all[1]->Title.Value()));
    // HasSubstr also catches the first link's title inside a longer label, which a comparison of
    // whole texts would miss.
    EXPECT_THAT(Ui.VisibleTexts(), testing::Not(testing::Contains(testing::HasSubstr(all[0]->Title.Value()))))
        << "the panel tells the selected link alone";
    for (const auto& [width, height] : {std::pair{1280, 720}, {900, 1400}}) {
        Ui.Resize(width, height);
        Ui.Step(5);
        EXPECT_THAT(Ui.CutLabels(), testing::IsEmpty()) << width;
        Ui.Screenshot(fmt::format("achievements-behind-{}x{}", width, height));
    }
}

TEST_F(AchievementsTest, AClaimThatCannotRunIsNotCelebratedNorRepeated) {
    const auto all = Ordered();
    // The first one is claimable and, here, has no reward: choosing it claims it.
    auto& rewards = const_cast<ReadOnlyList<Reward>&>(all[0]->Reward);
    // Keeps the pointers to the rewards so that the shipped list can be put back. The list is
    // emptied by replacing its pointers; the rewards themselves are not touched.
    const auto kept = rewards.Records();
    static_cast<DocumentList&>(rewards) = DocumentList(std::vector<const Document*>{});
    Finish(*all[0], false);
    EnterHub();
    Open();
    // Thirty frames leave room for a claim that repeats itself to show up as a changed chain or an
    // error.
    Ui.Step(30);
    // Offline the command is refused: the chain stays as it was, and nothing is rebuilt over and over.
    EXPECT_THAT(Shown(2), testing::ElementsAre(NeedToBeCompleted, Locked));
    EXPECT_FALSE(Screen().IsClaimShown());
    EXPECT_FALSE(Player.Player().AchievementCompletionDates.Contains(all[0]->Id));
    // The reward has to be back before the screen is opened again, for a link with a reward waits
    // for the player to press Collect.
    static_cast<DocumentList&>(rewards) = DocumentList(kept);

    // With its reward the claim panel is offered instead, and a refused claim keeps it.
    Open();
    Ui.Step(3);
    ASSERT_TRUE(Screen().IsClaimShown());
    Ui.Click("UiAchievementsCanvas/Claim/Collect");
    Ui.Step(3);
    EXPECT_TRUE(Screen().IsClaimShown());
    Ui.Screenshot("achievements-claim");

    // A claim whose conditions fail names the first failed requirement, and nothing is sent.
    Player.Player().AchievementCompletionDates.Set(all[0]->Id, DateTime{});
    // The date was written behind the screen's back, so the panel still stands while the command's
    // condition no longer holds. The length of the log taken here limits the check to what the
    // click adds.
    const std::size_t before = MemoryLogs::Contents().size();
    Ui.Click("UiAchievementsCanvas/Claim/Collect");
    Ui.Step(3);
    EXPECT_THAT(MemoryLogs::Contents().substr(before),
                testing::HasSubstr("CompleteAchievement conditions failed IsAchievementNotComplete\n"));
}

TEST_F(AchievementsTest, TooFewAchievementsToListFailTheScreen) {
    auto& achievements = const_cast<ReadOnlyList<Achievement>&>(Player.Data->GetAchievements());
    // Cutting the shipped list to two leaves nothing to show, since the chain drops the last two.
    // The full list is put back before the errors are read.
    const auto kept = achievements.Records();
    static_cast<DocumentList&>(achievements) =
        DocumentList(std::vector<const Document*>(kept.begin(), kept.begin() + 2));
    EnterHub();
    // Moves without Open, which would insist that the screen came up.
    Machine().MoveToUiAchievementsState();
    Settle();
    static_cast<DocumentList&>(achievements) = DocumentList(kept);
    EXPECT_THAT(TakeErrors(), testing::Contains(testing::HasSubstr("allAchievements count <= 0")));
}

TEST_F(AchievementsTest, AnEquipmentRewardShowsItsPictureAndCountAndTheCellsAfterItFill) {
    const auto all = Ordered();
    auto& rewards = const_cast<ReadOnlyList<Reward>&>(all[0]->Reward);
    const auto kept = rewards.Records();
    Reward cap;
    cap.Item = Player.Data->FindItemTemplate("MarksmanCap");
    ASSERT_TRUE(cap.Item);
    // Equal ends are shown as the single number 1, not as a range.
    cap.QuantityMin = cap.QuantityMax = 1;
    // The list now holds the address of a local reward. The kept pointers go back as soon as the
    // cells have been filled, well before cap is destroyed.
    static_cast<DocumentList&>(rewards) = DocumentList(std::vector<const Document*>{&cap});
    EnterHub();
    Open();
    Ui.Step(5);
    static_cast<DocumentList&>(rewards) = DocumentList(kept);
    EXPECT_THAT(Ui.VisibleTexts(), testing::Contains("1"));
    EXPECT_GT(Screen().CurrentData().size(), 1u);
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

TEST_F(AchievementsTest, AGoodsRewardShowsItsRangeAndItsOwnPictureWhichNoGroupKeeps) {
    const auto all = Ordered();
    auto& rewards = const_cast<ReadOnlyList<Reward>&>(all[0]->Reward);
    const auto kept = rewards.Records();
    Reward chest;
    chest.Item = Player.Data->FindItemTemplate("ArmoredCase");
    ASSERT_TRUE(chest.Item);
    chest.QuantityMin = 1;
    chest.QuantityMax = 2;
    static_cast<DocumentList&>(rewards) = DocumentList(std::vector<const Document*>{&chest});
    EnterHub();
    Open();
    Ui.Step(5);
    static_cast<DocumentList&>(rewards) = DocumentList(kept);
    EXPECT_THAT(Ui.VisibleTexts(), testing::Contains("1-2"));
    const std::string path = *chest.Item->IconSet->Small->Path;
    EXPECT_FALSE(UiResourcesHelper::IsCached(path)) << "loaded for the cell alone";
    const engine::ListCell* first = nullptr;
    // The reel reuses its cells, so an inactive one may still carry an index. The cell wanted is
    // the active one for entry 0.
    for (auto* cell : Screen().ReelScroll().Cells()) {
        if (cell->DataIndex() == 0 && cell->GetNode().IsActiveSelf()) first = cell;
    }
    ASSERT_TRUE(first);
    const auto& picture = first->GetNode().FindChild("Tile/Reward/Item")->GetComponent<engine::Image>()->Picture;
    EXPECT_TRUE(picture);
    // A picture alone is not enough: the transparent sprite and the invalid image are pictures
    // too, and neither would show the case.
    EXPECT_NE(picture, UiResourcesHelper::TransparentSprite());
    EXPECT_NE(picture, UiResourcesHelper::InvalidImage());
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

TEST_F(AchievementsTest, EachLinkIsColouredByItsStatusAndTheChainStepsWithinItsEntries) {
    const auto all = Ordered();
    Finish(*all[0], true);
    Finish(*all[1], false);
    EnterHub();
    Open();
    Ui.Step(5);
    auto& chain = Screen().ReelScroll();
    ASSERT_EQ(chain.SelectedIndex(), 1) << "the claim";
    // Finds the active cell of an entry and throws when there is none, so a wrong index ends the
    // test with a message instead of a null reference.
    const auto cellAt = [&](std::int32_t index) -> engine::ListCell& {
        for (auto* cell : chain.Cells()) {
            if (cell->DataIndex() == index && cell->GetNode().IsActiveSelf()) return *cell;
        }
        throw std::out_of_range(fmt::format("no cell shows entry {}", index));
    };
    const auto colour = [](engine::ListCell& cell, std::string_view part) {
        return cell.GetNode().FindChild(part)->GetComponent<engine::Graphic>()->Color;
    };
    const auto black = engine::Color::Black();
    const auto white = engine::Color::White();
    // The rows are a claimed link, one waiting for its claim and a locked one. Colours are checked
    // even on parts that are switched off, such as the line of link 0. Arrows stands for the
    // Tile/Locked node.
    const struct {
        std::int32_t Index;
        engine::Color Line, Frame, Triangle;
        bool Wire, Glow, Arrows;
    } looks[] = {
        {0, UiColor::MainScreenGreen, black, black, false, false, false},
        {1, UiColor::MainScreenGreen, UiColor::MainScreenGreen, white, true, true, false},
        {2, UiColor::MidGrey, black, white, true, false, true},
    };
    for (const auto& look : looks) {
        auto& cell = cellAt(look.Index);
        EXPECT_EQ(colour(cell, "Wire/Line"), look.Line) << look.Index;
        EXPECT_EQ(colour(cell, "Tile/Frame"), look.Frame) << look.Index;
        EXPECT_EQ(colour(cell, "Marker"), look.Triangle) << look.Index;
        EXPECT_EQ(cell.GetNode().FindChild("Wire")->IsActiveSelf(), look.Wire) << look.Index;
        EXPECT_EQ(cell.GetNode().FindChild("Glow")->IsActiveSelf(), look.Glow) << look.Index;
        EXPECT_EQ(cell.GetNode().FindChild("Tile/Locked")->IsActiveSelf(), look.Arrows) << look.Index;
    }
    EXPECT_TRUE(cellAt(0).GetNode().FindChild("Tile/Reward/Item")->GetComponent<engine::Image>()->Grey)
        << "a finished link is grey";

    // Choices are kept within the chain; the wheel steps one entry per turn, and not before the first.
    const auto last = static_cast<std::int32_t>(Screen().CurrentData().size()) - 1;
    // A choice outside the chain is brought to the nearest end: -5 gives 0, and one past the last
    // gives the last. The final pair leaves the chain on entry 2, where the wheel starts.
    for (const auto& [asked, chosen] : {std::pair(-5, 0), {last + 1, last}, {2, 2}}) {
        chain.UpdateSelection(asked);
        Ui.Step(40);
        EXPECT_EQ(chain.SelectedIndex(), chosen) << asked;
    }
    // The wheel is read wherever the pointer is.
    const struct {
        const char* Over;
        float Notches;
        std::int32_t Chosen;
    } turns[] = {{"Chain", 1, 1}, {"Chain", 1, 0}, {"Chain", 1, 0}, {"Heading", -3, 1}, {"Chain", -0.005f, 1}};
    // From entry 2 the turns lead to 1, then 0, then stay at 0. Three notches the other way, made
    // over the heading, still move one entry, to 1. A turn of 0.005 is too small to move anything.
    for (const auto& [over, notches, chosen] : turns) {
        Ui.Wheel(Ui.Find(fmt::format("UiAchievementsCanvas/{}", over)), notches);
        Ui.Step(60);
        EXPECT_EQ(chain.SelectedIndex(), chosen) << notches;
    }
    EXPECT_EQ(Screen().SelectedIndex(), 1) << "the screen follows the chain's choice";
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

TEST_F(AchievementsTest, ShotsInEnglishInEverySize) { Shots("en"); }

TEST_F(AchievementsTest, ShotsInRussianInEverySize) { Shots("ru"); }

}  // namespace
}  // namespace scorvex::test
