#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "client/ui/models/view_records.h"
#include "shared/data/strategy/playcards.h"
#include "shared/world/tactical/battle_entity.h"

namespace scorvex {

class CoreService;
class ItemsCache;
class ItemsHelper;
struct AmmoItemTemplate;
struct ArmorItemTemplate;
struct UtilityItemTemplate;

/// Where a `PlaycardData` reads from.
enum class PlaycardManagementState : std::int32_t {
    Entity,        ///< A playcard that the player owns.
    BattleEntity,  ///< One on the battlefield.
    Template,      ///< One known only by its template and the external values.
};
SCORVEX_ENUM(PlaycardManagementState, Entity, BattleEntity, Template)

/// A playcard as every screen shows it. Only the weapon is fixed by binding; the rest is read from the source each
/// time. Hold it by `Shared`: the items cache rebinds its own in place, and they compare by identity.
class PlaycardData {
public:
    explicit PlaycardData(CoreService& service) : coreService_(&service) {}

    // Each binding replaces the one before, and leaves the external values alone.

    /// Takes an entity of the player's present world.
    void SetPlaycardEntity(scorvex::Entity& playcardEntity, const scorvex::PlaycardTemplate& playcardTemplate,
                           const ItemsCache& itemsCache);
    void SetPlaycardBattleEntity(const scorvex::BattleEntity& playcardEntityInfo,
                                 const scorvex::PlaycardTemplate& playcardTemplate);
    void SetPlaycardTemplate(const scorvex::PlaycardTemplate& playcardTemplate, const ItemsCache& itemsCache);
    /// Drops what is bound, but keeps the mode.
    void Clear();

    std::int32_t Level() const;
    std::int32_t HitPoints() const;
    /// In percent.
    std::int32_t Evasion() const;
    std::int32_t Speed() const;

    /// Absent in battle, and for an owned playcard without a weapon.
    const Shared<WeaponData>& CurrentWeaponData() const { return currentWeaponData_; }
    // Without a weapon these are 0 and empty.
    std::int32_t WeaponDamage() const;
    /// In percent.
    std::int32_t WeaponCriticalChance() const;
    std::string WeaponAttackZone() const;

    /// The spare cards, beyond the one that is the playcard itself.
    std::int32_t CardQuantity() const;
    std::int32_t CardsCountForLevelUp() const;
    /// With buffs; 0 at the top level.
    std::int32_t UpgradeCost() const;

    // Null for an empty slot.
    const scorvex::UtilityItemTemplate* UtilityItemTemplate() const;
    const scorvex::ArmorItemTemplate* ArmorItemTemplate() const;
    const scorvex::AmmoItemTemplate* AmmoItemTemplate() const;

    /// Never null.
    const PlaycardSkinTemplate* CurrentSkinTemplate() const;
    /// For an owned playcard, the owned skins with their item ids and the default ones with -1. Otherwise all, with 0.
    Dictionary<const PlaycardSkinTemplate*, std::int32_t> PlaycardSkins() const;
    /// The set of the skin that it wears, or null.
    const PlaycardSkinSet* CurrentSkinSetTemplate() const;
    /// Another set that counts it as a member whatever it wears, or null.
    const PlaycardSkinSet* SecondSkinSetTemplate() const;
    std::string GangName() const;
    /// Null when it has none to show.
    const AbilityTemplate* ActiveAbility() const;

    std::string ToString() const;

    scorvex::PlaycardManagementState PlaycardManagementState{};
    const scorvex::PlaycardTemplate* PlaycardTemplate = nullptr;
    KeptEntity Entity;
    Shared<strategy::PlaycardComponent> PlaycardComponent;
    BattleEntityRef BattleEntity;
    /// The weapons on offer for it. This is the items cache's own list.
    SharedList<Shared<WeaponData>> WeaponDataList;
    /// Moves with every binding that succeeds.
    ChangeStamp dataTimeOfLastChange = 0;

    // What a bare template shows, such as the values of an opponent's playcard.
    const PlaycardSkinTemplate* PlaycardSkinTemplateExternal = nullptr;
    const scorvex::UtilityItemTemplate* UtilityItemTemplateExternal = nullptr;
    const scorvex::ArmorItemTemplate* ArmorItemTemplateExternal = nullptr;
    const scorvex::AmmoItemTemplate* AmmoItemTemplateExternal = nullptr;
    std::int32_t LevelExternal = 0;

private:
    void Bind(scorvex::PlaycardManagementState mode, const scorvex::PlaycardTemplate& playcardTemplate);
    const GameData& Data() const;
    const ItemsHelper& Items() const;
    const scorvex::PlaycardTemplate& Template() const { return Dereference(PlaycardTemplate); }
    /// The template id of what fills a slot of an owned or a fighting playcard; absent for an empty slot.
    Text SlotTemplateId(std::int32_t strategy::PlaycardComponent::* owned,
                        Text tactical::PlaycardComponent::* fighting) const;
    [[noreturn]] void FailForMode() const;

    CoreService* coreService_;
    Shared<ItemComponent> itemComponent_;
    const WeaponTemplate* currentWeaponTemplate_ = nullptr;
    Shared<WeaponData> currentWeaponData_;
    /// Keeps `BattleEntity` readable after its battle.
    Shared<GameWorld> battleWorld_;
};

/// The playcards and the car that go into a battle.
class SquadData {
public:
    static constexpr std::size_t Size = 4;

    /// Packs those of the first four that are present into the first slots, and empties the rest, so that no member
    /// of the squad before stays on show.
    void SetSquad(const scorvex::CarTemplate* carTemplate, std::vector<Shared<PlaycardData>> squadData);
    std::string ToString() const;

    std::array<Shared<PlaycardData>, Size> Squad;
    const scorvex::CarTemplate* CarTemplate = nullptr;
};

}  // namespace scorvex
