#include "client/screens/battle/battle_hud_canvas.h"

#include <algorithm>
#include <cmath>

#include "base/clock.h"
#include "base/numerics.h"
#include "client/core/core_service.h"
#include "client/core/platform.h"
#include "client/core/session/connection_service.h"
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

SCORVEX_COMPONENT(UiCommonBattleCanvas, UiCanvas, fullscreenButton_, attackButton_, moveButton_, abilityButton_,
                  utilityButton_, zoomButton_, endTurnButton_, runAwayButton_, executeButton_, actionPoints_,
                  actionPointGlows_, myPlaycards_, opponentPlaycards_, myPlaycardsTypes_, myBattlePlaycardStatuses_,
                  opponentBattlePlaycardStatuses_, selectedActionTypeLabels_, selectedPopUpTitleLabel_,
                  selectedPopUpDescriptionLabel_, selectedPopUpContainer_, buttonSelectedColor_, buttonUnSelectedColor_,
                  buttonLockedColor_, buttonLockedIconColor_, buttonUnLockedIconColor_, attackButtonIcon_,
                  moveButtonIcon_, abilityButtonIcon_, utilityButtonIcon_, actionsContainer_, executeContainer_,
                  abilityContainer_, battleTimerLabel_, battleTimer_, utilityCoolDownContainer_,
                  abilityCoolDownContainer_, utilityChargesContainer_, attackCoolDownContainer_, utilityCoolDownLabels_,
                  abilityCoolDownLabels_, utilityChargesLabels_, attackCoolDownLabels_)
SCORVEX_COMPONENT(UiBattleStrategyCanvas, UiCommonBattleCanvas)

namespace {

using ActionType = UiCommonBattleCanvas::ActionType;
using Status = UiCommonBattleCanvas::ActionActiveStatusUiButton;

constexpr ActionType ActionKeys[] = {ActionType::Move, ActionType::Attack, ActionType::Ability, ActionType::Utility};

bool HasStatus(const std::vector<EffectStatus>& statuses, EffectStatus flag) {
    return std::ranges::any_of(statuses, [flag](EffectStatus status) { return HasAnyFlag(status, flag); });
}

template <class T>
const ReactiveProperty<T>* Slot(const UiBattleStateModel::PropertyMap<T>& map, std::int32_t index) {
    const auto found = map.find(index);
    return found == map.end() || !found->second ? nullptr : found->second.get();
}

}  // namespace

UiCommonBattleCanvas::UiCommonBattleCanvas() {
    for (const ActionType key : ActionKeys) buttonsStatus_[key] = Status::Unselected;
}

void UiCommonBattleCanvas::OnCreated() {
    UiCanvas::OnCreated();
    endTurnButton_->Clicked.Connect(*this, [this] { endTurnButtonReactiveCommand.Execute(); });
    executeButton_->Clicked.Connect(*this, [this] { executeButtonReactiveCommand.Execute(); });
    runAwayButton_->Clicked.Connect(*this, [this] { OnBackButtonClicked().Forget(); });
    zoomButton_->OnDown.Connect(*this, [this] { zoomOutButtonReactiveCommand.Execute(); });
    zoomButton_->OnUp.Connect(*this, [this] { zoomInButtonReactiveCommand.Execute(); });
    attackButtonBackGround_ = attackButton_->GetNode().GetComponent<engine::Graphic>();
    moveButtonBackGround_ = moveButton_->GetNode().GetComponent<engine::Graphic>();
    abilityButtonBackGround_ = abilityButton_->GetNode().GetComponent<engine::Graphic>();
    utilityButtonBackGround_ = utilityButton_->GetNode().GetComponent<engine::Graphic>();
    for (std::size_t i = 0; i < myPlaycards_.size(); ++i) myPlaycards_[i]->SetIndex(static_cast<std::int32_t>(i));
    for (std::size_t i = 0; i < opponentPlaycards_.size(); ++i) {
        opponentPlaycards_[i]->SetIndex(static_cast<std::int32_t>(i));
    }
    fullscreenButton_->SetActive(Platform::IsWebGL);
    // The buttons act only on what the state has bound.
    for (auto [button, press] : {std::pair{&*moveButton_, &UiCommonBattleCanvas::TryToPressMoveButton},
                                 {&*attackButton_, &UiCommonBattleCanvas::TryToPressAttackButton},
                                 {&*abilityButton_, &UiCommonBattleCanvas::TryToPressAbilityButton},
                                 {&*utilityButton_, &UiCommonBattleCanvas::TryToPressUtilityButton}}) {
        button->Clicked.Connect(*this, [this, press] {
            if (!state_) return;
            (this->*press)(Entry(selectedMyPlaycard_));
        });
    }
}

void UiCommonBattleCanvas::EnterToState(UiState& state) {
    UiCanvas::EnterToState(state);
    endTurnTime_ = DateTime::MaxValue;
}

void UiCommonBattleCanvas::ExitFromState(UiState& state) { UiCanvas::ExitFromState(state); }

void UiCommonBattleCanvas::EachSecondUpdate() {
    UiCanvas::EachSecondUpdate();
    UpdateTimer();
}

void UiCommonBattleCanvas::UpdateLocalization() {
    if (!state_) return;
    TurnOwnerChanged(state_->IsMineTurnNow.Value());
    const ActionType type = state_->CurrentActionType.Value();
    ActionTypeChanged(type);
    const BattleEntity* entity = state_->CurrentSelectedBattleEntity.Value().get();
    if (type == ActionType::Attack) AttackSelected(entity);
    if (type == ActionType::Move) MoveSelected(entity);
    if (type == ActionType::Ability) UpdateAbilityPopUp(state_->CurrentSelectedAbility.Value().get());
    if (type == ActionType::Utility) UpdateAbilityPopUp(state_->CurrentSelectedUtility.Value().get());
}

engine::Node& UiCommonBattleCanvas::Node(const char* path) const { return *GetNode().FindChild(path); }

// Rows

void UiCommonBattleCanvas::SetPlaycards(const std::vector<Shared<PlaycardData>>& playcardData,
                                        const std::vector<Shared<Ability>>& ability,
                                        const std::vector<Shared<Ability>>& utility, bool isMine) {
    const auto& cards = isMine ? myPlaycards_ : opponentPlaycards_;
    if (!isMine) {
        opponentPlaycardsCount_ = 0;
        if (const auto& world = CoreService().TacticalGameService.GameWorld) {
            const TeamId playerTeam = CoreService().TacticalGameService.PlayerTeam;
            for (const auto& playcard : world->Tactical().Playcards.List()) {
                if (playcard.Side() != playerTeam) ++opponentPlaycardsCount_;
            }
        }
    } else {
        myPlaycardsCount_ = 0;
        for (const auto& data : playcardData) {
            if (!data) break;
            ++myPlaycardsCount_;
        }
    }
    for (std::size_t k = 0; k < playcardData.size() && k < cards.size(); ++k) {
        const auto index = static_cast<std::int32_t>(k);
        if (!isMine && !IsOpponentSlotUsed(index)) continue;
        const Shared<PlaycardData>& data = playcardData[k];
        if (!data) continue;
        UiBattlePlaycardCard& card = *cards[k];
        card.UpdateSelectState(k == 0 && isMine, false);
        card.UpdateTargetStatus(false);
        card.UpdatePlaycardIcon(UiIconHelper::LoadSmallIcon(data->CurrentSkinTemplate()));
        if (isMine && !ability.empty() && !utility.empty()) {
            const Ability* own = k < ability.size() ? ability[k].get() : nullptr;
            const Ability* item = k < utility.size() ? utility[k].get() : nullptr;
            myPlaycardsTypes_.at(k)->SetAbility(GetAbilityIconPath(own));
            myPlaycardsTypes_.at(k)->SetUtility(GetUtilityIconPath(item));
        }
        if (const PlaycardSkinSet* tribe = data->CurrentSkinSetTemplate()) {
            engine::Color color = engine::Color::White();
            try {
                color = UiColorHelper::GetColorByHexCode(tribe->UiColor);
            } catch (const Exception& failure) {
                Log().Warn(failure.what());
            }
            if (tribe->IconSet && tribe->IconSet->Small) {
                card.UpdatePlaycardTribeIcon(UiIconHelper::LoadAsync(*tribe->IconSet->Small), color);
            }
        }
        card.UpdatePlaycardTypeIcon(
            UiResourcesHelper::LoadUiEquipmentTypeIcon(EquipmentTypeOf(data->PlaycardTemplate->WeaponSpecialization)));
    }
}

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
        myPlaycards_[i]->UpdateSelectState(static_cast<std::int32_t>(i) == static_cast<std::int32_t>(selection), true);
    }
}

void UiCommonBattleCanvas::OpponentPlaycardSelectionChanged(PlaycardSelectionOnTurn selection) {
    for (std::int32_t j = 0; j < static_cast<std::int32_t>(opponentPlaycards_.size()); ++j) {
        if (!IsOpponentSlotUsed(j)) continue;
        opponentPlaycards_[static_cast<std::size_t>(j)]->UpdateSelectState(
            j == static_cast<std::int32_t>(selection.playcardSelection), selection.IsMineTurn);
    }
}

void UiCommonBattleCanvas::TurnOwnerChanged(bool isMineTurn) {
    isMineTurn_ = isMineTurn;
    if (isMineTurn) {
        for (std::int32_t j = 0; j < static_cast<std::int32_t>(opponentPlaycards_.size()); ++j) {
            if (IsOpponentSlotUsed(j)) opponentPlaycards_[static_cast<std::size_t>(j)]->UpdateSelectState(false, true);
        }
    } else {
        for (const auto& card : myPlaycards_) card->UpdateSelectState(false, false);
    }
    const bool campaign = IsCampaignMission();
    const std::string caption = campaign     ? std::string()
                                : isMineTurn ? Localization().BattleTimeToEndTurn()
                                             : Localization().BattleTimeToOpponentEndTurn();
    for (const auto& label : battleTimerLabel_) label->Text = caption;
    // A mission runs without a turn timer: its tile goes with it, rather than standing empty.
    for (const auto& label : battleTimer_) {
        if (engine::Node* tile = label->GetNode().Parent()) tile->SetActive(!campaign);
    }
}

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
    if (!isMine && !IsOpponentSlotUsed(index.Index)) return;
    (isMine ? myBattlePlaycardStatuses_ : opponentBattlePlaycardStatuses_)
        .at(static_cast<std::size_t>(index.Index))
        ->PlaycardEffectStatusUpdated(statuses);
}

void UiCommonBattleCanvas::MyPlaycardPressed(std::int32_t index, bool infoMode) {
    (infoMode ? myPlaycardInfoPressedReactiveCommand : myPlaycardPressedReactiveCommand).Execute(index);
}

void UiCommonBattleCanvas::OpponentPlaycardPressed(std::int32_t index, bool infoMode) {
    if (!IsOpponentSlotUsed(index)) return;
    (infoMode ? opponentPlaycardInfoPressedReactiveCommand : opponentPlaycardPressedReactiveCommand).Execute(index);
}

// Binding

void UiCommonBattleCanvas::Subscribe(const UiBattleStateModel& uiBattleState) {
    Unsubscribe();
    state_ = &uiBattleState;
    const UiBattleStateModel& s = uiBattleState;

    UpdateTurnTimerLabel({});
    selectedMyPlaycard_ = 0;
    uiEffectStatusByIndex_.clear();

    battleSubscriptions_ += s.MyPlaycardSelection.Subscribe([this](PlaycardSelection selection) {
        selectedMyPlaycard_ = static_cast<std::int32_t>(selection);
        for (const ActionType key : ActionKeys) UnLockActionTypeButton(key);
    });

    bool interactableBound = false;
    for (std::size_t k = 0; k < myPlaycards_.size(); ++k) {
        const auto i = static_cast<std::int32_t>(k);
        UiBattlePlaycardCard& card = *myPlaycards_[k];
        const auto* actions = Slot(s.MyPlaycardActions, i);
        const auto* effects = Slot(s.MyPlaycardEffectsStatus, i);
        const auto* abilityCharges = Slot(s.MyPlaycardAbilityCharges, i);
        const auto* abilityCoolDown = Slot(s.MyPlaycardAbilityCoolDown, i);
        const auto* utilityCharges = Slot(s.MyPlaycardUtilityCharges, i);
        const auto* utilityCoolDown = Slot(s.MyPlaycardUtilityCoolDown, i);
        const auto* attackCoolDown = Slot(s.MyPlaycardAttackCoolDown, i);
        const auto* maxHp = Slot(s.myPlaycardMaxHp, i);
        const auto* hp = Slot(s.myHp, i);
        const auto* armor = Slot(s.myArmor, i);
        // A squad shorter than the row: its surplus slots are hidden and bound to nothing, as the opponent's are.
        const bool used = i < myPlaycardsCount_ && actions && effects && abilityCharges && abilityCoolDown &&
                          utilityCharges && utilityCoolDown && attackCoolDown && maxHp && hp && armor;
        card.Root().SetActive(used);
        myPlaycardsTypes_.at(k)->Root().SetActive(used);
        myBattlePlaycardStatuses_.at(k)->Root().SetActive(used);
        if (!used) continue;

        card.pressed = [this](std::int32_t index) { MyPlaycardPressed(index, false); };
        card.longPressed = [this](std::int32_t index) { MyPlaycardPressed(index, true); };
        GetUiGameAction(card).SetCheckString(s.GetMyPlayCardTemplateByIndex(i));
        uiEffectStatusByIndex_.try_emplace(i);
        const AdvancedInt slot{i};

        cardSubscriptions_ += effects->Subscribe(
            [this, slot](const std::vector<EffectStatus>& list) { OnPlaycardEffectStatusChanged(slot, list, true); });
        if (!std::exchange(interactableBound, true)) {
            battleSubscriptions_ += s.IsInteractable.Subscribe([this](bool value) { LockUiStatus(value); });
        }
        battleSubscriptions_ += CombineLatest(*effects, s.MyPlaycardSelection,
                                              [this, slot](std::vector<EffectStatus> list, PlaycardSelection chosen) {
                                                  if (static_cast<std::int32_t>(chosen) != slot.Index) {
                                                      list = {EffectStatus::None};
                                                  }
                                                  EffectStatusOfCurrentSelectedCardChanged(slot, list);
                                              });
        battleSubscriptions_ +=
            abilityCharges->Subscribe([this, slot](std::int32_t value) { AbilityChargesChanged(slot, value); });
        battleSubscriptions_ +=
            abilityCoolDown->Subscribe([this, slot](std::int32_t value) { AbilityCoolDownChanged(slot, value); });
        battleSubscriptions_ +=
            utilityCharges->Subscribe([this, slot](std::int32_t value) { UtilityChargesChanged(slot, value); });
        battleSubscriptions_ +=
            utilityCoolDown->Subscribe([this, slot](std::int32_t value) { UtilityCoolDownChanged(slot, value); });
        battleSubscriptions_ +=
            attackCoolDown->Subscribe([this, slot](std::int32_t value) { AttackCoolDownChanged(slot, value); });
        cardSubscriptions_ += actions->Subscribe(
            [this, slot](const PlaycardActionState& value) { UpdateMyPlaycardActionState(slot, value); });
        cardSubscriptions_ +=
            maxHp->Subscribe([this, slot](std::int32_t value) { UpdateMaxHealth(value, true, slot); });
        cardSubscriptions_ +=
            hp->Subscribe([this, slot](std::int32_t value) { UpdatePlaycardHealth(value, true, slot); });
        cardSubscriptions_ +=
            armor->Subscribe([this, slot](std::int32_t value) { UpdatePlaycardArmor(value, true, slot); });
    }

    for (std::size_t k = 0; k < opponentPlaycards_.size(); ++k) {
        const auto j = static_cast<std::int32_t>(k);
        UiBattlePlaycardCard& card = *opponentPlaycards_[k];
        const auto* effects = Slot(s.OpponentEffectsStatus, j);
        const auto* maxHp = Slot(s.opponentPlaycardMaxHp, j);
        const auto* hp = Slot(s.opponentHp, j);
        const auto* armor = Slot(s.opponentArmor, j);
        const bool used = IsOpponentSlotUsed(j) && effects && maxHp && hp && armor;
        card.Root().SetActive(used);
        opponentBattlePlaycardStatuses_.at(k)->Root().SetActive(used);
        if (!used) continue;
        card.pressed = [this](std::int32_t index) { OpponentPlaycardPressed(index, false); };
        card.longPressed = [this](std::int32_t index) { OpponentPlaycardPressed(index, true); };
        const AdvancedInt slot{j};
        cardSubscriptions_ += effects->Subscribe(
            [this, slot](const std::vector<EffectStatus>& list) { OnPlaycardEffectStatusChanged(slot, list, false); });
        cardSubscriptions_ +=
            maxHp->Subscribe([this, slot](std::int32_t value) { UpdateMaxHealth(value, false, slot); });
        cardSubscriptions_ +=
            hp->Subscribe([this, slot](std::int32_t value) { UpdatePlaycardHealth(value, false, slot); });
        cardSubscriptions_ +=
            armor->Subscribe([this, slot](std::int32_t value) { UpdatePlaycardArmor(value, false, slot); });
    }

    GetUiGameAction(*moveButton_).SetCheckString("Move");
    GetUiGameAction(*attackButton_).SetCheckString("Attack");
    GetUiGameAction(*abilityButton_).SetCheckString("Ability");
    GetUiGameAction(*utilityButton_).SetCheckString("Utility");

    battleSubscriptions_ +=
        s.MyPlaycardSelection.Subscribe([this](PlaycardSelection value) { MinePlaycardSelectionChanged(value); });
    battleSubscriptions_ += CombineLatest(
        s.IsMineTurnNow, s.OpponentPlaycardSelection,
        [this](bool mine, PlaycardSelection chosen) { OpponentPlaycardSelectionChanged({chosen, mine}); });
    battleSubscriptions_ += s.IsMineTurnNow.Subscribe([this](bool mine) { TurnOwnerChanged(mine); });
    battleSubscriptions_ += s.CurrentSelectedAbility.Subscribe([this](const Shared<Ability>& ability) {
        if (state_->CurrentActionType.Value() != ActionType::Ability) return;
        UpdateAbilityPopUp(ability.get());
        if (ability) UpdateActionTypeLabels(ChoiceLabel(ability.get(), Localization().SelectAbilityTarget()));
    });
    battleSubscriptions_ += s.CurrentSelectedUtility.Subscribe([this](const Shared<Ability>& utility) {
        if (state_->CurrentActionType.Value() != ActionType::Utility) return;
        UpdateAbilityPopUp(utility.get());
        if (utility) UpdateActionTypeLabels(ChoiceLabel(utility.get(), Localization().SelectUtilityTarget()));
    });
    battleSubscriptions_ += s.IsWaitingForConfirm.Subscribe([this](bool waiting) { UpdateConfirmState(waiting); });
    battleSubscriptions_ += s.CurrentActionType.Subscribe([this](ActionType type) { ActionTypeChanged(type); });
    battleSubscriptions_ += CombineLatest(s.CurrentActionType, s.CurrentSelectedBattleEntity,
                                          [this](ActionType type, const BattleEntityRef& entity) {
                                              AttackSelected(type == ActionType::Attack ? entity.get() : nullptr);
                                          });
    battleSubscriptions_ += CombineLatest(s.CurrentActionType, s.CurrentSelectedBattleEntity,
                                          [this](ActionType type, const BattleEntityRef& entity) {
                                              MoveSelected(type == ActionType::Move ? entity.get() : nullptr);
                                          });
    battleSubscriptions_ += CombineLatest(s.FreeActionPointCount, s.CurrentSelectedAbility,
                                          [this](std::int32_t points, const Shared<Ability>&) {
                                              UpdateActionPointsGlow(points, state_->CurrentActionType.Value());
                                          });
    battleSubscriptions_ += s.CurrentSelectedBattleEntity.Subscribe(
        [this](const BattleEntityRef& entity) { SelectedEntityChanged(entity.get()); });
}

void UiCommonBattleCanvas::Unsubscribe() {
    battleSubscriptions_.Clear();
    cardSubscriptions_.Clear();
    state_ = nullptr;
}

void UiCommonBattleCanvas::ActionTypeChanged(ActionType actionType) {
    SelectActionType(actionType);
    const bool spectator = actionType == ActionType::Spectator;
    runAwayButton_->GetNode().SetActive(spectator && GameWorld().Strategy().Player.IsTutorialCompleted());
    for (engine::Node* node : {&endTurnButton_->GetNode(), &zoomButton_->GetNode(), &*actionsContainer_,
                               &*executeContainer_, &*abilityContainer_}) {
        node->SetActive(!spectator);
    }
    switch (actionType) {
        case ActionType::NothingSelected: ChangeSelectedPopUpState(false); break;
        case ActionType::Spectator:
            ChangeSelectedPopUpState(false);
            for (const auto& types : myPlaycardsTypes_) types->HideAll();
            break;
        case ActionType::Move:
            ChangeSelectedPopUpState(true);
            UpdateActionTypeLabels(Localization().SelectMoveTarget());
            break;
        case ActionType::Attack:
            ChangeSelectedPopUpState(true);
            UpdateActionTypeLabels(Localization().SelectAttackTarget());
            break;
        case ActionType::Ability:
            ChangeSelectedPopUpState(true);
            UpdateActionTypeLabels(ChoiceLabel(state_ ? state_->CurrentSelectedAbility.Value().get() : nullptr,
                                               Localization().SelectAbilityTarget()));
            break;
        case ActionType::Utility:
            ChangeSelectedPopUpState(true);
            UpdateActionTypeLabels(ChoiceLabel(state_ ? state_->CurrentSelectedUtility.Value().get() : nullptr,
                                               Localization().SelectUtilityTarget()));
            break;
        default: throw ArgumentOutOfRangeException("actionType");
    }
}

// The action panel

void UiCommonBattleCanvas::UpdateActionButtonsUi() {
    const std::pair<ActionType, std::pair<engine::Graphic*, engine::Image*>> buttons[] = {
        {ActionType::Move, {moveButtonBackGround_, &*moveButtonIcon_}},
        {ActionType::Attack, {attackButtonBackGround_, &*attackButtonIcon_}},
        {ActionType::Ability, {abilityButtonBackGround_, &*abilityButtonIcon_}},
        {ActionType::Utility, {utilityButtonBackGround_, &*utilityButtonIcon_}},
    };
    for (const auto& [type, parts] : buttons) {
        const Status status = buttonsStatus_.at(type);
        if (parts.first) {
            parts.first->Color = status == Status::Selected     ? buttonSelectedColor_
                                 : status == Status::Unselected ? buttonUnSelectedColor_
                                                                : buttonLockedColor_;
        }
        parts.second->Color = status == Status::Locked ? buttonLockedIconColor_ : buttonUnLockedIconColor_;
    }
}

void UiCommonBattleCanvas::LockActionTypeButton(ActionType type) {
    buttonsStatus_[type] = Status::Locked;
    UpdateActionButtonsUi();
}

void UiCommonBattleCanvas::UnLockActionTypeButton(ActionType type) {
    if (buttonsStatus_[type] != Status::Selected) buttonsStatus_[type] = Status::Unselected;
    UpdateActionButtonsUi();
}

void UiCommonBattleCanvas::SelectActionType(ActionType type) {
    if (type == ActionType::NothingSelected || buttonsStatus_.empty()) return;
    ActionType chosen = ActionType::Move;
    std::vector<ActionType> others;
    for (const ActionType key : ActionKeys) {
        if (key == type) {
            chosen = key;
        } else if (buttonsStatus_.at(key) != Status::Locked) {
            others.push_back(key);
        }
    }
    buttonsStatus_[chosen] = Status::Selected;
    for (const ActionType key : others) {
        if (key != chosen) buttonsStatus_[key] = Status::Unselected;
    }
    UpdateActionButtonsUi();
}

void UiCommonBattleCanvas::LockUiStatus(bool status) {
    if (status) {
        UpdateActionButtonsStatusForSelected();
        return;
    }
    for (const ActionType key : ActionKeys) LockActionTypeButton(key);
}

void UiCommonBattleCanvas::UpdateActionButtonsStatusForSelected() {
    const auto found = uiEffectStatusByIndex_.find(selectedMyPlaycard_);
    if (found == uiEffectStatusByIndex_.end()) return;
    const UiPlayCardStatus& s = found->second;
    const auto apply = [this](ActionType type, bool unlocked) {
        unlocked ? UnLockActionTypeButton(type) : LockActionTypeButton(type);
    };
    apply(ActionType::Move, !s.Stunned && !s.Rooted && !s.PlaycardActionState.MoveUsed);
    apply(ActionType::Attack, !s.Stunned && !s.Disarmed && !s.Broken && !s.PlaycardActionState.AttackUsed);
    apply(ActionType::Ability, !s.Stunned && !s.Silenced && s.AbilityCoolDown <= 0 && s.AbilityCharges >= 1 &&
                                   !(s.Disarmed && selectedAbilityIsAttackType_));
    apply(ActionType::Utility, !s.Stunned && s.UtilityCharges >= 1 && s.UtilityCoolDown <= 0);
}

void UiCommonBattleCanvas::TryToPressMoveButton(const UiPlayCardStatus& s) {
    const auto& texts = Localization();
    if (s.PlaycardActionState.MoveUsed) return ShowPopUp(texts.MoveUsed(), moveButton_->GetNode());
    if (s.Stunned) return ShowPopUp(texts.Stunned(), moveButton_->GetNode());
    if (s.Rooted) return ShowPopUp(texts.Rooted(), moveButton_->GetNode());
    moveButtonReactiveCommand.Execute();
}

void UiCommonBattleCanvas::TryToPressAttackButton(const UiPlayCardStatus& s) {
    const auto& texts = Localization();
    engine::Node& button = attackButton_->GetNode();
    if (s.AttackCoolDown >= 1) return ShowPopUp(texts.AttackOnCoolDown(), button);
    if (s.Stunned) return ShowPopUp(texts.Stunned(), button);
    if (s.Disarmed) return ShowPopUp(texts.Disarmed(), button);
    if (s.Broken) return ShowPopUp(texts.Broken(), button);
    attackButtonReactiveCommand.Execute();
}

void UiCommonBattleCanvas::TryToPressAbilityButton(const UiPlayCardStatus& s) {
    const auto& texts = Localization();
    engine::Node& button = abilityButton_->GetNode();
    if (s.AbilityCharges < 1) return ShowPopUp(texts.NoAbilityCharges(), button);
    if (s.Disarmed && selectedAbilityIsAttackType_) return ShowPopUp(texts.Disarmed(), button);
    if (s.AbilityCoolDown >= 1) return ShowPopUp(texts.AbilityOnCooldown(), button);
    if (s.Stunned) return ShowPopUp(texts.Stunned(), button);
    if (s.Silenced) return ShowPopUp(texts.Silenced(), button);
    abilityButtonReactiveCommand.Execute();
}

void UiCommonBattleCanvas::TryToPressUtilityButton(const UiPlayCardStatus& s) {
    const auto& texts = Localization();
    engine::Node& button = utilityButton_->GetNode();
    if (s.UtilityCharges < 1) return ShowPopUp(texts.NoChargesForUtilityPopUp(), button);
    if (s.UtilityCoolDown >= 1) return ShowPopUp(texts.OnCoolDownForUtilityPopUp(), button);
    if (s.Stunned) return ShowPopUp(texts.Stunned(), button);
    utilityButtonReactiveCommand.Execute();
}

void UiCommonBattleCanvas::ShowPopUp(const std::string& textToShow, engine::Node& parent) {
    UiHelper<UiPopUpHelper>().ShowBlobPopUp(textToShow, PopUpPosition::Right, parent, {50, 0, 0});
}

const UiPlayCardStatus* UiCommonBattleCanvas::EffectStatusOf(std::int32_t index) const {
    const auto found = uiEffectStatusByIndex_.find(index);
    return found == uiEffectStatusByIndex_.end() ? nullptr : &found->second;
}

void UiCommonBattleCanvas::RefreshSmallIcons(std::int32_t index) {
    if (index >= 0 && static_cast<std::size_t>(index) < myPlaycardsTypes_.size()) {
        myPlaycardsTypes_[static_cast<std::size_t>(index)]->PlaycardActionStateUpdated(Entry(index));
    }
}

void UiCommonBattleCanvas::AbilityChargesChanged(AdvancedInt slot, std::int32_t value) {
    Entry(slot.Index).AbilityCharges = value;
    RefreshSmallIcons(slot.Index);
    UpdateActionButtonsStatusForSelected();
}

void UiCommonBattleCanvas::AbilityCoolDownChanged(AdvancedInt slot, std::int32_t value) {
    Entry(slot.Index).AbilityCoolDown = value;
    RefreshSmallIcons(slot.Index);
    if (slot.Index == selectedMyPlaycard_) UpdateAbilityCoolDown(value);
    UpdateActionButtonsStatusForSelected();
}

void UiCommonBattleCanvas::UtilityChargesChanged(AdvancedInt slot, std::int32_t value) {
    Entry(slot.Index).UtilityCharges = value;
    RefreshSmallIcons(slot.Index);
    if (slot.Index == selectedMyPlaycard_) UpdateUtilityCharges(value);
    UpdateActionButtonsStatusForSelected();
}

void UiCommonBattleCanvas::UtilityCoolDownChanged(AdvancedInt slot, std::int32_t value) {
    Entry(slot.Index).UtilityCoolDown = value;
    RefreshSmallIcons(slot.Index);
    if (slot.Index == selectedMyPlaycard_) UpdateUtilityCoolDown(value);
    UpdateActionButtonsStatusForSelected();
}

void UiCommonBattleCanvas::AttackCoolDownChanged(AdvancedInt slot, std::int32_t value) {
    Entry(slot.Index).AttackCoolDown = value;
    RefreshSmallIcons(slot.Index);
    if (slot.Index == selectedMyPlaycard_) UpdateAttackCoolDown(value);
    UpdateActionButtonsStatusForSelected();
}

void UiCommonBattleCanvas::UpdateMyPlaycardActionState(AdvancedInt slot, PlaycardActionState state) {
    Entry(slot.Index).PlaycardActionState = state;
    RefreshSmallIcons(slot.Index);
}

void UiCommonBattleCanvas::EffectStatusOfCurrentSelectedCardChanged(AdvancedInt slot,
                                                                    const std::vector<EffectStatus>& statuses) {
    UiPlayCardStatus& entry = Entry(slot.Index);
    entry.Stunned = HasStatus(statuses, EffectStatus::Stunned);
    entry.Rooted = HasStatus(statuses, EffectStatus::Rooted);
    entry.Disarmed = HasStatus(statuses, EffectStatus::Disarmed);
    entry.Broken = HasStatus(statuses, EffectStatus::Broken);
    entry.Silenced = HasStatus(statuses, EffectStatus::Silenced);
    UpdateActionButtonsStatusForSelected();
}

void UiCommonBattleCanvas::UpdateBadge(engine::Node& container,
                                       const std::vector<engine::Handle<engine::Label>>& labels, bool shown,
                                       const std::string& text) const {
    container.SetActive(shown);
    for (const auto& label : labels) label->Text = text;
}

void UiCommonBattleCanvas::UpdateAttackCoolDown(std::int32_t value) {
    UpdateBadge(*attackCoolDownContainer_, attackCoolDownLabels_, value > 0, std::to_string(value));
}

void UiCommonBattleCanvas::UpdateAbilityCoolDown(std::int32_t value) {
    UpdateBadge(*abilityCoolDownContainer_, abilityCoolDownLabels_, value > 0, std::to_string(value));
}

void UiCommonBattleCanvas::UpdateUtilityCoolDown(std::int32_t value) {
    UpdateBadge(*utilityCoolDownContainer_, utilityCoolDownLabels_, value > 0, std::to_string(value));
}

void UiCommonBattleCanvas::UpdateUtilityCharges(std::int32_t value) {
    UpdateBadge(*utilityChargesContainer_, utilityChargesLabels_, value > 0, "x" + std::to_string(value));
}

std::string UiCommonBattleCanvas::GetAbilityIconPath(const Ability* ability) const {
    if (ability) {
        const AbilityTemplate* found = GameData().FindAbilityTemplate(ability->TemplateId);
        const std::string path = found && found->Icon ? AssetPathOf("Icons/Abilities/", found->Icon->Id) : "";
        if (!path.empty()) return path;
    }
    return "Icons/Items/NonIcon_big";
}

std::string UiCommonBattleCanvas::GetUtilityIconPath(const Ability* ability) const {
    // The picture is named after the utility ability itself.
    const std::string path = ability ? AssetPathOf("Icons/Abilities/Utility/", ability->TemplateId) : "";
    return path.empty() ? "Icons/Abilities/Utility/NonIconUtility" : path;
}

void UiCommonBattleCanvas::UpdateAbilityIcon(const Ability* ability) {
    ShowWhenLoaded(*abilityButtonIcon_, UiResourcesHelper::LoadAsync(GetAbilityIconPath(ability), CacheType::Battle))
        .Forget();
}

void UiCommonBattleCanvas::UpdateUtilityIcon(const Ability* ability) {
    ShowWhenLoaded(*utilityButtonIcon_, UiResourcesHelper::LoadAsync(GetUtilityIconPath(ability), CacheType::Battle))
        .Forget();
}

void UiCommonBattleCanvas::SelectedEntityChanged(const BattleEntity* entity) {
    if (!entity) return;
    const Ability* own = nullptr;
    const Ability* utility = nullptr;
    if (const auto abilities = entity->Abilities()) {
        for (const auto& ability : *abilities) {
            const IdentityType provider = ability->ProvidedBy ? ability->ProvidedBy->Type : IdentityType::None;
            if (!own && provider == IdentityType::Playcard) {
                const AbilityTemplate* found = GameData().FindAbilityTemplate(ability->TemplateId);
                if (found && !found->IsPassive()) own = ability.get();
            }
            if (!utility && provider == IdentityType::UtilityItem) utility = ability.get();
        }
    }
    UpdateAbilityIcon(own);
    UpdateUtilityIcon(utility);
    selectedAbilityIsAttackType_ = false;
    if (own) {
        const AbilityTemplate* found = GameData().FindAbilityTemplate(own->TemplateId);
        const AbilityTemplate* base = found ? found->BaseAbility.Get() : nullptr;
        selectedAbilityIsAttackType_ = base && (base->Id == "RangedAttack" || base->Id == "MeleeAttack");
    }
    UpdateActionButtonsStatusForSelected();
}

void UiCommonBattleCanvas::AttackSelected(const BattleEntity* entity) {
    if (!entity) return;
    SetSelectedPopUpValues(Localization().AttackMode(),
                           "<size=48>" + Localization().AttackModeDamage() + ": <color=red>" +
                               std::to_string(TruncateToInt(entity->GetFullWeaponDamage())) + "</color></size>");
}

void UiCommonBattleCanvas::MoveSelected(const BattleEntity* entity) {
    if (!entity) return;
    const auto movement = entity->Movement();
    SetSelectedPopUpValues(Localization().MoveModeTitle(),
                           "<size=48>" + Localization().MoveModeDescription() + ": <color=#00FF00>" +
                               std::to_string(movement ? movement->GetMoveRange(1) : 0) + "</color></size>");
}

void UiCommonBattleCanvas::UpdateAbilityPopUp(const Ability* ability) {
    // A template that the game data lacks shows empty texts.
    const AbilityTemplate* found = ability ? GameData().FindAbilityTemplate(ability->TemplateId) : nullptr;
    if (!ability) {
        SetSelectedPopUpValues({}, {});
        ChangeSelectedPopUpState(false);
        return;
    }
    SetSelectedPopUpValues(found ? found->AbilityName.Value() : std::string(),
                           found ? found->Description.Value() : std::string());
    ChangeSelectedPopUpState(true);
}

std::string UiCommonBattleCanvas::ChoiceLabel(const Ability* ability, const std::string& chooseTarget) const {
    const AbilityTemplate* found = ability ? GameData().FindAbilityTemplate(ability->TemplateId) : nullptr;
    const bool takesNone = found && (found->Type == AbilityType::Self || found->Type == AbilityType::None);
    return takesNone ? Localization().SelectUseWithoutTarget() : chooseTarget;
}

void UiCommonBattleCanvas::SetSelectedPopUpValues(const std::string& title, const std::string& description) {
    selectedPopUpTitleLabel_->Text = title;
    selectedPopUpDescriptionLabel_->Text = description;
}

void UiCommonBattleCanvas::ChangeSelectedPopUpState(bool state) {
    selectedPopUpContainer_->SetActive(state);
    if (!state) UpdateActionTypeLabels({});
}

void UiCommonBattleCanvas::UpdateActionTypeLabels(const std::string& text) {
    for (const auto& label : selectedActionTypeLabels_) label->Text = text;
}

void UiCommonBattleCanvas::UpdateActionPointsGlow(std::int32_t n, ActionType actionType) {
    for (const auto& glow : actionPointGlows_) glow->GetNode().SetActive(false);
    if (actionType == ActionType::NothingSelected) return;
    if (n >= 1 && n <= static_cast<std::int32_t>(actionPointGlows_.size())) lastActive_ = n - 1;
    for (std::size_t i = 0; i < actionPoints_.size(); ++i) {
        actionPoints_[i]->Color =
            static_cast<std::int32_t>(i) < n ? UiColor::MainScreenGreen : UiColor::MainScreenDarkGrey;
    }
}

void UiCommonBattleCanvas::UpdateConfirmState(bool state) {
    executeButton_->Interactable = state;
    if (lastActive_ < 0 || static_cast<std::size_t>(lastActive_) >= actionPoints_.size()) return;
    const auto point = static_cast<std::size_t>(lastActive_);
    actionPointGlows_[point]->GetNode().SetActive(state);
    actionPoints_[point]->Color = state ? UiColor::YellowGlow : UiColor::MainScreenGreen;
}

// The turn

bool UiCommonBattleCanvas::IsCampaignMission() const {
    const auto& start = CoreService().TacticalGameService.BattleInfo.BattleInitializationEvent;
    return start && GameData().HasCampaignMission(start->MissionTemplateId);
}

void UiCommonBattleCanvas::UpdateEndTurnTimer(std::int32_t turnTimeTotalSeconds, bool /*itsRealTime*/) {
    endTurnTime_ = Clock::UtcNow() + TimeSpan::FromSeconds(turnTimeTotalSeconds);
}

void UiCommonBattleCanvas::UpdateTimer() {
    if (IsCampaignMission()) return;
    // In ticks the largest date less now stays well inside the range.
    const double remaining = (endTurnTime_ - Clock::UtcNow()).TotalSeconds();
    if (remaining < -EndTurnGraceSeconds) {
        Log().Debug("UpdateTimer endTurnButtonReactiveCommand");
        endTurnButtonReactiveCommand.Execute();
    }
    UpdateTurnTimerLabel(std::to_string(TruncateToInt(std::clamp(remaining, 0.0, double{UnknownTurnSeconds}))));
}

void UiCommonBattleCanvas::UpdateTurnTimerLabel(const std::string& value) {
    for (const auto& label : battleTimer_) label->Text = value;
}

std::int32_t UiCommonBattleCanvas::SurrenderScoreLoss() const {
    const auto& start = CoreService().TacticalGameService.BattleInfo.BattleInitializationEvent;
    if (!start || GameData().HasCampaignMission(start->MissionTemplateId) || !start->Opponents) return 0;
    const TeamId playerTeam = CoreService().TacticalGameService.PlayerTeam;
    const auto opponent = std::ranges::find_if(
        *start->Opponents, [playerTeam](const api::OpponentInfo& info) { return info.Team != playerTeam; });
    if (opponent == start->Opponents->end()) return 0;
    const StrategyHelpers& strategy = GameWorld().Strategy();
    if (!strategy.Leagues.FindGameCurrentSeason(CoreService().ConnectionService.ServerTime)) return 0;
    if (strategy.Player.GangLevel() < GameData().SeasonSettings().RequiredGangLevel) return 0;
    const std::int32_t score = strategy.Player.Score();
    float loss =
        std::abs(static_cast<float>(GameData().BattleSettings().ScoreLossFormulaPvP.Invoke(score, opponent->Score)));
    loss = std::min(loss, static_cast<float>(score));
    return RoundToInt(loss);
}

engine::Task<> UiCommonBattleCanvas::OnBackButtonClicked() {
    const std::int32_t loss = SurrenderScoreLoss();
    UiPopupData popup;
    popup.AddTitle(Localization().BattleLeaveTitle());
    if (loss >= 1) {
        popup.AddCurrency(ToUiSpriteData(UiResourcesHelper::Load("UiIcons/PrimitivesIcons/ScoreColor")), -loss);
    }
    popup.AddOkButtonText(Localization().BattleLeaveButton());
    const UiPopupResult result = co_await UiHelper<UiPopUpHelper>().ShowPopup(std::move(popup));
    Log().Debug("Surrender pressed");
    if (result.IsAccepted) runAwayButtonReactiveCommand.Execute();
}

}  // namespace scorvex
