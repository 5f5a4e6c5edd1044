/*
 * Declares two small pieces of canvas: a blocker that exposes its button to whoever needs the tap,
 * and a background whose picture is chosen by an enum value. Both take their fields from the
 * layout through their record tables.
 */
#pragma once

#include "base/enums.h"
#include "client/ui/framework/canvas_element.h"
#include "engine/ui/controls.h"

namespace scorvex {

/// Covers the screen with one button.
class UiBlocker : public UiCanvas {
public:
    static const RecordType& Table();

    // Needs the handle to be bound by the layout before the first call.
    engine::Button& GetButton() const { return *closeButton_; }

private:
    engine::Handle<engine::Button> closeButton_;
};

/// The names are those of pictures, misspellings included.
// clang-format off
enum class UiServiceBackgroundType : std::int32_t {
    MechanicGarage, MechanicStreet, WeaponsStore, Common, ShootingRange, Hospital, DrugStore, Bank, Gym,
    // Values count on from the last explicit number: Gym is 8, this jumps to 10, CasesBuy is 13.
    // Add new values without shifting the existing ones.
    PlaycardHire = 10, Cases = 12, CasesBuy, DefaultSevices, BanditProfile = 17, PlayerProfile = 20, Informant = 24,
    Casino, OnlineSevices, InformantMission = 28, CityMap, AfterBattle = 32, CaseReward, RatingLeagueRewards = 35,
    LeagueReward, BattleTypeSelection, CharacterDialogue, ItemInfo,
    LoadingAdvice1 = 100, LoadingAdvice2, LoadingAdvice3, LoadingAdvice4, LoadingAdvice5,
};
// clang-format on
SCORVEX_ENUM(UiServiceBackgroundType, MechanicGarage, MechanicStreet, WeaponsStore, Common, ShootingRange, Hospital,
             DrugStore, Bank, Gym, PlaycardHire, Cases, CasesBuy, DefaultSevices, BanditProfile, PlayerProfile,
             Informant, Casino, OnlineSevices, InformantMission, CityMap, AfterBattle, CaseReward, RatingLeagueRewards,
             LeagueReward, BattleTypeSelection, CharacterDialogue, ItemInfo, LoadingAdvice1, LoadingAdvice2,
             LoadingAdvice3, LoadingAdvice4, LoadingAdvice5)

/// The picture behind a service's screen.
class UiServiceBackground final : public UiCanvasElement {
public:
    static const RecordType& Table();

    void SetBackground(UiServiceBackgroundType background);

private:
    // Only holds the choice; the picture is loaded by SetBackground.
    UiServiceBackgroundType backgroundType_ = UiServiceBackgroundType::OnlineSevices;
};

}  // namespace scorvex
