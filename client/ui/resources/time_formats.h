#pragma once

#include <string>

#include "base/time_span.h"

namespace scorvex {

class GameData;

/// Durations as screens show them, with the unit words of the current language. Days count into the hours.
namespace UiTimeHelper {

/// "1h00m05s", "7m", "0s".
std::string ParseProcessTime(TimeSpan time, const GameData& gameData);
/// The same with blanks, and the unit words in `fontSize`; empty for less than a second.
std::string ParseProcessTime(TimeSpan time, const GameData& gameData, int fontSize);
/// "26:03:09"; never below zero.
std::string ParseTimeToRefresh(TimeSpan timeSpan);
/// The largest unit alone, up to months: "23 h".
std::string GetUltraShortTime(TimeSpan timeSpan, const GameData& gameData);

}  // namespace UiTimeHelper
}  // namespace scorvex
