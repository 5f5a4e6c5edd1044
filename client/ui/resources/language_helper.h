#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "client/core/ui_helper.h"

namespace scorvex {

/// Chooses the player's language and keeps it, with the account and on the device. The game data knows languages by
/// culture ("pt-BR"), the device by code ("pt").
class LanguageHelper final : public UiHelper {
public:
    enum class LanguageKey : std::int32_t {
        Russian,
        Arabic,
        German,
        English,
        Spanish,
        French,
        Italian,
        Japanese,
        Korean,
        Dutch,
        Portuguese,
        Turkish,
        Chinese,
    };
    /// The code of each language that the game has texts in; Arabic has none.
    static const std::map<LanguageKey, std::string_view>& LanguageKeys();

    explicit LanguageHelper(scorvex::UiService& service);

    /// Takes a culture or a code, and switches the game data to it or to the nearest that it has.
    void SetCurrentLanguage(std::string_view lang, bool saveLanguage);
    const std::string& GetCurrentSelectedLanguage() const { return CurrentLanguage; }
    /// Grows with every switch, so that a drawing can tell whether its texts are of the current language.
    std::uint32_t LanguageChanges() const { return languageChanges_; }

    /// The code in a culture: its first two letters.
    static std::string LanguageConvertation(std::string_view value);
    /// The culture of a code; "en-US" for an unknown one.
    static std::string ConvertLanguageToGameDataFormat(std::string_view lang);

    /// The key of the device's preference, which is different for each build.
    static std::string GetLanguageKey();
    static void SaveLanguage(std::string_view lang);
    static std::string GetSavedLanguage();
    /// The saved code, else the one that the sign-in service or the device suggests.
    static std::string GetSystemLanguage();
    static std::string GetCountryFromSystemLanguage();
    /// Notes the language that the account brought with it.
    void SetSocialLanguage(std::string_view lang);
    /// For the screens that come before the game data.
    static bool UseRussianForPreloadedLocalization();

    /// Empty until one is set. It may be a language that the game data lacks.
    std::string CurrentLanguage;

private:
    void OnUiGameInitializedEvent();

    std::uint32_t languageChanges_ = 0;
};

}  // namespace scorvex
