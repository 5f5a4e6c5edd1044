/*
 * Takes each value from a macro that the build has to define, or this file does not compile.
 */
#include "client/core/services/keys_container.h"

namespace scorvex {

const std::string_view KeysContainer::ProductAnalyticsApiKey = SCORVEX_PRODUCT_ANALYTICS_API_KEY;
const std::string_view KeysContainer::AttributionDevKey = SCORVEX_ATTRIBUTION_DEV_KEY;
const std::string_view KeysContainer::InStoreId = SCORVEX_IN_STORE_ID;
const std::string_view KeysContainer::AdsGameId = SCORVEX_ADS_GAME_ID;

}  // namespace scorvex
