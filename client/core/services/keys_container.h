#pragma once

#include <string_view>

namespace scorvex {

/// The game's registrations with outside services. They are build settings (cmake/build_parameters.cmake), and empty
/// unless given.
struct KeysContainer {
    static const std::string_view ProductAnalyticsApiKey;
    static const std::string_view AttributionDevKey;
    /// The game's identifier in the application store.
    static const std::string_view InStoreId;
    static const std::string_view AdsGameId;
};

}  // namespace scorvex
