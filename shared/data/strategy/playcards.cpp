/*
 * Picks the picture, cost, equip time or bonus list that fits a level, rarity or member count, and
 * parses the effect text of a skin set. Apart from the equip time, the pickers hand back
 * references or pointers into the object they are called on, so the results must not outlive it.
 * GetEffectInfos leaves the form of each entry to ParseEffectInfo and skips those it refuses.
 */
#include "shared/data/strategy/playcards.h"

#include <algorithm>

#include "base/text.h"

namespace scorvex {
namespace {

// Returns one of the references passed in, so a caller that passes the result on by reference must
// supply members, not temporaries.
template <class T>
const T& ByRarity(PlaycardEquipmentRarity rarity, const T& common, const T& uncommon, const T& rare) {
    if (rarity == PlaycardEquipmentRarity::Rare) return rare;
    return rarity == PlaycardEquipmentRarity::Uncommon ? uncommon : common;
}

}  // namespace

const Embedded<Icon>& PlaycardIconSet::GetBig(std::int32_t level) const {
    // Holds addresses, so no icon is copied. Level 0 gives Big1 and level 14 gives Big10.
    const std::array pictures{&Big1, &Big2, &Big3, &Big4, &Big5, &Big6, &Big7, &Big8, &Big9, &Big10};
    return *pictures[static_cast<std::size_t>(std::clamp(level, 1, 10) - 1)];
}

const Embedded<ItemWithQuantity>& PlaycardEquipmentSettings::GetCostOfEquip(PlaycardEquipmentRarity rarity) const {
    return ByRarity(rarity, CostOfEquipCommon, CostOfEquipUnCommon, CostOfEquipRare);
}

const Embedded<ItemWithQuantity>& PlaycardEquipmentSettings::GetCostOfInstantEquip(
    PlaycardEquipmentRarity rarity) const {
    return ByRarity(rarity, CostOfInstantEquipCommon, CostOfInstantEquipUnCommon, CostOfInstantEquipRare);
}

TimeSpan PlaycardEquipmentSettings::GetTimeToEquip(PlaycardEquipmentRarity rarity) const {
    return ByRarity(rarity, TimeToEquipCommon, TimeToEquipUnCommon, TimeToEquipRare);
}

std::vector<PlaycardSkinSet::EffectInfo> PlaycardSkinSet::GetEffectInfos() const {
    std::vector<EffectInfo> infos;
    for (const auto& entry : Split(OrEmpty(EffectInfos), ';')) {
        if (auto info = ParseEffectInfo(entry)) infos.push_back(std::move(*info));
    }
    return infos;
}

std::optional<PlaycardSkinSet::EffectInfo> PlaycardSkinSet::ParseEffectInfo(std::string_view entry) {
    const auto labelAndValues = Split(entry, '$');
    // Only missing parts make an entry malformed; surplus ones are ignored. "a$1/2" gives nothing,
    // while "a$1/2/3/4" gives the label "a" with 1, 2 and 3.
    if (labelAndValues.size() < 2) return std::nullopt;
    const auto values = Split(labelAndValues[1], '/');
    if (values.size() < 3) return std::nullopt;
    return EffectInfo{std::string(labelAndValues[0]), {values[0], values[1], values[2]}};
}

const ReadOnlyList<AbilityTemplate>* PlaycardSkinSet::FindBonuses(std::int32_t memberCount) const {
    // The tiers replace one another: four members get this list alone, without those for two and
    // three, and so do five.
    if (memberCount >= 4) return &FourSkinBonuses;
    if (memberCount == 3) return &ThreeSkinBonuses;
    return memberCount == 2 ? &TwoSkinBonuses : nullptr;
}

bool PlaycardSkinSet::HasMember(std::string_view playcardTemplateId, std::string_view skinTemplateId) const {
    return Skins.Find([&](const PlaycardSkinTemplate& skin) { return skin.Id == skinTemplateId; }) ||
           Playcards.Find([&](const PlaycardTemplate& member) { return member.Id == playcardTemplateId; });
}

}  // namespace scorvex
