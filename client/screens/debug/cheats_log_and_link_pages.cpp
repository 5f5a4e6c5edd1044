// The debug menu's pages of the log's levels and of the links that open the game at a place.

#include <fmt/format.h>

#include "base/enums.h"
#include "client/net/logging/game_log.h"
#include "client/screens/debug/cheats_canvas.h"
#include "client/ui/helpers/dynamic_links_helper.h"
#include "engine/device/device.h"
#include "engine/device/preferences.h"

namespace scorvex {
namespace {

/// What the promo-code link test carries: fourteen lower-case letters that no code of the game uses.
constexpr std::string_view DebugPromoCode = "debugpromocode";

}  // namespace

// The level takes effect in the running log first, and then the levels of the whole log are stored
// as one string, so the stored text includes the change just made. Both numbers are cast straight
// to their enums, so callers must pass values that those enums have.
void UiCheats::SaveLogsLevel(std::int32_t group, std::int32_t level) {
    auto& logs = GameLogManager::Default();
    logs.SetLogLevel(static_cast<LogGroup>(group), static_cast<LogLevel>(level));
    auto& preferences = engine::Device::Current().GetPreferences();
    preferences.SetString("LogLevels", logs.GetLogLevelString());
    preferences.Save();
}

void UiCheats::ShowLogLevels() {
    currentData_.clear();
    auto& preferences = engine::Device::Current().GetPreferences();
    auto& logs = GameLogManager::Default();
    // The heading shows the stored string, and the manager's current one only when nothing has
    // been stored yet. The rows below read the manager itself.
    currentData_.push_back(
        CheatDataText("Log Levels: " + preferences.GetString("LogLevels", logs.GetLogLevelString())));
    const auto groups = EnumValues<LogGroup>();
    UiCheatsReelScrollData all = CheatData("AllLogs", {});
    for (const auto level :
         {LogLevel::None, LogLevel::Debug, LogLevel::InfoAndHigher, LogLevel::WarnAndError, LogLevel::All}) {
        // The list of groups is captured by value because the click comes after this function has
        // returned. Each group passed to SaveLogsLevel is stored separately, and the page is
        // redrawn once after the loop.
        all.ButtonsData.push_back(ButtonData(EnumName(level), [this, groups, level] {
            // The network's own level is kept, since its messages would drown everything else.
            for (const auto group : groups) {
                if (group != LogGroup::Network) SaveLogsLevel(static_cast<int>(group), static_cast<int>(level));
            }
            ShowLogLevels();
        }));
    }
    // This goes round SaveLogsLevel: the whole stored string is replaced at once, and only then is
    // the manager told to load its levels, so the order of the two steps matters.
    all.ButtonsData.push_back(ButtonData("Default", [this] {
        auto& stored = engine::Device::Current().GetPreferences();
        stored.SetString("LogLevels", std::string(GameLogManager::DefaultLogLevels()));
        stored.Save();
        GameLogManager::Default().LoadLogLevels();
        ShowLogLevels();
    }));
    currentData_.push_back(std::move(all));
    for (const auto group : groups) {
        // Only the group's name is searched, so typing the name of a level does not bring up the
        // groups set to it.
        UiCheatsReelScrollData row{.Id = EnumName(group),
                                   .Text = EnumName(group) + " : " + EnumName(logs.GetLogLevel(group)),
                                   .SearchText = EnumName(group)};
        for (const auto level : {LogLevel::None, LogLevel::Debug, LogLevel::Info, LogLevel::Warnings, LogLevel::Errors,
                                 LogLevel::InfoAndHigher, LogLevel::WarnAndError, LogLevel::All}) {
            row.ButtonsData.push_back(ButtonData(EnumName(level), [this, group, level] {
                SaveLogsLevel(static_cast<int>(group), static_cast<int>(level));
                ShowLogLevels();
            }));
        }
        currentData_.push_back(std::move(row));
    }
    UpdateData();
}

void UiCheats::ShowDynamicLinks() {
    currentData_.clear();
    // A test without a Type has no link to make; its row is still shown, with a button that does
    // nothing.
    struct Test {
        const char* Name;
        const char* Button;
        std::optional<DynamicLinkType> Type;
        DynamicLinksHelper::Query Values;
    };
    const Test tests[] = {
        {"PromoCode", "PromoCode1", DynamicLinkType::PromoCode, {{"promoCode", std::string(DebugPromoCode)}}},
        {"NewSeasonAvailable", "NewSeasonAvailable", DynamicLinkType::LocalNotificationNewSeasonAvailable, {}},
        {"RaidCompleted",
         "RaidCompleted",
         DynamicLinkType::LocalNotificationRaidCompleted,
         {{"locationMap", "LocationMap4"}}},
        {"RaidCanBeStarted",
         "RaidCanBeStarted",
         DynamicLinkType::LocalNotificationRaidCanBeStarted,
         {{"locationMap", "LocationMap4"}}},
        {"SpecialOfferEndsSoon",
         "SpecialOfferEndsSoon",
         DynamicLinkType::LocalNotificationSpecialOfferEndsSoon,
         {{"specialOffer", "Character_Chapter_1_lvl_2"}}},
        {"FreeCasinoRoll", "FreeCasinoRoll", DynamicLinkType::LocalNotificationFreeCasinoRoll, {}},
        {"PlaycardCanBeUpgraded", "PlaycardCanBeUpgraded", std::nullopt, {}},
    };
    for (const auto& [name, button, type, values] : tests) {
        std::function<void()> action;
        if (type) {
            // The type and values are copied into the action, since the table of tests is gone by
            // the time of a click.
            action = [this, linkType = *type, values] {
                auto& links = UiHelper<DynamicLinksHelper>();
                // The finished link is handed straight to the function that receives links from
                // outside, so one click covers both making a link and following it. The callback
                // holds the helper by reference, so the helper must still exist when the link
                // arrives.
                links.CreateDynamicLink(
                    linkType, values, [&links](const std::string& link) { links.DynamicLnksReceivedExternal(link); },
                    false);
            };
        }
        // For a test without a type the action is still empty here, and ButtonData replaces it
        // with one that does nothing.
        currentData_.push_back(CheatData(name, {ButtonData(button, std::move(action))}));
    }
    UpdateData();
}

}  // namespace scorvex
