#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scorvex {

class TypeInfo;

/// The ids of the languages that the game is written in.
struct Languages {
    static constexpr const char* ar_AE = "ar-AE";
    static constexpr const char* de_DE = "de-DE";
    static constexpr const char* en_US = "en-US";
    static constexpr const char* es_ES = "es-ES";
    static constexpr const char* fr_FR = "fr-FR";
    static constexpr const char* it_IT = "it-IT";
    static constexpr const char* ja_JP = "ja-JP";
    static constexpr const char* ko_KR = "ko-KR";
    static constexpr const char* nl_NL = "nl-NL";
    static constexpr const char* pt_BR = "pt-BR";
    static constexpr const char* ru_RU = "ru-RU";
    static constexpr const char* tr_TR = "tr-TR";
    static constexpr const char* zh_CN = "zh-CN";

    /// All of them, sorted.
    static constexpr std::array<std::string_view, 13> All = {ar_AE, de_DE, en_US, es_ES, fr_FR, it_IT, ja_JP,
                                                             ko_KR, nl_NL, pt_BR, ru_RU, tr_TR, zh_CN};
};

/// One text in every language, with that of the current language at hand.
/// Language ids ignore letter case. Default-constructed, it is a field that the data does not give: it tests false and
/// shows as empty.
class LocalizedString {
public:
    using OptionalText = std::optional<std::string>;
    static constexpr const auto& DefaultLanguageIds = Languages::All;

    /// A string that is present, with the default language ids and no text yet.
    static LocalizedString Create();

    explicit operator bool() const { return !values_.empty(); }

    /// The text to show; empty when there is none. Copy it to keep it over a language switch.
    const std::string& Value() const;
    /// The current language's text, else the first text in language order, else nothing.
    const OptionalText& CurrentText() const;
    const OptionalText& CurrentLanguageId() const { return currentLanguageId_; }
    /// Captures the text of a language; later writes do not show until the next call. An unknown id gives "".
    void SetLanguage(std::string_view languageId);

    /// The text stored for one language; nothing for an unknown id.
    const OptionalText& operator[](std::string_view languageId) const;
    /// Stores a text, adding the language id when it is new.
    void Set(std::string_view languageId, OptionalText text);
    /// Forgets a language's text but keeps its id. False for an unknown id.
    bool Remove(std::string_view languageId);
    /// Forgets the text only when it is the one given.
    bool Remove(std::string_view languageId, const OptionalText& text);
    void Clear();

    std::size_t Count() const { return values_.size(); }
    bool ContainsKey(std::string_view languageId) const { return IndexOf(languageId).has_value(); }
    /// False, and `text` absent, when the language is unknown or has no text.
    bool TryGetValue(std::string_view languageId, OptionalText& text) const {
        text = (*this)[languageId];
        return text.has_value();
    }
    /// Whether the language's text is exactly `text`, letter case included; two absent texts are alike.
    bool Contains(std::string_view languageId, const OptionalText& text) const { return (*this)[languageId] == text; }
    std::vector<std::string_view> Keys() const;
    const std::vector<OptionalText>& Values() const { return values_; }

    bool IsReadOnly() const { return isReadOnly_; }
    void SetReadOnly() { isReadOnly_ = true; }

    std::string ToString() const { return Value(); }
    std::size_t GetHashCode() const;
    /// Ids and texts compare ignoring letter case; the current language plays no part.
    bool operator==(const LocalizedString& other) const;

    /// To code that walks records, this is the current text or nothing.
    static const TypeInfo& DescribeType();

private:
    std::string_view KeyAt(std::size_t index) const;
    std::size_t LowerBound(std::string_view languageId) const;
    std::optional<std::size_t> IndexOf(std::string_view languageId) const;
    void ThrowIfReadOnly() const;

    std::vector<std::string> keys_;  // empty for as long as the ids are the default ones
    std::vector<OptionalText> values_;
    OptionalText currentValue_;
    OptionalText currentLanguageId_;
    bool isReadOnly_ = false;
};

}  // namespace scorvex
