#pragma once

#include <string_view>

// The names by which the helpers find entities and read processes. They are part of every stored world.
namespace scorvex::EntityWorldUtils {

namespace Groups {
inline constexpr std::string_view ITEM = "ITEM";
inline constexpr std::string_view PLAYCARD = "PLAYCARD";
inline constexpr std::string_view STUFF = "STUFF";
inline constexpr std::string_view TEAM = "TEAM";
inline constexpr std::string_view PROCESS = "PROCESS";
inline constexpr std::string_view DAILY_QUEST = "DAILYQUEST";
inline constexpr std::string_view CAMPAIGN = "CAMPAIGN";
}  // namespace Groups

namespace Tags {
inline constexpr std::string_view PLAYER = "PLAYER";
inline constexpr std::string_view SHOP = "SHOP";
inline constexpr std::string_view STAGE = "STAGE";
inline constexpr std::string_view GRID = "GRID";
inline constexpr std::string_view BATTLE = "BATTLE";
}  // namespace Tags

/// The keys of `ProcessComponent::Parameters`.
namespace ProcessParams {
inline constexpr std::string_view TALENT_TRAINING_TEMPLATE_ID = "TemplateId";
inline constexpr std::string_view BUFF_TEMPLATE_ID = "BuffTemplateId";
inline constexpr std::string_view LOCATION_ID = "LocationId";
inline constexpr std::string_view RAID_TYPE_ID = "RaidTypeId";
inline constexpr std::string_view GANG_ITEM_ID = "GangItemId";
inline constexpr std::string_view IS_ADVERTISEMENT = "IsAdvertisement";
inline constexpr std::string_view PLAYCARD_TRAINING_EXPERIENCE = "TrainingExperience";
inline constexpr std::string_view EQUIPMENT_TEMPLATE_ID = "EquipmentTemplateId";
}  // namespace ProcessParams

}  // namespace scorvex::EntityWorldUtils
