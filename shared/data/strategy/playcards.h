#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "base/time_span.h"
#include "shared/data/model/document.h"
#include "shared/data/model/icon.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/rewards.h"
#include "shared/data/strategy/strategy_enums.h"
#include "shared/data/strategy/weapons.h"

namespace scorvex {

struct AbilityTemplate;
struct ItemBonusTemplate;
struct PlaycardPrefab;
struct PlaycardSkinEffectPrefab;

/// The pictures of one skin, with a big one for each playcard level.
struct PlaycardIconSet final : Document {
    std::string Id;
    Embedded<Icon> Small;
    Embedded<Icon> Medium;
    Embedded<Icon> Big1;
    Embedded<Icon> Big2;
    Embedded<Icon> Big3;
    Embedded<Icon> Big4;
    Embedded<Icon> Big5;
    Embedded<Icon> Big6;
    Embedded<Icon> Big7;
    Embedded<Icon> Big8;
    Embedded<Icon> Big9;
    Embedded<Icon> Big10;

    /// The big picture at a playcard level, which is held within 1 to 10.
    const Embedded<Icon>& GetBig(std::int32_t level) const;
};

/// An outfit of a playcard.
struct PlaycardSkinTemplate final : Document {
    std::string Id;
    Embedded<ItemTemplate> Item;
    bool IsDefault = false;
    PlaycardSkinTemplateSex Sex{};
    DocumentReference<PlaycardIconSet> IconSet;
    DocumentReference<PlaycardPrefab> Prefab;
};

/// A piece of equipment; a playcard wears at most one per slot.
struct PlaycardEquipment final : Document {
    std::string Id;
    PlaycardEquipmentSlot Slot{};
    PlaycardEquipmentRarity Rarity{};
    Embedded<ItemTemplate> Item;
    ReferenceList<ItemBonusTemplate> Bonuses;
};

/// What putting on equipment costs and how long it takes.
struct PlaycardEquipmentSettings final : Document {
    std::int32_t Id = 0;
    Embedded<ItemWithQuantity> CostOfEquipCommon;
    Embedded<ItemWithQuantity> CostOfEquipUnCommon;
    Embedded<ItemWithQuantity> CostOfEquipRare;
    TimeSpan TimeToEquipCommon;
    TimeSpan TimeToEquipUnCommon;
    TimeSpan TimeToEquipRare;
    Embedded<ItemWithQuantity> CostOfInstantEquipCommon;
    Embedded<ItemWithQuantity> CostOfInstantEquipUnCommon;
    Embedded<ItemWithQuantity> CostOfInstantEquipRare;

    // Any rarity but Uncommon and Rare counts as Common.
    const Embedded<ItemWithQuantity>& GetCostOfEquip(PlaycardEquipmentRarity rarity) const;
    const Embedded<ItemWithQuantity>& GetCostOfInstantEquip(PlaycardEquipmentRarity rarity) const;
    TimeSpan GetTimeToEquip(PlaycardEquipmentRarity rarity) const;
};

/// One kind of character that the player collects and fields.
struct PlaycardTemplate final : Document {
    std::string Id;
    Embedded<ItemTemplate> Item;  ///< Its quantity is the number of cards held.
    std::int32_t HitPoints = 0;   ///< At level 1.
    PlaycardClass Class{};
    WeaponType WeaponSpecialization{};
    std::int32_t ActionPoints = 0;
    float Evasion = 0;
    ReferenceList<AbilityTemplate> Abilities;
    float Speed = 0;  ///< Cells per action point.
    ReferenceList<WeaponTemplate> Weapons;
    ReferenceList<PlaycardSkinTemplate> Skins;
    ReferenceList<PlaycardEquipment> Items;

    static constexpr std::size_t FULLY_EQUIPPED_ITEM_COUNT = 5;

    /// Whether a collection of equipment ids, which may be null, fills every slot.
    template <typename Ids>
    static bool IsFullyEquipped(const Ids* equippedItemTemplateIds) {
        return equippedItemTemplateIds != nullptr && equippedItemTemplateIds->size() == FULLY_EQUIPPED_ITEM_COUNT;
    }
};

/// A tribe: playcards and skins that earn bonuses when a team fields several of them.
struct PlaycardSkinSet final : Document {
    std::string Id;
    ReferenceList<PlaycardSkinTemplate> Skins;
    ReferenceList<PlaycardTemplate> Playcards;  ///< Members whatever skin they wear.
    ReadOnlyList<AbilityTemplate> TwoSkinBonuses;
    ReadOnlyList<AbilityTemplate> ThreeSkinBonuses;
    ReadOnlyList<AbilityTemplate> FourSkinBonuses;
    LocalizedString DisplayName;
    DocumentReference<ItemIconSet> IconSet;
    Text EffectInfos;  ///< "label$two/three/four;..."
    Text UiColor;      ///< RRGGBB or RRGGBBAA, optionally after "#" or "0x"
    DocumentReference<PlaycardSkinEffectPrefab> EffectPrefab;
    LocalizedString SkinSetDescription;

    /// One bonus line: a text id or plain label, and its values for two, three and four members.
    struct EffectInfo {
        std::string Label;
        std::array<std::string, 3> Values;
    };

    /// The well-formed entries of `EffectInfos`, in order.
    std::vector<EffectInfo> GetEffectInfos() const;
    /// One entry "label$two/three/four"; none where it is not of that form.
    static std::optional<EffectInfo> ParseEffectInfo(std::string_view entry);
    /// The abilities that each member gets in a team with so many members; null below two.
    const ReadOnlyList<AbilityTemplate>* FindBonuses(std::int32_t memberCount) const;
    /// Whether a playcard of this template wearing this skin is a member: it wears one of the set's skins, or the set
    /// lists its template whatever it wears, so that one in another set's skin is a member of both, however few items
    /// it has. The squad's screen and the battle count members by this one rule.
    bool HasMember(std::string_view playcardTemplateId, std::string_view skinTemplateId) const;
};

/// The step of a playcard from level `Id` to the next. A level without a row is the top one.
struct PlaycardLevelTemplate final : Document {
    std::int32_t Id = 0;
    std::int32_t PlaycardsForUpgrade = 0;  ///< Cards consumed beyond the one kept; 0: the level cannot be raised.
    Embedded<ItemWithQuantity> CostOfUpgrade;
    std::int32_t ExperienceReward = 0;
    float HitpointBonusMultiplier = 0;
    Embedded<ItemWithQuantity> CostOfPaidUpgrade;
    Embedded<ItemWithQuantity>
        CostOfAllPlaycards;  ///< A paid upgrade adds the share of this that the missing cards make up.
};

}  // namespace scorvex
