/*
 * Gives each text shown before the game data is loaded a number, and declares the lookup that
 * turns such a number into text. The selected language is one setting for the whole program, since
 * both methods are static: a call to SetLanguage changes what later calls to GetString answer,
 * whoever makes them. The enum and the macro list after it carry the same names in the same order
 * and have to change together.
 */
#pragma once

#include <cstdint>
#include <string_view>

#include "base/enums.h"

namespace scorvex {

/// The texts of the screens that run before the game data is loaded.
enum class PrecompiledStringId : std::int32_t {
    // Values count up from 0 in the order written, so a name put in the middle shifts the value of
    // every name after it.
    LoadingLabel,
    PreloaderText1,
    // The names stand in the order of their characters, not of their numbers: PreloaderText1 is 1,
    // PreloaderText10 is 2 and PreloaderText2 is 3. Adding 1 to PreloaderText1 gives
    // PreloaderText10, so pick a text by its name and not by arithmetic.
    PreloaderText10,
    PreloaderText2,
    PreloaderText3,
    PreloaderText4,
    PreloaderText5,
    PreloaderText6,
    PreloaderText7,
    PreloaderText8,
    PreloaderText9,
    accountDeletedDescription,
    accountDeletedTitle,
    askAgeTitle,
    askPremitionButton,
    askPremitionDescription,
    askPremitionPrivacy,
    askPremitionPrivacyToggle,
    askPremitionTermsOfService,
    askPremitionTermsOfServiceToggle,
    askPremitionTitle,
    bannedButton,
    bannedTitle,
    contentDownloadButton,
    contentDownloadDescription,
    contentDownloadTitle,
    downloadContentDescription,
    downloadContentTitle,
    noConnectionDescription,
    noConnectionTitle,
    noInternetDescription,
    noInternetTitle,
    obbFailedToLoadDescription,
    obbFailedToLoadTitle,
    obbReadPermissionButton,
    obbReadPermissionDescription,
    obbReadPermissionTitle,
    obbWritePermissionButton,
    obbWritePermissionDescription,
    obbWritePermissionTitle,
    problemsWithGameStartDescription,
    problemsWithGameStartTitle,
    serverMaintenanceDescription,
    serverMaintenanceTitle,
    slowConnectionButton,
    slowConnectionDescription,
    slowConnectionTitle,
    supportEmail,
    supportMessage,
    supportSendButton,
    supportTitle,
    versionCheckButton,
    versionCheckTitle,
    versionCheckTitleWebGl,
    versionCheckWindowTitle,
};
// The preprocessor cannot look into the enum, so a name added there alone would be missing from
// this list.
SCORVEX_ENUM(PrecompiledStringId, LoadingLabel, PreloaderText1, PreloaderText10, PreloaderText2, PreloaderText3,
             PreloaderText4, PreloaderText5, PreloaderText6, PreloaderText7, PreloaderText8, PreloaderText9,
             accountDeletedDescription, accountDeletedTitle, askAgeTitle, askPremitionButton, askPremitionDescription,
             askPremitionPrivacy, askPremitionPrivacyToggle, askPremitionTermsOfService,
             askPremitionTermsOfServiceToggle, askPremitionTitle, bannedButton, bannedTitle, contentDownloadButton,
             contentDownloadDescription, contentDownloadTitle, downloadContentDescription, downloadContentTitle,
             noConnectionDescription, noConnectionTitle, noInternetDescription, noInternetTitle,
             obbFailedToLoadDescription, obbFailedToLoadTitle, obbReadPermissionButton, obbReadPermissionDescription,
             obbReadPermissionTitle, obbWritePermissionButton, obbWritePermissionDescription, obbWritePermissionTitle,
             problemsWithGameStartDescription, problemsWithGameStartTitle, serverMaintenanceDescription,
             serverMaintenanceTitle, slowConnectionButton, slowConnectionDescription, slowConnectionTitle, supportEmail,
             supportMessage, supportSendButton, supportTitle, versionCheckButton, versionCheckTitle,
             versionCheckTitleWebGl, versionCheckWindowTitle)

/// The built-in table of those texts. For the main thread only.
class LocalizedStringsPrecompiled {
public:
    /// The id must match exactly; an unknown one selects the first language. Until the first call it is English.
    static void SetLanguage(std::string_view lang);
    /// The text in the selected language, or in English where it has no translation.
    static std::string_view GetString(PrecompiledStringId id);
};

}  // namespace scorvex
