/*
 * Runs the raid map: a button for each usable chapter's district, the rewards that raids there can
 * bring, and a panel for the raid on the selected one. UpdateLocationStates fills parallel arrays,
 * one slot a chapter, holding the location, the chapter, the state and whether the earlier
 * missions are done. The other methods read them by slot, so it must run before a selection is
 * drawn. A press, or a location given in the state machine's parameters, goes through
 * SelectLocation, while raid events refresh the panel and buttons. lastUsedIndex_ carries the
 * choice over to the next entry.
 */
#include "client/screens/raids/raid_map_canvas.h"

#include <fmt/format.h>

#include "client/core/core_service.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/screen_events.h"
#include "client/screens/hub/location_map/mission_on_map.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/helpers/process_helper.h"
#include "client/ui/helpers/single_campaign_helper.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/models/playcards_helper.h"
#include "client/ui/resources/colors.h"
#include "client/ui/resources/time_formats.h"
#include "client/ui/widgets/cards/car_card_element.h"
#include "client/ui/widgets/cards/card_element.h"
#include "client/ui/widgets/cards/item_card_element.h"
#include "engine/scene/fields.h"
#include "shared/data/battle/maps.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/campaign.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/raids.h"
#include "shared/data/strategy/rewards.h"
#include "shared/events/process_events.h"
#include "shared/world/entity_names.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_components.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {

SCORVEX_COMPONENT(UiRaidMapLocationElement, UiCanvasElement, button_, frame_, lockedContainer_,
                  gangLevelRestrictionLabel_, raidTimerContainer_, timerText_, statusBack_, statusText_)

void UiRaidMapLocationElement::OnCreated() {
    UiCanvasElement::OnCreated();
    data_.transform = frame_->GetNode();
    button_->Clicked.Connect(*this, [this] {
        if (!buttonPressed_) return;
        const auto action = buttonPressed_;  // the handler may hand over a new one
        action(data_);
    });
}

void UiRaidMapLocationElement::SetCoreService(scorvex::CoreService& service) {
    coreService_ = &service;
    auto& ui = service.UiService;
    // The map calls this each time it fills its buttons, so the check keeps the element from being
    // subscribed again on every entry.
    if (!ui.IsSubscribedOnEachSecondUpdate(*this)) ui.SubscribeEachSecondUpdate(*this);
}

void UiRaidMapLocationElement::SetRaid(Shared<ProcessComponent> raid) {
    raid_ = std::move(raid);
    UpdateRaidProcess();
}

// Draws the button from the raid held, or from the district's readiness if there is none. The core
// service must have been set, or it throws; the lock and the location are read too, so they have
// to be current before SetRaid calls this.
void UiRaidMapLocationElement::UpdateRaidProcess() {
    if (!coreService_) throw ArgumentNullException("coreService");
    const auto strings = Localization();
    if (!raid_) {
        raidTimerContainer_->SetActive(false);
        timerText_->Text.clear();
        // "Raid available" only where one can start: the district's gang is held and the district has room. Drones
        // are bought on the way, so a player without one is still offered the raid.
        const auto& raids = GameWorld().Strategy().RaidHelper;
        const bool canStart = location_ && raids.HasRequiredGang(*location_) && raids.HasRoomForRaid(location_->Id);
        statusBack_->GetNode().SetActive(!isLocked_ && canStart);
        statusBack_->Color = UiColor::LightBlue;
        statusText_->Text = canStart ? strings.RaidMapLocationRaidCanStart() : std::string();
        return;
    }
    const auto& time = GameWorld().Time;
    // With an end at 5000 and a time of 4200, 800 ticks are left and the timer shows; from 5000 on
    // it is hidden. The finished status is decided by the raid itself, not by this difference.
    const std::int64_t left = raid_->EndTime - time.Ticks();
    raidTimerContainer_->SetActive(left > 0);
    timerText_->Text = UiTimeHelper::ParseTimeToRefresh(TimeSpan::FromTicks(left));
    statusBack_->GetNode().SetActive(true);
    const bool finished = raid_->IsFinished(time);
    statusBack_->Color = finished ? UiColor::RedGlow : UiColor::MainScreenGreen;
    statusText_->Text = finished ? strings.RaidMapLocationRaidFinished() : strings.RaidMapLocationRaidInProcess();
}

void UiRaidMapLocationElement::SetLockedStatus(bool lockedStatus, std::int32_t index, std::int32_t gangRestriction) {
    // The lock is kept twice: isLocked_ for the element's own status, and the copy in data_ for
    // whoever handles the press. The index in data_ is what the map gets back to know which slot
    // was pressed.
    isLocked_ = data_.isLocked = lockedStatus;
    data_.index = index;
    lockedContainer_->SetActive(lockedStatus);
    gangLevelRestrictionLabel_->Text = std::to_string(gangRestriction);
}

void UiRaidMapLocationElement::Select() {
    isSelected_ = true;
    frame_->Color = UiColor::LightBlue;
}

void UiRaidMapLocationElement::UnSelect() {
    isSelected_ = false;
    frame_->Color = engine::Color::Black();
}

SCORVEX_COMPONENT(UiRaidMapCanvas, UiCanvas, rewardPlaycardsContainer_, rewardCarsContainer_, rewardItemsContainer_,
                  rewardPlaycardsLabelContainer_, rewardCarsLabelContainer_, rewardItemsLabelContainer_,
                  playcardReward_, carReward_, itemReward_, playcardRewardLabel_, carRewardLabel_, locationRewardName_,
                  raidMapLocationElements_, raidElement_, showAllToggle_, showNotFoundItemsToggle_, showAllToggleLabel_,
                  showNotFoundItemsToggleLabel_)

void UiRaidMapCanvas::Initialize() {
    UiCanvas::Initialize();
    showAllToggle_->Changed.Connect(*this, [this](bool on) {
        // The two toggles are exclusive: choosing one lets the other go, silently.
        showNotFoundItemsToggle_->SetOnSilently(!on);
        ToggleSwitched(on);
    });
    // This toggle passes its change to the other one, whose handler recolours the labels and
    // refills the rewards, so that work sits in one place. The silent call in that handler keeps
    // the two from setting each other off in turn.
    showNotFoundItemsToggle_->Changed.Connect(*this, [this](bool on) { showAllToggle_->SetOn(!on); });
    locationStates_.fill(LocationState::Locked);
    locationMissionsCompleted_.fill(false);
    rewardPlaycardsPool_.emplace(*playcardReward_, false);
    rewardCarsPool_.emplace(*carReward_, false);
    rewardItemsPool_.emplace(*itemReward_, false);
    const auto onRaid = [this](const auto&) {
        // Raids that change while another screen is current can be passed over, because
        // EnterToState reads them all again.
        if (!IsInCurrentState()) return;
        UpdateMissionForSelectedLocation();
        UpdateRaidsOnLocations();
    };
    MessageBroker::Strategy.Receive<RaidStartedEvent>().Subscribe(*this, onRaid);
    MessageBroker::Strategy.Receive<RaidCompletedEvent>().Subscribe(*this, onRaid);
}

void UiRaidMapCanvas::EnterToState(UiState&) {
    ToggleMode(true);
    // The slots must be filled before UpdateSelectedLocation, which throws if the selected one has
    // no location. UpdateRaidsOnLocations comes last, since the buttons were given no raid while
    // the slots were being filled.
    UpdateLocationStates();
    UpdateSelectedLocation(false);
    UpdateRaidsOnLocations();
}

void UiRaidMapCanvas::UpdateLocalization() {
    UiCanvas::UpdateLocalization();
    // A negative index turns into a huge unsigned number, so -1 fails the comparison with
    // UsedSlots like any index past the end.
    const auto slot = static_cast<std::size_t>(selectedLocationIndex_);
    if (!IsInCurrentState() || slot >= UsedSlots() || !locations_[slot]) return;
    locationRewardName_->Text = locations_[slot]->Title.Value();
    UpdateRewardItems(locations_[slot], showAllToggle_->IsOn());
    for (std::size_t i = 0; i < UsedSlots(); ++i) raidMapLocationElements_[i]->UpdateRaidProcess();
}

void UiRaidMapCanvas::ToggleMode(bool showAllIsOn) {
    showNotFoundItemsToggle_->SetOnSilently(!showAllIsOn);
    showAllToggle_->SetOn(showAllIsOn);
}

std::size_t UiRaidMapCanvas::UsedSlots() const {
    // The smallest of the three keeps a slot number valid for the chapters, the buttons and the
    // fixed arrays alike. Seven chapters on five buttons use at most five slots.
    return std::min({GameData().GetCampaignChapters().size(), raidMapLocationElements_.size(), SlotCount});
}

void UiRaidMapCanvas::UpdateLocationStates() {
    const auto& chapters = GameData().GetCampaignChapters();
    // A chapter beyond the slots has no place on the map; a slot beyond the chapters stays empty and hidden.
    for (std::size_t i = 0; i < raidMapLocationElements_.size(); ++i) {
        raidMapLocationElements_[i]->GetNode().SetActive(i < UsedSlots());
    }
    for (std::size_t i = 0; i < UsedSlots(); ++i) {
        const CampaignChapter& chapter = chapters[i];
        locations_[i] = chapter.LocationMap.Get();
        campaignChapters_[i] = &chapter;
        UpdateLocationState(chapter, i);
        auto& button = *raidMapLocationElements_[i];
        button.SetCoreService(CoreService());
        // Selected takes the place of Locked in the state, so the missions are tested as well. A
        // district that was last used while its earlier missions are still open is therefore
        // Selected, yet drawn locked.
        const bool locked = locationStates_[i] == LocationState::Locked || !locationMissionsCompleted_[i];
        const std::int32_t level =
            locations_[i] ? UiHelper<SingleCampaignHelper>().GetGangLevelRestrictionByLocation(locations_[i]->Id) : 0;
        button.SetLockedStatus(locked, static_cast<std::int32_t>(i), level);
        button.SetLocation(locations_[i]);
        // Drawn at once by the button, which is why the service, lock and location are set above.
        button.SetRaid(nullptr);
        const auto index = static_cast<std::int32_t>(i);
        onLocationPressed_[index] = [this, index](const UiRaidMapLocationElement::Data& data) {
            Log().Debug(fmt::format("Pressed {}", index));
            SelectLocation(data.index);
        };
        button.SubscribeOnPress(onLocationPressed_[index]);
        if (locationStates_[i] == LocationState::Selected) {
            button.Select();
        } else {
            button.UnSelect();
        }
        const LocationMap* wanted = StateMachine().Parameters.LocationMap.Value();
        // Stands after the slot is filled, because selecting draws its location. It also moves
        // lastUsedIndex_: if slot 3 was last used and slot 1 is wanted, slot 3 no longer matches
        // when the loop reaches it and doesn't become Selected.
        if (wanted && locations_[i] && wanted->Id == locations_[i]->Id) SelectLocation(index);
    }
}

// Collects the missions of the chapter before this one and derives two results for the slot:
// whether they are all done, and whether it is selected, unlocked or locked. Without an earlier
// chapter the list is empty, so zero done out of zero counts as complete.
void UiRaidMapCanvas::UpdateLocationState(const CampaignChapter& chapter, std::size_t i) {
    std::vector<const CampaignMission*> previous;
    if (const CampaignChapter* before = chapter.PrevChapter.Get()) {
        for (const auto& mission : GameData().GetCampaignMissions()) {
            if (mission.Chapter && mission.Chapter->Id == before->Id) previous.push_back(&mission);
        }
    }
    const auto completed = GameWorld().Strategy().Campaigns.GetCompletedMissions();
    const auto done = std::ranges::count_if(previous, [&](const CampaignMission* mission) {
        // A mission with "Tutorial" in its id counts as done even if it was not completed. Of four
        // missions, one of them such a tutorial, three completed ones are enough.
        return completed.Contains(mission) || mission->Id.find("Tutorial") != std::string::npos;
    });
    locationMissionsCompleted_[i] = static_cast<std::size_t>(done) == previous.size();
    const auto index = static_cast<std::int32_t>(i);
    // With no choice made yet the first slot is selected. The completion flag has to be set before
    // this early return, since the state no longer tells whether the district is open.
    if ((lastUsedIndex_ < 0 && i == 0) || lastUsedIndex_ == index) {
        locationStates_[i] = LocationState::Selected;
        selectedLocationIndex_ = lastUsedIndex_ = index;
        return;
    }
    locationStates_[i] = LocationState::Locked;
    if (!chapter.PrevChapter) {
        locationStates_[i] = LocationState::Unlocked;
    } else if (locationMissionsCompleted_[i]) {
        // Completion alone doesn't unlock: at least one earlier mission must have a first required
        // mission that is completed. An earlier chapter without missions thus leaves the slot
        // Locked, although its completion flag is true.
        const bool opened = std::ranges::any_of(previous, [&](const CampaignMission* mission) {
            return !mission->RequiredMissions.empty() && completed.Contains(&mission->RequiredMissions.front());
        });
        if (opened) locationStates_[i] = LocationState::Unlocked;
    }
}

// Makes a slot current, from a press or from the parameters, and redraws the frames. Locked
// districts can be chosen as well: their rewards are shown, while the raid panel is set free.
// locationStates_ is not changed here; the new choice reaches it through lastUsedIndex_ the next
// time the states are worked out.
void UiRaidMapCanvas::SelectLocation(std::int32_t index) {
    selectedLocationIndex_ = lastUsedIndex_ = index;
    UpdateSelectedLocation(true);
    for (std::size_t i = 0; i < raidMapLocationElements_.size(); ++i) {
        if (static_cast<std::int32_t>(i) == selectedLocationIndex_) {
            raidMapLocationElements_[i]->Select();
        } else {
            raidMapLocationElements_[i]->UnSelect();
        }
    }
}

void UiRaidMapCanvas::UpdateSelectedLocation(bool byClick) {
    if (selectedLocationIndex_ < 0 || static_cast<std::size_t>(selectedLocationIndex_) >= UsedSlots() ||
        !locations_[selectedLocationIndex_]) {
        throw ArgumentNullException("selectedLocation");
    }
    const LocationMap& location = *locations_[selectedLocationIndex_];
    UiHelper<SingleCampaignHelper>().SetCurrentLocationMapForGlobalMap(&location);
    locationRewardName_->Text = location.Title.Value();
    UpdateRewardItems(&location, showAllToggle_->IsOn());
    UpdateMissionForSelectedLocation();
    // On a plain entry nothing is published; a location taken from the parameters arrives through
    // SelectLocation and does count as a click.
    if (byClick) MessageBroker::Ui.Publish(UiGlobalMapLocationMapEvent{.locationMapId = location.Id});
}

// Asks for a finished raid before a running one, so a district that has both shows the finished
// one. The result is null if it has neither.
Shared<ProcessComponent> UiRaidMapCanvas::RaidOn(const LocationMap& location) const {
    auto& processes = UiHelper<ProcessHelper>();
    if (auto finished = processes.GetRaidOnLocation(location.Id, ProcessType::Raid, true)) return finished;
    return processes.GetRaidOnLocation(location.Id, ProcessType::Raid, false);
}

// Puts the raid panel into one of three forms: free for a district that is locked or has earlier
// missions open, ready to start if no raid is there, or showing the raid found.
void UiRaidMapCanvas::UpdateMissionForSelectedLocation() {
    const auto slot = static_cast<std::size_t>(selectedLocationIndex_);
    if (slot >= UsedSlots() || !locations_[slot] || locationStates_[slot] == LocationState::Locked ||
        !locationMissionsCompleted_[slot]) {
        raidElement_->SetFree();
        return;
    }
    const LocationMap& location = *locations_[slot];
    auto raid = RaidOn(location);
    if (!raid) {
        raidElement_->SetCanStartRaid(location);
        return;
    }
    const Value* typeId = raid->Parameters.Find(EntityWorldUtils::ProcessParams::RAID_TYPE_ID);
    // The type id is an untyped process parameter, so both its presence and its being text are
    // checked before the lookup.
    const std::string* typeText = typeId ? typeId->If<std::string>() : nullptr;
    const RaidType* type = GameData().FindRaidType(typeText ? *typeText : std::string());
    // The callback runs this method again, so the panel is worked out afresh from the processes
    // and doesn't keep the raid handed over here.
    raidElement_->SetRaidData(location, type, std::move(raid),
                              [this](MissionOnMapElement&) { UpdateMissionForSelectedLocation(); });
}

void UiRaidMapCanvas::UpdateRaidsOnLocations() {
    for (std::size_t i = 0; i < UsedSlots(); ++i) {
        raidMapLocationElements_[i]->SetRaid(locations_[i] ? RaidOn(*locations_[i]) : nullptr);
    }
}

// Goes through the raid rewards restricted to this location, counts each distinct item by kind,
// then refills the three card pools. The counts ignore the toggle, which decides only what is
// drawn: with four cars of which one is owned, the label reads [1/4] either way, and three cards
// are shown when showAll is false.
void UiRaidMapCanvas::UpdateRewardItems(const LocationMap* locationMap, bool showAll) {
    if (!locationMap) throw ArgumentNullException("locationMap");
    auto& items = GameWorld().Strategy().Items;
    const auto& cards = Dereference(CoreService().ItemsCache).PlaycardCardsData;
    std::vector<const ItemTemplate*> met;
    std::vector<const ItemTemplate*> shown;
    std::int32_t cars = 0, ownedCars = 0, playcards = 0, ownedPlaycards = 0, others = 0;
    for (const auto& reward : GameData().GetRaidRewards()) {
        if (!reward.LocationMapRestriction || reward.LocationMapRestriction->Id != locationMap->Id) continue;
        for (const auto& drop : reward.ItemDrop) {
            const ItemTemplate* item = drop.Item.Get();
            // The same item can drop from several rewards. It is remembered in met even if it
            // isn't shown, so an owned item left out of the cards is still counted once.
            if (!item || std::ranges::find(met, item) != met.end()) continue;
            bool owned = false;
            switch (item->Type) {
                case ItemType::Car:
                    ++cars;
                    owned = items.GetQuantity(item->Id) >= 1;
                    ownedCars += owned ? 1 : 0;
                    break;
                case ItemType::Playcard: {
                    ++playcards;
                    const auto* card = cards.Find(item->Id);
                    // Owning a playcard means that its cached card has an entity; a card entry
                    // alone is not enough.
                    owned = card && *card && (*card)->Entity;
                    ownedPlaycards += owned ? 1 : 0;
                    break;
                }
                // Gang items enter no count, and the second switch draws no card for them.
                case ItemType::Gang: break;
                default:
                    ++others;
                    // Among the remaining kinds, equipment alone can count as owned. Other items
                    // are therefore shown under both toggles, whatever quantity the player holds.
                    owned = item->Type == ItemType::PlaycardEquipment && items.GetQuantity(item->Id) >= 1;
                    break;
            }
            if (!owned || showAll) shown.push_back(item);
            met.push_back(item);
        }
    }
    const auto strings = Localization();
    playcardRewardLabel_->Text =
        fmt::format("{} [{}/{}]", strings.GlobalMapRewardTypePlaycard(), ownedPlaycards, playcards);
    carRewardLabel_->Text = fmt::format("{} [{}/{}]", strings.GlobalMapRewardTypeCars(), ownedCars, cars);
    // Visibility follows the number of possible rewards, not of cards drawn. If all four cars are
    // owned and only missing ones are asked for, the section stays with [4/4] and no cards.
    rewardPlaycardsContainer_->SetActive(playcards > 0);
    rewardPlaycardsLabelContainer_->SetActive(playcards > 0);
    rewardCarsContainer_->SetActive(cars > 0);
    rewardCarsLabelContainer_->SetActive(cars > 0);
    rewardItemsContainer_->SetActive(others > 0);
    rewardItemsLabelContainer_->SetActive(others > 0);

    // The pools are reset before refilling, so that the cards of the district shown before don't
    // remain among the new ones.
    rewardPlaycardsPool_->Reset();
    rewardCarsPool_->Reset();
    rewardItemsPool_->Reset();
    const auto& cache = Dereference(CoreService().ItemsCache);
    for (const ItemTemplate* item : shown) {
        switch (item->Type) {
            case ItemType::Gang: break;
            case ItemType::Playcard: {
                PlaycardCardElement& card = rewardPlaycardsPool_->GetNextElement();
                card.SetPlaycardData(cache.PlaycardCardsData.At(item->Id));
                card.SetOpponentModeMode();
                break;
            }
            case ItemType::Car:
                rewardCarsPool_->GetNextElement().SetCarData(cache.CarCardsData.At(item->Id), false, false, false,
                                                             false);
                break;
            default: {
                const ItemTemplate& found = *item;
                Entity* entity = UiPlaycardsHelper::FindItemEntity(items, found.Id);
                // Playcards and cars use data from the cache, while other items get theirs built
                // here on each refill. An item without an entity in the world gets an empty
                // KeptEntity, and its name and description come from the template.
                auto data = std::make_shared<ItemData>(
                    ItemData{.Entity = entity ? KeptEntity(StrategyGameService().GameWorld, entity) : KeptEntity(),
                             .ItemComponent = UiPlaycardsHelper::FindItemComponent(items, found.Id),
                             .ItemTemplate = &found,
                             .ItemName = found.DisplayName.Value(),
                             .ItemDescription = found.Description.Value(),
                             .ItemQuantity = items.GetQuantity(found.Id),
                             .dataTimeOfLastChange = NextChangeStamp()});
                rewardItemsPool_->GetNextElement().SetData(data, "", "");
                break;
            }
        }
    }
}

void UiRaidMapCanvas::ToggleSwitched(bool state) {
    showAllToggleLabel_->Color = state ? engine::Color::Black() : UiColor::GoldColor;
    showNotFoundItemsToggleLabel_->Color = state ? UiColor::GoldColor : engine::Color::Black();
    const auto slot = static_cast<std::size_t>(selectedLocationIndex_);
    // The toggles can change before a district has been filled in, as EnterToState sets them
    // first; then only the label colours change.
    if (slot < UsedSlots() && locations_[slot]) UpdateRewardItems(locations_[slot], state);
}

std::vector<std::string> UiRaidMapCanvas::ShownRewards() const {
    std::vector<std::string> ids;
    for (const auto* card : rewardPlaycardsPool_->Elements()) ids.push_back(card->GetTemplateId());
    for (const auto* card : rewardCarsPool_->Elements()) {
        // A car card without a template still adds an entry, so the list keeps one id for each
        // card, in the order playcards, cars, items.
        ids.push_back(card->GetTemplate() ? card->GetTemplate()->Id : std::string());
    }
    for (const auto* card : rewardItemsPool_->Elements()) ids.push_back(card->GetTemplateId());
    return ids;
}

}  // namespace scorvex
