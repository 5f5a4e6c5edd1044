/*
 * Serves interface texts that are built into the program, so they can be shown without any loaded
 * data. `SetLanguage` stores one language id for the whole process, and each later `GetString`
 * reads it to choose a column of the table, with English as the fallback. Until the first
 * `SetLanguage` call the language is US English. The texts are string literals, so a returned view
 * stays valid after the language changes.
 */
#include "shared/data/model/precompiled_strings.h"

#include <algorithm>

#include "base/failures.h"
#include "shared/data/model/localized_string.h"

// SCORVEX_SUPPORT_EMAIL is a setting of the build, in cmake/build_parameters.cmake.

namespace scorvex {
namespace {

// One text in the languages the table can hold. An empty translation means "use English", so a row
// may leave out its trailing columns, and `English` should always be filled in. A further language
// needs a new field here and a matching line in `GetString`.
struct Row {
    PrecompiledStringId Id;
    std::string_view English;
    std::string_view Russian{};
    std::string_view Korean{};
};

// `GetString` searches by id, so the order of rows does not affect the result; if an id appeared
// twice, the first row would win. A row with two strings has no Korean text, and one with a single
// string has no Russian either, as with `obbFailedToLoadTitle`. Line breaks, the spaces after them
// and the color tags are part of the text and reach the caller unchanged. The support address is
// joined to its neighbours as adjacent literals, so the macro must expand to a string literal.
constexpr Row rows[] = {
    {PrecompiledStringId::LoadingLabel, "Loading", "Загрузка"},
    {PrecompiledStringId::PreloaderText1, "Cleaning guns", "Чистим стволы"},
    {PrecompiledStringId::PreloaderText10, "Bribing police", "Подкупаем полицию"},
    {PrecompiledStringId::PreloaderText2, "Sharpening knives", "Точим ножи"},
    {PrecompiledStringId::PreloaderText3, "Stretching fists", "Разминаем кулаки"},
    {PrecompiledStringId::PreloaderText4, "Reloading clips", "Заряжаем обоймы"},
    {PrecompiledStringId::PreloaderText5, "Polishing cars", "Полируем тачки"},
    {PrecompiledStringId::PreloaderText6, "Humiliating rivals", "Унижаем соперников"},
    {PrecompiledStringId::PreloaderText7, "Launching drones", "Запускаем дроны"},
    {PrecompiledStringId::PreloaderText8, "Sweeping arena", "Подметаем арену"},
    {PrecompiledStringId::PreloaderText9, "Refueling cars", "Заправляем тачки"},
    {PrecompiledStringId::accountDeletedDescription, "You decided to abandon streets and deleted your account!",
     "Вы решили покинуть улицы и удалили свой аккаунт!"},
    {PrecompiledStringId::accountDeletedTitle, "Your account has been deleted!", "Ваш аккаунт удалён!"},
    {PrecompiledStringId::askAgeTitle, "Indicate your age:", "Укажите свой возраст:"},
    {PrecompiledStringId::askPremitionButton, "Accept", "Принять"},
    {PrecompiledStringId::askPremitionDescription,
     "This application uses internal and external analytical services to provide client support, application "
     "indicators and to provide relative ads.\nWith pressing Accept button and with using the application, you grant "
     "game developer permission to use your data according to Privacy Policy.",
     "Приложение использует внутренние и внешние аналитические сервисы для поддержки игроков, сбора показателей и "
     "показа подходящей рекламы.\nНажимая «Принять» и пользуясь приложением, вы разрешаете разработчику использовать "
     "ваши данные в соответствии с Политикой конфиденциальности."},
    {PrecompiledStringId::askPremitionPrivacy, "Privacy Policy", "Политика конфиденциальности"},
    {PrecompiledStringId::askPremitionPrivacyToggle, "I've read and understood Privacy Policy",
     "Политика конфиденциальности прочитана и понятна"},
    {PrecompiledStringId::askPremitionTermsOfService, "Terms of Use", "Условия использования"},
    {PrecompiledStringId::askPremitionTermsOfServiceToggle, "I accept Terms of Use",
     "Я принимаю Условия использования"},
    {PrecompiledStringId::askPremitionTitle, "Notifications", "Уведомления"},
    {PrecompiledStringId::bannedButton, "Contact Support", "Написать в поддержку"},
    {PrecompiledStringId::bannedTitle, "You are banned", "Вы заблокированы"},
    {PrecompiledStringId::contentDownloadButton, "Download", "Скачать"},
    {PrecompiledStringId::contentDownloadDescription,
     "Need to download\nadditional game content.\nWe recommend connection via Wi-Fi",
     "Необходимо загрузить\nдополнительные файлы игры.\nРекомендуем подключиться к Wi-Fi"},
    {PrecompiledStringId::contentDownloadTitle, "CONTENT DOWNLOAD", "ЗАГРУЗКА ФАЙЛОВ"},
    {PrecompiledStringId::downloadContentDescription,
     "The game will be available after the download. Thank you for your patience!",
     "Игра станет доступна после загрузки. Спасибо за терпение!"},
    {PrecompiledStringId::downloadContentTitle, "Downloading file packages", "Загружаем пакеты файлов"},
    {PrecompiledStringId::noConnectionDescription, "try to enter later", "попробуйте зайти позже"},
    {PrecompiledStringId::noConnectionTitle, "Server is unavailable", "Сервер недоступен"},
    {PrecompiledStringId::noInternetDescription, "The game will automatically continue when the network appears",
     "Игра продолжится сама, когда появится сеть"},
    {PrecompiledStringId::noInternetTitle, "No internet connection available", "Нет подключения к интернету"},
    {PrecompiledStringId::obbFailedToLoadDescription,
     "Please, restart the application.\n If the problem remains - reinstall the game and\n contact our support "
     "at " SCORVEX_SUPPORT_EMAIL ", we will be glad to help!"},
    {PrecompiledStringId::obbFailedToLoadTitle, "Oops! Something gone wrong!"},
    {PrecompiledStringId::obbReadPermissionButton, "OK", "ХОРОШО", "Retry"},
    {PrecompiledStringId::obbReadPermissionDescription, "Please restart the game", "Пожалуйста, перезапустите игру"},
    {PrecompiledStringId::obbReadPermissionTitle, "It is necessary to give a permission to read game data",
     "Нужно разрешение на чтение данных игры"},
    {PrecompiledStringId::obbWritePermissionButton, "OK", "ХОРОШО"},
    {PrecompiledStringId::obbWritePermissionDescription, "Please restart the game", "Пожалуйста, перезапустите игру"},
    {PrecompiledStringId::obbWritePermissionTitle, "It is necessary to give a permission to write game data",
     "Нужно разрешение на запись данных игры"},
    {PrecompiledStringId::problemsWithGameStartDescription,
     "Oops! Not enough space on your device - please,\n free at least 1 Gb to proceed.\n If you still have problems - "
     "contact us at <color=yellow>" SCORVEX_SUPPORT_EMAIL "</color>,\n we will be happy to help! Thank you.",
     "Ой! На устройстве не хватает места. Пожалуйста,\n освободите хотя бы 1 Гб, чтобы продолжить.\n Если это не "
     "поможет, напишите нам на <color=yellow>" SCORVEX_SUPPORT_EMAIL "</color>,\n мы будем рады помочь! Спасибо."},
    {PrecompiledStringId::problemsWithGameStartTitle, "Not enough space", "Недостаточно места"},
    {PrecompiledStringId::serverMaintenanceDescription,
     "Sorry the servers are under maintenance, unload app from the memory and try later",
     "Извините, на серверах идут технические работы. Закройте игру и попробуйте позже"},
    {PrecompiledStringId::serverMaintenanceTitle, "Server Maintenance", "Технические работы"},
    {PrecompiledStringId::slowConnectionButton, "ok", "ок"},
    {PrecompiledStringId::slowConnectionDescription,
     "slow internet connection is detected, the downloading time and loading time can be increased",
     "обнаружено медленное соединение, скачивание и загрузка могут занять больше времени"},
    {PrecompiledStringId::slowConnectionTitle, "slow internet connection", "медленное соединение"},
    {PrecompiledStringId::supportEmail, "Your email address", "Ваша электронная почта"},
    {PrecompiledStringId::supportMessage, "Message", "Сообщение"},
    {PrecompiledStringId::supportSendButton, "Send", "Отправить"},
    {PrecompiledStringId::supportTitle, "Contact Support", "Написать в поддержку"},
    {PrecompiledStringId::versionCheckButton, "Download", "Скачать"},
    {PrecompiledStringId::versionCheckTitle,
     "The build is under platforms approval.\nIt might take up to several hours - so stay tuned,\n we will be back "
     "really soon!",
     "Новая версия проходит проверку площадок.\nЭто может занять несколько часов. Оставайтесь с нами,\n мы скоро "
     "вернёмся!"},
    {PrecompiledStringId::versionCheckTitleWebGl, "Not connected, please try again later",
     "Нет соединения, попробуйте позже"},
    {PrecompiledStringId::versionCheckWindowTitle, "UPDATE IS AVAILABLE", "НОВАЯ ВЕРСИЯ"},
};

// A view, not a copy, so it may only refer to text that lives as long as the program. Both this
// initial value and those set by `SetLanguage` come from `Languages`.
std::string_view currentLanguage = Languages::en_US;

}  // namespace

// Accepts any string and never fails. An id that is not in `Languages::All` selects the first
// entry there, "ar-AE"; the table has no column for it, so `GetString` then answers in English.
void LocalizedStringsPrecompiled::SetLanguage(std::string_view lang) {
    // The match is exact, letter case included, unlike the id lookup in `LocalizedString`: "ru-RU"
    // selects Russian, while "ru-ru" counts as unknown.
    const auto known = std::ranges::find(Languages::All, lang);
    // Stores the list's own element rather than `lang`, whose characters may belong to a temporary
    // string of the caller and be gone by the next `GetString`.
    currentLanguage = known != Languages::All.end() ? *known : Languages::All.front();
}

// Looks up the row, then the column for the current language. The result depends on the latest
// `SetLanguage` call, so a text already on screen has to be fetched again after a switch.
std::string_view LocalizedStringsPrecompiled::GetString(PrecompiledStringId id) {
    const auto row = std::ranges::find(rows, id, &Row::Id);
    // An id without a row is reported as a bad argument instead of giving an empty text, so a new
    // id in the enumeration needs its row here as well.
    if (row == std::end(rows)) throw ArgumentOutOfRangeException("id");

    // Stays empty for every language without a column of its own, such as "de-DE", which leads to
    // the English text below.
    std::string_view translation;
    if (currentLanguage == Languages::ru_RU) translation = row->Russian;
    if (currentLanguage == Languages::ko_KR) translation = row->Korean;
    // Covers both a language without a column and a row without that translation. With "ko-KR",
    // `obbReadPermissionButton` gives "Retry", while `obbWritePermissionButton` has no Korean text
    // and gives "OK".
    return translation.empty() ? row->English : translation;
}

}  // namespace scorvex
