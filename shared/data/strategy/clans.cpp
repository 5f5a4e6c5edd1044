/*
 * Turns the text patterns of clans into regexes on demand; the four getters share one helper, and
 * each keeps its own cache.
 */
#include "shared/data/strategy/clans.h"

#include "base/failures.h"

namespace scorvex {
namespace {

// Pattern and mode count only while the cache is empty. The returned reference points into the
// settings object and lives no longer than it.
const Regex& Compiled(std::optional<Regex>& cache, const Text& pattern, RegexMode mode) {
    if (!cache) {
        RequireNotNull(pattern, "pattern");
        cache.emplace(*pattern, mode);
    }
    return *cache;
}

}  // namespace

const Regex& ClanSettings::GetNameRegex() const { return Compiled(nameRegex_, NameRegex, RegexMode::Singleline); }

const Regex& ClanSettings::GetDescriptionRegex() const {
    return Compiled(descriptionRegex_, DescriptionRegex, RegexMode::Multiline);
}

const Regex& ClanSettings::GetMessageRegex() const {
    return Compiled(messageRegex_, MessageRegex, RegexMode::Multiline);
}

const Regex& ClanSettings::GetMessageOfTheDayRegex() const {
    return Compiled(messageOfTheDayRegex_, MessageOfTheDayRegex, RegexMode::Multiline);
}

}  // namespace scorvex
