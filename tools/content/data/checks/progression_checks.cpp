/*
 * Tests the data behind player levels, training, counters, daily quests, seasons, leagues,
 * tournaments and forced bot battles. The groups run one after another and use no result of each
 * other, so their order decides only the order of the mistakes. An empty table is blamed on
 * `Global`, as it has no row to point at. A loop over a settings type passes silently when there
 * is no such record; `CheckNamedRecords` covers that case.
 */
#include <algorithm>

#include "base/failures.h"
#include "shared/data/strategy/strategy_records.h"
#include "tools/content/data/checks/city_checks.h"

namespace scorvex::content {
namespace {

// The messages below repeat this number and the next as plain text, so they have to change
// together.
constexpr std::int32_t TopPlayerLevel = 10;
constexpr std::int32_t LastForcedBattle = 31;

void CheckLevels(const Inspection& in) {
    const auto& rows = in.Data.GetDocuments<LevelTemplate>();
    in.Expect(!rows.empty(), in.Data.Global(), {}, "A new account needs a LevelTemplate.");
    std::int32_t level = 0;
    for (const auto& row : rows) {
        if (!in.Expect(row.Id == ++level, row, "Id", "Levels run from 1 without gaps.")) break;
        // `level` equals the id here, since the test above has passed. Rows 11 and 12 each get a
        // mistake of their own, because this test does not end the loop.
        in.Expect(level <= TopPlayerLevel, row, "Id", "Above player level 10, cases fall back to the loot of level 1.");
    }

    for (const auto& settings : in.Data.GetDocuments<TrainingSettings>()) {
        in.Expect(settings.ExperiencePerHour > 0, settings, "ExperiencePerHour", "ExperiencePerHour must be above 0.");
        // One test covers two fields, so no field is named and the record takes the blame.
        in.Expect(settings.HourTrainingCost && settings.HourTrainingSpeedupCost, settings, {},
                  "Training needs an HourTrainingCost and an HourTrainingSpeedupCost.");
        in.ExpectPeriod(settings.AdvertisementTrainingUpdatePeriod, settings, "AdvertisementTrainingUpdatePeriod");
    }
}

// Serves any record type with an `EventHandler`. It asks whether a handler is there, not what it
// yields, so one that is written as 0 passes.
template <class Counter>
void CheckHandlers(const Inspection& in) {
    for (const auto& counter : in.Data.GetDocuments<Counter>()) {
        in.Expect(bool(counter.EventHandler), counter, {}, "A counter needs an EventHandler, if only 0.");
    }
}

void CheckGoals(const Inspection& in) {
    CheckHandlers<Tracker>(in);
    CheckHandlers<Achievement>(in);
    CheckHandlers<DailyQuest>(in);

    const auto& sets = in.Data.GetDocuments<DailyQuestSet>();
    // Without the return, `sets.size() - 1` below would index outside an empty table.
    if (!in.Expect(!sets.empty(), in.Data.Global(), {}, "The game needs a DailyQuestSet.")) return;
    // The order of the rows matters: a set added at the end becomes the one that must have no
    // condition.
    const auto& last = sets[sets.size() - 1];
    in.Expect(!last.ActivationCondition, last, "ActivationCondition",
              "The last set of quests has no condition, so that every player gets one.");
}

void CheckSeasons(const Inspection& in) {
    for (const auto& settings : in.Data.GetDocuments<SeasonSettings>()) {
        in.Expect(!settings.Seasons.empty(), settings, "Seasons", "No match is rated without a season.");
    }
    for (const auto& season : in.Data.GetDocuments<Season>()) {
        // Compares addresses, so the top league has to be the very record that is listed. With no
        // Leagues at all there is nothing to match, so one test covers both halves of the message.
        const auto isTop = [&](const League& league) { return &league == season.TopLeague.Get(); };
        in.Expect(std::ranges::any_of(season.Leagues, isTop), season, "TopLeague",
                  "A season needs Leagues, and a TopLeague among them.");
    }
    for (const auto& league : in.Data.GetDocuments<League>()) {
        in.Expect(league.MinScore < league.MaxScore, league, "MaxScore", "A league's MaxScore is above its MinScore.");
        for (const auto& slot : league.CaseRewards) {
            in.Expect(slot.QuantityMin >= 1, slot, "QuantityMin", "A slot of a league's case gives at least 1.");
        }
    }
    for (const auto& settings : in.Data.GetDocuments<TournamentSettings>()) {
        in.Expect(settings.TournamentCase && settings.TournamentCaseCost, settings, {},
                  "Tournaments need a TournamentCase and a TournamentCaseCost.");
    }
}

bool HasSoundForcedBattles(const MatchmakingSettings& settings) {
    // A list that cannot be read makes the getter throw. Catching that here turns it into a
    // mistake at the field, and the other checks still run.
    try {
        const auto ordinals = settings.GetForcedBotBattles();
        // Looks at the two ends only, which relies on the numbers being in ascending order: 1, 5,
        // 31 passes, while 0, 5 fails at the front and 5, 32 at the back. The empty test comes
        // first because an empty list has no ends to read.
        return !ordinals.empty() && *ordinals.begin() >= 1 && *ordinals.rbegin() <= LastForcedBattle;
    } catch (const Exception&) {
        return false;
    }
}

}  // namespace

void CheckProgression(const Inspection& in) {
    CheckLevels(in);
    CheckGoals(in);
    CheckSeasons(in);
    for (const auto& settings : in.Data.GetDocuments<MatchmakingSettings>()) {
        in.Expect(HasSoundForcedBattles(settings), settings, "ForcedBotBattles",
                  "ForcedBotBattles lists at least one number, each from 1 to 31.");
    }
}

}  // namespace scorvex::content
