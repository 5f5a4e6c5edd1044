/*
 * Draws the two sides of a coming battle, each with up to four fighter cards and one car card,
 * made from templates when first needed and refilled afterwards. The battle mode decides where the
 * player's side comes from: the SquadData state parameter in single player, the game world in
 * multiplayer. It must therefore be set before the side is filled. Opponents come from
 * OpponentInfo or, for the car, from a campaign mission. Taps on the cards lead to the selection
 * screens or to a pop-up, while RunTransition chooses and plays the animation between two UI
 * states.
 */
#include "client/screens/battle/battle_prepare_screen_canvas.h"

#include <algorithm>

#include "base/failures.h"
#include "client/core/core_service.h"
#include "client/core/ui_layer.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/world_events.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/helpers/single_campaign_helper.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/models/playcards_helper.h"
#include "client/ui/models/view_records.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/resources/resources.h"
#include "client/ui/scene/render_texture_camera_helper.h"
#include "client/ui/widgets/cards/car_card_element.h"
#include "client/ui/widgets/cards/card_element.h"
#include "client/ui/widgets/changers.h"
#include "client/ui/widgets/ui_extensions.h"
#include "engine/scene/fields.h"
#include "engine/tasks/waits.h"
#include "engine/text/markup.h"
#include "shared/commands/strategy/squad_commands.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/battle/maps.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/campaign.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/playcards.h"
#include "shared/events/battlefield_events.h"
#include "shared/events/item_events.h"
#include "shared/events/playcard_events.h"
#include "shared/events/process_events.h"
#include "shared/server_api/battle_room_messages.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/items_helper.h"
#include "shared/world/strategy/strategy_components.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

// Shared by MakeCard and ChooseAnimation: the second puts a card back to the size the first gave
// it, so the two must use the same value.
constexpr float CardScale = 0.8f;
// Longest wait for a transition's animation. RunTransition goes on after this time even if the
// animation has not finished.
constexpr float AnimationLimitSeconds = 5;
const engine::Vec3 BlobOffset{0, -50, 0};

/// A card made from its template in a side's place, at the size and in the middle that the place gives it.
template <class TCard>
TCard& MakeCard(engine::Handle<engine::Node> pattern, engine::Node& container, const char* failure) {
    if (!pattern) throw NullReferenceException(failure);
    auto& node = engine::Instantiate(*pattern, &container);
    // Added when the template has none, so a template that brings its own group keeps that one.
    if (!node.GetComponent<engine::OpacityGroup>()) node.AddComponent<engine::OpacityGroup>();
    auto& box = engine::Box::Of(node);
    // Both anchors in the middle and a zero position centre the card in its place, whatever
    // anchors the template came with.
    box.AnchorMin = {0.5f, 0.5f};
    box.AnchorMax = {0.5f, 0.5f};
    box.Position = {0, 0};
    node.SetLocalScale({CardScale, CardScale, 1});
    auto* card = node.GetComponent<TCard>();
    if (!card) throw NullReferenceException(failure);
    return *card;
}

}  // namespace

SCORVEX_COMPONENT(UiBattlePrepareScreenCanvas, UiCanvas, cardsContainers_, opponentCardsContainers_,
                  transformByPathMover_, scaleChanger1_, scaleChanger2_, vsCamera_, leftName_, rightName_)

void UiBattlePrepareScreenCanvas::Initialize() {
    UiCanvas::Initialize();
    // SideSize is four here: places 0 to 3 hold the fighters and place 4, at index SideSize, holds
    // the car. This check is what lets the later code index the places without testing their
    // number.
    if (cardsContainers_.size() != SideSize + 1 || opponentCardsContainers_.size() != SideSize + 1) {
        throw InvalidDataException("UiBattlePrepareScreenCanvas: each side needs five places");
    }
    vsCamera_->SetActive(false);
    OffsetOrder = SortingOffset;
    // An event bound to refill is dropped unless the canvas is in the current state, and nothing
    // here remembers it for later; one bound to always refreshes in any state. Choose between them
    // with that in mind when adding an event.
    const auto refill = [this](const auto&) {
        if (IsInCurrentState()) ReInitByEvent();
    };
    const auto always = [this](const auto&) { ReInitByEvent(); };
    auto& bus = MessageBroker::Strategy;
    bus.Receive<StrategyGameWorldStateEvent>().Subscribe(*this, refill);
    bus.Receive<CarAddedToSquadEvent>().Subscribe(*this, refill);
    bus.Receive<PlaycardGotTalentEvent>().Subscribe(*this, refill);
    bus.Receive<TalentTrainingProcessFinishedEvent>().Subscribe(*this, refill);
    bus.Receive<TalentTrainingCompleteEvent>().Subscribe(*this, refill);
    bus.Receive<PlaycardLostTalentEvent>().Subscribe(*this, refill);
    bus.Receive<UtilityItemIsEquipedEvent>().Subscribe(*this, always);
    bus.Receive<ItemEquipedEvent>().Subscribe(*this, always);
    bus.Receive<ItemUnequipedEvent>().Subscribe(*this, refill);
    bus.Receive<PlaycardUpgradedEvent>().Subscribe(*this, refill);
    bus.Receive<PlaycardAddedToSquadEvent>().Subscribe(*this, refill);
    bus.Receive<WeaponIsEquipedEvent>().Subscribe(*this, refill);
    bus.Receive<WeaponUpgradedEvent>().Subscribe(*this, refill);
}

// Cards

PlaycardCardElement& UiBattlePrepareScreenCanvas::CreatePlaycardCard(bool mine) {
    // Cards are made strictly in order, since the number made so far is the index of the next
    // place. Card and place thus share an index. With two cards made, the next goes into place 2
    // and is named PlaycardCard3, as the name is built after the card has joined the list.
    auto& cards = mine ? playCardCardElements_ : opponentPlayCardCardElements_;
    auto& containers = mine ? cardsContainers_ : opponentCardsContainers_;
    if (cards.size() >= SideSize) throw InvalidOperationException("UiBattlePrepareScreenCanvas: a side is full");
    auto& card = MakeCard<PlaycardCardElement>(UiResourcesHelper::LoadPlaycardBigCard(), *containers[cards.size()],
                                               "UiBattlePrepareScreenCanvas: LoadPlaycard failed ");
    cards.emplace_back(card);
    card.GetNode().SetName("PlaycardCard" + std::to_string(cards.size()));
    return card;
}

CarCardElement& UiBattlePrepareScreenCanvas::CreateCarCard(bool mine) {
    auto& slot = mine ? carCardElement_ : opponentCarCardElement_;
    // A side has one car card, which is kept between battles; callers refill it through ShowCar.
    if (slot) return *slot;
    auto& containers = mine ? cardsContainers_ : opponentCardsContainers_;
    auto& card = MakeCard<CarCardElement>(UiResourcesHelper::LoadCarBigCard(), *containers[SideSize],
                                          "UiBattlePrepareScreenCanvas: LoadCarBigCard failed ");
    card.GetNode().SetName("CarCard");
    slot = card;
    return card;
}

PlaycardCardElement& UiBattlePrepareScreenCanvas::CardAt(bool mine, std::size_t place) {
    // Missing cards are made up to the wanted place: on an untouched side, asking for place 2
    // makes cards 0, 1 and 2. A place of SideSize or more ends in the exception thrown by
    // CreatePlaycardCard.
    auto& cards = mine ? playCardCardElements_ : opponentPlayCardCardElements_;
    while (cards.size() <= place) CreatePlaycardCard(mine);
    if (!cards[place]) {
        throw NullReferenceException("UiBattlePrepareScreenCanvas: FillCardData failed to find PlaycardCardElement " +
                                     std::to_string(place));
    }
    // A smaller squad may have hidden this place earlier, so asking for its card makes it visible
    // again.
    ShowPlace(mine, place, true);
    return *cards[place];
}

void UiBattlePrepareScreenCanvas::ShowPlace(bool mine, std::size_t place, bool shown) {
    (mine ? cardsContainers_ : opponentCardsContainers_)[place]->SetActive(shown);
}

bool UiBattlePrepareScreenCanvas::IsShown(bool mine, std::size_t place) const {
    const auto& cards = mine ? playCardCardElements_ : opponentPlayCardCardElements_;
    const auto& containers = mine ? cardsContainers_ : opponentCardsContainers_;
    // The size test has to come first, because cards are made on demand and a place may have none
    // yet. An existing card still does not count as shown while it is empty or its place is
    // hidden.
    return place < cards.size() && cards[place] && !cards[place]->IsEmpty() && containers[place]->IsActiveSelf();
}

void UiBattlePrepareScreenCanvas::Connect(PlaycardCardElement& card) {
    card.OnSelected = [this](UiCardElement& selected) { OnSelected(static_cast<PlaycardCardElement&>(selected)); };
    card.OnChange = [this](PlaycardCardElement& changed) { OnChange(changed); };
}

void UiBattlePrepareScreenCanvas::FillFromPlayerEntity(PlaycardCardElement& card, Entity& entity, bool skinsOnly) {
    // A skin refresh leaves data, mode and handlers alone, so it suits a card that has been filled
    // before.
    if (skinsOnly) return card.UpdateSkin();
    const auto& component = GameWorld().Strategy().Items.GetPlaycard(entity);
    auto& cache = *CoreService().ItemsCache;
    Shared<PlaycardData> data;
    if (const auto* cached = cache.PlaycardCardsData.Find(component.TemplateId)) data = *cached;
    if (!data) {
        data = std::make_shared<PlaycardData>(CoreService());
        data->SetPlaycardTemplate(GameData().GetPlaycardTemplate(component.TemplateId), cache);
    }
    card.Reset();
    card.SetPlaycardData(data);
    card.SetPlaycardMode(PlaycardCardMode::BattlePrepare);
    card.SetOpponentModeMode();
    if (currentBattleMode_ == BattleMode::SinglePlayer) {
        card.SetSingleMissionSelectableMode(true);
    } else {
        card.ChangeSelectionAvailability(true);
        card.ChangeImageColor(true);
    }
    Connect(card);
}

void UiBattlePrepareScreenCanvas::FillFromTemplate(PlaycardCardElement& card, const std::string& templateId) {
    // Serves a fighter the player does not own, so there is no entity to read and the template id
    // alone leads to the data. The mode set below is the ordinary one; FillSquad must lock the
    // card after this call, not before it.
    Shared<PlaycardData> data;
    if (const auto* cached = CoreService().ItemsCache->PlaycardCardsData.Find(templateId)) data = *cached;
    card.Reset();
    card.SetPlaycardData(data);
    card.SetPlaycardMode(PlaycardCardMode::BattlePrepare);
    card.SetOpponentModeMode();
    card.ChangeSelectionAvailability(true);
    card.ChangeImageColor(true);
    Connect(card);
}

void UiBattlePrepareScreenCanvas::FillEmpty(PlaycardCardElement& card) {
    // An empty card stays selectable and connected, because tapping it is how a fighter is chosen
    // for the place: OnSelected hands an empty card on to OnChange.
    card.Reset();
    card.SetEmpty();
    card.ChangeSelectionAvailability(true);
    card.ChangeImageColor(true);
    Connect(card);
}

void UiBattlePrepareScreenCanvas::ShowCar(CarCardElement& card, const Shared<CarData>& car) {
    if (car) {
        card.SetCarData(car, false, true, false, true);
    } else {
        card.SetEmpty();
    }
    // Set for an empty card as well, so that a side without a car can still open the car
    // selection.
    card.OnChange = [this](CarCardElement& changed) { OpenCarSelect(changed); };
}

// The player's side

void UiBattlePrepareScreenCanvas::FillCar() {
    CarCardElement& card = CreateCarCard(true);
    if (currentBattleMode_ == BattleMode::SinglePlayer) {
        const auto& squad = StateParameters().SquadData.Value();
        Shared<CarData> car;
        if (squad && squad->CarTemplate) {
            // The squad names only a template, while the card needs the cached model. A template
            // that the cache does not hold leaves the car null, and the card is shown empty.
            if (const auto* cached = CoreService().ItemsCache->CarCardsData.Find(squad->CarTemplate->Id)) car = *cached;
        }
        return ShowCar(card, car);
    }
    const Text squadCar = UiCarsHelper::GetSquadCarTemplateId(GameWorld());
    if (!squadCar || squadCar->empty()) {
        const auto cars = GameWorld().Strategy().Items.ListCars();
        auto first = cars.begin();
        if (first == cars.end()) {
            // The player holds no car at all, which is the player's own state: the card is emptied before the
            // failure, so that the last battle's car does not stand for this one.
            ShowCar(card, nullptr);
            throw InvalidOperationException("no car found and no squad car found");
        }
        // A squad without a car gets the first one listed. The search below reads the cars afresh,
        // so it finds this one once the command has put it in the squad.
        SetCarToSquadCommand command;
        command.CarItemId = (*first).GetComponent<CarComponent>()->Id;
        StrategyGameService().TryExecute(std::move(command));
    }
    Entity* entity = nullptr;
    for (Entity& car : GameWorld().Strategy().Items.ListCars()) {
        const auto component = car.GetComponent<CarComponent>();
        if (component && component->IsInSquad) entity = &car;
    }
    ShowCar(card, entity ? CarData::Create(KeptEntity(StrategyGameService().GameWorld, entity), GameData()) : nullptr);
}

void UiBattlePrepareScreenCanvas::FillSquad(bool skinsOnly) {
    // Single player goes through all four places and leaves unfilled ones visible as empty cards
    // to tap. Multiplayer shows as many places as the squad has: with a squad of three, places 0
    // to 2 are filled, and a card left in place 3 from an earlier battle is emptied and hidden.
    if (currentBattleMode_ == BattleMode::SinglePlayer) {
        const auto& squad = StateParameters().SquadData.Value();
        const auto& items = GameWorld().Strategy().Items;
        for (std::size_t place = 0; place < SideSize; ++place) {
            PlaycardCardElement& card = CardAt(true, place);
            const Shared<PlaycardData> slot = squad ? squad->Squad[place] : nullptr;
            if (!slot || !slot->PlaycardTemplate) {
                FillEmpty(card);
                continue;
            }
            const std::string& templateId = slot->PlaycardTemplate->Id;
            // Ownership decides how the fighter appears: with an entity it can be exchanged,
            // without one it is drawn from its template and locked.
            Entity* owned = UiPlaycardsHelper::FindPlaycardEntity(items, templateId);
            if (owned) {
                FillFromPlayerEntity(card, *owned, skinsOnly);
                if (!skinsOnly) card.SetPlaycardMode(PlaycardCardMode::BattlePrepare);
            } else {
                FillFromTemplate(card, templateId);
                card.SetPlaycardMode(PlaycardCardMode::BattlePrepareLocked);
            }
            if (!skinsOnly) card.SetOpponentModeMode();
        }
    } else {
        const auto squad = UiPlaycardsHelper::GetSquadPlaycards(GameWorld());
        const std::size_t count = std::min(squad.size(), SideSize);
        for (std::size_t place = 0; place < count; ++place) {
            FillFromPlayerEntity(CardAt(true, place), *squad[place], skinsOnly);
        }
        // A smaller squad than the last one leaves no fighter of that one behind.
        for (std::size_t place = count; place < playCardCardElements_.size(); ++place) {
            if (playCardCardElements_[place]) FillEmpty(*playCardCardElements_[place]);
            ShowPlace(true, place, false);
        }
    }
    // Set at the very end, so a fill that throws does not count on its own. CheckSkins and
    // UpdateLocalization do nothing until this is true.
    cardsCreated_ = true;
}

void UiBattlePrepareScreenCanvas::UpdateUi() {
    FillCar();
    FillSquad();
}

void UiBattlePrepareScreenCanvas::CheckSkins() {
    // Without this test, a check before the first fill would create the cards and ask them to
    // update a skin while they have no fighter.
    if (cardsCreated_) FillSquad(true);
}

void UiBattlePrepareScreenCanvas::SetMultyPlayerMode() {
    // The mode goes first, because FillCar and FillSquad choose their source by it.
    currentBattleMode_ = BattleMode::MultiPlayer;
    UpdateUi();
}

void UiBattlePrepareScreenCanvas::SetSingleMode() {
    // Kept beyond this call: OnChange and OpenCarSelect ask the mission which fighters and car it
    // requires.
    singleMissionTemplate_ = StateParameters().CampaignMission.Value();
    currentBattleMode_ = BattleMode::SinglePlayer;
    UpdateUi();
}

void UiBattlePrepareScreenCanvas::SetMission(const Map& map) {
    const CampaignMission* mission = GameData().FindCampaignMission(map.Id);
    if (mission && mission->EnemyCar) SetOpponentCar(mission->EnemyCar->Id);
    if (CoreService().UiService.Layer.IsTutorial()) {
        // The squad car is the player's own state: without one the opponent keeps the car it has, as an empty id
        // names no car of the game data.
        const Text own = UiCarsHelper::GetSquadCarTemplateId(GameWorld());
        // Runs after the mission's car has been set, so in the tutorial the player's own squad car
        // replaces it.
        if (own && !own->empty()) SetOpponentCar(*own);
    }
    CheckSkins();
}

void UiBattlePrepareScreenCanvas::SetOpponentCar(const std::string& carTemplateId) {
    CarCardElement& card = CreateCarCard(false);
    // The battle's room may name a car that the game data lacks, or none at all: the card then shows no car.
    const auto* car = GameData().FindCarTemplate(carTemplateId);
    ShowCar(card, car ? CarData::Create(*car) : nullptr);
}

std::vector<Shared<PlaycardData>> UiBattlePrepareScreenCanvas::ShowFighters(bool mine,
                                                                            const api::OpponentInfo& opponent) {
    std::vector<Shared<PlaycardData>> shown;
    auto& cache = *CoreService().ItemsCache;
    // Without squad info the list is empty, and the loop at the end then clears and hides the
    // side's existing cards. The conditional gives a temporary copy, which the const reference
    // keeps alive until the method returns.
    const auto& entries = opponent.SquadInfo ? *opponent.SquadInfo : std::vector<api::SquadInfo>{};
    for (std::size_t i = 0; i < std::min(entries.size(), SideSize); ++i) {
        const api::SquadInfo& entry = entries[i];
        const std::string templateId = OrEmpty(entry.PlaycardTemplateId);
        Shared<PlaycardData> data;
        // The player's own fighters are shown as the player has them.
        if (const auto* cached = mine ? cache.PlaycardCardsData.Find(templateId) : nullptr) data = *cached;
        if (!data) {
            const auto* playcard = GameData().FindPlaycardTemplate(templateId);
            if (!playcard) {
                Log().Warn("UiBattlePrepareScreenCanvas: no playcard " + templateId);
                continue;
            }
            data = std::make_shared<PlaycardData>(CoreService());
            data->SetPlaycardTemplate(*playcard, cache);
            // Skin, utility item and level from the entry go into a model made here, not into a
            // cached one, which already carries the player's own state.
            const std::string skin = OrEmpty(entry.SkinTemplateId);
            const std::string utility = OrEmpty(entry.UtilityTemplateId);
            data->PlaycardSkinTemplateExternal = skin.empty() ? nullptr : GameData().FindPlaycardSkinTemplate(skin);
            data->UtilityItemTemplateExternal = utility.empty() ? nullptr : GameData().FindUtilityItemTemplate(utility);
            data->LevelExternal = entry.Level;
        }
        // The place is the number of fighters shown so far, not the entry's index, so a skipped
        // entry leaves no gap. Of three entries with an unknown second one, the first and third
        // take places 0 and 1, and a card already in place 2 is emptied and hidden.
        PlaycardCardElement& card = CardAt(mine, shown.size());
        card.SetPlaycardData(data);
        card.SetOpponentModeMode();
        shown.push_back(std::move(data));
    }
    // The places of a bigger squad from an earlier battle show nobody now.
    auto& cards = mine ? playCardCardElements_ : opponentPlayCardCardElements_;
    for (std::size_t place = shown.size(); place < cards.size(); ++place) {
        if (cards[place]) FillEmpty(*cards[place]);
        ShowPlace(mine, place, false);
    }
    return shown;
}

void UiBattlePrepareScreenCanvas::SetLeftOpponent(const api::OpponentInfo& opponent) {
    // The left side belongs to the player: an entry without an account id, or with another
    // account's, is dropped before anything changes.
    if (!opponent.AccountId || *opponent.AccountId != CoreService().AccountId()) return;
    // The name is free text, so it is escaped to keep markup in it from being applied by the
    // label.
    leftName_->Text = engine::EscapeMarkup(OrEmpty(opponent.Name));
    auto squad = std::make_shared<SquadData>();
    const auto fighters = ShowFighters(true, opponent);
    // ShowFighters returns at most SideSize models, packed from the front, so the copy fits. The
    // slots after them stay null, which FillSquad takes as empty places.
    std::ranges::copy(fighters, squad->Squad.begin());
    const std::string carId = OrEmpty(opponent.CarTemplateId);
    Shared<CarData> car;
    if (const auto* cached = CoreService().ItemsCache->CarCardsData.Find(carId)) car = *cached;
    ShowCar(CreateCarCard(true), car);
    squad->CarTemplate = carId.empty() ? nullptr : GameData().FindCarTemplate(carId);
    // Set once the squad is complete, because the single-player branches of FillCar and FillSquad
    // read both fighters and car from it.
    StateParameters().SquadData.Set(squad);
}

void UiBattlePrepareScreenCanvas::SetRightOpponent(const api::OpponentInfo& opponent) {
    // Remembered so that UpdateLocalization can draw the opponent again without a new message.
    rightOpponent_ = opponent;
    rightName_->Text = engine::EscapeMarkup(OrEmpty(opponent.Name));
    ShowFighters(false, opponent);
    SetOpponentCar(OrEmpty(opponent.CarTemplateId));
}

// States and moves

void UiBattlePrepareScreenCanvas::EnterToState(UiState& state) {
    UiCanvas::EnterToState(state);
    if (!state.IsExactly<UiBattleLoadingState>()) return;
    const auto& event = StateParameters().BattleInitializationEvent.Value();
    // A multiplayer map in the initialization event switches the mode here, in case
    // SetMultyPlayerMode has not run. Without such an event or map the earlier mode stands, and in
    // single player no animation starts.
    if (event && GameData().HasMultiplayerMap(OrEmpty(event->MissionTemplateId))) {
        currentBattleMode_ = BattleMode::MultiPlayer;
    }
    if (currentBattleMode_ == BattleMode::MultiPlayer) {
        if (auto* animator = CanvasAnimator()) animator->SetEnabled(true);
        StartAnimation(static_cast<std::int32_t>(CanvasTransitionType::Show));
    }
}

void UiBattlePrepareScreenCanvas::ExitFromState(UiState& state) {
    UiCanvas::ExitFromState(state);
    if (state.IsExactly<UiBattleLoadingState>()) SetSortingOrder(OrderWhileLeavingLoading);
}

void UiBattlePrepareScreenCanvas::UpdateLocalization() {
    UiCanvas::UpdateLocalization();
    if (!cardsCreated_) return;
    UpdateUi();
    // SetRightOpponent assigns rightOpponent_ and then goes on reading its argument, so it is
    // given a copy rather than the member itself.
    if (rightOpponent_) SetRightOpponent(api::OpponentInfo(*rightOpponent_));
}

void UiBattlePrepareScreenCanvas::Hide() {
    UiCanvas::Hide();
    UnloadResources();
}

std::int32_t UiBattlePrepareScreenCanvas::ChooseAnimation(const UiStateMoveTransition& transition) {
    // The result is 0 to leave the canvas as it is, -1 to hide it at once, or else the animation
    // to play. The first matching test wins, so their order matters: a move from UiWaitBattleState
    // to UiBattleMatchmakingState gets the matchmaking animation, not the -1 further down.
    const UiState& to = Dereference(transition.UiStateToMove);
    const UiState& from = Dereference(transition.UiStateFromMove);
    const bool isTutorial = CoreService().UiService.Layer.IsTutorial();
    if (to.IsExactly<UiBattleState>() && !isTutorial) {
        // The camera is needed for this animation alone; RunTransition switches it off once the
        // animation is over.
        vsCamera_->SetActive(true);
        return engine::HashName("Vs");
    }
    for (UiTargetChanger* changer :
         {static_cast<UiTargetChanger*>(transformByPathMover_.Get()),
          static_cast<UiTargetChanger*>(scaleChanger1_.Get()), static_cast<UiTargetChanger*>(scaleChanger2_.Get())}) {
        if (!changer) continue;
        // The target may have been left scaled or moved, so it gets back the scale and middle
        // position that MakeCard gives a card. This has to happen before the target is released
        // below.
        if (changer == scaleChanger1_.Get() && changer->TransformToChange()) {
            engine::Node& target = *changer->TransformToChange();
            target.SetLocalScale({CardScale, CardScale, 1});
            engine::Box::Of(target).Position = {0, 0};
        }
        changer->SetTarget(nullptr);
    }
    if (to.IsExactly<UiBattleMatchmakingState>() || from.IsExactly<UiBattleMatchmakingState>()) {
        // The animation is found by the hash of both state names joined with a hyphen, so it
        // depends on how the states are named and on the direction of the move.
        return engine::HashName(UiExtensions::NameWithoutUiState(from.Name()) + "-" +
                                UiExtensions::NameWithoutUiState(to.Name()));
    }
    if (to.IsExactly<UiWaitBattleState>() ||
        (from.IsExactly<UiSingleBattlePrepareState>() && to.IsExactly<UiTutorialBattleState>())) {
        return static_cast<std::int32_t>(CanvasTransitionType::Show);
    }
    // The faces stay up while the battle that was waited for loads; on any other way out they go at once, so that
    // they cover nothing of the city.
    if (from.IsExactly<UiWaitBattleState>()) return to.IsExactly<UiBattleLoadingState>() ? 0 : -1;
    if (from.IsExactly<UiTutorialBattleState>()) {
        const auto missions = UiHelper<SingleCampaignHelper>().GetCompletedMissions();
        const bool finished = std::ranges::any_of(
            missions, [](const CampaignMission* mission) { return mission->Id == "TutorialMission1"; });
        // Once the first tutorial mission is completed the canvas stays as it is; before that it
        // is hidden at once.
        return finished ? 0 : -1;
    }
    if (to.IsExactly<UiBattlePrepareState>() || to.IsExactly<UiSingleBattlePrepareState>()) {
        return static_cast<std::int32_t>(CanvasTransitionType::Show);
    }
    return static_cast<std::int32_t>(CanvasTransitionType::Hide);
}

engine::Task<> UiBattlePrepareScreenCanvas::RunTransition(UiStateMoveTransition transition, CanvasTransitionType type,
                                                          engine::CancellationToken token) {
    if (transition.IsEmpty()) throw ArgumentNullException("transition");
    const std::int32_t animation = ChooseAnimation(transition);
    if (animation == -1) {
        // The move may have been asked for as a show, so the type is overridden as well as the
        // visibility.
        OverrideTransitionType(CanvasTransitionType::Hide);
        UpdateVisibility(CanvasTransitionType::Hide);
        co_return;
    }
    if (animation == 0) co_return;
    const engine::Task<> playing = PlayAnimation(animation, token);
    OnTransitionStarted(transition, type);
    // A canvas being shown must be visible before its animation can be seen. One being hidden
    // stays visible until the wait is over and is updated after it.
    if (type == CanvasTransitionType::Show) UpdateVisibility(CanvasTransitionType::Show);
    // Whichever finishes first ends the wait: a two-second animation takes two seconds, while one
    // that never reports its end holds the transition for five.
    co_await engine::WhenAny(std::vector<engine::Task<>>{playing, engine::WaitSeconds(AnimationLimitSeconds, token)});
    UpdateVisibility(type);
    OnTransitionEnded(transition, type);
    vsCamera_->SetActive(false);
}

void UiBattlePrepareScreenCanvas::OnTransitionEnded(const UiStateMoveTransition& transition,
                                                    CanvasTransitionType type) {
    UiCanvas::OnTransitionEnded(transition, type);
    const UiState* to = transition.UiStateToMove;
    // These states keep the card pictures' camera subscriptions, as does a move without a target
    // state. A move to another state releases them.
    if (!to || to->IsExactly<UiBattleLoadingState>() || to->IsExactly<UiBattlePrepareState>() ||
        to->IsExactly<UiSingleBattlePrepareState>() || to->IsExactly<UiBattleMatchmakingState>() ||
        to->Is<IInventoryCardSelectUiState>()) {
        return;
    }
    RenderTextureCameraHelper::Instance().UnSubscribeAll(RenderType::ValentineMiddleCard);
}

// Taps on the cards

bool UiBattlePrepareScreenCanvas::IsTapIgnored() const {
    // The screens that show the two sides go only where they decide; a tap there leads nowhere.
    const UiState* current = StateMachine().CurrentState();
    // Without a current state the tap is not ignored.
    return current && current->Is<ISelfDrivenUiState>();
}

void UiBattlePrepareScreenCanvas::OnSelected(PlaycardCardElement& card) {
    if (card.IsEmpty()) return OnChange(card);
    if (IsTapIgnored()) return;
    StateMachine().MoveToUiPlaycardManagementState(card.CurrentPlayCardData());
}

void UiBattlePrepareScreenCanvas::OnChange(PlaycardCardElement& card) {
    const bool isSingleState = StateMachine().IsCurrentState<UiSingleBattlePrepareState>();
    if (!card.IsEmpty() && isSingleState) {
        std::string message;
        if (card.GetCurrentMode() == PlaycardCardMode::BattlePrepareLocked) {
            message = Localization().PlaycardAlreadySettedBattlePrepareGrey();
        } else if (card.GetCurrentMode() == PlaycardCardMode::BattlePrepare && singleMissionTemplate_) {
            const std::string templateId = card.GetTemplateId();
            // Only a fighter the mission requires is refused here. For another one the message
            // stays empty and the tap goes on to the selection.
            if (std::ranges::any_of(singleMissionTemplate_->RequiredPlaycards,
                                    [&](const PlaycardTemplate& p) { return p.Id == templateId; })) {
                message = Localization().PlaycardAlreadySettedBattlePrepare();
            }
        }
        if (!message.empty()) {
            UiHelper<UiPopUpHelper>().ShowBlobPopUp(message, PopUpPosition::Down, card.GetNode(), BlobOffset);
            return;
        }
    }
    const auto& data = card.CurrentPlayCardData();
    // A filled card needs an entity, meaning a fighter the player owns, to be exchanged. An empty
    // card passes, since it is there to be filled.
    if (IsTapIgnored() || (!card.IsEmpty() && (!data || !data->Entity))) return;
    for (std::size_t i = 0; i < playCardCardElements_.size(); ++i) {
        // SlotIndex counts from one: the card at index 2 sets it to 3.
        if (playCardCardElements_[i].Get() == &card) StateParameters().SlotIndex.Set(static_cast<std::int32_t>(i) + 1);
    }
    if (currentBattleMode_ == BattleMode::SinglePlayer) {
        StateParameters().PlaycardData.Set(data);
        StateMachine().MoveToUiSinglePlaycardSelectState(WeaponType::None, data, singleMissionTemplate_,
                                                         StateParameters().SquadData.Value(),
                                                         GangScreenMode::SingleSquadSelect);
        return;
    }
    // Multiplayer exchanges one fighter for another, so an empty card has nothing to offer the
    // selection.
    if (card.IsEmpty()) throw InvalidOperationException("Trying to enter empty card in multyPlayer mode");
    StateParameters().PlaycardData.Set(data);
    StateMachine().MoveToUiSquadPlaycardSelectState(WeaponType::None, data, GangScreenMode::SquadSelect);
}

void UiBattlePrepareScreenCanvas::OpenCarSelect(CarCardElement& card) {
    if (IsTapIgnored()) return;
    if (currentBattleMode_ == BattleMode::MultiPlayer) return StateMachine().MoveToUiSquadCarSelectState();
    // A car that the mission prescribes cannot be exchanged, so the tap explains this instead of
    // opening the selection.
    if (singleMissionTemplate_ && singleMissionTemplate_->RequiredCar) {
        UiHelper<UiPopUpHelper>().ShowBlobPopUp(Localization().CarAlreadySettedBattlePrepare(), PopUpPosition::Down,
                                                card.GetNode(), BlobOffset);
        return;
    }
    StateMachine().MoveToUiSingleCarSelectState(singleMissionTemplate_, StateParameters().SquadData.Value());
}

}  // namespace scorvex
