/*
 * Leads the player through the city in six steps, from the first reward to the first upgrade. The
 * director asks CheckStartRestriction until a step accepts, hands that step events through
 * CheckEndRestriction, and calls UpdateTutorial to draw it. The base class frames the drawing: it
 * clears the overlay, calls the step's own UpdateTutorialUi, catches its failures and adds the
 * shade. A step remembers little beyond the dialogues that it has yet to open; its conditions are
 * read anew from the campaign, the items and the counters at each check.
 */
#include "client/screens/tutorial/tutorial_steps.h"

#include <algorithm>
#include <exception>

#include "base/failures.h"
#include "base/shared.h"
#include "client/core/core_service.h"
#include "client/core/game_services.h"
#include "client/core/services/analytics/analytics_helper.h"
#include "client/core/ui_service.h"
#include "client/net/bus/world_events.h"
#include "client/net/logging/game_log.h"
#include "client/screens/battle/battle_loading_states.h"
#include "client/screens/battle/battle_prepare_canvas.h"
#include "client/screens/battle/battle_prepare_states.h"
#include "client/screens/battle/single_battle_prepare_state.h"
#include "client/screens/battle/squad_select_states.h"
#include "client/screens/battle/start_single_battle_canvas.h"
#include "client/screens/dialogue/character_dialogue.h"
#include "client/screens/gang/gang_list_canvas.h"
#include "client/screens/gang/gang_state.h"
#include "client/screens/gang/playcard_info_canvas.h"
#include "client/screens/hub/hub_canvas.h"
#include "client/screens/hub/hub_state.h"
#include "client/screens/hub/initializing_state.h"
#include "client/screens/hub/location_map/location_map_canvas.h"
#include "client/screens/hub/location_map/mission_on_map.h"
#include "client/screens/hub/top_panel/top_panel_canvas.h"
#include "client/screens/items/item_select_canvas.h"
#include "client/screens/matchmaking/matchmaker_canvas.h"
#include "client/screens/missions/mission_briefing_canvas.h"
#include "client/screens/missions/mission_briefing_state.h"
#include "client/screens/playcard/parameters_canvas.h"
#include "client/screens/playcard/playcard_states.h"
#include "client/screens/training/training_state.h"
#include "client/screens/tutorial/tutorial.h"
#include "client/screens/tutorial/tutorial_ui.h"
#include "client/ui/framework/canvas_helper.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/framework/state_markers.h"
#include "client/ui/framework/ui_canvas.h"
#include "client/ui/helpers/single_campaign_helper.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/popups/popup_canvas.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/widgets/cards/card_element.h"
#include "engine/scene/node.h"
#include "shared/commands/strategy/campaign_commands.h"
#include "shared/commands/strategy/squad_commands.h"
#include "shared/data/battle/battle_settings.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/campaign.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/events_tracker.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

constexpr std::string_view FirstMission = UiTutorial::FirstMission;
constexpr std::string_view SecondMission = UiTutorial::SecondMission;
constexpr std::string_view President = "President";
constexpr std::string_view Grenade = "Grenade";

/// Whether the control belongs to the screen that is up: its canvas is one of the current state's, or is shown over
/// it, as a popup is. A canvas of a screen left behind, such as the city's under a battle, is neither.
bool IsOnTheScreen(const engine::Node& control) {
    const auto* canvas = control.GetComponentInParent<UiCanvas>();
    // A control under no canvas counts as being on the screen, since there is no canvas to ask.
    return !canvas || canvas->IsShown() || canvas->IsInCurrentState();
}

// Throws when the canvas is not found, so callers get a reference without checking. While a step
// is drawing, UpdateTutorial catches the failure and ends that drawing.
template <class Canvas>
Canvas& OpenCanvas(const CoreService& service) {
    auto* canvas = service.UiService.UiCanvasHelper->FindCanvas<Canvas>();
    if (!canvas) throw InvalidOperationException("Can't find canvas by type: " + NameOfClass<Canvas>());
    return *canvas;
}

/// An element that a canvas keeps by itself, not from its layout: the failure is that of a missing named one.
template <class T>
T& Named(T* element, std::string_view canvasType, std::string_view fieldName) {
    if (!element) {
        throw ArgumentNullException("field is null for name: " + std::string(fieldName) +
                                    " in object:" + std::string(canvasType));
    }
    return *element;
}

// Field values arrive as the common base type and may be a node or a component on one. The arrow
// needs the node in either case, and another type throws.
engine::Node& NodeOf(engine::Owner& value, std::string_view fieldName) {
    if (auto* node = dynamic_cast<engine::Node*>(&value)) return *node;
    if (auto* component = dynamic_cast<engine::Component*>(&value)) return component->GetNode();
    throw ArgumentNullException(std::string(fieldName));
}

engine::Component& ComponentOf(engine::Owner& value, std::string_view fieldName) {
    if (auto* component = dynamic_cast<engine::Component*>(&value)) return *component;
    throw ArgumentNullException(std::string(fieldName));
}

bool Shows(const PlaycardCardElement& card, std::string_view templateId) {
    const auto* shown = card.GetTemplate();
    return shown && shown->Id == templateId;
}

/// The marker of that mission on the location map. The map's first marker is the one of the first mission that it
/// placed, which is a story mission of the chapter when those come first: the tutorial's own is looked for before it.
engine::Node& MissionMarker(const CoreService& service, std::string_view missionId) {
    auto& map = OpenCanvas<UiLocationMapCanvas>(service);
    for (const auto& marker : map.MissionsOnMap()) {
        const auto* mission = marker ? marker->SingleMission() : nullptr;
        // An inactive marker is passed over, since an arrow at it would point at nothing visible.
        // The map's own current element then serves, and a missing one throws.
        if (mission && mission->Id == missionId && marker->GetNode().IsActive()) return marker->GetNode();
    }
    return Named(map.CurrentSingleMissionElement(), "UiLocationMapCanvas", "currentSingleMissionElement").GetNode();
}

bool LastAwardedIs(const SingleCampaignHelper& campaign, std::string_view missionId) {
    return campaign.LastAwardedMission() == missionId;
}

}  // namespace

// The common part

UiTutorialStep::UiTutorialStep(std::string name, CoreService* service, UiTutorialUi* uiTutorialUi,
                               std::string messageInfoId)
    : name_(std::move(name)),
      coreService_(service ? *service : throw ArgumentNullException("service")),
      uiTutorialUi_(uiTutorialUi ? *uiTutorialUi : throw ArgumentNullException("uiTutorialUi")),
      messageInfoHintId_(std::move(messageInfoId)),
      isInfoMessageShowed_(messageInfoHintId_.empty()) {}

UiTutorialStep::~UiTutorialStep() = default;

GameLog& UiTutorialStep::Log() const {
    return GameLogManager::Default().GetLogger("UiTutorialStep", LogGroup::Tutorial);
}

StrategyHelpers& UiTutorialStep::Strategy() const { return coreService_.StrategyGameService.GameWorld->Strategy(); }

SingleCampaignHelper& UiTutorialStep::Campaign() const {
    return coreService_.UiService.UiHelper<SingleCampaignHelper>();
}

// An entry in the cache does not yet mean ownership: one without a PlaycardComponent is returned
// as empty. Callers may therefore read the component of a result that is set without checking it
// again.
Shared<PlaycardData> UiTutorialStep::OwnedPlaycard(std::string_view templateId) const {
    if (!coreService_.ItemsCache) return {};
    auto playcard = coreService_.ItemsCache->PlaycardCardsData.GetValueOrDefault(std::string(templateId));
    return playcard && playcard->PlaycardComponent ? playcard : Shared<PlaycardData>{};
}

std::int64_t UiTutorialStep::PvpVictoryStreak() const {
    return Strategy().Player.EventsTracker().GetCounterValue("PvpVictorySteak");
}

// Asks and starts in one: a yes sets isStarted_ and reports the start, so call it when the step is
// really to run. A step that has started answers no from then on, which lets the director's search
// pass over it.
bool UiTutorialStep::CheckStartRestriction() {
    if (isStarted_ || isCompleted_ || !StartRestriction()) return false;
    isStarted_ = true;
    if (auto* analytics = coreService_.UiService.FindUiHelper<AnalyticsHelper>()) analytics->TutorialStepStarted(name_);
    if (Log().IsDebugEnabled()) Log().Debug(name_ + " is started");
    return true;
}

// A closed info message first redraws the step on the last screen it was given, because OnEvent
// leaves that to the step. The end is then checked whatever the event's type; once reached it is
// final, and later calls return true without asking again.
bool UiTutorialStep::CheckEndRestriction(const UiTutorialEvent& event) {
    if (isCompleted_) return true;
    if (event.Type == UiTutorialEvent::Kind::InfoClosed && lastState_) {
        if (Log().IsDebugEnabled()) {
            Log().Debug("UpdateTutorialUi step:" + name_ + ", lastState:" + lastState_->Name());
        }
        UpdateTutorial(lastState_);
    }
    if (!EndRestriction(event)) return false;
    if (Log().IsDebugEnabled()) Log().Debug(name_ + " is finished");
    lastObject_ = nullptr;
    isCompleted_ = true;
    return true;
}

// Compares the command's type alone and not its fields, so a step that must tell missions apart
// has to look at the command itself.
template <class TCommand>
bool UiTutorialStep::CompareOnCompletedCommand(const UiTutorialEvent& event) {
    return event.Type == UiTutorialEvent::Kind::Command && event.Command && event.Command->CommandTypeIs<TCommand>();
}

void UiTutorialStep::UpdateInfoOnMoveState(const UiState&) {}

// Draws from scratch each time: the overlay is cleared, the step draws, and the shade is added
// last if the drawing left the overlay unblocked. While a dialogue is open it returns before
// lastState_ is noted, so nothing is drawn over the dialogue.
void UiTutorialStep::UpdateTutorial(const UiState* state) {
    if (!isStarted_ || isCompleted_ || isDialog_) return;
    if (!state) throw ArgumentNullException("uiState");
    lastState_ = state;
    const auto* director = coreService_.UiService.UiTutorial.get();
    if ((director && director->IsTutorial()) || state->IsExactly<UiInitializingState>()) return;
    uiTutorialUi_.HideAll();
    // A screen marked with this interface keeps the overlay hidden, and the step gets just the
    // hook, which does nothing by default.
    if (state->Is<ITutorialIgnoreState>()) return UpdateInfoOnMoveState(*state);
    if (Log().IsDebugEnabled()) Log().Debug("UpdateTutorialUi step:" + name_ + ", state:" + state->Name());
    // PointAt sets this when its control is off the screen. Clearing it before each drawing keeps
    // one missing control from suppressing the shade on later screens.
    isControlGone_ = false;
    try {
        UpdateTutorialUi(*state);
    } catch (const std::exception& failure) {
        // The screen lacks what the step points at: this drawing ends, and the screen is left to the player.
        Log().Error("UpdateTutorialUi step:" + name_ + ", state:" + state->Name() + " failed: " + failure.what());
        return;
    }
    if (isControlGone_) return;
    if (!uiTutorialUi_.IsBlocked()) uiTutorialUi_.ShowDarkBlocker();
    uiTutorialUi_.ShowLockedLooks(true);
}

// The flag is set as soon as the message opens, so the redraw that follows its closing goes on to
// the arrow. A step made without a message id counts as having shown it.
void UiTutorialStep::ShowInfoMessage() {
    uiTutorialUi_.ShowGameInfo(messageInfoHintId_);
    isInfoMessageShowed_ = true;
}

bool UiTutorialStep::ReplaceAndCheckLast(const engine::Node* node) {
    lastObject_ = node;
    return false;
}

void UiTutorialStep::OpenDialogue(std::string& dialogueId, bool closeExternalOnly) {
    // The caller's id is emptied as the dialogue opens, so each one is shown once and the next
    // drawing moves on. StartTraining, for instance, opens capturedDialog_ at its first drawing on
    // the main screen and points at the training button at the next.
    const std::string id = std::exchange(dialogueId, {});
    // The flag goes up before the popup is asked for; set afterwards, it would stay up for good if
    // the callback ran at once.
    isDialog_ = true;
    engine::Lifetime alive = GetLifetime();
    coreService_.UiService.UiHelper<UiPopUpHelper>().ShowCharacterDialogue(id, [this, alive](bool) {
        if (alive.IsAlive()) isDialog_ = false;
    });
    if (closeExternalOnly) OpenCanvas<UiCharacterDialogue>(coreService_).SetCloseExternalOnly();
}

void UiTutorialStep::PointAt(engine::Node& control, PopUpPosition side) {
    ReplaceAndCheckLast(&control);
    // A shade kept up for a control that nobody can press would hold the screen, and whatever opens over it, such as
    // a battle's last word with its OK, for good.
    if (!IsOnTheScreen(control)) {
        isControlGone_ = true;
        return;
    }
    uiTutorialUi_.ShowArrow(control, side);
}

// The way out of a screen that a step has no use for: it leads back towards one that the step
// knows.
void UiTutorialStep::PointAtBackButton() {
    PointAt(uiTutorialUi_.GetRect<UiTopPanelCanvas>("backButton"), PopUpPosition::Down);
}

// Returns null when the card is not among those in view, after asking the list to scroll to it. No
// arrow is drawn in that case, so a caller must check the result before placing a hint on the
// card.
engine::Node* UiTutorialStep::PointAtGangCard(std::string_view templateId, PopUpPosition side) {
    auto& list = OpenCanvas<UiGangListCanvas>(coreService_);
    const auto& cards = list.PlaycardElements();
    const auto card = std::ranges::find_if(
        cards, [&](const auto& each) { return each && each->GetNode().IsActive() && Shows(*each, templateId); });
    if (card == cards.end()) {
        // The list has cards only for the lines in view, and the playcard's gang may come further down: the list
        // scrolls to its line and picks it, which brings the next drawing.
        list.UpdateTemplateToSelect(std::string(templateId));
        list.UpdateAll();
        return nullptr;
    }
    engine::Node& node = (*card)->GetNode();
    PointAt(node, side);
    return &node;
}

// GetMissionReward1

GetMissionReward1::GetMissionReward1(CoreService* service, UiTutorialUi* uiTutorialUi)
    : UiTutorialStep("GetMissionReward1", service, uiTutorialUi) {}

bool GetMissionReward1::StartRestriction() { return Campaign().LastAwardedMission().empty(); }

bool GetMissionReward1::EndRestriction(const UiTutorialEvent& event) {
    return CompareOnCompletedCommand<GetCampaignMissionRewardCommand>(event);
}

void GetMissionReward1::UpdateTutorialUi(const UiState& state) {
    if (!state.IsExactly<UiMainState>()) return;
    const auto completed = Campaign().GetCompletedMissions();
    // As long as the mission is missing from the list, a drawing on the main screen sends its
    // completion with the first car and up to four playcards: of six cards the first four listed
    // go out, of two both. The arrow goes to the marker in the same drawing, without a second look
    // at the list.
    if (std::ranges::none_of(completed, [](const CampaignMission* mission) { return mission->Id == FirstMission; })) {
        // The first battle was played offline: its completion is sent from here when the battle could not.
        const auto& items = Strategy().Items;
        CompleteTutorialMissionCommand complete;
        complete.CampaignMissionId = Text(FirstMission);
        // A player without a car sends none: the cars are the player's, not the game data's.
        for (const auto& car : items.ListCars()) {
            complete.CarItemId = items.GetItem(car).Id;
            break;
        }
        std::vector<std::int32_t> playcards;
        for (const auto& playcard : items.ListPlaycards()) {
            if (playcards.size() < 4) playcards.push_back(items.GetItem(playcard).Id);
        }
        complete.PlaycardItemIds = SharedList<std::int32_t>(playcards);
        Core().StrategyGameService.TryExecute(std::move(complete));
    }
    PointAt(MissionMarker(Core(), FirstMission), PopUpPosition::Down);
}

// StartMission3

StartMission3::StartMission3(CoreService* service, UiTutorialUi* uiTutorialUi)
    : UiTutorialStep("StartMission3", service, uiTutorialUi) {}

std::int32_t StartMission3::GrenadeCount() const { return Strategy().Items.GetQuantity(Grenade); }

// Both tests are needed. With TutorialMission1 completed and awarded the step may start; with
// nothing completed or awarded the first test holds but the second fails; once TutorialMission3 is
// the last completed, the second fails as well and GetMissionReward3 gets its turn.
bool StartMission3::StartRestriction() {
    const auto& campaign = Campaign();
    const auto lastCompleted = campaign.LastCompletedMission();
    return lastCompleted == campaign.LastAwardedMission() && lastCompleted == FirstMission;
}

bool StartMission3::EndRestriction(const UiTutorialEvent& event) {
    return CompareOnCompletedCommand<CompleteTutorialMissionCommand>(event);
}

// Each screen on the way to the battle has its own branch. A screen off that way gets the back
// button, so a player who wanders is led back.
void StartMission3::UpdateTutorialUi(const UiState& state) {
    if (IsDialogOpen()) return;
    if (state.IsExactly<UiMainState>()) {
        PointAt(MissionMarker(Core(), SecondMission), PopUpPosition::Down);
    } else if (state.IsExactly<UiSingleSelectState>()) {
        PointAt(Overlay().GetRect<UiSingleSelectCanvas>("startMissionButton"), PopUpPosition::Up);
    } else if (state.IsExactly<UiSingleBattlePrepareState>()) {
        DrawSquad();
    } else if (state.IsExactly<UiUtilityItemSelectState>()) {
        DrawGrenade();
    } else if (state.IsExactly<UiSinglePlaycardSelectState>()) {
        DrawPlaycardChoice();
    } else if (state.IsExactly<UiPlaycardUnlockedState>()) {
        if (!playcardUnlockedDialogue_.empty()) OpenDialogue(playcardUnlockedDialogue_, true);
        PointAtBackButton();
    } else {
        PointAtBackButton();
    }
}

// Prepares the last squad slot in order: the fighter, then the utility item, then the battle
// button. While President has no item and the slot shows StartTraining's fighter, the arrow goes
// to the card; with President chosen there, it goes to the utility button; once the item is in, to
// the battle button. Missing layout parts throw, and UpdateTutorial ends the drawing.
void StartMission3::DrawSquad() {
    const auto& elements = OpenCanvas<UiBattlePrepareCanvas>(Core()).PlaycardElements();
    if (elements.empty() || !elements.back()) {
        throw ArgumentNullException("field is null for name: playcardElements in object:UiBattlePrepareCanvas");
    }
    auto& last = *elements.back();
    auto& card = dynamic_cast<PlaycardCardElement&>(
        ComponentOf(UiTutorialUi::GetFieldValue(last, "playcardCard"), "playcardCard"));
    auto& squad = Core().UiService.UiStateMachine->Parameters.SquadData;
    const auto putIntoFourthSlot = [&](std::string_view templateId) {
        const auto playcard = OwnedPlaycard(templateId);
        if (!playcard || !squad.Value()) return;
        squad.Value()->Squad[SquadData::Size - 1] = playcard;
        // The squad was changed in place and its pointer is the same as before, hence the forced
        // set.
        squad.SetForced(squad.Value());
    };

    // With President already equipped, the slot is filled directly and the player is spared the
    // choice.
    const auto president = OwnedPlaycard(President);
    if (president && president->UtilityItemTemplate()) {
        putIntoFourthSlot(President);
    } else if (!card.GetTemplate() || Shows(card, StartTraining::targetPlaycardId)) {
        putIntoFourthSlot(StartTraining::targetPlaycardId);
        PointAt(card.GetNode(), PopUpPosition::Right);
        Overlay().ShowGameHintBeyondArrow(TutorialBattleHintsId::StartMissionChangePlaycard, card.GetNode());
        return;
    }
    const auto& shown = card.GetData();
    if (!shown || !shown->UtilityItemTemplate()) {
        if (GrenadeCount() == 0 && !buyGrenadeDialog_.empty()) return OpenDialogue(buyGrenadeDialog_);
        // The button itself: its parent here is the row of all three slots, whose middle is the ammunition's.
        PointAt(NodeOf(UiTutorialUi::GetFieldValue(last, "utilityButton"), "utilityButton"), PopUpPosition::Up);
        return;
    }
    auto& battle = Overlay().GetRect<UiStartSingleBattleCanvas>("battleButton");
    battle.SetActive(true);
    PointAt(battle, PopUpPosition::Up);
}

// Follows the purchase by what is true at each drawing. Without a grenade the dialogue opens
// first, then the arrow goes to the buy button, and to the popup's own buy button once the popup
// is up. Stock is tested before the rest, so a player who has a grenade is sent to the select
// button and not to buy another.
void StartMission3::DrawGrenade() {
    auto& info = ComponentOf(Overlay().GetCanvasFieldValue<UiItemSelectCanvas>("itemInfo"), "itemInfo");
    const auto pointAt = [&](std::string_view button, PopUpPosition side) {
        PointAt(NodeOf(UiTutorialUi::GetFieldValue(info, button), button), side);
    };
    const auto* popup = Core().UiService.UiCanvasHelper->FindCanvas<UiPopupCanvas>();
    if (GrenadeCount() >= 1) {
        pointAt("selectButton", PopUpPosition::Up);
    } else if (popup && popup->IsShown()) {
        PointAt(Overlay().GetRect<UiPopupCanvas>("buyButton"), PopUpPosition::Down);
    } else if (grenadeInfoDialog_.empty()) {
        pointAt("buyButton", PopUpPosition::Up);
    } else {
        OpenDialogue(grenadeInfoDialog_);
    }
}

// PlaycardData holds the playcard that is picked now. Until it is President the arrow goes to that
// card in the list, and afterwards to the select button.
void StartMission3::DrawPlaycardChoice() {
    const auto& chosen = Core().UiService.UiStateMachine->Parameters.PlaycardData.Value();
    if (chosen && chosen->PlaycardTemplate && chosen->PlaycardTemplate->Id == President) {
        PointAt(Overlay().GetRect<UiGangPlaycardInfoCanvas>("selectButton"), PopUpPosition::Up);
        return;
    }
    if (auto* card = PointAtGangCard(President, PopUpPosition::Down)) {
        Overlay().ShowGameHintBeyondArrow(TutorialBattleHintsId::StartMissionPresidentChoice, *card);
    }
}

// GetMissionReward3

GetMissionReward3::GetMissionReward3(CoreService* service, UiTutorialUi* uiTutorialUi)
    : UiTutorialStep("GetMissionReward3", service, uiTutorialUi) {}

// This also holds while the second mission is still to be played. StartMission3 stands before this
// step in the list and takes that case, so their order must be kept.
bool GetMissionReward3::StartRestriction() { return LastAwardedIs(Campaign(), FirstMission); }

bool GetMissionReward3::EndRestriction(const UiTutorialEvent& event) {
    return CompareOnCompletedCommand<GetCampaignMissionRewardCommand>(event);
}

// The player presses nothing here: drawing on the main screen sends the command, and its execution
// ends the step through EndRestriction.
void GetMissionReward3::UpdateTutorialUi(const UiState& state) {
    if (!state.IsExactly<UiMainState>()) return;
    GetCampaignMissionRewardCommand reward;
    reward.CampaignMissionId = Text(SecondMission);
    Core().StrategyGameService.TryExecute(std::move(reward));
}

// StartTraining

StartTraining::StartTraining(CoreService* service, UiTutorialUi* uiTutorialUi)
    : UiTutorialStep("StartTraining", service, uiTutorialUi) {}

// True while the fighter is owned, at level 1 or below, not busy and short of cards. Say the
// level-up takes 10 cards: with 4 the answer is yes, with 10 it is no. StartPvpMission asks for
// the opposite answer, so the two steps cannot both start from the same state.
bool StartTraining::IsTrainingAvailable(const CoreService& service) {
    if (!service.ItemsCache) return false;
    const auto playcard = service.ItemsCache->PlaycardCardsData.GetValueOrDefault(std::string(targetPlaycardId));
    if (!playcard || !playcard->PlaycardComponent || !playcard->Entity) return false;
    return playcard->Level() <= 1 && playcard->CardQuantity() < playcard->CardsCountForLevelUp() &&
           !PlaycardsFilter::IsBusy(*playcard->Entity);
}

bool StartTraining::StartRestriction() {
    return IsTrainingAvailable(Core()) && LastAwardedIs(Campaign(), SecondMission);
}

// No particular command is awaited: the step ends once the fighter is busy, has enough cards or
// has gained a level.
bool StartTraining::EndRestriction(const UiTutorialEvent&) { return !IsTrainingAvailable(Core()); }

void StartTraining::UpdateTutorialUi(const UiState& state) {
    if (state.IsExactly<UiMainState>()) {
        // Whether the player holds the fighter is the player's state; without it there is nothing to put in.
        if (const auto president = OwnedPlaycard(President)) {
            // Sent at each drawing on the main screen, ahead of the dialogue check, so it goes out
            // whether or not the dialogue is still to come.
            AddToSquadCommand add;
            add.PlaycardItemId = president->PlaycardComponent->Id;
            add.SquadOrdinalNumber = 4;
            Core().StrategyGameService.TryExecute(std::move(add));
        }
        if (!capturedDialog_.empty()) return OpenDialogue(capturedDialog_);
        PointAt(Overlay().GetRect<UiMainCanvas>("trainingButton"), PopUpPosition::Down);
    } else if (state.IsExactly<UiTrainingState>()) {
        if (Core().UiService.UiStateMachine->Parameters.PlaycardData.Value()) {
            PointAt(Overlay().GetRect<UiPopupCanvas>("buyButton"), PopUpPosition::Down);
        } else {
            PointAtGangCard(targetPlaycardId, PopUpPosition::Down);
        }
    } else {
        PointAtBackButton();
    }
}

// StartPvpMission

StartPvpMission::StartPvpMission(CoreService* service, UiTutorialUi* uiTutorialUi)
    : UiTutorialStep("StartPvpMission", service, uiTutorialUi) {}

// Starts while the counter is 0 and ends when it is 1, whereas UpgradePlaycard asks for more than
// 0: the same change closes this step and opens that one.
bool StartPvpMission::StartRestriction() {
    return !StartTraining::IsTrainingAvailable(Core()) && PvpVictoryStreak() == 0 &&
           LastAwardedIs(Campaign(), SecondMission);
}

bool StartPvpMission::EndRestriction(const UiTutorialEvent&) { return PvpVictoryStreak() == 1; }

void StartPvpMission::UpdateTutorialUi(const UiState& state) {
    // The battles from here on are ordinary ones.
    if (auto* director = Core().UiService.UiTutorial.get()) director->StopTutorial();
    const auto pointAtBattle = [this] {
        PointAt(Overlay().GetRect<UiMatchmakerCanvas>("battleButton"), PopUpPosition::Up);
    };
    if (state.IsExactly<UiMainState>()) {
        if (!IsInfoMessageShowed()) return ShowInfoMessage();
        pointAtBattle();
    } else if (state.IsExactly<UiBattlePrepareState>()) {
        if (!startPvpDialog_.empty()) return OpenDialogue(startPvpDialog_);
        pointAtBattle();
    } else if (state.IsExactly<UiBattleLoadingState>()) {
        Overlay().HideAll();
    } else if (state.IsExactly<UiTrainingState>() && !trainingDialog_.empty()) {
        OpenDialogue(trainingDialog_);
    } else {
        PointAtBackButton();
    }
}

// UpgradePlaycard

UpgradePlaycard::UpgradePlaycard(CoreService* service, UiTutorialUi* uiTutorialUi)
    : UiTutorialStep("UpgradePlaycard", service, uiTutorialUi) {}

// Beyond owning the fighter, looks at the level alone and not at the number of cards.
bool UpgradePlaycard::IsUpgradeAvailable(const CoreService& service) {
    if (!service.ItemsCache) return false;
    const auto playcard = service.ItemsCache->PlaycardCardsData.GetValueOrDefault(std::string(targetPlaycardId));
    return playcard && playcard->PlaycardComponent && playcard->Level() == 1;
}

bool UpgradePlaycard::StartRestriction() {
    return IsUpgradeAvailable(Core()) && PvpVictoryStreak() > 0 && LastAwardedIs(Campaign(), SecondMission);
}

// OnEvent drops the current step once the tutorial counts as completed, so a true answer takes
// effect by way of the director's OnUpgradePlaycardCommandEvent.
bool UpgradePlaycard::EndRestriction(const UiTutorialEvent&) { return Strategy().Player.IsTutorialCompleted(); }

// The path runs from the armory button to the fighter's card, its upgrade button, the level-up
// button and last the popup's buy button. Each screen decides from what is chosen or open now, so
// going back a screen draws the earlier arrow again.
void UpgradePlaycard::UpdateTutorialUi(const UiState& state) {
    if (state.IsExactly<UiMainState>()) {
        if (!afterBattleDialog_.empty()) return OpenDialogue(afterBattleDialog_);
        PointAt(Overlay().GetRect<UiMainCanvas>("armoryButton"), PopUpPosition::Up);
    } else if (state.IsExactly<UiGangState>()) {
        const auto& chosen = Core().UiService.UiStateMachine->Parameters.PlaycardData.Value();
        if (chosen && chosen->PlaycardTemplate && chosen->PlaycardTemplate->Id == targetPlaycardId) {
            PointAt(Overlay().GetRect<UiGangPlaycardInfoCanvas>("upgradeButton"), PopUpPosition::Up);
        } else {
            PointAtGangCard(targetPlaycardId, PopUpPosition::Down);
        }
    } else if (state.IsExactly<UiPlaycardManagementState>()) {
        const auto* popup = Core().UiService.UiCanvasHelper->FindCanvas<UiPopupCanvas>();
        if (!popup || !popup->IsShown()) {
            PointAt(Overlay().GetRect<UiPlaycardParametersInfoCanvas>("playcardLevelUpButton"), PopUpPosition::Up);
        } else {
            PointAt(Overlay().GetRect<UiPopupCanvas>("buyButton"), PopUpPosition::Down);
        }
    } else {
        PointAtBackButton();
    }
}

// The order is a priority, since the director takes the first step that accepts. The steps go on
// using both arguments, so these must outlive the list; SetTutorialUi clears it before replacing
// the overlay.
std::vector<std::unique_ptr<UiTutorialStep>> CityTutorialSteps(CoreService& service, UiTutorialUi& uiTutorialUi) {
    std::vector<std::unique_ptr<UiTutorialStep>> steps;
    steps.push_back(std::make_unique<GetMissionReward1>(&service, &uiTutorialUi));
    steps.push_back(std::make_unique<StartMission3>(&service, &uiTutorialUi));
    steps.push_back(std::make_unique<GetMissionReward3>(&service, &uiTutorialUi));
    steps.push_back(std::make_unique<StartTraining>(&service, &uiTutorialUi));
    steps.push_back(std::make_unique<StartPvpMission>(&service, &uiTutorialUi));
    steps.push_back(std::make_unique<UpgradePlaycard>(&service, &uiTutorialUi));
    return steps;
}

}  // namespace scorvex
