/*
 * Turns durations into text for the screen. The process formats build a list of units in Parts and
 * join it, the refresh format is a fixed clock, and the ultra short one picks the largest unit and
 * drops the rest.
 */
#include "client/ui/resources/time_formats.h"

#include "base/text.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/game_data.h"

namespace scorvex::UiTimeHelper {
namespace {

std::int64_t WholeHours(TimeSpan time) { return time.Ticks / TimeSpan::TicksPerHour; }

/// The units from the largest to the smallest that is not zero. All but the first number have two digits.
template <class Decorate>
std::vector<std::string> Parts(TimeSpan time, const GameData& gameData, Decorate decorate) {
    const auto texts = gameData.LocalizationStrings();
    const bool hasHours = WholeHours(time) >= 1;
    const bool hasMinutes = time.Minutes() >= 1;
    const bool hasSeconds = time.Seconds() >= 1;

    std::vector<std::string> parts;
    const auto add = [&](std::int64_t number, const std::string& word) {
        parts.push_back(fmt::format("{:0{}}{}", number, parts.empty() ? 1 : 2, decorate(word)));
    };
    if (hasHours) add(WholeHours(time), texts.TimeHourShort());
    // Zero minutes are written only between hours and seconds: 3605 seconds give "1", "00" and
    // "05", while 3600 give the hour alone.
    if (hasMinutes || (hasHours && hasSeconds)) add(time.Minutes(), texts.TimeMinuteShort());
    // With nothing added so far, a zero duration gives 0 seconds.
    if (hasSeconds || parts.empty()) add(time.Seconds(), texts.TimeSecondShort());
    return parts;
}

}  // namespace

std::string ParseProcessTime(TimeSpan time, const GameData& gameData) {
    return Join("", Parts(time, gameData, std::identity()));
}

std::string ParseProcessTime(TimeSpan time, const GameData& gameData, int fontSize) {
    // Parts would give a zero here; this form shows nothing, also for a negative time.
    if (time.Ticks < TimeSpan::TicksPerSecond) return "";
    const auto sized = [&](const std::string& word) { return fmt::format("<size={}>{}</size>", fontSize, word); };
    return Join(" ", Parts(time, gameData, sized));
}

std::string ParseTimeToRefresh(TimeSpan timeSpan) {
    const auto time = std::max(timeSpan, TimeSpan::Zero);
    return fmt::format("{}:{:02}:{:02}", WholeHours(time), time.Minutes(), time.Seconds());
}

std::string GetUltraShortTime(TimeSpan timeSpan, const GameData& gameData) {
    const auto texts = gameData.LocalizationStrings();
    const auto text = [](int number, const std::string& word) { return fmt::format("{} {}", number, word); };
    // From 31 days on, whole months of 30 days are counted: 31 to 59 days give 1, 60 give 2, while
    // 30 days still read as days.
    if (timeSpan.Days() >= 31) return text(timeSpan.Days() / 30, texts.LeagueShortTimerMonth());
    if (timeSpan.Days() >= 1) return text(timeSpan.Days(), texts.TimeDayShort());
    if (timeSpan.Hours() >= 1) return text(timeSpan.Hours(), texts.TimeHourShort());
    if (timeSpan.Minutes() >= 1) return text(timeSpan.Minutes(), texts.TimeMinuteShort());
    return text(timeSpan.Seconds(), texts.TimeSecondShort());
}

}  // namespace scorvex::UiTimeHelper
