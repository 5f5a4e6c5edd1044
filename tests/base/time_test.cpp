/*
 * Checks TimeSpan and DateTime, which count ticks of 100 nanoseconds, and then the clock that
 * supplies the current time. As with numbers, a TimeSpan text of the wrong form and one out of
 * range fail with different exceptions. The clock tests create a ManualClock, which stands in for
 * the device's clock behind the static Clock functions for as long as it exists.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "base/clock.h"
#include "base/failures.h"
#include "tests/support/base/manual_clock.h"

namespace scorvex {
namespace {

TEST(TimeSpan, UnitsRoundToWholeMilliseconds) {
    // 1.5 ms becomes 2 ms and -0.5 ms becomes -1 ms: halves go away from zero.
    EXPECT_EQ(TimeSpan::FromSeconds(0.0015).Ticks, 20'000);
    EXPECT_EQ(TimeSpan::FromMilliseconds(-0.5).Ticks, -10'000);
    EXPECT_EQ(TimeSpan::FromDays(1.5), TimeSpan::FromParts(1, 12, 0, 0));
    EXPECT_THROW(TimeSpan::FromDays(1e8), OverflowException);
    EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), ArgumentException);
    EXPECT_THROW(TimeSpan::MaxValue + TimeSpan{1}, OverflowException);
    // The least value is one tick larger in magnitude than the greatest, so it has no positive
    // counterpart.
    EXPECT_THROW(TimeSpan::MinValue.Duration(), OverflowException);
}

TEST(TimeSpan, ConstantFormReadsBack) {
    const std::pair<TimeSpan, const char*> cases[] = {
        {TimeSpan::Zero, "00:00:00"},
        {TimeSpan::FromHours(36), "1.12:00:00"},
        {TimeSpan::FromMilliseconds(-1500), "-00:00:01.5000000"},
        {TimeSpan::MaxValue, "10675199.02:48:05.4775807"},
        {TimeSpan::MinValue, "-10675199.02:48:05.4775808"},
    };
    for (const auto& [span, text] : cases) {
        EXPECT_EQ(span.ToString(), text);
        // Reading MinValue back needs the sign before the range check, since its digits alone
        // exceed MaxValue by one tick.
        EXPECT_EQ(TimeSpan::Parse(text), span) << text;
    }
}

TEST(TimeSpan, OtherForms) {
    // The number of parts decides their meaning: one is days, two are hours and minutes, and four
    // start with the days.
    EXPECT_EQ(TimeSpan::Parse(" 3 "), TimeSpan::FromDays(3));
    EXPECT_EQ(TimeSpan::Parse("1:30"), TimeSpan::FromMinutes(90));
    EXPECT_EQ(TimeSpan::Parse("1:2:3:4.5"), TimeSpan::FromParts(1, 2, 3, 4, 500));
    EXPECT_EQ(TimeSpan::FromParts(1, 2, 3, 4, 500).ToString("g"), "1:2:03:04.5");
    EXPECT_EQ(TimeSpan::FromSeconds(65).ToString("g"), "0:01:05");
    // In a custom format the separators have to be escaped or quoted. A single "f" gives one digit
    // of the fraction, here 2 out of .25.
    EXPECT_EQ(TimeSpan::FromSeconds(65.25).ToString("mm\\:ss'.'f"), "01:05.2");
    // Eight digits of a fraction would be finer than a tick, so the last text is refused.
    for (const auto* text : {"", "1.5", "1:", "1h", "--1", "1:2.5", "0:0:0.12345678"}) {
        EXPECT_THROW(TimeSpan::Parse(text), FormatException) << text;
    }
    // These are well formed, but a part or the total is too large. The last one is the magnitude
    // of MinValue without its minus.
    for (const auto* text : {"24:00:00", "0:60", "10675200", "99999999999999999999", "10675199.02:48:05.4775808"}) {
        EXPECT_THROW(TimeSpan::Parse(text), OverflowException) << text;
    }
}

TEST(DateTime, Calendar) {
    const auto moment = DateTime::Utc(2020, 2, 29, 23, 59, 58);
    EXPECT_EQ(moment.ToUnixSeconds(), 1'583'020'798);
    EXPECT_EQ(DateTime::FromUnixMilliseconds(1'583'020'798'000), moment);
    EXPECT_EQ(moment.DayOfWeek(), DayOfWeek::Saturday);
    EXPECT_EQ(moment.DayOfYear(), 60);
    EXPECT_EQ(moment.AddSeconds(2), DateTime::Utc(2020, 3, 1));
    // 2021 has no 29 February, so the day falls back to the last one of the month.
    EXPECT_EQ(moment.AddYears(1), DateTime::Utc(2021, 2, 28, 23, 59, 58));
    EXPECT_EQ(moment.AddMonths(-2).Date(), DateTime::Utc(2019, 12, 29));
    // Equality looks at the ticks alone, not at the kind.
    EXPECT_EQ(moment, moment.WithKind(DateTimeKind::Local));
    EXPECT_EQ(DateTime::FromParts(1, 1, 1).Ticks, 0);
    EXPECT_FALSE(DateTime::IsLeapYear(1900));
}

TEST(DateTime, StaysWithinItsRange) {
    EXPECT_THROW(DateTime::Utc(2021, 2, 29), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::MinValue - TimeSpan{1}, ArgumentOutOfRangeException);
    // The sum of the ticks exceeds even 64 bits, so it has to be caught before it wraps into the
    // valid range.
    EXPECT_THROW(DateTime::MaxValue + TimeSpan::MaxValue, ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::MinValue.AddMonths(-1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::UnixEpoch.AddDays(1e300), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::FromUnixSeconds(INT64_MAX), ArgumentOutOfRangeException);
}

TEST(DateTime, Formats) {
    const auto moment = DateTime::Utc(2020, 3, 5, 17, 4, 9).AddMilliseconds(120);
    const std::pair<const char*, const char*> cases[] = {
        {"G", "03/05/2020 17:04:09"},
        {"o", "2020-03-05T17:04:09.1200000Z"},
        {"r", "Thu, 05 Mar 2020 17:04:09 GMT"},
        {"yyyy-MM-ddTHH:mm:ss.fffZ", "2020-03-05T17:04:09.120Z"},
        {"d MMMM yy, h:mm tt", "5 March 20, 5:04 PM"},
        {"yyyyMMdd 's' ss.FFFF", "20200305 s 09.12"},
    };
    for (const auto& [format, text] : cases) {
        EXPECT_EQ(moment.ToString(format), text);
        // Compares texts and not moments, since some formats drop parts: "h:mm tt" loses the
        // seconds.
        EXPECT_EQ(DateTime::ParseExact(text, format).ToString(format), text);
    }
    // A moment of unspecified kind gets neither a "Z" nor an offset.
    EXPECT_EQ(DateTime::MaxValue.ToString("o"), "9999-12-31T23:59:59.9999999");
    EXPECT_EQ(DateTime::MinValue.ToString(), "01/01/0001 00:00:00");
    EXPECT_THROW(moment.ToString("q"), FormatException);
    EXPECT_THROW(moment.ToString("HH 'open"), FormatException);
}

TEST(DateTime, ExactParsingIsStrict) {
    constexpr auto format = "yyyy-MM-ddTHH:mm:ss.fffZ";
    const auto parsed = DateTime::ParseExact("2020-03-05T17:04:09.120Z", format);
    EXPECT_EQ(parsed, DateTime::Utc(2020, 3, 5, 17, 4, 9).AddMilliseconds(120));
    EXPECT_EQ(parsed.Kind, DateTimeKind::Utc);
    // The format fixes the number of digits, and neither a missing "Z" nor a trailing blank is
    // forgiven.
    for (const auto* text : {"2020-03-05T17:04:09Z", "2020-03-05T17:04:09.12Z", "2020-3-05T17:04:09.120Z",
                             "2020-02-30T17:04:09.120Z", "2020-03-05T17:04:09.120Z ", "2020-03-05T17:04:09.120", ""}) {
        EXPECT_THROW(DateTime::ParseExact(text, format), FormatException) << text;
    }
}

TEST(DateTime, ParsingTurnsAZoneIntoUtc) {
    // With an offset the moment moves to UTC: 01:00 at +03:30 is 21:30 of the day before. Digits
    // finer than a tick are cut off, not rounded. Without a zone the kind stays unspecified.
    const std::pair<const char*, const char*> cases[] = {
        {"2020-01-31", "2020-01-31T00:00:00.0000000"},
        {"2020-01-31 10:00", "2020-01-31T10:00:00.0000000"},
        {"2020-01-31T01:00:00.123456789+03:30", "2020-01-30T21:30:00.1234567Z"},
        {"01/31/2020 10:00:05", "2020-01-31T10:00:05.0000000"},
        {"Fri, 31 Jan 2020 10:00:05 GMT", "2020-01-31T10:00:05.0000000Z"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(DateTime::Parse(text).ToString("o"), expected);
    }
    // The fourth text is a valid local time, but in UTC it would lie an hour before the earliest
    // DateTime.
    for (const auto* text : {"soon", "2020-13-01", "2020-01-31T24:00", "0001-01-01T00:00+01:00", "2020-01-31T"}) {
        EXPECT_FALSE(DateTime::TryParse(text)) << text;
    }
}

TEST(Clock, LocalTimeFollowsTheClocksZone) {
    ManualClock clock(DateTime::Utc(2020, 1, 1, 2));
    clock.SetUtcOffset(TimeSpan::FromHours(-3.5));
    EXPECT_EQ(Clock::Now().ToString("o"), "2019-12-31T22:30:00.0000000-03:30");
    EXPECT_EQ(Clock::Now().ToUniversalTime(), Clock::UtcNow());
    // The offset would move this below the range, so the value stays at the minimum.
    EXPECT_EQ(DateTime::MinValue.ToLocalTime(), DateTime::MinValue);
}

TEST(Clock, AStopwatchIgnoresChangesOfTheDate) {
    {
        // The block ends the manual clock before the last check. The stopwatch must be created
        // after it, so that it measures by this clock.
        ManualClock clock;
        const Stopwatch stopwatch;
        clock.Advance(TimeSpan::FromSeconds(5));
        // Moves the date back by years without touching the elapsed time, which only Advance has
        // moved.
        clock.SetUtcNow(DateTime::Utc(1999, 1, 1));
        EXPECT_EQ(stopwatch.Elapsed(), TimeSpan::FromSeconds(5));
    }
    EXPECT_GT(Clock::UtcNow(), DateTime::Utc(2020, 1, 1)) << "the device's clock is back";
}

}  // namespace
}  // namespace scorvex
