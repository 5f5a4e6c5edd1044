/*
 * Fills and updates the two rows of fighter cards on the battle screen, the player's and the
 * opponent's, along with their status widgets and the turn timer's caption. SetPlaycards counts a
 * side's fighters and fills its cards by slot, and later updates address the same slot numbers.
 * The opponent's paths ask IsOpponentSlotUsed first and quietly skip a slot that it refuses, while
 * the player's slots are used directly. Presses go the other way, out through reactive commands
 * that carry the slot. The caption depends on whose turn it is and on whether the turn clock is
 * held.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "base/clock.h"
#include "base/failures.h"
#include "base/numerics.h"
#include "base/text.h"
#include "client/core/core_service.h"
#include "client/core/platform.h"
#include "client/core/session/connection_service.h"
#include "client/screens/battle/battle_hud_canvas.h"
#include "client/ui/framework/game_action_marker.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/popups/popup_data.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/resources/colors.h"
#include "client/ui/resources/icons.h"
#include "client/ui/resources/sprite_data.h"
#include "client/ui/widgets/buttons.h"
#include "engine/scene/fields.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/battle/battle_settings.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/leagues.h"
#include "shared/data/strategy/playcards.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/league_helper.h"
#include "shared/world/strategy/player_helper.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "shared/world/tactical/tactical_components.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex {

void UiCommonBattleCanvas::SetPlaycards(const std::vector<Shared<PlaycardData>>& playcardData,
                                        const std::vector<Shared<Ability>>& ability,
                                        const std::vector<Shared<Ability>>& utility, bool isMine) {
    const auto& cards = isMine ? myPlaycards_ : opponentPlaycards_;
    // The two counts have different sources: the opponent's is taken from the battle's world and
    // stays 0 while there is none, the player's from the list passed in.
    if (!isMine) {
        opponentPlaycardsCount_ = 0;
        if (const auto& world = CoreService().TacticalGameService.GameWorld) {
            const TeamId playerTeam = CoreService().TacticalGameService.PlayerTeam;
            for (const auto& playcard : world->Tactical().Playcards.List()) {
                // Everyone who is not on the player's team counts, so sides A, A, B, B, B with the
                // player on A give 3.
                if (playcard.Side() != playerTeam) ++opponentPlaycardsCount_;
            }
        }
    } else {
        myPlaycardsCount_ = 0;
        for (const auto& data : playcardData) {
            // Counting stops at the first hole, whereas the filling loop below steps over holes:
            // fighter, fighter, null gives 2.
            if (!data) break;
            ++myPlaycardsCount_;
        }
    }
    for (std::size_t k = 0; k < playcardData.size(); ++k) {
        const auto index = static_cast<std::int32_t>(k);
        // Tested before the slot check, so that a list longer than the opponent's row does not
        // throw for places that are not in use.
        if (!isMine && !IsOpponentSlotUsed(index)) continue;
        // The layout gives each side a slot for every fighter it may field.
        if (k >= cards.size() || !cards[k]) {
            // The slot is required even where the data has a hole, as that test comes later. The
            // cards before k are already filled by then: four entries for a row of three fail at
            // slot 3, with slots 0 to 2 done.
            throw IndexOutOfRangeException(fmt::format("UiCommonBattleCanvas: the {} row has no card slot {}",
                                                       isMine ? "player's" : "opponent's", k));
        }
        const Shared<PlaycardData>& data = playcardData[k];
        // A hole is a place that the battle's world no longer fills.
        if (!data) continue;
        UiBattlePlaycardCard& card = *cards[k];
        // Only the player's first card starts out selected. The others are set to unselected, so a
        // refill keeps no earlier selection.
        card.UpdateSelectState(k == 0 && isMine, false);
        card.UpdateTargetStatus(false);
        card.UpdatePlaycardIcon(UiIconHelper::LoadSmallIcon(data->CurrentSkinTemplate()));
        // Both lists must have entries, otherwise neither icon is touched. A list that is merely
        // shorter than the row hands a null pointer to the icon lookup for the slots past its end.
        if (isMine && !ability.empty() && !utility.empty()) {
            const Ability* own = k < ability.size() ? ability[k].get() : nullptr;
            const Ability* item = k < utility.size() ? utility[k].get() : nullptr;
            myPlaycardsTypes_.at(k)->SetAbility(GetAbilityIconPath(own));
            myPlaycardsTypes_.at(k)->SetUtility(GetUtilityIconPath(item));
        }
        if (const PlaycardSkinSet* tribe = data->CurrentSkinSetTemplate()) {
            engine::Color color = engine::Color::White();
            // The colour is text from the game data. A code that cannot be read costs only the
            // tint: the picture stays white and the rest of the row is still filled.
            try {
                color = UiColorHelper::GetColorByHexCode(OrEmpty(tribe->UiColor));
            } catch (const Exception& failure) {
                Log().Warn(failure.what());
            }
            // A gang picture that the game data leaves out shows blank, as on every card.
            card.UpdatePlaycardTribeIcon(
                UiIconHelper::LoadOrTransparentAsync(UiIconHelper::Find(tribe->IconSet.Get(), &ItemIconSet::Small)),
                color);
        }
        card.UpdatePlaycardTypeIcon(
            UiResourcesHelper::LoadUiEquipmentTypeIcon(EquipmentTypeOf(data->PlaycardTemplate->WeaponSpecialization)));
    }
}

// An index outside the row is ignored here, unlike in the health and armor updates, whose at()
// throws. On the opponent's side a negative index turns into a huge size_t and so fails the size
// comparison.
void UiCommonBattleCanvas::UpdatePlaycardTargetMode(bool isTarget, bool isMine, std::int32_t index) {
    if (isMine) {
        if (index >= 0 && static_cast<std::size_t>(index) < myPlaycards_.size()) {
            myPlaycards_[static_cast<std::size_t>(index)]->UpdateTargetStatus(isTarget);
        }
    } else if (IsOpponentSlotUsed(index) && static_cast<std::size_t>(index) < opponentPlaycards_.size()) {
        opponentPlaycards_[static_cast<std::size_t>(index)]->UpdateTargetStatus(isTarget);
    }
}

void UiCommonBattleCanvas::ResetTargetMode() {
    for (const auto& card : myPlaycards_) card->ResetTargetStatus();
    for (std::int32_t j = 0; j < static_cast<std::int32_t>(opponentPlaycards_.size()); ++j) {
        if (IsOpponentSlotUsed(j)) opponentPlaycards_[static_cast<std::size_t>(j)]->ResetTargetStatus();
    }
}

void UiCommonBattleCanvas::MinePlaycardSelectionChanged(PlaycardSelection selection) {
    for (std::size_t i = 0; i < myPlaycards_.size(); ++i) {
        // The selection's numeric value is the slot number, so a value that matches no slot leaves
        // the whole row unselected.
        myPlaycards_[i]->UpdateSelectState(static_cast<std::int32_t>(i) == static_cast<std::int32_t>(selection), true);
    }
}

void UiCommonBattleCanvas::OpponentPlaycardSelectionChanged(PlaycardSelectionOnTurn selection) {
    for (std::int32_t j = 0; j < static_cast<std::int32_t>(opponentPlaycards_.size()); ++j) {
        if (!IsOpponentSlotUsed(j)) continue;
        // The turn flag is the one that came with the selection, not isMineTurn_, so this does not
        // depend on TurnOwnerChanged having run first.
        opponentPlaycards_[static_cast<std::size_t>(j)]->UpdateSelectState(
            j == static_cast<std::int32_t>(selection.playcardSelection), selection.IsMineTurn);
    }
}

// Clears the row of the side that is not choosing now: the opponent's when the player's turn
// begins, the player's otherwise.
void UiCommonBattleCanvas::TurnOwnerChanged(bool isMineTurn) {
    isMineTurn_ = isMineTurn;
    if (isMineTurn) {
        for (std::int32_t j = 0; j < static_cast<std::int32_t>(opponentPlaycards_.size()); ++j) {
            if (IsOpponentSlotUsed(j)) opponentPlaycards_[static_cast<std::size_t>(j)]->UpdateSelectState(false, true);
        }
    } else {
        for (const auto& card : myPlaycards_) card->UpdateSelectState(false, false);
    }
    // Reset before the caption is rebuilt, or a turn that follows a held one would open with the
    // held caption.
    isTurnClockHeld_ = false;
    UpdateTimerCaption();
}

// Each call with true renews the time stamp, but the caption is rebuilt only on a change: true,
// true, false stamps twice and rebuilds at the first and third call.
void UiCommonBattleCanvas::ShowTurnClockHeld(bool held) {
    if (held) clockHeldAt_ = Clock::UtcNow();
    if (std::exchange(isTurnClockHeld_, held) != held) UpdateTimerCaption();
}

void UiCommonBattleCanvas::UpdateTimerCaption() {
    // The order of the cases decides: a campaign mission shows no caption at all, and the
    // opponent's turn takes precedence over a held clock.
    const std::string caption = IsCampaignMission() ? std::string()
                                : !isMineTurn_      ? Localization().BattleTimeToOpponentEndTurn()
                                : isTurnClockHeld_  ? Localization().BattleTurnClockHeld()
                                                    : Localization().BattleTimeToEndTurn();
    for (const auto& label : battleTimerLabel_) label->Text = caption;
}

// Health is shown in two places, the card and the status widget, and both are set here so that
// they agree.
void UiCommonBattleCanvas::UpdatePlaycardHealth(std::int32_t currentHp, bool isMine, AdvancedInt index) {
    const auto slot = static_cast<std::size_t>(index.Index);
    if (isMine) {
        myPlaycards_.at(slot)->UpdateHp(currentHp);
        myBattlePlaycardStatuses_.at(slot)->UpdateHp(currentHp);
    } else if (IsOpponentSlotUsed(index.Index)) {
        opponentPlaycards_.at(slot)->UpdateHp(currentHp);
        opponentBattlePlaycardStatuses_.at(slot)->UpdateHp(currentHp);
    }
}

void UiCommonBattleCanvas::UpdatePlaycardArmor(std::int32_t currentArmor, bool isMine, AdvancedInt index) {
    if (!isMine && !IsOpponentSlotUsed(index.Index)) return;
    (isMine ? myPlaycards_ : opponentPlaycards_).at(static_cast<std::size_t>(index.Index))->UpdateArmor(currentArmor);
}

void UiCommonBattleCanvas::UpdateMaxHealth(std::int32_t maxHp, bool isMine, AdvancedInt index) {
    if (!isMine && !IsOpponentSlotUsed(index.Index)) return;
    (isMine ? myPlaycards_ : opponentPlaycards_).at(static_cast<std::size_t>(index.Index))->UpdateMaxHp(maxHp);
}

void UiCommonBattleCanvas::OnPlaycardEffectStatusChanged(AdvancedInt index, const std::vector<EffectStatus>& statuses,
                                                         bool isMine) {
    // Effects go to the status widget alone, while armor and maximum health go to the card alone.
    if (!isMine && !IsOpponentSlotUsed(index.Index)) return;
    (isMine ? myBattlePlaycardStatuses_ : opponentBattlePlaycardStatuses_)
        .at(static_cast<std::size_t>(index.Index))
        ->PlaycardEffectStatusUpdated(statuses);
}

void UiCommonBattleCanvas::MyPlaycardPressed(std::int32_t index, bool infoMode) {
    (infoMode ? myPlaycardInfoPressedReactiveCommand : myPlaycardPressedReactiveCommand).Execute(index);
}

void UiCommonBattleCanvas::OpponentPlaycardPressed(std::int32_t index, bool infoMode) {
    // A press on an unused slot runs neither command, so subscribers get only slots that
    // IsOpponentSlotUsed accepts.
    if (!IsOpponentSlotUsed(index)) return;
    (infoMode ? opponentPlaycardInfoPressedReactiveCommand : opponentPlaycardPressedReactiveCommand).Execute(index);
}

}  // namespace scorvex
