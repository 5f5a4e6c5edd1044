#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "client/ui/models/playcard_data.h"
#include "engine/core/owner.h"

namespace scorvex {

struct ItemsChangedEvent;
struct WeaponAddedEvent;
struct WeaponUpgradedEvent;

/// A view record for everything that the player can own, owned or not, in the game data's order. It fills itself when
/// the game is initialised and follows the world's events, so it is a frame behind a command.
///
/// An event replaces the record of an item or a car, and rebinds that of a playcard in place. A full fill replaces
/// them all.
class ItemsCache final : public engine::Owner {
public:
    explicit ItemsCache(CoreService& coreService);

    void FillData();
    /// Names and descriptions in the game data's current language: a new version of every car and item record.
    void UpdateLanguage();

    /// The weapon of the kind that the playcard specialises in; absent when it holds none.
    Shared<WeaponData> FindCurrentWeapon(const strategy::PlaycardComponent& playcard) const;
    /// Whether some playcard carries it as its utility item.
    bool PlayCardAlreadyHaveThisItem(const Entity& entity) const;
    /// Whether the identity or one above it is of that type.
    static bool ProvidedBy(const IdentityRef& usedEventIdentity, IdentityType type);

    const scorvex::GameData& GameData() const;

    std::vector<Shared<WeaponData>> AllWeapons;
    /// For each playcard, those of its own weapons that the player has, then the PvP weapons of its type.
    Dictionary<const PlaycardTemplate*, SharedList<Shared<WeaponData>>> WeaponsData;
    /// The first of each template, PvP weapons aside.
    Dictionary<std::string, Shared<WeaponData>> WeaponsByTemplate;
    Dictionary<WeaponType, std::vector<Shared<WeaponData>>> PvpWeapons;

    // By template id.
    Dictionary<std::string, Shared<PlaycardData>> PlaycardCardsData;
    Dictionary<std::string, Shared<CarData>> CarCardsData;
    /// All that is neither a car nor a playcard.
    Dictionary<std::string, Shared<ItemData>> ItemCardsData;

private:
    void Subscribe();
    void PrepareWeaponData();
    void PreparePlaycardsData();
    void FillPlayCardCardsData();
    void FillCarsData();
    void FillItemsData();

    void OnItemsChanged(const ItemsChangedEvent& event);
    void OnWeaponAdded(const WeaponAddedEvent& event);
    void OnWeaponUpgraded(const WeaponUpgradedEvent& event);
    void UpdateUpgradeMarker(const std::string& playcardTemplateId, std::int32_t attemptedValue) const;
    // Each does nothing without an id.
    void UpdateItem(const Text& itemTemplateId);
    void UpdateCar(const Text& carTemplateId);
    void UpdatePlaycard(const Text& playcardTemplateId);

    void Bind(PlaycardData& data, const PlaycardTemplate& playcard) const;
    Shared<WeaponData> MakeWeaponData(Entity& entity, const WeaponTemplate& weapon) const;
    Shared<CarData> MakeCarData(const CarTemplate& car) const;
    Shared<ItemData> MakeItemData(const ItemTemplate& item, Entity* entity) const;
    const ItemsHelper& Items() const;
    KeptEntity Hold(Entity* entity) const;

    CoreService& coreService_;
};

}  // namespace scorvex
