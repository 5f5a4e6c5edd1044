#pragma once

#include <cstdint>
#include <string>

#include "base/enums.h"
#include "base/value.h"

namespace scorvex {

class StrategyGameService;
class AccountInfo;

/// The names are stored with the accounts, letter case and all.
enum class CustomStateKey : std::int32_t {
    ProfileName,
    Language,
    Level,
    TutorialBattleIsCompleted,
    PurchaseCount,
    IsMuted,
    IsMusicMuted,
    IsSoundMuted,
    LastHandledNotificationTime,
    HandledNotifications,
    platform,
    socialNetworkPlatform,
    firstBattleType,
    attributionId,
    countryOriginal,
    FirstPvp_Finished,
    FirstPvE_Finished,
    AppFirstStart,
    GangLevel,
};
SCORVEX_ENUM(CustomStateKey, ProfileName, Language, Level, TutorialBattleIsCompleted, PurchaseCount, IsMuted,
             IsMusicMuted, IsSoundMuted, LastHandledNotificationTime, HandledNotifications, platform,
             socialNetworkPlatform, firstBattleType, attributionId, countryOriginal, FirstPvp_Finished,
             FirstPvE_Finished, AppFirstStart, GangLevel)

/// The client's own values that travel with the account but are no part of the game's state.
/// Values are read through their text form, and reading an absent key stores the default under it.
class UiCustomState {
public:
    explicit UiCustomState(StrategyGameService& service) : strategyGameService_(service) {}

    /// Works on the account's own map from now on.
    void UpdateCustomStateObject(AccountInfo& accountInfo);

    bool ContainsKey(CustomStateKey customStateKey) const;
    std::string GetString(CustomStateKey customStateKey, std::string defaultValue = "DefaultValue");
    std::int64_t GetLong(CustomStateKey customStateKey, std::int64_t defaultValue = 0);
    bool GetBool(CustomStateKey customStateKey, bool defaultValue = false);

    /// Saves the account on the device, and with `instantSync` on the server too.
    void SetCustomState(CustomStateKey customStateKey, Value value, bool instantSync = true);

private:
    std::string TextOrStore(CustomStateKey customStateKey, Value defaultValue);

    Shared<ValueMap> customState_ = ValueMap();
    StrategyGameService& strategyGameService_;
};

}  // namespace scorvex
