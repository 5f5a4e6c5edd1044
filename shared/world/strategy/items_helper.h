#pragma once

#include <concepts>

#include "shared/data/values/items_with_quantity.h"
#include "shared/world/strategy/strategy_helper_base.h"

namespace scorvex {

class PlayerHelper;
struct WeaponLevelTemplate;

/// The items that rules know by name.
namespace ItemIds {
inline constexpr const char* Money = "Money";
inline constexpr const char* RealMoney = "RealMoney";
inline constexpr const char* Experience = "Experience";
inline constexpr const char* Score = "Score";
inline constexpr const char* WeaponParts = "WeaponParts";
inline constexpr const char* DroneCharge = "DroneCharge";
inline constexpr const char* Premium1Day = "Premium1Day";
inline constexpr const char* TournamentMoney = "TournamentMoney";
inline constexpr const char* TournamentPoint = "TournamentPoint";
inline constexpr const char* TournamentPass = "TournamentPass";
inline constexpr const char* Star = "Star";
}  // namespace ItemIds

/// Predicates that narrow lists of items.
namespace ItemsFilter {
bool IsEquiped(const Entity& itemEntity);
bool IsStackable(const Entity& itemEntity);
bool IsStacked(const Entity& itemEntity);
bool IsOccupied(const Entity& itemEntity);
inline bool IsNotEquiped(const Entity& itemEntity) { return !IsEquiped(itemEntity); }
inline bool IsNotStackable(const Entity& itemEntity) { return !IsStackable(itemEntity); }
inline bool IsNotStacked(const Entity& itemEntity) { return !IsStacked(itemEntity); }
inline bool IsNotOccupied(const Entity& itemEntity) { return !IsOccupied(itemEntity); }
EntityPredicate WithTemplateId(std::string_view itemTemplateId);
}  // namespace ItemsFilter

/// Predicates that narrow lists of playcards.
namespace PlaycardsFilter {
bool IsInSquad(const Entity& playcardEntity);
inline bool IsNotInSquad(const Entity& playcardEntity) { return !IsInSquad(playcardEntity); }
inline bool IsBusy(const Entity& playcardEntity) { return ItemsFilter::IsOccupied(playcardEntity); }
inline bool IsNotBusy(const Entity& playcardEntity) { return !IsBusy(playcardEntity); }
}  // namespace PlaycardsFilter

/// Finds, lists and counts what the player owns. It only reads.
class ItemsHelper final : public StrategyHelperBase {
public:
    static constexpr std::string_view ITEM_GROUP = EntityWorldUtils::Groups::ITEM;
    static constexpr std::int32_t INFINITE_AMOUNT = -1;
    static constexpr std::int32_t UNLIMITED_CAPACITY = -1;

    using StrategyHelperBase::StrategyHelperBase;

    PlayerHelper& Player() const { return Services().Get<PlayerHelper>(); }

    Entity* Find(std::int32_t itemId) const;
    Entity& Get(std::int32_t itemId) const;

    // Each fails for an item of another kind.
    ItemComponent& GetItem(const Entity& itemEntity) const;
    strategy::PlaycardComponent& GetPlaycard(const Entity& itemEntity) const;
    CarComponent& GetCar(const Entity& itemEntity) const;
    strategy::WeaponComponent& GetWeapon(const Entity& itemEntity) const;
    ItemComponent& GetItem(std::int32_t itemId) const { return GetItem(Get(itemId)); }
    strategy::PlaycardComponent& GetPlaycard(std::int32_t itemId) const { return GetPlaycard(Get(itemId)); }
    CarComponent& GetCar(std::int32_t carItemId) const { return GetCar(Get(carItemId)); }
    strategy::WeaponComponent& GetWeapon(std::int32_t weaponItemId) const { return GetWeapon(Get(weaponItemId)); }

    /// Null for an item that is not busy.
    OccupationComponent* GetOccupation(const Entity& itemEntity) const;
    OccupationComponent* GetOccupation(std::int32_t itemId) const { return GetOccupation(Get(itemId)); }
    /// Null for an item that no playcard wears.
    EquipedItemComponent* GetEquipedItem(const Entity& itemEntity) const;

    // Each list takes nothing, a template id, or any number of predicates.
    template <class... Filters>
    EntityList List(const Filters&... filters) const {
        return EntityList(World(), ITEM_GROUP).Where(ToPredicate(filters)...);
    }
    template <class... Filters>
    EntityList ListPlaycards(const Filters&... filters) const {
        return List(Has<strategy::PlaycardComponent>, filters...);
    }
    template <class... Filters>
    EntityList ListCars(const Filters&... filters) const {
        return List(Has<CarComponent>, filters...);
    }
    template <class... Filters>
    EntityList ListWeapons(const Filters&... filters) const {
        return List(Has<strategy::WeaponComponent>, filters...);
    }
    EntityList ListIdlePlaycards() const { return ListPlaycards(PlaycardsFilter::IsNotBusy); }

    /// Of all items that no playcard wears; an unlimited stack counts as the number -1.
    std::int32_t GetQuantity() const { return GetQuantity(ItemsFilter::IsNotEquiped); }
    /// Of the items that pass the predicates, worn or not; an unlimited stack counts as the number -1.
    template <std::predicate<const Entity&>... Predicates>
    std::int32_t GetQuantity(const Predicates&... predicates) const {
        return Sum(List(predicates...));
    }
    // These leave out what playcards wear, and answer `INFINITE_AMOUNT` when one stack is unlimited.
    std::int32_t GetQuantity(std::string_view itemTemplateId) const;
    std::int32_t GetQuantity(ItemType itemType) const;
    std::int32_t GetQuantityIgnoreFree(std::string_view itemTemplateId) const;

    /// How many the player may hold in all, or `UNLIMITED_CAPACITY`.
    std::int32_t GetStorageCapacity(std::string_view itemTemplateId) const;

    ItemsWithQuantity GetWeaponModificationScrapItems(std::int32_t weaponModificationItemId, std::int32_t count) const;
    /// A paid upgrade also buys the missing chance of success.
    ItemsWithQuantity GetWeaponUpgradeCost(const WeaponLevelTemplate& weaponLevelTemplate, bool isPaid) const;

    /// The highest id in use plus 1, so the id of a deleted item may come back.
    std::int32_t GetNextItemId() const;

    /// The most copies that a playcard's stack takes; 0 at a level without a template.
    std::int32_t GetPlaycardCap(const Entity& playcardEntity) const;
    std::int32_t GetPlaycardCapByLevel(std::int32_t level) const;

    /// The sum of the playcards' levels.
    std::int32_t GetGangLevel() const;

private:
    template <class Component>
    static bool Has(const Entity& entity) {
        return entity.HasComponent<Component>();
    }
    static EntityPredicate ToPredicate(std::string_view templateId) { return ItemsFilter::WithTemplateId(templateId); }
    static EntityPredicate ToPredicate(EntityPredicate predicate) { return predicate; }

    static std::int32_t Sum(const EntityList& items);
};

}  // namespace scorvex
