#pragma once

#include "client/ui/models/kept_entity.h"
#include "client/ui/widgets/data_owner.h"
#include "shared/data/strategy/strategy_enums.h"
#include "shared/world/strategy/strategy_components.h"
#include "shared/world/tactical/battle_entity.h"

// The owners of things that the player has, or could have. Each takes an entity, a component or a template, and works
// out the rest when it is read. Every setter redraws the components.
namespace scorvex {

class Ability;
struct AbilityTemplate;
struct CarTemplate;
struct ItemTemplate;
struct PlaycardTemplate;
struct UtilityItemTemplate;
struct WeaponModificationTemplate;
struct WeaponTemplate;

class UiEntityDataOwner : public UiDataOwner {
public:
    scorvex::Entity* Entity() const { return entity_.Get(); }
    /// Takes an entity of the player's present world, or null, and forgets all that was set before.
    void SetEntity(scorvex::Entity* entity);
    void SetEntity(KeptEntity entity);

protected:
    virtual void OnEntityUpdated() {}

    /// What was set, or else the entity's.
    template <class T>
    Shared<T> ComponentOr(Shared<T> given = nullptr) const {
        return given || !Entity() ? given : Entity()->GetComponent<T>();
    }

private:
    KeptEntity entity_;
};

class UiItemDataOwner : public UiEntityDataOwner {
public:
    const scorvex::ItemTemplate* ItemTemplate() { return itemTemplate_ ? itemTemplate_ : GetItemTemplate(); }
    void SetItemTemplate(const scorvex::ItemTemplate* itemTemplate);
    Shared<scorvex::ItemComponent> ItemComponent() const { return ComponentOr(itemComponent_); }
    void SetItemComponent(Shared<scorvex::ItemComponent> itemComponent);

protected:
    virtual const scorvex::ItemTemplate* GetItemTemplate();
    void OnEntityUpdated() override;

private:
    const scorvex::ItemTemplate* itemTemplate_ = nullptr;
    Shared<scorvex::ItemComponent> itemComponent_;
};

class UiCarDataOwner final : public UiItemDataOwner {
public:
    Shared<scorvex::CarComponent> CarComponent() const { return ComponentOr<scorvex::CarComponent>(); }
    const scorvex::CarTemplate* CarTemplate();
    void SetCarTemplate(const scorvex::CarTemplate* carTemplate);

private:
    const scorvex::ItemTemplate* GetItemTemplate() override;
    void OnEntityUpdated() override;

    const scorvex::CarTemplate* carTemplate_ = nullptr;
};

class UiPlaycardDataOwner final : public UiItemDataOwner {
public:
    Shared<strategy::PlaycardComponent> PlaycardComponent() const { return ComponentOr(playcardComponent_); }
    const scorvex::PlaycardTemplate* PlaycardTemplate();
    // These two empty the owner first.
    void SetPlaycardComponent(Shared<strategy::PlaycardComponent> playcardComponent);
    void SetPlaycardTemplate(const scorvex::PlaycardTemplate* playcardTemplate);

    /// The fighter in its battle. An owned playcard is spawned in the mini world, and lasts until the next one is.
    BattleEntityRef EntityInfo();
    void SetEntityInfo(BattleEntityRef entityInfo);
    Shared<tactical::PlaycardComponent> TacticalPlaycardComponent();

    // Each is `None` when the specialisation is of the other kind.
    WeaponType MeleeSpecialization();
    WeaponType RangedSpecialization();

private:
    const scorvex::ItemTemplate* GetItemTemplate() override;
    void OnEntityUpdated() override;
    WeaponType Specialization();

    const scorvex::PlaycardTemplate* playcardTemplate_ = nullptr;
    Shared<strategy::PlaycardComponent> playcardComponent_;
    BattleEntityRef entityInfo_;
    /// Keeps `entityInfo_` readable after its battle.
    Shared<scorvex::GameWorld> battleWorld_;
};

class UiWeaponDataOwner final : public UiItemDataOwner {
public:
    Shared<strategy::WeaponComponent> WeaponComponent() const { return ComponentOr(weaponComponent_); }
    void SetWeaponComponent(Shared<strategy::WeaponComponent> weaponComponent);
    const scorvex::WeaponTemplate* WeaponTemplate();
    void SetWeaponTemplate(const scorvex::WeaponTemplate* weaponTemplate);

    /// Setting it redraws nothing.
    bool IsDefaultWeapon = false;

private:
    const scorvex::ItemTemplate* GetItemTemplate() override;
    void OnEntityUpdated() override;

    const scorvex::WeaponTemplate* weaponTemplate_ = nullptr;
    Shared<strategy::WeaponComponent> weaponComponent_;
};

class UiWeaponModificationDataOwner final : public UiItemDataOwner {
public:
    const WeaponModificationTemplate* ModificationTemplate();
    void SetModificationTemplate(const WeaponModificationTemplate* modificationTemplate);

private:
    const scorvex::ItemTemplate* GetItemTemplate() override;
    void OnEntityUpdated() override;

    const WeaponModificationTemplate* modificationTemplate_ = nullptr;
};

class UiAbilityDataOwner final : public UiDataOwner {
public:
    const Shared<scorvex::Ability>& Ability() const { return ability_; }
    void SetAbility(Shared<scorvex::Ability> ability);
    const scorvex::AbilityTemplate* AbilityTemplate();
    void SetAbilityTemplate(const scorvex::AbilityTemplate* abilityTemplate);
    /// The item that provides the ability, if one does.
    const scorvex::UtilityItemTemplate* UtilityItemTemplate();
    void SetUtilityItemTemplate(const scorvex::UtilityItemTemplate* utilityItemTemplate);

private:
    Shared<scorvex::Ability> ability_;
    const scorvex::AbilityTemplate* abilityTemplate_ = nullptr;
    const scorvex::UtilityItemTemplate* utilityItemTemplate_ = nullptr;
};

}  // namespace scorvex
