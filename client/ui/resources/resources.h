#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/enums.h"
#include "engine/assets/picture.h"
#include "engine/scene/node.h"
#include "engine/tasks/task.h"
#include "shared/data/battle/battle_enums.h"
#include "shared/data/strategy/strategy_enums.h"

namespace scorvex {

namespace engine {
class AnimationController;
class Image;
}  // namespace engine

using PictureRef = engine::AssetRef<engine::Picture>;
/// A picture on its way. A cached one is there at once.
using PictureLoad = engine::Task<PictureRef>;

/// How long a loaded picture stays in the cache.
enum class CacheType : std::int32_t {
    None,
    AllTime,
    UiStateBranch,  ///< Until the next anchor state.
    Battle,         ///< Until the way back to the city.
    City,           ///< Until the next battle loads.
};
SCORVEX_ENUM(CacheType, None, AllTime, UiStateBranch, Battle, City)

/// The flat currency icons, by file name. The plain ones are white, to be tinted.
enum class UiFlatIcon : std::int32_t {
    None,
    Money,
    MoneyColor,
    Gold,
    GoldColor,
    WeaponParts,
    WeaponPartsColor,
    RealMoney,
    Score,
    ScoreColor,
    Vip,
    VipColor,
    TournamentMoney,
    TournamentMoneyColor,
    TournamentPoint,
    TournamentPointColor,
    DroneCharge,
    DroneChargeColor,
};
SCORVEX_ENUM(UiFlatIcon, None, Money, MoneyColor, Gold, GoldColor, WeaponParts, WeaponPartsColor, RealMoney, Score,
             ScoreColor, Vip, VipColor, TournamentMoney, TournamentMoneyColor, TournamentPoint, TournamentPointColor,
             DroneCharge, DroneChargeColor)

enum class UiEquipmentType : std::int32_t { All, Knife, MachineGun, SniperRifle, Pistol, Shotgun };
SCORVEX_ENUM(UiEquipmentType, All, Knife, MachineGun, SniperRifle, Pistol, Shotgun)

/// The picture of a weapon specialisation; fails for a number outside the seven.
UiEquipmentType EquipmentTypeOf(WeaponType weaponType);

/// The pictures and templates of the screens, by their path under "Assets/UI/". No load fails for a missing asset: it
/// is logged, a picture is replaced by `InvalidImage`, and anything else is absent. The cache ends with the engine.
namespace UiResourcesHelper {

inline constexpr std::string_view IconNotFoundSource = "InvalidImage";

/// `extension`, unless the path has one already.
std::string_view GetExtension(std::string_view path, std::string_view extension);

/// Adds ".png" unless the path ends in an extension of its own.
PictureRef Load(std::string_view path, CacheType cacheType = CacheType::None);
/// Always adds ".png", as the template loads add ".prefab".
PictureLoad LoadAsync(std::string_view basePath, CacheType cacheType = CacheType::None);
engine::Handle<engine::Node> LoadTemplate(std::string_view path);
engine::Task<engine::Handle<engine::Node>> LoadTemplateAsync(std::string basePath);
engine::AssetRef<engine::AnimationController> LoadController(std::string_view path);

bool IsCached(std::string_view path);
/// Forgets the pictures of a group, even those that another group lists too.
void ClearCache(CacheType cacheType);

PictureRef InvalidImage();
PictureRef TransparentSprite();

engine::Handle<engine::Node> LoadCarBigCard();
engine::Handle<engine::Node> LoadPlaycardBigCard();
engine::Handle<engine::Node> LoadPlaycardMiddleCard();
engine::Handle<engine::Node> LoadItemBigCard();
/// The one live copy of that effect, which all cards of that size share.
engine::Node& LoadSkinCardEffectMiddle(const std::string& path);
engine::Node& LoadSkinCardEffectBig(const std::string& path);

/// `None` for an item that is no currency; fails for "Experience".
UiFlatIcon GetFlatIcon(std::string_view itemTemplateId, bool white);
PictureRef LoadFlatIcon(UiFlatIcon icon);
PictureRef LoadFlatIcon(std::string_view itemTemplateId, bool white);
/// The coloured icon, as `LoadFlatIcon` gives it; but no picture for no item, nor for "Experience", which has none.
PictureRef FindFlatIcon(std::string_view itemTemplateId);

std::string GetUiEquipmentTypeIcon(UiEquipmentType type);
PictureLoad LoadUiEquipmentTypeIcon(UiEquipmentType type);
PictureLoad LoadFlagIcon(std::string_view languageKey);
PictureRef LoadStatusEffectIcon(EffectStatus effectStatus);

}  // namespace UiResourcesHelper

/// Puts the picture into `image` when it arrives, and then calls `shown`. Only the latest request for an image counts,
/// so a slow load never overwrites the newer picture of a reused row. The task is the one to register with a canvas.
engine::Task<> ShowWhenLoaded(engine::Image& image, PictureLoad load, std::function<void()> shown = {});
/// Shows a picture now, in place of any that is still on its way.
void ShowPicture(engine::Image& image, PictureRef picture);

}  // namespace scorvex
