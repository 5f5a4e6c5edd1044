/*
 * Shows the player's playcards as a scroll of lines and publishes the chosen one in the
 * PlaycardData state parameter. Sorting, filters, playcard events and the transition that shows
 * the list all lead to UpdateAll, which forgets the selection and starts LoadPlaycards. That
 * coroutine builds the lines, hands them to the scroll, waits a frame, then registers the visible
 * cards and may pick one. Loading is allowed from the start of a Show transition until the state
 * is left; outside that time a request does nothing.
 */
#include "client/screens/gang/gang_list_canvas.h"

#include "base/text.h"
#include "client/core/core_service.h"
#include "client/net/bus/world_events.h"
#include "client/screens/battle/squad_select_states.h"
#include "client/screens/gang/filter_canvases.h"
#include "client/ui/framework/canvas_helper.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/helpers/marker_helper.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/resources/colors.h"
#include "client/ui/resources/icons.h"
#include "client/ui/scene/render_texture_camera_helper.h"
#include "client/ui/widgets/cards/card_element.h"
#include "client/ui/widgets/cards/reel_scroll.h"
#include "client/ui/widgets/changers.h"
#include "engine/scene/fields.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/playcards.h"
#include "shared/events/item_events.h"
#include "shared/events/playcard_events.h"

namespace scorvex {
namespace {

constexpr std::string_view OtherSortLabelColor = "FDD300";

/// The playcard that an event of an executed command is about, or none.
std::string PlaycardTemplateIdOf(const AnyOf<IEvent>& event) {
    // An item event counts only if its type is Playcard. Other items give an empty id, which
    // EventReceived takes as nothing to do.
    if (const auto* items = event.As<ItemsChangedEvent>()) {
        return items->Type == ItemType::Playcard ? items->ItemTemplateId.value_or("") : std::string();
    }
    // No value means that the event is of another type and the search goes on. An empty string
    // means the type matched but carried no id, and that ends the search. The argument is only a
    // tag that tells the lambda which type to try.
    const auto idOf = [&]<class T>(std::type_identity<T>) -> std::optional<std::string> {
        if (const auto* typed = event.As<T>()) return typed->PlaycardTemplateId.value_or("");
        return std::nullopt;
    };
    for (auto id :
         {idOf(std::type_identity<PlaycardAddedEvent>()), idOf(std::type_identity<PlaycardUnlockedEvent>()),
          idOf(std::type_identity<PlaycardUpgradedEvent>()), idOf(std::type_identity<PlaycardGotTalentEvent>()),
          idOf(std::type_identity<PlaycardLostTalentEvent>())}) {
        if (id) return *id;
    }
    return {};
}

}  // namespace

SCORVEX_COMPONENT(UiGangListCanvas, UiCanvas, playcardReelScroll_, transformRadialMover_, targetScaleChanger_,
                  levelToggle_, gangToggle_, levelSortLabel_, gangSortLabel_, sortFactorButton_, sortIcon_,
                  sortInvertedIcon_, weaponFilterButton_, tribeFilterButton_, emptyLabel_)

void UiGangListCanvas::Initialize() {
    UiCanvas::Initialize();
    PreloadPlaycardIcons();
    gangToggle_->Changed.Connect(*this, [this](bool state) { GangTogglePressed(state); });
    levelToggle_->Changed.Connect(*this, [this](bool state) { LevelTogglePressed(state); });
    Keep(StateParameters().PlaycardData.SubscribeToChanges([this](const Shared<PlaycardData>& value) {
        // Only an emptied parameter matters here, and only in training. A new value needs nothing,
        // since PlaycardSelected updates the highlights itself after writing it.
        if (value || !isTrainingState_) return;
        selectedPlaycardCard_ = nullptr;
        selectedPlaycardCardTemplateId_.clear();
        UnSelectPlaycards();
    }));
    // Cells made after a load, by a scroll or a taller window, take presses as those of the load do.
    playcardReelScroll_->OnCellMade([this](PlayCardReelCellWithLine& cell) { WireCell(cell); });
    currentSortingMode_ = SortingMode::Gang;
    UpdateToggleButtons();
    weaponFilterButton_->Clicked.Connect(*this, [this] {
        if (auto* filter = UiCanvasHelper().FindCanvas<UiWeaponTypeFilterCanvas>()) filter->Show();
    });
    tribeFilterButton_->Clicked.Connect(*this, [this] {
        if (auto* filter = UiCanvasHelper().FindCanvas<UiTribeFilterCanvas>()) filter->Show();
    });
    sortFactorButton_->Clicked.Connect(*this, [this] {
        // Only the sign carries the direction. The factor must not be zero, or both icons would be
        // hidden and the button could no longer turn it.
        sortFactor_ = -sortFactor_;
        sortIcon_->GetNode().SetActive(sortFactor_ > 0);
        sortInvertedIcon_->GetNode().SetActive(sortFactor_ < 0);
        UpdateAll();
    });
    sortIcon_->GetNode().SetActive(true);
    sortInvertedIcon_->GetNode().SetActive(false);
    UpdateSortLabels();
}

void UiGangListCanvas::UpdateLocalization() {
    UiCanvas::UpdateLocalization();
    for (const auto& element : playcardElements_) {
        if (element && element->GetData()) element->UpdateUi();
    }
    // A title names the line's gang, or the levels of its first and last card.
    if (const auto& lines = playcardReelScroll_->Records; lines && !lines->empty()) {
        const auto texts = Localization();
        // Titles are stored in the records as finished text, so a change of language has to write
        // them again before the scroll redraws.
        for (auto& line : *lines) {
            line.Title = GangLines::GetLineTitle(line.DataList, 0, GangLines::CardsInLine, currentSortingMode_, texts);
        }
        playcardReelScroll_->UpdateContents(true);
    }
}

void UiGangListCanvas::PreloadPlaycardIcons() {
    std::vector<std::string> loaded;
    for (const PlaycardSkinTemplate& skin : GameData().GetPlaycardSkinTemplates()) {
        const auto* icons = skin.IconSet.Get();
        if (!skin.Item || !icons || !icons->Small || IsNullOrEmpty(icons->Small->Path)) continue;
        // Skins can share a picture, so the paths already requested are kept and each one is
        // loaded once.
        if (std::ranges::find(loaded, *icons->Small->Path) != loaded.end()) continue;
        loaded.push_back(*icons->Small->Path);
        UiIconHelper::LoadAsync(*icons->Small, CacheType::AllTime).Forget();
    }
}

void UiGangListCanvas::GangTogglePressed(bool state) {
    // The toggle going off is ignored and the one going on sets the mode, so a switch between the
    // two does not load the list for both signals.
    if (!state) return;
    currentSortingMode_ = SortingMode::Gang;
    UpdateAll();
}

void UiGangListCanvas::LevelTogglePressed(bool state) {
    if (!state) return;
    currentSortingMode_ = SortingMode::Level;
    UpdateAll();
}

void UiGangListCanvas::UpdateToggleButtons() {
    levelToggle_->SetOn(currentSortingMode_ == SortingMode::Level);
    gangToggle_->SetOn(currentSortingMode_ == SortingMode::Gang);
}

void UiGangListCanvas::UpdateSortLabels() {
    const engine::Color other = UiColorHelper::GetColorByHexCode(OtherSortLabelColor);
    const engine::Color black(0, 0, 0);
    levelSortLabel_->Color = currentSortingMode_ == SortingMode::Level ? black : other;
    gangSortLabel_->Color = currentSortingMode_ == SortingMode::Gang ? black : other;
}

// The selection is dropped first because the cards are about to receive other data. The
// PlaycardData parameter keeps its value until a card is picked. The load is not waited for, so
// the labels are updated while it may still be running.
void UiGangListCanvas::UpdateAll() {
    selectedPlaycardCard_ = nullptr;
    selectedPlaycardCardTemplateId_.clear();
    LoadPlaycards().Forget();
    UpdateSortLabels();
}

// Transitions

void UiGangListCanvas::OnTransitionStarted(const UiStateMoveTransition& transition, CanvasTransitionType type) {
    UiCanvas::OnTransitionStarted(transition, type);
    // Scrolling stays off while the transition runs; OnTransitionEnded turns it on again if the
    // canvas was shown.
    playcardReelScroll_->SetEnabled(false);
    SetRadialMoverTargets();
    // A target that is none of the three kinds below leaves the training flag and the exception as
    // they were.
    if (const UiState* target = transition.UiStateToMove) {
        if (const auto* slotState = dynamic_cast<const UiPlaycardSlotSelectState*>(target)) {
            // The fighter of the place stays in the list, even after a screen opened from it showed another.
            isTrainingState_ = false;
            const auto& playcard = StateParameters().PlaycardData.Value();
            // The fighter last selected for the slot comes first; the current parameter is only a
            // fallback for when that id is empty.
            exceptionTemplateId_ = slotState->GetLastSelectedTemplateId();
            if (exceptionTemplateId_.empty() && playcard && playcard->PlaycardTemplate) {
                exceptionTemplateId_ = playcard->PlaycardTemplate->Id;
            }
        } else if (target->IsExactly<UiTrainingState>()) {
            isTrainingState_ = true;
            exceptionTemplateId_.clear();
        } else if (target->IsExactly<UiGangState>()) {
            isTrainingState_ = false;
            exceptionTemplateId_.clear();
        }
    }
    // Comes after the block above because the load reads the training flag and the exception. The
    // permission has to be set before UpdateAll, or LoadPlaycards would return at once.
    if (type == CanvasTransitionType::Show) {
        canLoadCards_ = true;
        UpdateAll();
    }
}

void UiGangListCanvas::SetRadialMoverTargets() {
    transformRadialMover_->SetPivotPoint(playcardReelScroll_->GetNode().Position() + engine::Vec3(0, 100, 0));
    targetScaleChanger_->SetTarget(nullptr);
    for (const auto& element : playcardElements_) {
        if (!element || !element->GetData()) continue;
        const auto* group = element->GetNode().GetComponentInParent<engine::OpacityGroup>();
        // Cards in a group that is nearly transparent, with an alpha of 0.05 or less, and cards
        // without a group stay out of the movement.
        if (group && group->Alpha > 0.05f) transformRadialMover_->AddTarget(*element);
    }
    transformRadialMover_->Enable();
}

void UiGangListCanvas::OnTransitionEnded(const UiStateMoveTransition& transition, CanvasTransitionType type) {
    UiCanvas::OnTransitionEnded(transition, type);
    playcardReelScroll_->SetEnabled(type == CanvasTransitionType::Show);
    transformRadialMover_->Disable();
    const UiState* from = transition.UiStateFromMove;
    const UiState* to = transition.UiStateToMove;
    const bool fromGangScreens =
        from && (from->IsExactly<UiGangState>() || from->IsExactly<UiSquadPlaycardSelectState>() ||
                 from->IsExactly<UiSinglePlaycardSelectState>());
    // Leaving one of these screens ends the subscriptions for the middle card's picture, but a
    // move to battle preparation keeps them.
    if (fromGangScreens && !(to && to->IsExactly<UiBattlePrepareState>())) {
        RenderTextureCameraHelper::Instance().UnSubscribeAll(RenderType::ValentineMiddleCard);
    }
}

void UiGangListCanvas::ExitFromState(UiState&) {
    // From here on events and filters may still call UpdateAll, but nothing is loaded until the
    // next Show, which loads the list afresh.
    canLoadCards_ = false;
    UiHelper<UiMarkerHelper>().PlaycardsWatched();
}

// Loading

engine::Task<> UiGangListCanvas::LoadPlaycards() {
    if (!canLoadCards_) co_return;
    const auto& parameters = StateParameters();
    std::vector<Shared<PlaycardData>> candidates;
    for (const auto& [id, data] : Dereference(CoreService().ItemsCache).PlaycardCardsData) candidates.push_back(data);
    // The squad is read only if the current state provides that parameter. The flag goes into the
    // query as well, so that a state without a squad can be told from one whose squad is null.
    const bool hasSquad = StateMachine().IsStateProvidesParameterType(typeid(Shared<SquadData>));
    const GangListQuery query{.Weapons = currentWeaponFilter_,
                              .Tribes = tribeFilter_.get(),
                              .Sorting = currentSortingMode_,
                              .SortFactor = sortFactor_,
                              .ScreenMode = parameters.GangScreenMode.Value(),
                              .HasSquadParameter = hasSquad,
                              .Squad = hasSquad ? parameters.SquadData.Value() : nullptr,
                              .ExceptionTemplateId = exceptionTemplateId_};
    // The query borrows the tribe map through a bare pointer. That holds because Build runs before
    // the first wait, while tribeFilter_ still owns the map.
    auto lines = GangLines::Build(candidates, query, GameData());
    emptyLabel_->SetActive(lines.Lines.empty());

    playcardReelScroll_->UpdateData(std::make_shared<std::vector<PlaycardDataReelScroll>>());
    if (lines.Lines.empty()) {
        playcardElements_.clear();
        co_return;
    }
    // Only the lines are moved out; LineToSelect is still read after the wait.
    playcardReelScroll_->UpdateData(std::make_shared<std::vector<PlaycardDataReelScroll>>(std::move(lines.Lines)));
    // Cleared after the update, since filling a cell can already register its cards through
    // OnDataSet. The loop below then meets every visible card as new and resets it.
    playcardElements_.clear();
    co_await engine::NextFrame();

    // The list goes to its line first, so the card chosen from the first cell is one the player sees: a re-sort
    // while scrolled down would otherwise pick from a line that the scroll then leaves.
    playcardReelScroll_->UpdateSelection(lines.LineToSelect, true);
    for (bool first = true; auto* cell : playcardReelScroll_->VisibleCells()) {
        for (auto* card : cell->GetCards()) {
            if (Register(*card)) {
                card->UnSelect();
                card->ChangeSelectionAvailability(true);
            }
        }
        WireCell(*cell);
        // Only the first visible cell may pick a card, and not when a slot's fighter is to be
        // highlighted or in training. If that cell has no card to select, the published playcard
        // is cleared instead.
        if (std::exchange(first, false) && exceptionTemplateId_.empty() && !isTrainingState_ && !cell->SelectFirst()) {
            PlaycardSelected(nullptr);
        }
    }
    playcardReelScroll_->OnSelected([](PlayCardReelCellWithLine&) {});
    co_await engine::WaitFrames(10);
    // Comes last, because the loop above unselects the cards it registers and would take the
    // highlight away again.
    CheckPlaycardForExceptionToSelectOnAdd();
}

// Compares addresses, so a card is listed once however often its cell is refilled. The result
// tells the caller whether the card is new and still needs its first reset.
bool UiGangListCanvas::Register(PlaycardCardElement& element) {
    const bool known =
        std::ranges::any_of(playcardElements_, [&](const auto& handle) { return handle.Get() == &element; });
    if (known) return false;
    playcardElements_.emplace_back(element);
    element.OnSelected = [this](UiCardElement& card) { PlaycardSelected(&card); };
    return true;
}

void UiGangListCanvas::WireCell(PlayCardReelCellWithLine& cell) {
    // The handler refers to the cell but is stored in that same cell, so the reference does not
    // outlive it. Wiring a cell again just replaces the handler.
    cell.OnDataSet = [this, &cell] {
        bool added = false;
        for (auto* card : cell.GetCards()) {
            card->ChangeSelectionAvailability(true);
            if (Register(*card)) {
                card->UnSelect();
                added = true;
            }
        }
        // The cell's cards may now show other fighters, so the highlights of all registered cards
        // are compared with the chosen id again, not only those of new cards.
        UnSelectPlaycards();
        if (added) CheckPlaycardForExceptionToSelectOnAdd();
    };
}

// Selection

void UiGangListCanvas::PlaycardSelected(UiCardElement* cardElement) {
    // A null argument or a card of another kind gives null here, and the rest of the method then
    // clears the selection.
    auto* playcardCard = dynamic_cast<PlaycardCardElement*>(cardElement);
    selectedPlaycardCard_ = playcardCard;
    selectedPlaycardCardTemplateId_ = playcardCard ? playcardCard->GetTemplateId() : "";
    // The selection fields are written before the parameter, since its followers, the handler from
    // Initialize among them, may run during this call.
    StateParameters().PlaycardData.Set(playcardCard ? playcardCard->CurrentPlayCardData() : nullptr);
    UnSelectPlaycards();
}

// Matches by template id rather than by card, so the highlight follows the fighter when another
// card shows it. With no live selected card, every card is unselected.
void UiGangListCanvas::UnSelectPlaycards() {
    for (const auto& element : playcardElements_) {
        if (!element) continue;
        if (selectedPlaycardCard_ && element->GetTemplateId() == selectedPlaycardCardTemplateId_) {
            element->Select();
        } else {
            element->UnSelect();
        }
    }
}

// Highlights the first active card that shows the exception. If none does yet, nothing happens,
// and WireCell tries again when a refilled cell brings new cards.
void UiGangListCanvas::CheckPlaycardForExceptionToSelectOnAdd() {
    if (exceptionTemplateId_.empty()) return;
    for (const auto& element : playcardElements_) {
        if (element && element->GetNode().IsActive() && element->GetTemplateId() == exceptionTemplateId_) {
            element->Select();
            return;
        }
    }
}

// Events

void UiGangListCanvas::OnCommandExecutedEvent(const CommandExecutedEvent& cmdEvent) {
    for (const auto& event : cmdEvent.Events) EventReceived(event);
}

void UiGangListCanvas::EventReceived(const AnyOf<IEvent>& eventObject) {
    // An empty id covers both events about other things and playcard events that name no card;
    // neither reloads the list.
    if (!PlaycardTemplateIdOf(eventObject).empty()) UpdateAll();
}

void UiGangListCanvas::OnOccupationChanged(const ItemOccupationChangedEvent& event) {
    // Other items can change their occupation too, so only ids known as playcard templates reload
    // the list.
    if (GameData().HasPlaycardTemplate(event.ItemTemplateId)) UpdateAll();
}

void UiGangListCanvas::WeaponFilterUpdated(WeaponFilter weaponFilter) {
    // Stored before UpdateAll, because the load reads the field. While loading is not allowed, the
    // value simply waits for the next Show.
    currentWeaponFilter_ = weaponFilter;
    UpdateAll();
}

void UiGangListCanvas::TribeFilterUpdated(std::shared_ptr<TribeFilter> filter) {
    // Keeps the given map itself rather than a copy, so a later load sees whatever the popup has
    // written into it since.
    tribeFilter_ = std::move(filter);
    UpdateAll();
}

}  // namespace scorvex
