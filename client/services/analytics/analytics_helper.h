#pragma once

#include <cstdint>
#include <string>

#include "client/core/ui_helper.h"

namespace scorvex {

/// Queues what the player does, and hands it to the analytics services.
class AnalyticsHelper final : public UiHelper {
public:
    explicit AnalyticsHelper(scorvex::UiService& uiService);

    /// The id by which the attribution service knows this device.
    std::string AttributionId() const;

    /// Sends what is queued.
    void EachSecondUpdate();
    void PlaycardUnlockedAdd(const std::string& playcardTemplateId);
    void GangLevelUppedAdd(std::int32_t gangLevel);
};

}  // namespace scorvex
