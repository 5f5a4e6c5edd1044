/*
 * Turns versions into dotted text and back, where a -1 marks a number that was not given and so
 * decides how many numbers are printed.
 */
#include "base/version.h"

#include <algorithm>
#include <array>
#include <span>

#include "base/failures.h"
#include "base/number_text.h"
#include "base/text.h"

namespace scorvex {
namespace {

// A missing Build hides Revision too: {1, 2, -1, 7} counts as two numbers.
int CountFields(const Version& version) {
    if (version.Build < 0) {
        return 2;
    }
    return version.Revision < 0 ? 3 : 4;
}

}  // namespace

std::string Version::ToString() const { return ToString(CountFields(*this)); }

std::string Version::ToString(int fieldCount) const {
    if (fieldCount < 0 || fieldCount > CountFields(*this)) {
        throw ArgumentException("The version does not have that many numbers.", "fieldCount");
    }
    const std::array numbers{Major, Minor, Build, Revision};
    return Join(".", std::span(numbers).first(static_cast<std::size_t>(fieldCount)),
                [](std::int32_t number) { return NumberText(number); });
}

Version Version::Parse(std::string_view text) {
    const auto fields = Split(text, '.');
    // This must come before the transform, which would write past the four places of the array if
    // there were more fields.
    if (fields.size() < 2 || fields.size() > 4) {
        throw ArgumentException("A version has two to four numbers.", "text");
    }
    // "1.2" leaves both -1 in place and prints as "1.2" again, while "1.2.0" sets Build to 0 and
    // prints three numbers.
    std::array<std::int32_t, 4> numbers{0, 0, -1, -1};
    std::ranges::transform(fields, numbers.begin(), [](const std::string& field) {
        const auto number = ParseNumber<std::int32_t>(field);
        if (number < 0) {
            throw ArgumentOutOfRangeException("text", "The numbers of a version cannot be negative.");
        }
        return number;
    });
    return {numbers[0], numbers[1], numbers[2], numbers[3]};
}

std::optional<Version> Version::TryParse(std::string_view text) {
    // A failure that is not an Exception, such as std::bad_alloc, still reaches the caller.
    try {
        return Parse(text);
    } catch (const Exception&) {
        return std::nullopt;
    }
}

}  // namespace scorvex
