#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/content/data/source_node.h"

namespace scorvex::content {

/// The texts of all language files, by keys such as "ItemTemplate.Money.DisplayName".
class TextCatalog {
public:
    /// The language that a plain string is written in.
    static constexpr std::string_view SourceLanguage = "en-US";

    /// A text in each of several languages, ordered by language id.
    using Translations = std::map<std::string, SourceNode, std::less<>>;

    explicit TextCatalog(Mistakes& mistakes) : mistakes_(mistakes) {}

    /// Takes in a file that has a `Language`. Nested mappings join their keys with dots.
    void AddFile(const SourceNode& file);

    /// Adds one translation, unless the language is unknown or given already, or the text is empty.
    void Add(Translations& translations, std::string_view language, const SourceNode& text);
    /// Moves the translations of a key into `translations`.
    void Take(std::string_view key, Translations& translations);

    /// The texts in the source language whose keys begin with `prefix`, each named by the rest of its key.
    std::vector<SourceNode> SourceTexts(std::string_view prefix) const;

    /// Every text that nothing has taken is a mistake.
    void ReportLeftovers();

private:
    void AddTexts(const SourceNode& node, const std::string& key, std::string_view language);

    Mistakes& mistakes_;
    std::map<std::string, Translations, std::less<>> texts_;
};

}  // namespace scorvex::content
