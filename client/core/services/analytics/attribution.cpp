/*
 * Receives the attribution service's conversion text, parses it into a record and hands that to
 * whoever asked for it. Start registers the callback; RequestConversionData either answers from
 * the stored record or leaves a completion for the callback to run, so the two may be called in
 * either order. Purchases take the opposite way, from TrackInAppPurchase out to the service.
 */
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
        // Filled as a local and moved into dataParsed only at the end, so an exception halfway
        // leaves dataParsed unset instead of half filled.
        DataParsed read;
        const auto text = [&](std::string_view name, std::string& member) {
            // A member that is missing from the JSON keeps its empty string.
            if (const Value* value = members.Find(name)) member = value->ToString();
        };
        // Null counts as missing here, so the flag stays false and no conversion to bool is tried.
        if (const Value* isFirstLaunch = members.Find("is_first_launch"); isFirstLaunch && !isFirstLaunch->IsNull())
            read.is_first_launch = isFirstLaunch->To<bool>();
        text("af_status", read.af_status);
        text("af_message", read.af_message);
        text("media_source", read.media_source);
        text("campaign", read.campaign);
        text("country_code", read.country_code);
        text("install_time", read.install_time);
        text("click_time", read.click_time);
        dataParsed = std::move(read);
    });
    if (!dataParsed) return;
    // After a successful parse the texts are present even if empty. {"af_status": "Organic"} gives
    // Status "Organic" and an empty Campaign, while an unreadable text leaves both absent.
    Status = dataParsed->af_status;
    IsFirstLaunch = dataParsed->is_first_launch;
    Message = dataParsed->af_message;
    MediaSource = dataParsed->media_source;
    Campaign = dataParsed->campaign;
    Country = dataParsed->country_code;
    InstallTime = dataParsed->install_time;
    ClickTime = dataParsed->click_time;
}

std::string AttributionConversionData::ToString() const {
    return Format("{0}: {1}, {2}: {3}, {4}: {5}, {6}: {7}, {8}: {9}, {10}: {11}, {12}: {13}, {14}: {15}", "Status",
                  OrEmpty(Status), "IsFirstLaunch", IsFirstLaunch, "Message", OrEmpty(Message), "MediaSource",
                  OrEmpty(MediaSource), "Campaign", OrEmpty(Campaign), "Country", OrEmpty(Country), "InstallTime",
                  OrEmpty(InstallTime), "ClickTime", OrEmpty(ClickTime));
}

// Equal records must have equal codes, so a field added to operator== may be added here, but one
// dropped there must go here too. The value depends on std::hash, so it is not fit for storing.
std::int32_t AttributionConversionData::GetHashCode() const {
    const auto hash = [](const Text& text) {
        return text ? static_cast<std::uint32_t>(std::hash<std::string_view>{}(*text)) : 0u;
    };
    std::uint32_t code = hash(Status);
    for (const std::uint32_t field : {IsFirstLaunch ? 1u : 0u, hash(Message), hash(MediaSource), hash(Campaign),
                                      hash(Country), hash(InstallTime), hash(ClickTime)}) {
        // Unsigned arithmetic wraps on overflow, where signed would be undefined. With only
        // IsFirstLaunch set, the code runs 0, 1, 397, 157609 and so on, so a field's position
        // counts as well as its value.
        code = (code * 397u) ^ field;
    }
    return static_cast<std::int32_t>(code);
}

AttributionHelper& AttributionHelper::Instance() { return engine::Engine::Current().Service<AttributionHelper>(); }

void AttributionHelper::Start() {
    AnalyticsServices::Current().Attribution->Start(std::string(KeysContainer::AttributionDevKey),
                                                    std::string(KeysContainer::InStoreId),
                                                    engine::WhileAlive(*this, [this](const std::string& data) {
                                                        // Stored before the completion runs, so a request
                                                        // made from inside it is answered at once and does
                                                        // not replace completion_ while that is running. An
                                                        // unreadable text is stored too and also reaches the
                                                        // completion. The completion stays set and runs
                                                        // again on a later delivery.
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
    // The second and third events differ only in name, content id and type; the quantity goes with
    // the first alone.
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
