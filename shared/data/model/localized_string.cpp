/*
 * Implements a text that holds one entry per language. `values_` runs parallel to a list of ids
 * sorted without regard to letter case: the shared default list while `keys_` is empty, the
 * object's own copy once a new id has been added. Lookups go through `IndexOf` and `LowerBound`,
 * so every write must keep the ids sorted and both lists equally long. An empty `values_` stands
 * for an absent field. The text on show is a copy taken by `SetLanguage`, apart from the stored
 * entries.
 */
#include "shared/data/model/localized_string.h"

#include <algorithm>
#include <cstdio>
#include <ranges>

#include <fmt/format.h>

#include "base/failures.h"
#include "base/text.h"
#include "base/type_info.h"

namespace scorvex {
namespace {

// Stands in for "no text" where a method returns a reference, so it has to outlive every call.
const Text noText;

class LocalizedStringInfo final : public NullableInfo {
public:
    LocalizedStringInfo() { AdoptOperationsOf<LocalizedString>(); }
    const TypeInfo& Content() const override { return TypeOf<std::string>(); }
    ConstRef Peek(const void* holder) const override {
        // Goes through `CurrentText` rather than `Value`, so that a missing text stays distinct
        // from an empty one.
        const Text& text = static_cast<const LocalizedString*>(holder)->CurrentText();
        return text ? RefTo(*text) : ConstRef{};
    }
};

void ReportMissingLanguage([[maybe_unused]] const LocalizedString& text, [[maybe_unused]] std::string_view languageId) {
#ifndef NDEBUG
    fmt::print(stderr, "Localized string '{}' doesn't contains text for '{}' language.\n", Join(", ", text.Keys()),
               languageId);
#endif
}

}  // namespace

LocalizedString LocalizedString::Create() {
    LocalizedString text;
    // A non-empty `values_` is what makes the object test true; `keys_` stays empty, which selects
    // the default ids.
    text.values_.resize(DefaultLanguageIds.size());
    return text;
}

const std::string& LocalizedString::Value() const { return OrEmpty(CurrentText()); }

const Text& LocalizedString::CurrentText() const {
    // A captured "" counts as present and is returned, so an unknown language shows as empty and
    // does not fall back to another one.
    if (currentValue_) return currentValue_;
    const auto first = std::ranges::find_if(values_, &Text::has_value);
    return first != values_.end() ? *first : noText;
}

void LocalizedString::SetLanguage(std::string_view languageId) {
    // An absent field stays absent and does not even record the language id.
    if (!*this) return;
    if (const auto index = IndexOf(languageId)) {
        // Copies the entry. If the language is known but has no text, the copy is absent and
        // `CurrentText` falls back to the first text there is.
        currentValue_ = values_[*index];
    } else {
        ReportMissingLanguage(*this, languageId);
        currentValue_ = "";
    }
    currentLanguageId_ = languageId;
}

const Text& LocalizedString::operator[](std::string_view languageId) const {
    const auto index = IndexOf(languageId);
    return index ? values_[*index] : noText;
}

void LocalizedString::Set(std::string_view languageId, Text text) {
    ThrowIfReadOnly();
    // Writing to an absent field makes it present, even when the text written is `nullopt`.
    if (!*this) values_.resize(DefaultLanguageIds.size());
    if (const auto index = IndexOf(languageId)) {
        values_[*index] = std::move(text);
        return;
    }
    // From here on the object needs its own id list, because an empty `keys_` would still mean the
    // default ids.
    if (keys_.empty()) keys_.assign(DefaultLanguageIds.begin(), DefaultLanguageIds.end());
    // Found before either list grows, since the search takes its length from `values_` and its ids
    // from `keys_`. With the default ids, "pl-PL" sorts after "nl-NL" (8) and before "pt-BR" (9),
    // so both inserts go to place 9.
    const auto place = static_cast<std::ptrdiff_t>(LowerBound(languageId));
    keys_.emplace(keys_.begin() + place, languageId);
    values_.insert(values_.begin() + place, std::move(text));
}

bool LocalizedString::Remove(std::string_view languageId) {
    // An unknown id returns before `Set` checks for read-only, so this throws only for a known id.
    if (!ContainsKey(languageId)) return false;
    Set(languageId, std::nullopt);
    return true;
}

bool LocalizedString::Remove(std::string_view languageId, const Text& text) {
    ThrowIfReadOnly();
    // An unknown id with an absent `text` passes `Contains`, as both sides are absent; the second
    // `Remove` then returns false.
    return Contains(languageId, text) && Remove(languageId);
}

void LocalizedString::Clear() {
    ThrowIfReadOnly();
    // Empties the entries without shrinking the list, so the ids stay and the object still tests
    // true.
    std::ranges::fill(values_, std::nullopt);
}

// The views point into `keys_` or the default list; adding a new id can invalidate those into
// `keys_`.
std::vector<std::string_view> LocalizedString::Keys() const {
    std::vector<std::string_view> keys;
    for (std::size_t i = 0; i < Count(); ++i) keys.push_back(KeyAt(i));
    return keys;
}

std::size_t LocalizedString::GetHashCode() const {
    // Folded like the equality, so that texts equal but for letter case hash alike.
    std::size_t sum = 0;
    // An absent text adds the hash of an empty string. The ids are left out, which still gives
    // equal objects equal hashes.
    for (const Text& text : values_) sum += IgnoreCaseHash()(OrEmpty(text));
    return sum;
}

bool LocalizedString::operator==(const LocalizedString& other) const {
    // Absent equals only absent: a missing text and "" differ.
    const auto sameText = [](const Text& a, const Text& b) { return a && b ? EqualsIgnoreCase(*a, *b) : a == b; };
    return std::ranges::equal(values_, other.values_, sameText) &&
           std::ranges::equal(Keys(), other.Keys(), IgnoreCaseEqual());
}

const TypeInfo& LocalizedString::DescribeType() {
    static const LocalizedStringInfo info;
    return info;
}

// `index` must be below `Count()`.
std::string_view LocalizedString::KeyAt(std::size_t index) const {
    return keys_.empty() ? DefaultLanguageIds[index] : std::string_view(keys_[index]);
}

// Binary search for the first id not before `languageId`; gives `Count()` when all come before it.
// It relies on the ids being sorted ignoring case.
std::size_t LocalizedString::LowerBound(std::string_view languageId) const {
    const auto positions = std::views::iota(std::size_t{0}, Count());
    const auto isBefore = [&](std::size_t index) { return CompareIgnoreCase(KeyAt(index), languageId) < 0; };
    return static_cast<std::size_t>(std::ranges::partition_point(positions, isBefore) - positions.begin());
}

std::optional<std::size_t> LocalizedString::IndexOf(std::string_view languageId) const {
    if (!*this) return std::nullopt;
    if (keys_.empty()) {
        // Nearly every id is spelt exactly like a default one, and then there is no need to fold case.
        const auto exact = std::ranges::find_if(DefaultLanguageIds, [&](std::string_view id) {
            return languageId.starts_with(id.front()) && languageId == id;
        });
        if (exact != DefaultLanguageIds.end()) return static_cast<std::size_t>(exact - DefaultLanguageIds.begin());
    }
    // Reached for added ids and for other spellings: "EN-us" misses the exact pass but lands on 2,
    // the place of "en-US".
    const std::size_t index = LowerBound(languageId);
    if (index < Count() && EqualsIgnoreCase(KeyAt(index), languageId)) return index;
    return std::nullopt;
}

void LocalizedString::ThrowIfReadOnly() const {
    if (isReadOnly_) throw InvalidOperationException("This LocalizedString is read-only and can't be changed.");
}

}  // namespace scorvex
