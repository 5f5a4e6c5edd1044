/*
 * Judges split tests by the current UTC time, singly or as lists of the active and the ended. Both
 * checks share IsEndedAt, so at one moment no test is both; one that has yet to start can be
 * neither.
 */
#include "shared/data/strategy/split_tests.h"

#include "base/clock.h"
#include "base/failures.h"
#include "shared/data/game_data.h"

namespace scorvex {
namespace {

bool IsEndedAt(const SplitTest& test, DateTime now) {
    return test.ForceEnd || test.EndDate.value_or(DateTime::MaxValue) <= now;
}

}  // namespace

bool SplitTest::IsActive() const {
    // A single clock reading serves both bounds, so they are judged at the same moment.
    const DateTime now = Clock::UtcNow();
    return StartDate <= now && !IsEndedAt(*this, now);
}

bool SplitTest::IsEnded() const { return IsEndedAt(*this, Clock::UtcNow()); }

bool SplitTest::TestIsEnded(const GameData& gameData, const std::string& testId) {
    // An empty id is a caller's error, unlike an unknown one.
    if (testId.empty()) throw ArgumentNullException("testId");
    const SplitTest* test = gameData.FindSplitTest(testId);
    return test == nullptr || test->IsEnded();
}

std::vector<const SplitTest*> SplitTest::GetActiveSplitTests(const GameData& gameData) {
    return gameData.GetSplitTests().FindAll(&SplitTest::IsActive);
}

std::vector<const SplitTest*> SplitTest::GetEndedSplitTests(const GameData& gameData) {
    return gameData.GetSplitTests().FindAll(&SplitTest::IsEnded);
}

}  // namespace scorvex
