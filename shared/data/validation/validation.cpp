/*
 * Checks the loaded game data as a whole and throws at the first rule that fails.
 * `ValidateGameData` runs the checks in a fixed order, which decides the error reported when
 * several rules are broken. Most checks walk one list of records and compare each with what it
 * embeds or refers to; the calendar checks compare records in pairs, and the chain checks use
 * `LoopFinder`. All failures go through `Refuse`. The only result is the list of playcard weapons,
 * collected while the playcards are checked.
 */
#include "shared/data/validation/validation.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include <fmt/format.h>

#include "base/enums.h"
#include "base/failures.h"
#include "base/text.h"
#include "shared/data/battle/battle_records.h"
#include "shared/data/game_data.h"
#include "shared/data/schema/schema.h"
#include "shared/data/strategy/strategy_records.h"
#include "shared/data/validation/loop_finder.h"

namespace scorvex {
namespace {

constexpr std::size_t QuestsPerSet = 4;
constexpr TimeSpan ShortestTournamentPhase = TimeSpan::FromMinutes(1);

// Since this never returns, callers may use a pointer or value right after the check that refuses
// its absence.
template <class... Arguments>
[[noreturn]] void Refuse(fmt::format_string<Arguments...> format, Arguments&&... arguments) {
    throw InvalidOperationException(fmt::format(format, std::forward<Arguments>(arguments)...));
}

// The shared templates take the record's name for their messages from its schema, so they need no
// name passed in for each type.
std::string_view SchemaName(const Document& record) { return record.GetSchema().Name(); }

// Items.

/// What a record that stands for an inventory item requires of the item that it embeds.
struct ItemRule {
    ItemType Type;
    bool NamesWrongType = false;  ///< Whether the refusal says which type it found.
};

// The null test must come first, since the later tests read the item. The type is tested before
// the id, so an item wrong in both is reported for its type.
void CheckItem(std::string_view schema, const std::string& id, const ItemTemplate* item, ItemRule rule) {
    if (item == nullptr) {
        Refuse("{}({}) doesn't not have Item value.", schema, id);
    }
    if (item->Type != rule.Type) {
        if (rule.NamesWrongType) {
            Refuse("{}({}) has wrong Item.Type value ({}).", schema, id, EnumName(item->Type));
        }
        Refuse("{}({}) has wrong Item.Type value.", schema, id);
    }
    if (item->Id != id) {
        Refuse("Id({0}) doesn't not match Item.{0}({1}) value.", id, item->Id);
    }
}

// Works for any record with a string `Id` and an embedded `Item`; all records of the list are held
// to the same item type.
template <class Record>
void CheckItems(const ReadOnlyList<Record>& records, ItemRule rule) {
    for (const Record& record : records) {
        CheckItem(SchemaName(record), record.Id, record.Item.Get(), rule);
    }
}

// The caller knows only that the weapon was met before, not with whom, so all playcards are
// searched again to name the owners. This costs nothing for valid data.
[[noreturn]] void RefuseSharedWeapon(const ReadOnlyList<PlaycardTemplate>& playcards, const WeaponTemplate& weapon) {
    const auto owners = playcards.FindAll([&](const auto& playcard) { return playcard.Weapons.Contains(weapon); });
    Refuse("Duplicate weapon {}, playcards: {}.", weapon.Id,
           Join(", ", owners, [](const auto* owner) { return fmt::format("PlaycardTemplate({})", owner->Id); }));
}

/// Answers the playcards' weapons in the order in which it meets them.
ReadOnlyList<WeaponTemplate> CheckPlaycards(const ReadOnlyList<PlaycardTemplate>& playcards) {
    std::vector<const WeaponTemplate*> weapons;
    std::unordered_set<const WeaponTemplate*> taken;
    for (const auto& playcard : playcards) {
        CheckItem(SchemaName(playcard), playcard.Id, playcard.Item.Get(), {ItemType::Playcard});

        // A playcard without skins is refused too, with a count of 0.
        const auto defaultSkins = std::ranges::count_if(playcard.Skins, &PlaycardSkinTemplate::IsDefault);
        if (defaultSkins != 1) {
            Refuse("playcardTemplate ({}) must have one only default skin, default skins count: {}.", playcard.Id,
                   defaultSkins);
        }

        for (const auto& weapon : playcard.Weapons) {
            // Weapons are told apart by address, not by id. The set spans all playcards, so a
            // weapon may appear only once among them, and listing it twice in one playcard also
            // fails.
            if (!taken.insert(&weapon).second) {
                RefuseSharedWeapon(playcards, weapon);
            }
            if (weapon.Type != playcard.WeaponSpecialization) {
                Refuse("PlaycardTemplate({}) wrong weapon specialization  {}.", playcard.Id, weapon.Id);
            }
            weapons.push_back(&weapon);
        }
    }
    return weapons;
}

void CheckWeaponLevels(const GameData& gameData) {
    // The bounds start reversed so that the first level replaces both. If there are no levels they
    // stay reversed, and any weapon at all is then refused.
    auto lowest = std::numeric_limits<std::int32_t>::max();
    auto highest = std::numeric_limits<std::int32_t>::min();
    for (const auto& level : gameData.GetWeaponLevelTemplates()) {
        lowest = std::min(lowest, level.Id);
        highest = std::max(highest, level.Id);
    }

    // Both ends are allowed: with levels 1 to 30, a weapon level of 30 passes and 31 is refused.
    // `member` only names the field in the message.
    const auto checkLevel = [&](std::string_view member, std::int32_t level) {
        if (level > highest) {
            Refuse("Weapon {}({}) is greater than max defined level for weapons ({}).", member, level, highest);
        }
        if (level < lowest) {
            Refuse("Weapon {}({}) is less than min defined level for weapons ({}).", member, level, lowest);
        }
    };
    for (const auto& weapon : gameData.GetWeaponTemplates()) {
        checkLevel("InitialLevel", weapon.InitialLevel);
        checkLevel("MaximalLevel", weapon.MaximalLevel);
    }
}

// The shop and quests.

void CheckSpecialOffers(const ReadOnlyList<SpecialOffer>& offers) {
    for (const auto& offer : offers) {
        // One of the two purchases is enough, and having both is accepted.
        if (!offer.InAppPurchase && !offer.SpecialOfferPurchase) {
            Refuse("SpecialOffer({}) doesn't not have InAppPurchase or SpecialOfferPurchase value.", offer.Id);
        }
    }
}

void CheckShopLots(const ReadOnlyList<ShopLot>& lots) {
    for (const auto& lot : lots) {
        // Comparing the two conditions catches both mismatches: a cycle reward without a period,
        // and a period on a lot of another shop type.
        if ((lot.Shop == ShopType::CycleReward) != lot.CyclePeriod.has_value()) {
            Refuse("Shop lot ({}) has signs of a cyclic reward, but is not configured correctly.", lot.Id);
        }
    }
}

void CheckDailyQuestSets(const ReadOnlyList<DailyQuestSet>& sets) {
    for (const auto& set : sets) {
        if (set.Quests.size() != QuestsPerSet) {
            Refuse("Daily Quest Set ({}) contains the wrong number of quests ({}) expected ({}).", set.Id,
                   set.Quests.size(), QuestsPerSet);
        }
    }
}

// The calendar.

std::string Caption(const Tournament& tournament) {
    // The name may be absent, and the brackets are then left empty.
    return fmt::format("{}[{}]", tournament.Id, OrEmpty(tournament.Name));
}
std::string Caption(const Season& season) { return fmt::format("{}[{}]", season.Id, OrEmpty(season.Name)); }

void CheckTournament(const Tournament& tournament) {
    // Equal moments pass, which leaves a range of a single moment.
    if (tournament.StartDateTime() > tournament.EndDateTime()) {
        Refuse("Tournament {} time starts before it is ends.", Caption(tournament));
    }
    if (tournament.ShopOpenDateTime() > tournament.ShopCloseDateTime()) {
        Refuse("Tournament {} shop time starts before it is ends.", Caption(tournament));
    }
    // Testing the shorter period covers both. The cycle is then at least two minutes long, so
    // `GetCurrentPhaseStatus` never meets the empty cycle on which it throws.
    if (std::min(tournament.GamePhasePeriod, tournament.HaltPhasePeriod) < ShortestTournamentPhase) {
        Refuse("Tournament {} has too short stage period or stage cooldown period.", Caption(tournament));
    }
    // `LastRewardedRank`, and `GetReward` through it, throw for a tournament without rewards.
    if (tournament.Rewards.empty()) {
        Refuse("Tournament {} should have rewards.", Caption(tournament));
    }
}

// Every ordered pair is tested. When one tournament lies wholly inside another, the inner one
// holds neither end of the outer, so the overlap is found only when the outer takes its turn. The
// ranges include their ends: a tournament that starts at the very moment another ends is refused.
// `IsPublished` plays no part, so unpublished tournaments must fit in the calendar too.
void CheckTournaments(const ReadOnlyList<Tournament>& tournaments) {
    for (const auto& tournament : tournaments) {
        CheckTournament(tournament);
        for (const auto& other : tournaments) {
            // A record is skipped by address, so two records with the same id are still compared
            // with each other.
            if (&other != &tournament &&
                (tournament.InTimeRange(other.StartDateTime()) || tournament.InTimeRange(other.EndDateTime()))) {
                Refuse("Tournaments {} and {} are intersect in time.", Caption(tournament), Caption(other));
            }
        }
    }
}

// Applies the same pairwise test to seasons, among which `FindCurrentSeason` looks for the one
// that holds the present moment.
void CheckSeasons(const ReadOnlyList<Season>& seasons) {
    for (const auto& season : seasons) {
        for (const auto& other : seasons) {
            if (&other != &season && (season.InTimeRange(other.Start()) || season.InTimeRange(other.Finish()))) {
                Refuse("Seasons {} and {} are intersect in time.", Caption(season), Caption(other));
            }
        }
    }
}

// Maps and the campaign.

/// A battle finds its mission or multiplayer map by the id of its map, so the two ids must be one.
template <class Owner>
void CheckMap(const Owner& owner) {
    // An absent map must be refused before its id is read below.
    if (!owner.Map) {
        Refuse("{} Id({}) does not contain a map.", SchemaName(owner), owner.Id);
    }
    if (owner.Map->Id != owner.Id) {
        Refuse("{0} Id({1}) doesn't not match Map.{1}({2}) value.", SchemaName(owner), owner.Id, owner.Map->Id);
    }
}

void CheckEnemy(const CampaignMission& mission, const EnemyRollTemplate& enemy) {
    if (!enemy.Playcard) {
        Refuse("CampaignMission Id({}) has an enemy ({}) without a playcard.", mission.Id, enemy.Id);
    }
    const PlaycardTemplate& playcard = *enemy.Playcard;
    // The melee weapon takes precedence, and the ranged one is looked at only when there is no
    // melee weapon.
    const auto& weapon = enemy.MeleeWeapon ? enemy.MeleeWeapon : enemy.RangedWeapon;
    if (!weapon) {
        Refuse("CampaignMission Id({})({}) no weapons specified.", mission.Id, playcard.Id);
    }
    // The same rule that `CheckPlaycards` applies to a playcard's own weapons holds for the weapon
    // an enemy carries.
    if (weapon->Type != playcard.WeaponSpecialization) {
        Refuse("CampaignMission Id({})({})({}) wrong weapon specialization ({})({}).", mission.Id, playcard.Id,
               EnumName(playcard.WeaponSpecialization), weapon->Id, EnumName(weapon->Type));
    }
}

void CheckCampaignMissions(const ReadOnlyList<CampaignMission>& missions) {
    // One finder serves all missions, so requirements cleared for one mission are not searched
    // again for the next. The cast holds because the search starts from missions and their links
    // lead only to missions.
    LoopFinder requirements([](const Document& mission, std::size_t index) {
        const auto& required = static_cast<const CampaignMission&>(mission).RequiredMissions.Records();
        // The null past the last requirement tells the finder that this mission has no more links.
        return index < required.size() ? required[index] : nullptr;
    });

    for (const auto& mission : missions) {
        CheckMap(mission);
        if (mission.Enemies.empty()) {
            Refuse("CampaignMission Id({}) does not contain enemies.", mission.Id);
        }
        for (const auto& enemy : mission.Enemies) {
            CheckEnemy(mission, enemy);
        }
        // The mission named may differ from the one being checked: if 1 requires 2, 2 requires 3
        // and 3 requires 2, the search from 1 reports 2.
        if (const auto* looped = static_cast<const CampaignMission*>(requirements.FindFrom(mission))) {
            Refuse("CampaignMission Id({}) creates loop in requirements.", looped->Id);
        }
    }
}

// Data on which the rules would never finish, or divide by zero.

template <class Record>
void CheckChainsEnd(const ReadOnlyList<Record>& records, DocumentReference<Record> Record::* link,
                    std::string_view chainName) {
    // A single reference is offered to the finder as a list of at most one link: index 0 gives its
    // target, and index 1 gives null and ends the record. An unset reference should likewise end
    // the chain.
    LoopFinder chains([link](const Document& record, std::size_t index) {
        return index == 0 ? (static_cast<const Record&>(record).*link).Target() : nullptr;
    });
    for (const Record& record : records) {
        if (const auto* looped = static_cast<const Record*>(chains.FindFrom(record))) {
            Refuse("{} Id({}) creates loop in {}.", SchemaName(record), looped->Id, chainName);
        }
    }
}

// The period is passed as a pointer to a member, so one check serves different settings types.
// Zero and negative periods are both refused.
template <class Record>
void CheckPeriods(const ReadOnlyList<Record>& records, TimeSpan Record::* period, std::string_view member) {
    for (const Record& record : records) {
        if (record.*period <= TimeSpan::Zero) {
            Refuse("{}({}) must have a positive {}.", SchemaName(record), record.Id, member);
        }
    }
}

void CheckRulesCanRun(const GameData& gameData) {
    CheckChainsEnd(gameData.GetAbilityTemplates(), &AbilityTemplate::BaseAbility, "base abilities");
    CheckChainsEnd(gameData.GetCampaignChapters(), &CampaignChapter::PrevChapter, "previous chapters");

    CheckPeriods(gameData.GetDailyQuestSettings(), &DailyQuestSettings::UpdatePeriod, "UpdatePeriod");
    CheckPeriods(gameData.GetCasinoSettings(), &CasinoSettings::AdvertisementRollsUpdatePeriod,
                 "AdvertisementRollsUpdatePeriod");
    CheckPeriods(gameData.GetTrainingSettings(), &TrainingSettings::AdvertisementTrainingUpdatePeriod,
                 "AdvertisementTrainingUpdatePeriod");

    // A negative period is allowed here: such a lot simply gets no timer.
    for (const auto& lot : gameData.GetShopLots()) {
        // An absent `CyclePeriod` never equals zero, so lots without a period pass.
        if (lot.CyclePeriod == TimeSpan::Zero) {
            Refuse("ShopLot({}) must not have a CyclePeriod of zero.", lot.Id);
        }
    }
}

}  // namespace

ReadOnlyList<WeaponTemplate> ValidateGameData(const GameData& gameData) {
    CheckItems(gameData.GetCaseTemplates(), {.Type = ItemType::Case, .NamesWrongType = true});
    CheckItems(gameData.GetCarTemplates(), {.Type = ItemType::Car, .NamesWrongType = true});
    // Playcards have their own check in place of `CheckItems`, since their skins and weapons are
    // checked in the same pass. The weapons are held until the end and answered only if every
    // later check passes too.
    auto playcardWeapons = CheckPlaycards(gameData.GetPlaycardTemplates());
    CheckItems(gameData.GetTalentTemplates(), {.Type = ItemType::Talent, .NamesWrongType = true});
    CheckItems(gameData.GetUtilityItemTemplates(), {ItemType::UtilityItem});
    CheckItems(gameData.GetArmorItemTemplates(), {ItemType::ArmorItem});
    CheckItems(gameData.GetAmmoItemTemplates(), {ItemType::AmmoItem});
    CheckItems(gameData.GetWeaponTemplates(), {ItemType::Weapon});
    CheckItems(gameData.GetWeaponModificationTemplates(), {ItemType::WeaponModification});
    CheckItems(gameData.GetUpgradeTokenTemplates(), {ItemType::UpgradeToken});
    CheckItems(gameData.GetPlaycardSkinTemplates(), {ItemType::PlaycardSkin});
    CheckSpecialOffers(gameData.GetSpecialOffers());
    CheckTournaments(gameData.GetTournaments());
    CheckWeaponLevels(gameData);
    CheckCampaignMissions(gameData.GetCampaignMissions());
    // The template argument is written out because it cannot be deduced when the function is
    // passed as a value.
    std::ranges::for_each(gameData.GetMultiplayerMaps(), CheckMap<MultiplayerMap>);
    CheckItems(gameData.GetBuffs(), {.Type = ItemType::BuffToken, .NamesWrongType = true});
    CheckSeasons(gameData.GetSeasons());
    CheckDailyQuestSets(gameData.GetDailyQuestSets());
    CheckShopLots(gameData.GetShopLots());
    CheckItems(gameData.GetPlaycardEquipments(), {.Type = ItemType::PlaycardEquipment, .NamesWrongType = true});
    CheckRulesCanRun(gameData);
    return playcardWeapons;
}

}  // namespace scorvex
