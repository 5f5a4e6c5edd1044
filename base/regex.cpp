/*
 * Wraps ICU regular expressions: the constructor compiles a pattern once, and each match makes its
 * own matcher from it, with ICU's status codes turned into exceptions.
 */
#include "base/regex.h"

#include <fmt/format.h>
#include <unicode/regex.h>

#include "base/failures.h"

namespace scorvex {
namespace {

icu::UnicodeString ToUnicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8({text.data(), static_cast<std::int32_t>(text.size())});
}

std::uint32_t FlagsOf(RegexMode mode) {
    // Set in every mode, so that "\r" does not end a line for the dot, `^` or `$`.
    std::uint32_t flags = UREGEX_UNIX_LINES;
    if (mode == RegexMode::Singleline) flags |= UREGEX_DOTALL;
    if (mode == RegexMode::Multiline) flags |= UREGEX_MULTILINE;
    return flags;
}

}  // namespace

struct Regex::Compiled {
    std::unique_ptr<const icu::RegexPattern> Pattern;
};

Regex::Regex(std::string_view pattern, RegexMode mode) {
    UErrorCode status = U_ZERO_ERROR;
    auto compiled = std::make_shared<Compiled>();
    compiled->Pattern.reset(icu::RegexPattern::compile(ToUnicode(pattern), FlagsOf(mode), status));
    if (U_FAILURE(status)) {
        throw ArgumentException(fmt::format("Invalid pattern '{}': {}.", pattern, u_errorName(status)), "pattern");
    }
    compiled_ = std::move(compiled);
}

bool Regex::IsMatch(std::string_view text) const {
    // A temporary would be gone before `find` reads it.
    const auto input = ToUnicode(text);  // the matcher only points at it
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::RegexMatcher> matcher(compiled_->Pattern->matcher(input, status));
    // The status is tested before the matcher is used, and again below, because `find` can fail
    // too and that must not pass for "no match".
    const bool found = U_SUCCESS(status) && matcher->find(status);
    if (U_FAILURE(status)) {
        throw InvalidOperationException(fmt::format("Unable to match the pattern: {}.", u_errorName(status)));
    }
    return found;
}

}  // namespace scorvex
