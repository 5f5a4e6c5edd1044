#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/dictionary.h"
#include "base/enums.h"
#include "client/core/ui_helper.h"
#include "engine/tasks/task.h"

namespace scorvex {

struct DeepLinkDescription;

enum class DynamicLinkType : std::int32_t {
    PromoCode,
    LocalNotificationNewSeasonAvailable,
    LocalNotificationRaidCompleted,
    LocalNotificationRaidCanBeStarted,
    LocalNotificationSpecialOfferEndsSoon,
    LocalNotificationFreeCasinoRoll,
    LocalNotificationPlaycardCanBeUpgraded,
    Empty,
};
SCORVEX_ENUM(DynamicLinkType, PromoCode, LocalNotificationNewSeasonAvailable, LocalNotificationRaidCompleted,
             LocalNotificationRaidCanBeStarted, LocalNotificationSpecialOfferEndsSoon, LocalNotificationFreeCasinoRoll,
             LocalNotificationPlaycardCanBeUpgraded, Empty)

/// Holds the latest link that the game was opened with until the hub is entered, and then follows it, once.
class DynamicLinksHelper final : public UiHelper {
public:
    using Query = Dictionary<std::string, std::string>;
    using LinkCallback = std::function<void(const std::string& link)>;

    explicit DynamicLinksHelper(scorvex::UiService& uiService);

    /// For a link that comes from within the game.
    void DynamicLnksReceivedExternal(std::string link) { receivedDynamicLink_ = std::move(link); }
    bool HaveDynamicLink() const { return receivedDynamicLink_.has_value(); }
    void MainStateOpened() { HandleDynamicLink(); }
    void HandleDynamicLink();

    /// By exact name or by number; `Empty` for anything else.
    static DynamicLinkType GetType(std::string_view typeName);

    /// A long link comes at once. A short one comes later, or after a failure not at all.
    void CreateDynamicLink(DynamicLinkType type, Query parameters, LinkCallback callback, bool shortLink);
    engine::Task<> CreateShortLink(DeepLinkDescription description, LinkCallback callback);

private:
    engine::Task<> ActivatePromoCode(std::string code);

    std::optional<std::string> receivedDynamicLink_;
};

}  // namespace scorvex
