/*
 * Turns the view models held by state parameters into link text and back. Encoding an item or a
 * playcard writes its template id, or empty text when the model or its template is missing.
 * Decoding resolves ids through the services it is handed, fills the out parameter and returns
 * whether the text was usable. Squad decoding runs the playcard decoding for its slots, so a
 * change to what that yields also changes squads.
 */
#include "client/ui/framework/card_links.h"

#include "client/core/core_service.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/models/playcards_helper.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/items.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex::card_links {

Text ItemCard::Encode(const Shared<ItemData>& item) { return item && item->ItemTemplate ? item->ItemTemplate->Id : ""; }

// Hands out the entry that the cache holds instead of building one. An unknown id sets the out
// parameter to null and returns false.
bool ItemCard::Decode(std::string_view text, const IServiceProvider& services, Shared<ItemData>& item) {
    const auto* cached = services.Get<CoreService>().ItemsCache->ItemCardsData.Find(std::string(text));
    item = cached ? *cached : nullptr;
    return static_cast<bool>(item);
}

Text PlaycardCard::Encode(const Shared<PlaycardData>& playcard) {
    return playcard && playcard->PlaycardTemplate ? playcard->PlaycardTemplate->Id : "";
}

bool PlaycardCard::Decode(std::string_view text, const IServiceProvider& services, Shared<PlaycardData>& playcard) {
    playcard = nullptr;
    const auto* playcardTemplate = services.Get<GameData>().FindPlaycardTemplate(text);
    if (!playcardTemplate) return false;

    auto& core = services.Get<CoreService>();
    playcard = std::make_shared<PlaycardData>(core);
    // An owned playcard is filled from its entity, any other from the template alone;
    // Squad::Decode tests Entity to keep only the owned ones.
    if (Entity* owned = UiPlaycardsHelper::FindPlaycardEntity(services.Get<GameWorld>().Strategy().Items, text)) {
        playcard->SetPlaycardEntity(*owned, *playcardTemplate, *core.ItemsCache);
    } else {
        playcard->SetPlaycardTemplate(*playcardTemplate, *core.ItemsCache);
    }
    return true;
}

Text Squad::Encode(const Shared<SquadData>& squad) { return squad ? squad->ToString() : ""; }

bool Squad::Decode(std::string_view text, const IServiceProvider& services, Shared<SquadData>& squad) {
    auto ids = SplitAny(text, ",; ", SplitOptions::RemoveEmptyEntries);
    // The minimum means that this only shortens the list: seven ids are cut to five, two stay two.
    ids.resize(std::min(ids.size(), SquadData::Size + 1));

    // A piece fills the slot of its own place, so the fifth can only name the car.
    const CarTemplate* car = nullptr;
    std::vector<Shared<PlaycardData>> members(SquadData::Size);
    for (std::size_t place = 0; place < ids.size(); ++place) {
        // Cars are looked up at every place and the last match wins. With "p1,c1,p2", where c1 is
        // a car, slot 0 gets p1, slot 1 stays empty, slot 2 gets p2.
        if (const auto* named = services.Get<GameData>().FindCarTemplate(ids[place])) car = named;
        Shared<PlaycardData> playcard;
        if (place < SquadData::Size && PlaycardCard::Decode(ids[place], services, playcard) && playcard->Entity) {
            members[place] = playcard;
        }
    }
    squad = SquadData();
    squad->SetSquad(car, std::move(members));
    return true;
}

}  // namespace scorvex::card_links
