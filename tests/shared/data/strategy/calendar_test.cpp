/*
 * Checks how seasons, split tests and tournaments place themselves in time. Seasons and split
 * tests are run under a ManualClock that sets the current time or the offset from UTC, while
 * tournaments are handed the moment as an argument. Records are either filled in by hand or loaded
 * from small JSON collections when a lookup across records is needed. Most cases sit exactly on a
 * boundary or one tick beside it, because the rules differ there: a split test excludes its end,
 * and a tournament's time range includes it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/failures.h"
#include "shared/data/format/data_format.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/strategy_records.h"
#include "tests/support/base/manual_clock.h"

namespace scorvex {
namespace {

using testing::ElementsAre;
using testing::Field;
using testing::Pointee;

// All times fall on one day in UTC, so the device's offset has no effect on them.
DateTime At(int hour, int minute = 0) { return DateTime::Utc(2026, 3, 1, hour, minute); }

// Doubled braces are how fmt writes a literal one, so the text becomes {"Collections": {...}}
// around the argument. Validate is off, and the records list only the fields a test needs.
GameData Load(std::string_view collections) {
    return GameData(fmt::format(R"({{"Collections": {{{}}}}})", collections), DataFormat::Json, {.Validate = false});
}

// The start is given in UTC, so midnight plus 12 hours is 12:00 whatever the offset. The finish
// date has no zone and is taken as local: 20:00 at an offset of three hours is 17:00 UTC.
TEST(Season, DatesWithoutAZoneAreTheDevicesLocalTime) {
    ManualClock clock;
    clock.SetUtcOffset(TimeSpan::FromHours(3));
    Season season;
    season.StartDate = At(0);
    season.StartTime = TimeSpan::FromHours(12);
    season.FinishDate = DateTime::FromParts(2026, 3, 1);
    season.FinishTime = TimeSpan::FromHours(20);

    EXPECT_EQ(season.Start(), At(12));
    EXPECT_EQ(season.Finish(), At(17));
}

TEST(SplitTest, RunsFromItsStartUpToButExcludingItsEnd) {
    ManualClock clock;
    SplitTest test;
    test.StartDate = At(10);
    test.EndDate = At(12);
    // The record is captured by reference, so the later changes to EndDate and ForceEnd are seen
    // by the next call.
    const auto activeAndEndedAt = [&](DateTime now) {
        clock.SetUtcNow(now);
        return std::pair(test.IsActive(), test.IsEnded());
    };

    // Before its start a test is neither active nor ended, so the two answers are not opposites.
    EXPECT_EQ(activeAndEndedAt(At(10).AddTicks(-1)), std::pair(false, false));
    EXPECT_EQ(activeAndEndedAt(At(10)), std::pair(true, false));
    EXPECT_EQ(activeAndEndedAt(At(12)), std::pair(false, true));
    // Without an end date it runs on without limit, and only ForceEnd, which overrules the dates,
    // ends it.
    test.EndDate.reset();
    EXPECT_EQ(activeAndEndedAt(At(12).AddYears(100)), std::pair(true, false));
    test.ForceEnd = true;
    EXPECT_EQ(activeAndEndedAt(At(11)), std::pair(false, true));
}

// The planned test appears in neither list. An id that no record has counts as ended, so code that
// asks about a deleted test treats it as over, but an empty id is an error.
TEST(SplitTest, ListsTheActiveAndTheEndedAndCountsAnUnknownOneAsEnded) {
    const ManualClock clock(At(12));
    const GameData data = Load(R"("SplitTest": [
        {"Id": "running", "StartDate": "2026-01-01T00:00:00.000Z", "EndDate": null},
        {"Id": "over", "StartDate": "2026-01-01T00:00:00.000Z", "EndDate": "2026-02-01T00:00:00.000Z"},
        {"Id": "planned", "StartDate": "2027-01-01T00:00:00.000Z"}])");

    EXPECT_THAT(SplitTest::GetActiveSplitTests(data), ElementsAre(Pointee(Field(&SplitTest::Id, "running"))));
    EXPECT_THAT(SplitTest::GetEndedSplitTests(data), ElementsAre(Pointee(Field(&SplitTest::Id, "over"))));
    EXPECT_FALSE(SplitTest::TestIsEnded(data, "planned"));
    EXPECT_TRUE(SplitTest::TestIsEnded(data, "over"));
    EXPECT_TRUE(SplitTest::TestIsEnded(data, "removed"));
    EXPECT_THROW(SplitTest::TestIsEnded(data, ""), ArgumentNullException);
}

// The tournament runs from 10:00 to 12:30 on a single day. Both phase periods are left unset for
// each test to fill in.
class TournamentPhases : public testing::Test {
protected:
    TournamentPhases() {
        tournament.StartDate = tournament.EndDate = At(0);
        tournament.StartTime = TimeSpan::FromHours(10);
        tournament.EndTime = TimeSpan::FromHours(12.5);
    }

    Tournament tournament;
};

// One cycle lasts 50 + 10 = 60 minutes. The last moment of a game phase still belongs to it, so
// 10:50 is Running and one tick later is Halting, whereas 11:00 already opens the next game. At
// 12:05 the game would last until 12:50 and is cut to the end at 12:30. Once finished, the phase
// ends at the moment asked about.
TEST_F(TournamentPhases, GameAndHaltAlternateUntilTheEnd) {
    using enum TournamentStatus;
    tournament.GamePhasePeriod = TimeSpan::FromMinutes(50);
    tournament.HaltPhasePeriod = TimeSpan::FromMinutes(10);

    for (const auto& [now, status, end] : {std::tuple{At(9, 59), Pending, At(10)},
                                           {At(10), Running, At(10, 50)},
                                           {At(10, 50), Running, At(10, 50)},
                                           {At(10, 50).AddTicks(1), Halting, At(11)},
                                           {At(11), Running, At(11, 50)},
                                           {At(12, 5), Running, At(12, 30)},
                                           {At(12, 30), Finished, At(12, 30)},
                                           {At(14), Finished, At(14)}}) {
        const auto phase = tournament.GetCurrentPhaseStatus(now);
        EXPECT_EQ(phase.Status, status) << now.ToString("o");
        EXPECT_EQ(phase.End, end) << now.ToString("o");
    }
    // The range still includes 12:30, although the phase is already Finished at that moment.
    EXPECT_TRUE(tournament.InTimeRange(At(12, 30)));
    EXPECT_FALSE(tournament.InTimeRange(At(12, 30).AddTicks(1)));
}

// With both periods at zero the cycle has no length to divide by. The failure comes before, during
// and after the tournament alike, so callers cannot rely on the time to avoid it. In C++ an
// integer division by zero is undefined and may stop the process, hence the exception.
TEST_F(TournamentPhases, AnEmptyCycleFailsInsteadOfTrapping) {
    for (const DateTime now : {At(9), At(11), At(14)}) {
        EXPECT_THROW(tournament.GetCurrentPhaseStatus(now), DivideByZeroException) << now.ToString("o");
    }
}

// Rank 3 lies in bands 2 and 3, and the earlier in the list pays. The last rewarded rank is the
// highest RankMax, 10, even though its band comes first. Ranks 0, 4 and 11 fall in no band and
// give null, whereas a tournament with no reward list throws.
TEST(Tournament, TheFirstBandThatHoldsARankPays) {
    const GameData data = Load(R"("ItemTemplate": [{"Id": "Money"}], "Tournament": [{"Id": "bare"},
        {"Id": "cup", "Rewards": [
            {"Id": 1, "RankMin": 5, "RankMax": 10},
            {"Id": 2, "RankMin": 1, "RankMax": 3, "Items": [{"Id": 1, "Item": {"Id": "Money"}, "Quantity": 500}]},
            {"Id": 3, "RankMin": 3, "RankMax": 3}]}])");
    const Tournament& cup = data.GetTournament("cup");

    EXPECT_EQ(cup.LastRewardedRank(), 10);
    EXPECT_EQ(cup.GetReward(10), &data.GetTournamentReward(1));
    // This must stop the test when it fails, because the next line dereferences the reward.
    ASSERT_EQ(cup.GetReward(3), &data.GetTournamentReward(2));
    EXPECT_EQ(cup.GetReward(3)->ItemsDictionary().ToString(), "( Money: 500 )");
    for (const int rank : {0, 4, 11}) EXPECT_EQ(cup.GetReward(rank), nullptr) << rank;
    EXPECT_THROW(data.GetTournament("bare").GetReward(1), InvalidOperationException);
}

TEST(Tournament, CurrentAndNextAreFoundAmongThePublished) {
    // The hours are not padded, so they need two digits to form a valid time.
    const auto entry = [](std::string_view id, int from, int to, bool isPublished = true) {
        return fmt::format(R"({{"Id": "{}", "StartDate": "2026-03-01T00:00:00.000Z", "StartTime": "{}:00:00",
            "EndDate": "2026-03-01T00:00:00.000Z", "EndTime": "{}:00:00", "IsPublished": {}}})",
                           id, from, to, isPublished);
    };
    const GameData data =
        Load(fmt::format(R"("Tournament": [{}, {}, {}, {}, {}])", entry("a-late", 20, 21), entry("c-twin", 15, 16),
                         entry("b-twin", 15, 17), entry("noon", 11, 12), entry("secret", 13, 14, false)));
    const auto idsAt = [&](DateTime now) {
        const auto [current, next] = Tournament::FindCurrentAndNextTournamentByTime(data, now);
        return fmt::format("{}, {}", current ? current->Id : "none", next ? next->Id : "none");
    };

    // At 12:00 the noon tournament is still current, since its end is included. The unpublished
    // one is passed over at 13:00. The twins both start at 15:00, and the two searches settle that
    // differently: b-twin is the next one beforehand, c-twin the current one at 15:00.
    EXPECT_EQ(idsAt(At(12)), "noon, b-twin");
    EXPECT_EQ(idsAt(At(13)), "none, b-twin");
    EXPECT_EQ(idsAt(At(15)), "c-twin, a-late");
    EXPECT_EQ(idsAt(At(22)), "none, none");
}

}  // namespace
}  // namespace scorvex
