/*
 * Joins the battle screen's observable values to the widgets of the battle HUD and turns the
 * player's taps into commands. OnCreated wires the buttons, then Subscribe stores the state model
 * in state_ and binds handlers for the card slots, the selection, the action type and the turn;
 * Unsubscribe undoes that binding. The handlers write to labels, nodes and colours, while several
 * of them and UpdateLocalization read current values back through state_. Apart from these
 * bindings, OnLateUpdate reports the screen areas the HUD covers to the overhead panels and the
 * camera, and EachSecondUpdate drives the turn countdown. The last part works out the score cost
 * of surrendering and runs the question before it.
 */
#include "client/screens/battle/battle_hud_canvas.h"

#include <algorithm>
#include <cmath>

#include "base/clock.h"
#include "base/numerics.h"
#include "client/battle/scene/battle_hud.h"
#include "client/battle/scene/camera_control.h"
#include "client/battle/view/battle_scene_controller.h"
#include "client/battle/view/tactical_view.h"
#include "client/core/core_service.h"
#include "client/core/game_services.h"
#include "client/core/platform.h"
#include "client/core/session/connection_service.h"
#include "client/ui/framework/game_action_marker.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/popups/popup_canvas.h"
#include "client/ui/popups/popup_data.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/resources/colors.h"
#include "client/ui/resources/icons.h"
#include "client/ui/resources/sprite_data.h"
#include "client/ui/widgets/buttons.h"
#include "engine/scene/fields.h"
#include "engine/ui/box.h"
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

// The list leaves out the members this class fills by itself, such as the background graphics, the
// button statuses, the slot counts and the subscriptions.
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

using Status = UiCommonBattleCanvas::ActionActiveStatusUiButton;

// A missing key and a key that holds a null pointer both give nullptr, so callers need one test to
// learn whether a slot has a value to bind. The pointer belongs to the map and is valid only while
// the model keeps that entry.
template <class T>
const ReactiveProperty<T>* Slot(const UiBattleStateModel::PropertyMap<T>& map, std::int32_t index) {
    const auto found = map.find(index);
    return found == map.end() || !found->second ? nullptr : found->second.get();
}

}  // namespace

// Gives each action button an entry before anything is bound, because ButtonStatus reads the map
// with at(), which throws for a type that has none.
UiCommonBattleCanvas::UiCommonBattleCanvas() {
    for (const ActionType key : ActionKeys) buttonsStatus_[key] = Status::Unselected;
}

void UiCommonBattleCanvas::OnCreated() {
    UiCanvas::OnCreated();
    endTurnButton_->Clicked.Connect(*this, [this] { endTurnButtonReactiveCommand.Execute(); });
    executeButton_->Clicked.Connect(*this, [this] { executeButtonReactiveCommand.Execute(); });
    // The handler cannot wait for the popup, so the surrender coroutine is started and left to
    // finish by itself.
    runAwayButton_->Clicked.Connect(*this, [this] { OnBackButtonClicked().Forget(); });
    // Zoom lasts as long as the button is held: pressing it down zooms out and letting go zooms
    // back in.
    zoomButton_->OnDown.Connect(*this, [this] { zoomOutButtonReactiveCommand.Execute(); });
    zoomButton_->OnUp.Connect(*this, [this] { zoomInButtonReactiveCommand.Execute(); });
    attackButtonBackGround_ = attackButton_->GetNode().GetComponent<engine::Graphic>();
    moveButtonBackGround_ = moveButton_->GetNode().GetComponent<engine::Graphic>();
    abilityButtonBackGround_ = abilityButton_->GetNode().GetComponent<engine::Graphic>();
    utilityButtonBackGround_ = utilityButton_->GetNode().GetComponent<engine::Graphic>();
    // Each card learns its position in its row, the same number Subscribe uses as the key into the
    // model's maps.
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
        // The member pointer is captured by value because the loop variables are gone when the
        // click arrives. The selected card is looked up at the click and not at wiring time, so
        // one connection serves whichever card is chosen then; Entry creates a default status if
        // that index has none yet.
        button->Clicked.Connect(*this, [this, press] {
            if (!state_) return;
            (this->*press)(Entry(selectedMyPlaycard_));
        });
    }
}

// With the end of the turn at the largest date, UpdateTimer cannot find the turn overdue before
// UpdateEndTurnTimer sets a real end; until then its countdown is clamped to UnknownTurnSeconds
// and reads 1000.
void UiCommonBattleCanvas::EnterToState(UiState& state) {
    UiCanvas::EnterToState(state);
    endTurnTime_ = DateTime::MaxValue;
}

// Replaces the areas OnLateUpdate last reported with empty lists, so that the panels and the
// camera do not go on avoiding a screen that has been left.
void UiCommonBattleCanvas::ExitFromState(UiState& state) {
    UiCanvas::ExitFromState(state);
    if (auto* panels = HUDManager::Instance()) panels->SetCovered({});
    if (CameraControl* camera = BattleCamera()) camera->KeepClearOf({});
}

// Gives null when there is no core service, when the current tactical view is absent or is not a
// BattleSceneController, and when that view has no camera controller. Callers must test the
// result.
CameraControl* UiCommonBattleCanvas::BattleCamera() const {
    if (!HasCoreService()) return nullptr;
    auto* view = dynamic_cast<BattleSceneController*>(CoreService().TacticalGameService.TacticalViewInstance.Get());
    return view ? view->cameraController.Get() : nullptr;
}

/// The world is drawn beneath the screens: the panels over the heads keep out from under the rows of cards and from
/// under the information panel with its hint, whose texts a bar would cross; the camera frames what it shows where
/// none of the canvas's plates stands.
void UiCommonBattleCanvas::OnLateUpdate() {
    UiCanvas::OnLateUpdate();
    auto* panels = HUDManager::Instance();
    // Without the panel manager the whole report is skipped, the camera's part included.
    if (!panels) return;
    // A card's slot holds the card and the marks beneath it.
    std::vector<engine::Rect> slots;
    for (const auto* row : {&myPlaycards_, &opponentPlaycards_}) {
        for (const auto& card : *row) {
            if (!card || !card->GetNode().IsActive()) continue;
            // The card's parent counts as the slot, so the loop below also sees the card's
            // siblings. A card without a parent stands for its own slot and only its children are
            // added.
            engine::Node& slot = card->GetNode().Parent() ? *card->GetNode().Parent() : card->GetNode();
            engine::Rect area = engine::Box::Of(card->GetNode()).ScreenArea();
            for (engine::Node* part : slot.Children()) {
                if (!part->IsActive() || !part->GetComponent<engine::Box>()) continue;
                const engine::Rect more = engine::Box::Of(*part).ScreenArea();
                // Grows the area to the smallest rectangle around both. A card from (100, 20) to
                // (180, 140) with a mark from (110, 0) to (170, 25) gives (100, 0) to (180, 140).
                area = {{std::min(area.Min.X, more.Min.X), std::min(area.Min.Y, more.Min.Y)},
                        {std::max(area.Max.X, more.Max.X), std::max(area.Max.Y, more.Max.Y)}};
            }
            slots.push_back(area);
        }
    }
    if (selectedPopUpContainer_->IsActive() && selectedPopUpContainer_->GetComponent<engine::Box>()) {
        slots.push_back(engine::Box::Of(*selectedPopUpContainer_).ScreenArea());
    }
    for (const auto& label : selectedActionTypeLabels_) {
        // An active label with no text draws nothing, so its box must not push the panels away.
        if (label && label->GetNode().IsActive() && !label->Text.empty()) {
            slots.push_back(engine::Box::Of(label->GetNode()).ScreenArea());
        }
    }
    if (CameraControl* camera = BattleCamera()) {
        // A copy, because the camera also has to avoid the controls added below, while the panels
        // get just the cards, the popup and the action labels.
        std::vector<engine::Rect> covered = slots;
        // Accepts null and skips hidden nodes or nodes without a box, which lets the calls below
        // pass parents and handles that may be absent.
        const auto add = [&](engine::Node* node) {
            if (node && node->IsActive() && node->GetComponent<engine::Box>()) {
                covered.push_back(engine::Box::Of(*node).ScreenArea());
            }
        };
        // The turn's timer, and the row of controls along the bottom with the action points above it.
        for (const auto& seconds : battleTimer_) add(seconds ? seconds->GetNode().Parent() : nullptr);
        add(fullscreenButton_.Get());
        for (const auto* button : {&zoomButton_, &endTurnButton_, &runAwayButton_, &executeButton_, &moveButton_,
                                   &attackButton_, &abilityButton_, &utilityButton_}) {
            add(*button ? &(*button)->GetNode() : nullptr);
        }
        // The parent's box is taken and not the point's own, so points under one parent add the
        // same rectangle more than once.
        for (const auto& point : actionPoints_) add(point ? point->GetNode().Parent() : nullptr);
        camera->KeepClearOf(covered);
    }
    // The list is moved away here, so this has to stay after the camera's copy has been made.
    panels->SetCovered(std::move(slots));
}

void UiCommonBattleCanvas::EachSecondUpdate() {
    UiCanvas::EachSecondUpdate();
    UpdateTimer();
}

// The handlers write localized text only when a value changes, so a change of language runs them
// again with the values as they stand. An unbound canvas has nothing to refresh; Subscribe will
// fill it in.
void UiCommonBattleCanvas::UpdateLocalization() {
    if (!state_) return;
    TurnOwnerChanged(state_->IsMineTurnNow.Value());
    const ActionType type = state_->CurrentActionType.Value();
    ActionTypeChanged(type);
    const BattleEntity* entity = state_->CurrentSelectedBattleEntity.Value().get();
    // The subscriptions pass null to AttackSelected and MoveSelected while another type is
    // current. A refresh instead calls just the handler that matches the type, after
    // ActionTypeChanged has set the popup and the label.
    if (type == ActionType::Attack) AttackSelected(entity);
    if (type == ActionType::Move) MoveSelected(entity);
    if (type == ActionType::Ability) UpdateAbilityPopUp(state_->CurrentSelectedAbility.Value().get());
    if (type == ActionType::Utility) UpdateAbilityPopUp(state_->CurrentSelectedUtility.Value().get());
}

// The path must name an existing child, since the result is handed out as a reference.
engine::Node& UiCommonBattleCanvas::Node(const char* path) const { return *GetNode().FindChild(path); }

// Binding

void UiCommonBattleCanvas::Subscribe(const UiBattleStateModel& uiBattleState) {
    // Drops an earlier binding first, so calling Subscribe again replaces the handlers and does
    // not make each of them run twice.
    Unsubscribe();
    // Those of the battle end with its view, at the latest.
    battleSubscriptions_.StartOver(HasCoreService() ? CoreService().TacticalGameService.TacticalViewInstance.Get()
                                                    : nullptr);
    // Set before the first subscription because handlers below dereference state_, and binding
    // already runs them with the current values. Only the address is kept, so the model has to
    // outlive the binding.
    state_ = &uiBattleState;
    const UiBattleStateModel& s = uiBattleState;

    // Blanks the countdown until the next UpdateTimer. In a campaign mission that method returns
    // early and leaves the blank in place.
    UpdateTurnTimerLabel({});
    selectedMyPlaycard_ = 0;
    uiEffectStatusByIndex_.clear();

    // The enum's numeric value serves as the slot index. This is bound ahead of the slots so that
    // selectedMyPlaycard_ is already right when their handlers first run. All four action buttons
    // are unlocked on a change, so that locks of the previous card do not carry over to the new
    // one.
    battleSubscriptions_ += s.MyPlaycardSelection.Subscribe([this](PlaycardSelection selection) {
        selectedMyPlaycard_ = static_cast<std::int32_t>(selection);
        for (const ActionType key : ActionKeys) UnLockActionTypeButton(key);
    });

    bool interactableBound = false;
    // The number of fighters must be known before this call: while myPlaycardsCount_ is 0 no index
    // passes the test below and the whole row is hidden.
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
        // The card, its type marks and its status are switched as one. The two side rows are read
        // with at(), so a row shorter than the cards' throws here.
        card.Root().SetActive(used);
        myPlaycardsTypes_.at(k)->Root().SetActive(used);
        myBattlePlaycardStatuses_.at(k)->Root().SetActive(used);
        if (!used) continue;

        card.pressed = [this](std::int32_t index) { MyPlaycardPressed(index, false); };
        card.longPressed = [this](std::int32_t index) { MyPlaycardPressed(index, true); };
        GetUiGameAction(card).SetCheckString(s.GetMyPlayCardTemplateByIndex(i));
        // Creates the slot's status entry before its handlers are bound, as they may look it up at
        // once.
        uiEffectStatusByIndex_.try_emplace(i);
        const AdvancedInt slot{i};

        // Handlers in cardSubscriptions_ last until Unsubscribe, while those in
        // battleSubscriptions_ also end with the battle view given to StartOver. Choose the bag
        // for a new handler by which of the two lifetimes it needs.
        cardSubscriptions_ += effects->Subscribe(
            [this, slot](const std::vector<EffectStatus>& list) { OnPlaycardEffectStatusChanged(slot, list, true); });
        // std::exchange returns the old flag, so the first used slot makes this subscription and
        // later slots skip it. With no used slot it is not made at all.
        if (!std::exchange(interactableBound, true)) {
            battleSubscriptions_ += s.IsInteractable.Subscribe([this](bool value) { LockUiStatus(value); });
        }
        // Runs when either the effects or the selection change. The list arrives by value, so it
        // can be replaced without touching the model. With card 1 chosen, slot 1 passes on its
        // real effects and slots 0 and 2 pass a single None.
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
        // The maximum is bound before the current health, so on binding UpdateMaxHealth runs ahead
        // of UpdatePlaycardHealth.
        cardSubscriptions_ +=
            maxHp->Subscribe([this, slot](std::int32_t value) { UpdateMaxHealth(value, true, slot); });
        cardSubscriptions_ +=
            hp->Subscribe([this, slot](std::int32_t value) { UpdatePlaycardHealth(value, true, slot); });
        cardSubscriptions_ +=
            armor->Subscribe([this, slot](std::int32_t value) { UpdatePlaycardArmor(value, true, slot); });
    }

    // Opponents' slots follow the same rule with fewer values: they have no type marks, charges,
    // cooldowns or action state, and all their handlers go into cardSubscriptions_.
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

    // A second handler for the same value, bound after the slots so that their widgets are filled
    // in before the selection is first shown.
    battleSubscriptions_ +=
        s.MyPlaycardSelection.Subscribe([this](PlaycardSelection value) { MinePlaycardSelectionChanged(value); });
    // Combined because the handler needs both values and must run when either changes. The braces
    // fill PlaycardSelectionOnTurn, whose first member is the selection, hence the order opposite
    // to the arguments.
    battleSubscriptions_ += CombineLatest(
        s.IsMineTurnNow, s.OpponentPlaycardSelection,
        [this](bool mine, PlaycardSelection chosen) { OpponentPlaycardSelectionChanged({chosen, mine}); });
    battleSubscriptions_ += s.IsMineTurnNow.Subscribe([this](bool mine) { TurnOwnerChanged(mine); });
    // Ignored while another action type is current, because abilities and utilities share one
    // popup and one set of labels. A null ability still reaches the popup but leaves the label as
    // ActionTypeChanged wrote it.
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
    // Passing null for any other type lets AttackSelected hear that attack is no longer chosen,
    // and not only that it is. MoveSelected is bound the same way below.
    battleSubscriptions_ += CombineLatest(s.CurrentActionType, s.CurrentSelectedBattleEntity,
                                          [this](ActionType type, const BattleEntityRef& entity) {
                                              AttackSelected(type == ActionType::Attack ? entity.get() : nullptr);
                                          });
    battleSubscriptions_ += CombineLatest(s.CurrentActionType, s.CurrentSelectedBattleEntity,
                                          [this](ActionType type, const BattleEntityRef& entity) {
                                              MoveSelected(type == ActionType::Move ? entity.get() : nullptr);
                                          });
    // The ability serves only as a trigger and its value is unused. The action type is read from
    // the model when the handler runs, so a change of type alone does not start this one.
    battleSubscriptions_ += CombineLatest(s.FreeActionPointCount, s.CurrentSelectedAbility,
                                          [this](std::int32_t points, const Shared<Ability>&) {
                                              UpdateActionPointsGlow(points, state_->CurrentActionType.Value());
                                          });
    battleSubscriptions_ += s.CurrentSelectedBattleEntity.Subscribe(
        [this](const BattleEntityRef& entity) { SelectedEntityChanged(entity.get()); });
}

// The handlers go first and the pointer after them, since several dereference state_ without a
// test. Once it is null, the action buttons and UpdateLocalization do nothing.
void UiCommonBattleCanvas::Unsubscribe() {
    battleSubscriptions_.Clear();
    cardSubscriptions_.Clear();
    state_ = nullptr;
}

void UiCommonBattleCanvas::ActionTypeChanged(ActionType actionType) {
    SelectActionType(actionType);
    const bool spectator = actionType == ActionType::Spectator;
    // Surrender is offered only in the spectator state and only to a player who has finished the
    // tutorial. ShowRunAwayButton then weighs this wish against an open question.
    runAwayWanted_ = spectator && GameWorld().Strategy().Player.IsTutorialCompleted();
    // A question asked in the enemy's turn stays until the player answers it, also once his own turn has begun: an
    // enemy's turn is often over before he has read it, and a yes then still gives the battle up.
    ShowRunAwayButton();
    for (engine::Node* node : {&endTurnButton_->GetNode(), &zoomButton_->GetNode(), &*actionsContainer_,
                               &*executeContainer_, &*abilityContainer_}) {
        node->SetActive(!spectator);
    }
    // NothingSelected and Spectator close the popup and leave the action label's text alone; the
    // four real actions open it and write their own prompt.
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
            // The method can also run with no model bound, in which case ChoiceLabel receives
            // null, as it does when no ability is selected.
            UpdateActionTypeLabels(ChoiceLabel(state_ ? state_->CurrentSelectedAbility.Value().get() : nullptr,
                                               Localization().SelectAbilityTarget()));
            break;
        case ActionType::Utility:
            ChangeSelectedPopUpState(true);
            UpdateActionTypeLabels(ChoiceLabel(state_ ? state_->CurrentSelectedUtility.Value().get() : nullptr,
                                               Localization().SelectUtilityTarget()));
            break;
        // Reached only after the buttons and containers above have been switched, so a new enum
        // value needs a case here as well.
        default: throw ArgumentOutOfRangeException("actionType");
    }
}

// The turn

bool UiCommonBattleCanvas::IsCampaignMission() const {
    // A battle without its initialization event counts as no campaign mission, so UpdateTimer goes
    // on counting for it.
    const auto& start = CoreService().TacticalGameService.BattleInfo.BattleInitializationEvent;
    return start && GameData().HasCampaignMission(start->MissionTemplateId);
}

// Stores an absolute end and not a counter, so late or missed one-second updates cannot make the
// countdown drift. With 30 seconds given at 12:00:00 the end is 12:00:30. The second argument has
// no effect.
void UiCommonBattleCanvas::UpdateEndTurnTimer(std::int32_t turnTimeTotalSeconds, bool /*itsRealTime*/) {
    endTurnTime_ = Clock::UtcNow() + TimeSpan::FromSeconds(turnTimeTotalSeconds);
}

void UiCommonBattleCanvas::UpdateTimer() {
    // A campaign mission gets no countdown and no forced end of turn, and the lapse of a held
    // clock further down is skipped too.
    if (IsCampaignMission()) return;
    // In ticks the largest date less now stays well inside the range.
    const double remaining = (endTurnTime_ - Clock::UtcNow()).TotalSeconds();
    // The turn is ended from here only once it is more than two seconds overdue: at -1.5 the label
    // shows 0 and nothing is sent, at -2.5 the command runs. Nothing here moves endTurnTime_, so
    // the command repeats with each call until UpdateEndTurnTimer sets a later end.
    if (remaining < -EndTurnGraceSeconds) {
        Log().Debug("UpdateTimer endTurnButtonReactiveCommand");
        endTurnButtonReactiveCommand.Execute();
    }
    // Clamped before the conversion, so an overdue turn reads 0 and an end still at the largest
    // date reads 1000 and not a huge number. Fractions are cut off: 5.9 seconds left shows 5.
    UpdateTurnTimerLabel(std::to_string(TruncateToInt(std::clamp(remaining, 0.0, double{UnknownTurnSeconds}))));
    // Between heartbeats the clock counts down here: once none has held it for a while, it is running.
    if (isTurnClockHeld_ && (Clock::UtcNow() - clockHeldAt_).TotalSeconds() >= HeldClockLapseSeconds) {
        ShowTurnClockHeld(false);
    }
}

void UiCommonBattleCanvas::UpdateTurnTimerLabel(const std::string& value) {
    for (const auto& label : battleTimer_) label->Text = value;
}

// Returns 0 at the first condition that makes leaving free, and only then evaluates the PvP
// formula with both scores. The result is a positive amount; the caller adds the minus sign.
std::int32_t UiCommonBattleCanvas::SurrenderScoreLoss() const {
    const auto& start = CoreService().TacticalGameService.BattleInfo.BattleInitializationEvent;
    // A battle that came without its opponents costs nothing to leave; failing here would leave no way out of it.
    if (!start || GameData().HasCampaignMission(start->MissionTemplateId) || !start->Opponents) return 0;
    const TeamId playerTeam = CoreService().TacticalGameService.PlayerTeam;
    // The opponent is the first entry whose team differs from the player's, because the list may
    // contain the player's own side.
    const auto opponent = std::ranges::find_if(
        *start->Opponents, [playerTeam](const api::OpponentInfo& info) { return info.Team != playerTeam; });
    if (opponent == start->Opponents->end()) return 0;
    const StrategyHelpers& strategy = GameWorld().Strategy();
    // The season is looked up by the server's time and not the device's clock. Outside a season,
    // or below the gang level it requires, no score is at stake.
    if (!strategy.Leagues.FindGameCurrentSeason(CoreService().ConnectionService.ServerTime)) return 0;
    if (strategy.Player.GangLevel() < GameData().SeasonSettings().RequiredGangLevel) return 0;
    const std::int32_t score = strategy.Player.Score();
    // Only the size of the formula's result counts, and it is capped at the score the player has.
    // With a score of 12 and a result of -20, the loss is 20 and then 12, so a surrender cannot
    // take more than there is.
    float loss =
        std::abs(static_cast<float>(GameData().BattleSettings().ScoreLossFormulaPvP.Invoke(score, opponent->Score)));
    loss = std::min(loss, static_cast<float>(score));
    return RoundToInt(loss);
}

// Asks before giving the battle up. The loss is worked out once, before the popup opens, so the
// amount shown belongs to the moment of asking.
engine::Task<> UiCommonBattleCanvas::OnBackButtonClicked() {
    const std::int32_t loss = SurrenderScoreLoss();
    UiPopupData popup;
    popup.AddTitle(Localization().BattleLeaveTitle());
    // A loss that rounds to 0 gets no currency line. A loss of 12 is passed as -12.
    if (loss >= 1) {
        popup.AddCurrency(ToUiSpriteData(UiResourcesHelper::Load("UiIcons/PrimitivesIcons/ScoreColor")), -loss);
    }
    popup.AddOkButtonText(Localization().BattleLeaveButton());
    // Raised before the wait, because ActionTypeChanged may run while the popup is open and must
    // then keep the button hidden.
    surrenderAsked_ = true;
    ShowRunAwayButton();
    UiPopupResult result;
    // The flag has to be lowered on both ways out. If an exception from the popup skipped that,
    // the surrender button would stay hidden; after the repair the exception goes on to the
    // caller.
    try {
        result = co_await UiHelper<UiPopUpHelper>().ShowPopup(std::move(popup));
    } catch (...) {
        surrenderAsked_ = false;
        ShowRunAwayButton();
        throw;
    }
    surrenderAsked_ = false;
    ShowRunAwayButton();
    Log().Debug("Surrender pressed");
    // Any answer but a yes ends here with the button restored and the battle untouched.
    if (result.IsAccepted) runAwayButtonReactiveCommand.Execute();
}

// The one place that combines both flags, so each writer changes its own flag and calls this. If
// the player's turn begins while the question is open, runAwayWanted_ becomes false and the button
// stays away after the popup closes.
void UiCommonBattleCanvas::ShowRunAwayButton() {
    runAwayButton_->GetNode().SetActive(runAwayWanted_ && !surrenderAsked_);
}

}  // namespace scorvex
