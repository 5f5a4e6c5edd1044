/*
 * Collects translated texts under dotted keys until they are claimed. AddFile flattens a language
 * file into the catalog, Take hands over the translations of a key and removes them, and
 * ReportLeftovers turns what remains into mistakes, so it belongs after the last Take. Texts pass
 * through Add both on the way in and on the way out, so the same checks catch a repeat at either
 * point.
 */
#include "tools/content/data/text_catalog.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/text.h"
#include "shared/data/model/localized_string.h"

namespace scorvex::content {
namespace {

bool CheckLanguage(std::string_view language, const SourcePosition& position, Mistakes& mistakes) {
    if (std::ranges::find(Languages::All, language) != Languages::All.end()) return true;
    mistakes.push_back(
        {position, fmt::format("'{}' is no language. Choose from: {}.", language, Join(", ", Languages::All))});
    return false;
}

}  // namespace

void TextCatalog::AddFile(const SourceNode& file) {
    // The caller has to make sure that the file has a `Language`, because the result of Find is
    // dereferenced at once.
    const auto& language = *file.Find("Language");
    // An unknown language drops the whole file here with one mistake, instead of one for each
    // text.
    if (!CheckLanguage(language.Text, language.Position, mistakes_)) return;
    for (const auto& member : file.Children) {
        if (&member != &language) AddTexts(member, member.Name, language.Text);
    }
}

void TextCatalog::AddTexts(const SourceNode& node, const std::string& key, std::string_view language) {
    if (!node.IsMapping()) return Add(texts_[key], language, node);
    for (const auto& member : node.Children) AddTexts(member, key + '.' + member.Name, language);
}

void TextCatalog::Add(Translations& translations, std::string_view language, const SourceNode& text) {
    if (!CheckLanguage(language, text.Position, mistakes_)) return;
    // A list or a null has no text either, so it is refused here as well.
    if (text.Text.empty()) {
        // An empty text would be shown as it is, where a missing one falls back to another language.
        mistakes_.push_back({text.Position, "A text belongs here. Leave out a language that has none."});
    } else if (const auto [earlier, isNew] = translations.emplace(language, text); !isNew) {
        mistakes_.push_back({text.Position, fmt::format("This text is already given in {} at {}.", language,
                                                        earlier->second.Position.ToString())});
    }
}

void TextCatalog::Take(std::string_view key, Translations& translations) {
    const auto entry = texts_.find(key);
    if (entry == texts_.end()) return;
    for (const auto& [language, text] : entry->second) Add(translations, language, text);
    // The key goes even when Add refused some of its texts, so that they are not reported a second
    // time as leftovers.
    texts_.erase(entry);
}

std::vector<SourceNode> TextCatalog::SourceTexts(std::string_view prefix) const {
    std::vector<SourceNode> found;
    for (const auto& [key, translations] : texts_) {
        const auto text = translations.find(SourceLanguage);
        if (key.starts_with(prefix) && text != translations.end()) {
            // With the prefix "Menu." the key "Menu.Start" gives a copy named "Start". Keys
            // already taken are gone from the catalog and do not show up.
            found.emplace_back(text->second).Name = key.substr(prefix.size());
        }
    }
    return found;
}

void TextCatalog::ReportLeftovers() {
    for (const auto& [key, translations] : texts_) {
        for (const auto& [language, text] : translations) {
            mistakes_.push_back({text.Position, fmt::format("'{}' names no text of any record.", key)});
        }
    }
}

}  // namespace scorvex::content
