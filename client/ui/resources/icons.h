#pragma once

#include "client/ui/resources/resources.h"
#include "shared/data/model/icon.h"
#include "shared/data/strategy/strategy_enums.h"

namespace scorvex {

struct ItemTemplate;
struct PlaycardIconSet;
struct PlaycardSkinTemplate;
struct PlaycardTemplate;

/// The pictures that the game data names. Hand a load to `ShowWhenLoaded`, or await it.
namespace UiIconHelper {

// Portraits; a playcard's are those of its default skin. What is missing is replaced by the unknown fighter.
PictureLoad LoadSmallIcon(const PlaycardTemplate* playcard);
PictureLoad LoadSmallIcon(const PlaycardSkinTemplate* skinTemplate, CacheType cacheType = CacheType::Battle);
PictureLoad LoadMediumIcon(const PlaycardTemplate* playcard);
PictureLoad LoadMediumIcon(const PlaycardSkinTemplate* skinTemplate, CacheType cacheType = CacheType::Battle);
PictureLoad LoadBigIcon(const PlaycardTemplate* playcard, std::int32_t level);
PictureLoad LoadBigIcon(const PlaycardSkinTemplate* skinTemplate, std::int32_t level,
                        CacheType cacheType = CacheType::UiStateBranch);
const std::string& GetBigIconId(const PlaycardIconSet& skinTemplateIconSet, std::int32_t level);

PictureLoad GetSmallIcon(const ItemTemplate* item, CacheType cacheType = CacheType::Battle);
PictureLoad GetBigIcon(const ItemTemplate* item);

PictureRef Load(const Icon& icon, CacheType cacheType = CacheType::None);
PictureLoad LoadAsync(const Icon& icon, CacheType cacheType = CacheType::None);

/// One size of an icon set, or null: the data may leave out a size, and an item, car or skin its whole set.
template <class Set>
const Icon* Find(const Set* set, Embedded<Icon> Set::* size) {
    return set ? (set->*size).Get() : nullptr;
}
// An icon that `Find` may not have found: the transparent picture shows in its place.
PictureRef LoadOrTransparent(const Icon* icon, CacheType cacheType = CacheType::None);
PictureLoad LoadOrTransparentAsync(const Icon* icon, CacheType cacheType = CacheType::None);

// Whether it has the sizes that screens need; each missing one is logged.
bool IsIconValid(const PlaycardSkinTemplate* item);
bool IsIconValid(const ItemTemplate* item);
bool IsIconValid(const PlaycardTemplate* playcard);

}  // namespace UiIconHelper

namespace UiContentIcons {

inline constexpr std::string_view ContentPath = "Icons/Items/";

/// The small picture for a kind of content that a case can drop.
PictureLoad LoadIcon(CaseDropType dropType);

PictureLoad LoadPlaycardsIcon();
PictureLoad LoadWeaponsIcon();
PictureLoad LoadWeaponPartsIcon();
PictureLoad LoadMoneyIcon();
PictureLoad LoadGoldIcon();
PictureLoad LoadCarIcon();
PictureLoad LoadTalentsIcon();
PictureLoad LoadWeaponsModificationIcon();
PictureLoad LoadUtilityItemIcon();
PictureLoad LoadTournamentPointIcon();
PictureLoad LoadSkinIcon();

}  // namespace UiContentIcons

namespace UiClanIconHelper {

/// The emblem that a clan's stored text names, or the default one. The text need not be trusted.
PictureLoad GetIcon(std::string_view icon);

}  // namespace UiClanIconHelper
}  // namespace scorvex
