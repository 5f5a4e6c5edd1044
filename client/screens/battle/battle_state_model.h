#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/reactive.h"
#include "shared/data/battle/battle_enums.h"
#include "shared/world/tactical/ability.h"
#include "shared/world/tactical/battle_entity.h"

namespace scorvex {

/// What the battle screen holds while a battle runs, as values that its canvases watch. The battle screen's state
/// writes them; the canvases only read them and report the player's taps back through their commands.
class UiBattleStateModel {
public:
    enum class ActionType : std::int32_t { NothingSelected, Spectator, Move, Attack, Ability, Utility };
    enum class PlaycardSelection : std::int32_t { First, Second, Third, Fourth };

    /// What a playcard has already done in this turn.
    struct PlaycardActionState {
        bool MoveUsed = false;
        bool AttackUsed = false;
        bool AbilityUsed = false;
        bool UtilityUsed = false;

        bool operator==(const PlaycardActionState&) const = default;
    };

    template <class T>
    using PropertyMap = std::map<std::int32_t, std::shared_ptr<ReactiveProperty<T>>>;
    using StatusList = std::vector<EffectStatus>;

    /// An ability with unlimited charges is given as this many.
    static constexpr std::int32_t UnlimitedCharges = 2147483647;

    ReactiveProperty<bool> IsMineTurnNow;
    ReactiveProperty<bool> IsInteractable;
    ReactiveProperty<bool> IsWaitingForConfirm;
    ReactiveProperty<ActionType> CurrentActionType;
    ReactiveProperty<BattleEntityRef> CurrentSelectedBattleEntity;
    ReactiveProperty<PlaycardSelection> MyPlaycardSelection;
    ReactiveProperty<PlaycardSelection> OpponentPlaycardSelection;
    ReactiveProperty<std::int32_t> FreeActionPointCount;
    ReactiveProperty<Shared<Ability>> CurrentSelectedAbility;
    ReactiveProperty<Shared<Ability>> CurrentSelectedUtility;

    // One entry per squad index, from 0: the player's, and the opponent's.
    PropertyMap<PlaycardActionState> MyPlaycardActions;
    PropertyMap<StatusList> MyPlaycardEffectsStatus;
    PropertyMap<StatusList> OpponentEffectsStatus;
    PropertyMap<std::int32_t> MyPlaycardAbilityCharges;
    PropertyMap<std::int32_t> MyPlaycardUtilityCharges;
    PropertyMap<std::int32_t> MyPlaycardAbilityCoolDown;
    PropertyMap<std::int32_t> MyPlaycardUtilityCoolDown;
    PropertyMap<std::int32_t> MyPlaycardAttackCoolDown;
    PropertyMap<std::int32_t> myHp;
    PropertyMap<std::int32_t> opponentHp;
    PropertyMap<std::int32_t> myPlaycardMaxHp;
    PropertyMap<std::int32_t> opponentPlaycardMaxHp;
    PropertyMap<std::int32_t> myArmor;
    PropertyMap<std::int32_t> opponentArmor;

    /// The template ids of the player's playcards by squad index.
    std::vector<std::string> MyPlaycardTemplates;

    /// The empty text for an index without a playcard.
    std::string GetMyPlayCardTemplateByIndex(std::int32_t index) const {
        return index >= 0 && static_cast<std::size_t>(index) < MyPlaycardTemplates.size()
                   ? MyPlaycardTemplates[static_cast<std::size_t>(index)]
                   : std::string();
    }
};

}  // namespace scorvex
