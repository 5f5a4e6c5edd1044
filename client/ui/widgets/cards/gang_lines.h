#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/dictionary.h"
#include "base/enums.h"
#include "base/shared.h"
#include "client/ui/framework/screen_modes.h"
#include "client/ui/widgets/cards/card_modes.h"
#include "shared/data/strategy/strategy_enums.h"

namespace scorvex {

class GameData;
class LocalizationStringsGetter;
class PlaycardData;
class SquadData;
struct PlaycardSkinSet;
struct PlaycardTemplate;

/// The weapon types that the gang list shows.
enum class WeaponFilter : std::int32_t {
    None = 0,
    ShotGun = 1,
    MachineGun = 2,
    Pistol = 4,
    Sniper = 8,
    Melee = 16,
    All = 31
};
SCORVEX_FLAGS(WeaponFilter, None, ShotGun, MachineGun, Pistol, Sniper, Melee, All)

namespace WeaponFilterExtensions {
/// Whether the two share a type.
constexpr bool HasFlagFast(WeaponFilter value, WeaponFilter flag) {
    return (static_cast<std::int32_t>(value) & static_cast<std::int32_t>(flag)) != 0;
}
}  // namespace WeaponFilterExtensions

/// Whether each tribe is shown; a tribe that is missing is.
using TribeFilter = Dictionary<const PlaycardSkinSet*, bool>;

enum class SortingMode : std::int32_t { None, Gang, Level };
SCORVEX_ENUM(SortingMode, None, Gang, Level)

/// One line of a playcard list, or one card of it.
struct PlaycardDataReelScroll {
    Shared<PlaycardData> Data;
    PlaycardCardMode CardMode = PlaycardCardMode::GangInventory;
    std::vector<Shared<PlaycardData>> DataList;
    std::string Title;
};

/// Everything that decides the lines of the gang list.
struct GangListQuery {
    WeaponFilter Weapons = WeaponFilter::All;
    /// Null or empty filters nothing.
    const TribeFilter* Tribes = nullptr;
    SortingMode Sorting = SortingMode::Gang;
    /// +1 or -1.
    std::int32_t SortFactor = 1;
    GangScreenMode ScreenMode = GangScreenMode::Gang;
    /// Whether the state offers a squad at all, and the squad.
    bool HasSquadParameter = false;
    Shared<SquadData> Squad;
    /// The playcard that stays listed, and is to be chosen, while a squad is filled.
    std::string ExceptionTemplateId;
};

struct GangListLines {
    std::vector<PlaycardDataReelScroll> Lines;
    /// The line that holds the exception playcard, else 0.
    std::int32_t LineToSelect = 0;
};

/// Turns the playcards into titled lines of up to five: filtered, sorted, and grouped by gang or by five.
namespace GangLines {

inline constexpr std::int32_t CardsInLine = 5;
inline constexpr std::int32_t MaxLevelLines = 100;

/// `Unarmed` and `None` never pass.
bool CheckWeaponFilter(WeaponType weaponType, WeaponFilter filter);
bool CheckTribeFilter(const PlaycardData& data, const TribeFilter* filter);
bool AlreadyInCurrentSquad(const PlaycardTemplate& playcard, const GangListQuery& query);
/// Negative puts `x` first.
std::int32_t Comparison(const PlaycardData& x, const PlaycardData& y, SortingMode mode, std::int32_t sortFactor,
                        const GameData& gameData);
/// Those of `gangName`, or all when it is empty, without the first `skip`.
std::vector<Shared<PlaycardData>> GetNextCards(const std::vector<Shared<PlaycardData>>& cards, std::int32_t skip,
                                               std::int32_t take, const std::string& gangName, SortingMode mode);
std::string GetLineTitle(const std::vector<Shared<PlaycardData>>& cards, std::int32_t lineIndex, std::int32_t lineSize,
                         SortingMode mode, const LocalizationStringsGetter& texts);
/// The lowest gang level at which a gang of the city holds the playcard; 0 when none does.
std::int32_t GangUnlockLevel(const PlaycardTemplate& playcard, const GameData& gameData);

GangListLines Build(const std::vector<Shared<PlaycardData>>& candidates, const GangListQuery& query,
                    const GameData& gameData);

}  // namespace GangLines
}  // namespace scorvex
