#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/text.h"
#include "engine/core/owner.h"

namespace scorvex {

/// Which campaign or source brought the player to install the game.
struct AttributionConversionData {
    /// The service's conversion text, member for member.
    struct DataParsed {
        std::string af_status;
        bool is_first_launch = false;
        std::string af_message;
        std::string media_source;
        std::string campaign;
        std::string country_code;
        std::string install_time;
        std::string click_time;
    };

    /// From the service's JSON. A text that cannot be read is reported, and leaves everything unset: absent texts.
    explicit AttributionConversionData(std::string_view data);
    std::string ToString() const;
    /// Over the eight properties; records that are equal have the same code.
    std::int32_t GetHashCode() const;
    friend bool operator==(const AttributionConversionData& a, const AttributionConversionData& b) {
        return a.Status == b.Status && a.IsFirstLaunch == b.IsFirstLaunch && a.Message == b.Message &&
               a.MediaSource == b.MediaSource && a.Campaign == b.Campaign && a.Country == b.Country &&
               a.InstallTime == b.InstallTime && a.ClickTime == b.ClickTime;
    }

    /// Absent when the text could not be read.
    std::optional<DataParsed> dataParsed;
    Text Status;
    bool IsFirstLaunch = false;
    Text Message;
    Text MediaSource;
    Text Campaign;
    Text Country;
    Text InstallTime;
    Text ClickTime;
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
