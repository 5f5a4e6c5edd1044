/*
 * Computes the bounds of a season, converting each date to UTC before adding its time.
 */
#include "shared/data/strategy/leagues.h"

namespace scorvex {

DateTime Season::Start() const { return StartDate.ToUniversalTime() + StartTime; }

DateTime Season::Finish() const { return FinishDate.ToUniversalTime() + FinishTime; }

}  // namespace scorvex
