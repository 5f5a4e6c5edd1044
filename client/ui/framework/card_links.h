#pragma once

#include "client/ui/framework/state_parameters.h"

// The link texts of the state parameters that hold view models.
namespace scorvex::card_links {

/// By the id of the item's template.
struct ItemCard {
    static Text Encode(const Shared<ItemData>& item);
    static bool Decode(std::string_view text, const IServiceProvider& services, Shared<ItemData>& item);
};

/// By the id of the playcard's template. Decoding makes a new view model, also for a playcard that is not owned.
struct PlaycardCard {
    static Text Encode(const Shared<PlaycardData>& playcard);
    static bool Decode(std::string_view text, const IServiceProvider& services, Shared<PlaycardData>& playcard);
};

/// Decodes the template ids of up to four owned playcards and a car, which is not the form that it encodes.
struct Squad {
    static Text Encode(const Shared<SquadData>& squad);
    static bool Decode(std::string_view text, const IServiceProvider& services, Shared<SquadData>& squad);
};

}  // namespace scorvex::card_links
