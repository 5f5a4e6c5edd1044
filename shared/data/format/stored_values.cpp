/*
 * Implements the decimal and date values that the binary syntaxes store. A decimal is a whole
 * magnitude divided by ten to the power of its scale, with the sign apart: -1.50 is 150, scale 2,
 * negative. Raw words, text and doubles are all brought to that form, and each path keeps the
 * magnitude within 96 bits and the scale within 0 to 28, which the rounding and printing code
 * relies on.
 */
#include "shared/data/format/stored_values.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "base/failures.h"
#include "base/number_text.h"
#include "base/text.h"

namespace scorvex {
namespace {

using Magnitude = unsigned __int128;

constexpr int MaxScale = 28;
constexpr Magnitude MaxMagnitude = (Magnitude{1} << 96) - 1;

// Exact up to an exponent of 38, the largest power of ten that 128 bits hold.
Magnitude PowerOfTen(int exponent) {
    Magnitude power = 1;
    while (exponent-- > 0) power *= 10;
    return power;
}

[[noreturn]] void ThrowTooLarge() { throw OverflowException("The value does not fit a decimal."); }

}  // namespace

StoredDecimal StoredDecimal::FromWords(const std::array<std::uint32_t, 4>& words) {
    const auto [low, middle, high, flags] = words;
    StoredDecimal value;
    value.magnitude_ = Magnitude{high} << 64 | Magnitude{middle} << 32 | low;
    value.scale_ = static_cast<int>(flags >> 16 & 0xFF);
    value.negative_ = flags >> 31 != 0;
    // Bits 0-15 and 24-30 of the flags must be zero. For 1.50 the flags are 0x00020000, and a
    // minus adds the top bit.
    if ((flags & 0x7F00FFFF) != 0 || value.scale_ > MaxScale) {
        throw ArgumentException("The flags of a decimal are not valid.", "flags");
    }
    return value;
}

std::array<std::uint32_t, 4> StoredDecimal::Words() const {
    const auto word = [&](int shift) { return static_cast<std::uint32_t>(magnitude_ >> shift); };
    const auto flags = static_cast<std::uint32_t>(scale_) << 16 | (negative_ ? 0x8000'0000U : 0U);
    return {word(0), word(32), word(64), flags};
}

StoredDecimal StoredDecimal::Parse(std::string_view text) {
    StoredDecimal value;
    text = TrimView(text);
    if (text.starts_with('-') || text.starts_with('+')) {
        value.negative_ = text.front() == '-';
        text.remove_prefix(1);
    } else if (text.ends_with('-') || text.ends_with('+')) {
        value.negative_ = text.back() == '-';
        text.remove_suffix(1);
    }

    bool hasDigits = false;
    bool inFraction = false;
    bool isFull = false;
    for (const char c : text) {
        // Commas are skipped only after a digit and before the point: "1,234.5" gives 12345 with
        // scale 1, while ",5" and "1.2,3" are refused.
        if (!inFraction && (c == '.' || (c == ',' && hasDigits))) {
            inFraction = c == '.';
            continue;
        }
        if (c < '0' || c > '9') throw FormatException();
        hasDigits = true;
        if (isFull) continue;
        const auto longer = value.magnitude_ * 10 + static_cast<unsigned>(c - '0');
        if (longer <= MaxMagnitude && value.scale_ < MaxScale) {
            value.magnitude_ = longer;
            value.scale_ += inFraction ? 1 : 0;
        } else if (inFraction) {
            // The first fraction digit that no longer fits rounds the last kept one, with 5 going
            // up. Later digits are still checked but no longer counted.
            isFull = true;
            if (c >= '5' && value.magnitude_ < MaxMagnitude) ++value.magnitude_;
        } else {
            ThrowTooLarge();
        }
    }
    if (!hasDigits) throw FormatException();
    return value;
}

StoredDecimal StoredDecimal::FromDouble(double value, int significantDigits) {
    // Written as a negation so that NaN is refused as well. The exact 96-bit limit is tested at
    // the end, once the scale is settled.
    if (!(std::abs(value) < 1e29)) ThrowTooLarge();
    const auto scientific = fmt::format("{:.{}e}", std::abs(value), significantDigits - 1);
    const auto exponentAt = scientific.find('e');

    auto result = Parse(std::string_view(scientific).substr(0, exponentAt));
    result.negative_ = value < 0;
    // The exponent shifts the scale. With 15 digits, 1234.5 prints as 1.23450000000000e+03: scale
    // 14 becomes 11, and stripping the zeros below leaves 12345 with scale 1.
    result.scale_ -= ParseNumber<std::int32_t>(scientific.substr(exponentAt + 1));
    if (result.scale_ < 0) {
        result.magnitude_ *= PowerOfTen(-result.scale_);
        result.scale_ = 0;
    } else if (result.scale_ > MaxScale) {
        // The cap keeps the power within 128 bits for tiny values such as 1e-300; dividing by
        // 10^28 already rounds their few digits to zero.
        const auto unit = PowerOfTen(std::min(result.scale_ - MaxScale, MaxScale));
        result.magnitude_ = (result.magnitude_ + unit / 2) / unit;
        result.scale_ = MaxScale;
    }
    for (; result.scale_ > 0 && result.magnitude_ % 10 == 0; --result.scale_) result.magnitude_ /= 10;
    if (result.magnitude_ > MaxMagnitude) ThrowTooLarge();
    return result;
}

__int128 StoredDecimal::Rounded() const {
    const auto unit = PowerOfTen(scale_);
    auto whole = magnitude_ / unit;
    const auto twiceTheRest = magnitude_ % unit * 2;
    // Doubling the rest compares it with one half without fractions: 2.5 leaves 5, doubled 10,
    // equal to the unit, and the even 2 stays; 3.5 becomes 4.
    if (twiceTheRest > unit || (twiceTheRest == unit && whole % 2 == 1)) ++whole;
    return negative_ ? -static_cast<__int128>(whole) : static_cast<__int128>(whole);
}

std::string StoredDecimal::ToString() const {
    // Padding to one digit more than the scale guarantees a digit before the point: 5 with scale 2
    // becomes "005", then "0.05".
    auto text = fmt::format("{:0{}}", magnitude_, scale_ + 1);
    if (scale_ > 0) text.insert(text.end() - scale_, '.');
    return negative_ && !IsZero() ? "-" + text : text;
}

StoredDateTimeOffset StoredDateTimeOffset::FromTicks(std::int64_t clockTicks, std::int64_t offsetTicks) {
    constexpr auto MaxOffset = 14 * TimeSpan::TicksPerHour;
    if (offsetTicks % TimeSpan::TicksPerMinute != 0 || offsetTicks < -MaxOffset || offsetTicks > MaxOffset) {
        throw ArgumentException("An offset from UTC must be whole minutes, within 14 hours.", "offset");
    }
    const StoredDateTimeOffset value{DateTime::FromTicks(clockTicks), TimeSpan::FromTicks(offsetTicks)};
    value.Utc();  // throws when the moment lies outside the calendar
    return value;
}

DateTime StoredDateTimeOffset::Utc() const { return (Clock - Offset).WithKind(DateTimeKind::Utc); }

std::string StoredDateTimeOffset::ToString() const {
    // The sign is taken from the ticks because an offset of minus 30 minutes has zero hours, which
    // carry no sign.
    return fmt::format("{} {}{:02}:{:02}", Clock.ToString(), Offset.Ticks < 0 ? '-' : '+', std::abs(Offset.Hours()),
                       std::abs(Offset.Minutes()));
}

DateTime StoredDateTime(std::uint8_t kind, std::int64_t ticks) {
    if (kind > static_cast<int>(DateTimeKind::Local))
        throw ArgumentException("The kind of a date is not valid.", "kind");
    return DateTime::FromTicks(ticks, DateTimeKind{kind});
}

}  // namespace scorvex
