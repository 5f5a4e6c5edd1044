#include "client/core/services/analytics/attribution.h"

#include "base/composite_format.h"
#include "base/wire.h"
#include "client/core/services/analytics/analytics_services.h"
#include "client/core/services/keys_container.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace scorvex {

AttributionConversionData::AttributionConversionData(std::string_view data) {
    engine::RunGuarded("AttributionConversionData", [&] {
        const Value parsed = ParseJson(data);
        const ValueMap& members = parsed.Get<ValueMap>();
        const auto text = [&](std::string_view name) { return members.GetValueOrDefault(name).ToString(); };
        const Value isFirstLaunch = members.GetValueOrDefault("is_first_launch");
        IsFirstLaunch = !isFirstLaunch.IsNull() && isFirstLaunch.To<bool>();
        Status = text("af_status");
        Message = text("af_message");
        MediaSource = text("media_source");
        Campaign = text("campaign");
        Country = text("country_code");
        InstallTime = text("install_time");
        ClickTime = text("click_time");
    });
}

std::string AttributionConversionData::ToString() const {
    return Format("{0}: {1}, {2}: {3}, {4}: {5}, {6}: {7}, {8}: {9}, {10}: {11}, {12}: {13}, {14}: {15}", "Status",
                  Status, "IsFirstLaunch", IsFirstLaunch, "Message", Message, "MediaSource", MediaSource, "Campaign",
                  Campaign, "Country", Country, "InstallTime", InstallTime, "ClickTime", ClickTime);
}

AttributionHelper& AttributionHelper::Instance() { return engine::Engine::Current().Service<AttributionHelper>(); }

void AttributionHelper::Start() {
    AnalyticsServices::Current().Attribution->Start(std::string(KeysContainer::AttributionDevKey),
                                                    std::string(KeysContainer::InStoreId),
                                                    engine::WhileAlive(*this, [this](const std::string& data) {
                                                        conversionData_.emplace(data);
                                                        if (completion_) completion_(*conversionData_);
                                                    }));
}

void AttributionHelper::RequestConversionData(Completion completion) {
    if (conversionData_) {
        completion(*conversionData_);
    } else {
        completion_ = std::move(completion);
    }
}

// The service's reports are built on all three events, as they are spelt here.
void AttributionHelper::TrackInAppPurchase(const std::string& currency, const std::string& revenue,
                                           const std::string& quantity) {
    IAttributionService& service = *AnalyticsServices::Current().Attribution;
    const auto content = [&](const char* id, const char* type) {
        return ValueMap{
            {"af_content_id", id}, {"af_content_type", type}, {"af_revenue", revenue}, {"af_currency", currency}};
    };
    service.TrackRichEvent("af_purchase",
                           {{"af_currency", currency}, {"af_revenue", revenue}, {"af_quantity", quantity}});
    service.TrackRichEvent("af_purchase", content("purchace", "money"));
    service.TrackRichEvent("customEvent", content("123", "g"));
}

}  // namespace scorvex
