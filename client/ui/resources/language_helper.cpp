/*
 * Picks the language of the interface and passes it to the game data, the precompiled strings and
 * the item cache. When the game is initialized, the account's language is used if it has one,
 * otherwise the one saved on the device, and failing that one derived from the sign-in service or
 * the device. `SetCurrentLanguage` is where a switch happens: it turns its input into a culture,
 * checks it against the supported languages, applies it and, on request, stores it. The account
 * keeps the whole culture and the device only the two-letter code, so values are converted as they
 * pass between the two.
 */
#include "client/ui/resources/language_helper.h"

#include "base/build_parameters.h"
#include "base/text.h"
#include "client/core/accounts/social_api.h"
#include "client/core/core_service.h"
#include "client/core/platform.h"
#include "client/net/bus/session_events.h"
#include "client/net/logging/game_log.h"
#include "client/ui/models/items_cache.h"
#include "engine/device/device.h"
#include "shared/data/game_data.h"
#include "shared/data/model/precompiled_strings.h"

namespace scorvex {
namespace {

constexpr std::string_view English = "en-US";

// No two entries may begin with the same two letters, since `FindCulture` returns the first match
// and would never reach the second.
constexpr std::string_view Cultures[] = {"ru-RU", "de-DE", "en-US", "es-ES", "fr-FR", "it-IT",
                                         "ja-JP", "ko-KR", "nl-NL", "pt-BR", "tr-TR", "zh-CN"};

/// Device languages whose country code is their own code in upper case.
constexpr std::string_view PlainCountries[] = {
    "af", "ar", "bg", "ca", "cs", "da", "de", "el", "en", "es", "et", "eu", "fi", "fo", "fr", "hu", "is", "it", "ja",
    "ko", "lt", "lv", "nl", "no", "pl", "pt", "ro", "ru", "sh", "sk", "sl", "sv", "th", "tr", "uk", "vi", "zh"};

/// The others. Accounts have these stored, so the odd ones stay.
constexpr std::pair<std::string_view, std::string_view> OtherCountries[] = {
    {"be", "BY"}, {"he", "IW"}, {"id", "IN"}, {"nb", "NO"}, {"nn", "NO"}, {"sr", "SH"}, {"hr", "SH"}, {"bs", "SH"}};

ILog& Log() { return GameLogManager::Default().GetLogger<LanguageHelper>(LogGroup::GameHelpers); }

engine::Preferences& Preferences() { return engine::Device::Current().GetPreferences(); }

// Matches two-letter codes only: "pt" finds "pt-BR", but "pt-BR" itself finds nothing, so callers
// shorten their value with `LanguageConvertation` first.
std::optional<std::string_view> FindCulture(std::string_view code) {
    for (const auto culture : Cultures) {
        if (culture.substr(0, 2) == code) return culture;
    }
    return std::nullopt;
}

bool IsRussianService(SocialService service) {
    return service == SocialService::vk || service == SocialService::ok || service == SocialService::qo;
}

/// The language whose texts a device language reads best in; English for any that the game has no texts in.
LanguageHelper::LanguageKey KeyOfDeviceLanguage(std::string_view code) {
    using enum LanguageHelper::LanguageKey;
    if (code == "ru" || code == "be" || code == "uk") return Russian;
    for (const auto& [key, known] : LanguageHelper::LanguageKeys()) {
        if (known == code) return key;
    }
    // The `using enum` above makes this the enumerator and hides the string constant of the same
    // name.
    return English;
}

// `at` cannot fail here: the key is Russian, English or one taken from the map itself.
std::string DeviceLanguage() {
    return std::string(LanguageHelper::LanguageKeys().at(KeyOfDeviceLanguage(engine::Device::SystemLanguage())));
}

std::string GetDefaultLanguage() {
    Log().Debug("coreService :GetDefaultLanguage ");
    const auto service = SocialAPI::Instance().CurrentService();
    if (IsRussianService(service)) return "ru-RU";
    if (service == SocialService::fb) return "";
    if (service == SocialService::googlePlay || service == SocialService::gameCenter) {
        return LanguageHelper::GetSystemLanguage();
    }
    return std::string(English);
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference and the views in it
// can be held.
const std::map<LanguageHelper::LanguageKey, std::string_view>& LanguageHelper::LanguageKeys() {
    using enum LanguageKey;
    static const std::map<LanguageKey, std::string_view> keys = {
        {Russian, "ru"},  {German, "de"}, {English, "en"}, {Spanish, "es"},    {French, "fr"},  {Italian, "it"},
        {Japanese, "ja"}, {Korean, "ko"}, {Dutch, "nl"},   {Portuguese, "pt"}, {Turkish, "tr"}, {Chinese, "zh"},
    };
    return keys;
}

// Only subscribes; `CurrentLanguage` is not chosen until the event arrives.
LanguageHelper::LanguageHelper(scorvex::UiService& service) : UiHelper(service) {
    MessageBroker::Ui.Receive<UiGameInitializedEvent>().Subscribe(*this,
                                                                  [this](const auto&) { OnUiGameInitializedEvent(); });
}

void LanguageHelper::OnUiGameInitializedEvent() {
    auto& account = CoreService.CustomState;
    if (account.ContainsKey(CustomStateKey::Language)) {
        const auto language = account.GetString(CustomStateKey::Language);
        SetSocialLanguage(language);
        SetCurrentLanguage(language, true);
    } else {
        // Saving here also writes the device's choice to the account, so the next start finds it
        // there and takes the first branch.
        SetCurrentLanguage(GetSavedLanguage(), true);
    }
    // Written only while the account has no value, so a later change of the device language leaves
    // the country as first recorded.
    if (Platform::IsMobileDevice && !account.ContainsKey(CustomStateKey::countryOriginal)) {
        account.SetCustomState(CustomStateKey::countryOriginal, GetCountryFromSystemLanguage());
    }
}

// Writes a log entry and changes nothing; the switch itself is the separate call to
// `SetCurrentLanguage`.
void LanguageHelper::SetSocialLanguage(std::string_view lang) {
    Log().DebugFormat("LanguageHelper: SetSocialLanguage {0}", lang);
}

void LanguageHelper::SetCurrentLanguage(std::string_view lang, bool saveLanguage) {
    Log().DebugFormat("coreService :Trying to SetCurrentLanguage {0}", lang);
    auto& gameData = CoreService.GameData();
    const auto isSupported = [&](const std::string& culture) {
        return std::ranges::count(gameData.SupportedLanguages(), culture) > 0;
    };

    auto culture = ConvertLanguageToGameDataFormat(lang);
    if (!isSupported(culture)) culture = GetDefaultLanguage();
    CurrentLanguage = culture;
    // Counts each call, even one that sets the same language again, so a changed number means that
    // texts may differ, not that they do.
    ++languageChanges_;
    if (isSupported(culture)) {
        // The game data and the precompiled strings hold separate texts, so both branches switch
        // the two together; otherwise a screen could mix languages.
        gameData.SetLanguage(culture);
        LocalizedStringsPrecompiled::SetLanguage(culture);
    } else {
        Log().Warn("coreService : SetCurrentLanguage failed with " + culture);
        gameData.SetLanguage(English);
        LocalizedStringsPrecompiled::SetLanguage(English);
    }

    // The cached records keep texts of their own.
    if (CoreService.ItemsCache) CoreService.ItemsCache->UpdateLanguage();

    // For Portuguese the account receives "pt-BR", while `SaveLanguage` shortens it and the device
    // receives "pt".
    if (saveLanguage) {
        CoreService.CustomState.SetCustomState(CustomStateKey::Language, CurrentLanguage);
        SaveLanguage(CurrentLanguage);
    }
    Log().Debug("coreService : SetCurrentLanguage " + culture);
}

std::string LanguageHelper::LanguageConvertation(std::string_view value) {
    return TruncateUtf16(Replace(value, "_", "-"), 2);
}

// Accepts cultures as well as codes and drops their region, so "en-GB" becomes "en-US" and "pt_PT"
// becomes "pt-BR". The result is always an entry of `Cultures`, though the game data may still not
// support it.
std::string LanguageHelper::ConvertLanguageToGameDataFormat(std::string_view lang) {
    return std::string(FindCulture(LanguageConvertation(lang)).value_or(English));
}

std::string LanguageHelper::GetLanguageKey() {
    return fmt::format("Language_{}_{}", BuildParameters::CodeHash, BuildParameters::CodeOrigin);
}

void LanguageHelper::SaveLanguage(std::string_view lang) {
    Preferences().SetString(GetLanguageKey(), LanguageConvertation(lang));
    Log().DebugFormat("LanguageHelper: SaveLanguage {0}", lang);
}

std::string LanguageHelper::GetSavedLanguage() {
    const bool isSaved = Preferences().HasKey(GetLanguageKey());
    // Without a saved key, `GetSystemLanguage` looks the preference up again, finds nothing and
    // moves on to the service and the device.
    const auto language = isSaved ? Preferences().GetString(GetLanguageKey()) : GetSystemLanguage();
    Log().DebugFormat("LanguageHelper: {0} {1}", isSaved ? "GetSavedLanguage has key" : "no saved language", language);
    return LanguageConvertation(language);
}

std::string LanguageHelper::GetSystemLanguage() {
    if (const auto stored = Preferences().GetString(GetLanguageKey()); !stored.empty()) {
        // A stored value that matches no culture is replaced by "en" for this call; the preference
        // itself is not rewritten.
        const std::string language = FindCulture(LanguageConvertation(stored)) ? stored : "en";
        Log().Debug("LanguageHelper: GetSystemLanguage has value  " + language);
        return language;
    }
    // Comes before the device's language, so on these services a German device still gets "ru".
    if (IsRussianService(SocialAPI::Instance().CurrentService())) return "ru";

    const auto language = DeviceLanguage();
    Log().Debug("LanguageHelper: GetSystemLanguage no value saved  " + language);
    return language;
}

std::string LanguageHelper::GetCountryFromSystemLanguage() {
    // Reads the raw device code and not `DeviceLanguage`, which would turn a language without
    // texts into English: "pl" gives "PL" and "nb" gives "NO". Only exact matches count, so a code
    // with a region falls through to "EN".
    const auto code = engine::Device::SystemLanguage();
    if (std::ranges::count(PlainCountries, code) > 0) return ToUpper(code);
    for (const auto& [language, country] : OtherCountries) {
        if (language == code) return std::string(country);
    }
    return "EN";
}

bool LanguageHelper::UseRussianForPreloadedLocalization() {
    // Comparing with "ru" is enough because `SaveLanguage` stores bare codes. With nothing saved,
    // a Ukrainian or Belarusian device also counts, since its language is mapped to Russian.
    const bool useRussian = IsRussianService(SocialAPI::Instance().CurrentService()) || GetSystemLanguage() == "ru";
    Log().DebugFormat("LanguageHelper: UseRussianForPreloadedLocalisation  {0}", useRussian);
    return useRussian;
}

}  // namespace scorvex
