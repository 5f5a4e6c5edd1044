#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/owner.h"

namespace scorvex {

/// Which campaign or source brought the player to install the game.
struct AttributionConversionData {
    /// From the service's JSON. A text that cannot be read is reported, and leaves everything unset.
    explicit AttributionConversionData(std::string_view data);

    std::string ToString() const;
    friend bool operator==(const AttributionConversionData&, const AttributionConversionData&) = default;

    std::string Status;
    bool IsFirstLaunch = false;
    std::string Message;
    std::string MediaSource;
    std::string Campaign;
    std::string Country;
    std::string InstallTime;
    std::string ClickTime;
};

/// The way to the attribution service, and the receiver of its callbacks. An engine service.
class AttributionHelper final : public engine::Owner {
public:
    using Completion = std::function<void(const AttributionConversionData&)>;

    static AttributionHelper& Instance();

    /// Starts the service with the game's keys.
    void Start();
    /// Runs at once if the data is there, and else whenever it arrives. A later request replaces a waiting one.
    void RequestConversionData(Completion completion);
    void TrackInAppPurchase(const std::string& currency, const std::string& revenue, const std::string& quantity);

private:
    std::optional<AttributionConversionData> conversionData_;
    Completion completion_;
};

}  // namespace scorvex
