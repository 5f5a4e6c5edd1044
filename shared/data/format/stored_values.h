#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/date_time.h"
#include "base/time_span.h"

namespace scorvex {

/// The 128-bit decimal of the binary syntaxes: a 96-bit magnitude, a sign and a power-of-ten scale of 0 to 28.
class StoredDecimal {
public:
    StoredDecimal() = default;

    /// From the low, middle and high words of the magnitude and the flags word (scale in bits 16-23, sign in bit 31).
    static StoredDecimal FromWords(const std::array<std::uint32_t, 4>& words);
    /// Digits with an optional point, group separators and a leading or trailing sign; no exponent.
    static StoredDecimal Parse(std::string_view text);
    static StoredDecimal FromDouble(double value, int significantDigits);
    /// The words that `FromWords` takes.
    std::array<std::uint32_t, 4> Words() const;

    /// The nearest whole number; halves go to the even neighbour.
    __int128 Rounded() const;
    /// Every digit at the value's own scale: 1.50 stays "1.50".
    std::string ToString() const;
    bool IsZero() const { return magnitude_ == 0; }

private:
    unsigned __int128 magnitude_ = 0;
    int scale_ = 0;
    bool negative_ = false;
};

/// A wall-clock time together with its offset from UTC.
struct StoredDateTimeOffset {
    DateTime Clock;
    TimeSpan Offset;

    /// Refuses an offset that is not a whole number of minutes within 14 hours, and times outside the years 1 to 9999.
    static StoredDateTimeOffset FromTicks(std::int64_t clockTicks, std::int64_t offsetTicks);

    DateTime Utc() const;
    std::string ToString() const;
};

/// A date as the binary syntaxes store it. Refuses a kind above 2 and ticks outside the years 1 to 9999.
DateTime StoredDateTime(std::uint8_t kind, std::int64_t ticks);

}  // namespace scorvex
