/*
 * Fills the squad screen shown ahead of a battle and turns its taps into moves to other screens.
 * The canvas reads the squad from the shared state parameters, hands one fighter to each of four
 * places and the car to the car element, and adds up the squad level. The elements know nothing of
 * navigation: they raise commands, which the canvas subscribes to in Initialize and answers
 * through the state machine. A campaign mission, set on entry, changes those answers: it can
 * forbid a swap with a bubble message and leads to the single-mission selection screens.
 */
#include "client/screens/battle/battle_prepare_canvas.h"

#include <algorithm>

#include "base/failures.h"
#include "client/core/core_service.h"
#include "client/screens/battle/tribe_bonuses.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/framework/state_parameters.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/models/view_records.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/resources/colors.h"
#include "client/ui/resources/icons.h"
#include "client/ui/widgets/cards/card_element.h"
#include "engine/scene/fields.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/campaign.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/playcards.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/items_helper.h"
#include "shared/world/strategy/strategy_components.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {

SCORVEX_COMPONENT(UiBattlePreparePlaycardElement, UiCanvasElement, playcardCard_, utilityIcon_, ammoIcon_, armorIcon_,
                  utilityEmpty_, ammoEmpty_, armorEmpty_, utility_, ammo_, armor_, playcardInfo_, playcardNameLabel_,
                  utilityButton_, ammoButton_, armorButton_)
SCORVEX_COMPONENT(UiBattlePrepareCarElement, UiCanvasElement, carIcon_, changeCarButton_, changeModeButton_, carName_,
                  carDescription_, carButtonInfoLabel_, carDescriptionIcon_, carIconIcon_, emptyLook_, linesAround_,
                  imagesThatCanChangeActiveStatus_, labelsThatCanChangeActiveStatus_)
SCORVEX_COMPONENT(UiBattlePrepareCanvas, UiCanvas, playcardElements_, carElement_, tribeBonuses_, squadLevelLabel_)

// A fighter's place

void UiBattlePreparePlaycardElement::OnCreated() {
    UiCanvasElement::OnCreated();
    // A change and a selection of the card are handled alike: both end in ChangePressed, so a tap
    // on the card asks for another fighter.
    playcardCard_->OnChange = [this](PlaycardCardElement&) { ChangePressed(); };
    playcardCard_->OnSelected = [this](UiCardElement&) { ChangePressed(); };
    playcardInfo_->Clicked.Connect(*this, [] {});
    // The three item buttons pass the card itself as a raw pointer, because the canvas finds the
    // fighter through the card.
    utilityButton_->Clicked.Connect(*this, [this] { UtilityPressedCommand.Execute(&*playcardCard_); });
    ammoButton_->Clicked.Connect(*this, [this] { AmmoPressedCommand.Execute(&*playcardCard_); });
    armorButton_->Clicked.Connect(*this, [this] { ArmorPressedCommand.Execute(&*playcardCard_); });
}

void UiBattlePreparePlaycardElement::ChangePressed() {
    // The card is unselected before the command goes out, since the handler may leave for another
    // screen and the card would otherwise still be marked as selected on return.
    playcardCard_->UnSelect();
    ChangeCommand.Execute(&*playcardCard_);
}

// Fills the place for a fighter, or shows it as empty when data is null. The pointer is stored
// first because the name and the three item slots are worked out from playcardData_, not from the
// argument.
void UiBattlePreparePlaycardElement::SetData(const Shared<PlaycardData>& data) {
    playcardData_ = data;
    if (data) {
        playcardCard_->SetPlaycardMode(PlaycardCardMode::BattlePrepare);
        playcardCard_->SetPlaycardData(data);
    } else {
        playcardCard_->SetEmpty();
    }
    UpdateName();
    UpdateUtilityItem();
    UpdateAmmo();
    UpdateArmor();
    playcardCard_->UnSelect();
}

void UiBattlePreparePlaycardElement::Reset() { playcardCard_->Reset(); }

// The text for an empty place also appears for a fighter whose current skin, or that skin's item,
// can't be found, so the label never keeps the name of an earlier fighter.
void UiBattlePreparePlaycardElement::UpdateName() {
    const auto* skin = playcardData_ ? playcardData_->CurrentSkinTemplate() : nullptr;
    playcardNameLabel_->Text =
        skin && skin->Item ? skin->Item->DisplayName.Value() : Localization().BattlePrepareEmptyPlaycard();
}

// Draws one item slot in three steps: take the item id from the fighter, switch between the empty
// and the filled look, then find the item's template for its small icon. It can stop after any
// step, which leaves the slot with a transparent picture.
void UiBattlePreparePlaycardElement::UpdateSlot(Slot slot) {
    const auto& component = playcardData_ ? playcardData_->PlaycardComponent : nullptr;
    // With no fighter or no component the id becomes -1, which the checks below treat like 0: no
    // item.
    const std::int32_t id = !component              ? -1
                            : slot == Slot::Utility ? component->UtilityItemId
                            : slot == Slot::Ammo    ? component->AmmoItemId
                                                    : component->ArmorItemId;
    engine::Image& icon = slot == Slot::Utility ? *utilityIcon_ : slot == Slot::Ammo ? *ammoIcon_ : *armorIcon_;
    engine::Node& empty = slot == Slot::Utility ? *utilityEmpty_ : slot == Slot::Ammo ? *ammoEmpty_ : *armorEmpty_;
    engine::Node& filled = slot == Slot::Utility ? *utility_ : slot == Slot::Ammo ? *ammo_ : *armor_;
    // Exactly one of the two looks is on. An id of 0 or -1 shows the empty one, an id of 7 shows
    // the filled one. The filled look stays even if the item's template or icon is not found
    // below.
    empty.SetActive(id < 1 || !playcardData_);
    filled.SetActive(id > 0 && playcardData_);
    // What an earlier fill still loads must not land on this one.
    ShowPicture(icon, UiResourcesHelper::TransparentSprite());
    if (id < 1) return;
    const std::string& templateId = GameWorld().Strategy().Items.GetItem(id).TemplateId;
    if (templateId.empty()) return;
    const auto& data = GameData();
    // Utility, ammo and armor templates live in separate tables, so the slot decides where to
    // search. What they share is the general item record, which holds the icon.
    const ItemTemplate* item = nullptr;
    if (slot == Slot::Utility) {
        if (const auto* found = data.FindUtilityItemTemplate(templateId); found && found->Item)
            item = found->Item.Get();
    } else if (slot == Slot::Ammo) {
        if (const auto* found = data.FindAmmoItemTemplate(templateId); found && found->Item) item = found->Item.Get();
    } else if (const auto* found = data.FindArmorItemTemplate(templateId); found && found->Item) {
        item = found->Item.Get();
    }
    if (item && item->IconSet && item->IconSet->Small) {
        ShowWhenLoaded(icon, UiIconHelper::LoadAsync(*item->IconSet->Small, CacheType::None)).Forget();
    }
}

// The order is utility, ammo, armor. It reports each node's own switch, so the answer does not
// depend on whether a parent is hidden.
std::array<bool, 3> UiBattlePreparePlaycardElement::Filled() const {
    return {utility_->IsActiveSelf(), ammo_->IsActiveSelf(), armor_->IsActiveSelf()};
}

// The car

void UiBattlePrepareCarElement::OnCreated() {
    UiCanvasElement::OnCreated();
    changeModeButton_->Clicked.Connect(*this, [this] { TryToChangeMode(); });
    changeCarButton_->Clicked.Connect(*this, [this] { OpenCarSelection(); });
}

// Takes the new car, or null for none. The car must be stored before UpdateMode, which reads its
// name and bonuses, and the mode must be set before UpdateCarIcon, which checks it.
void UiBattlePrepareCarElement::SetData(Shared<CarData> data) {
    carData_ = std::move(data);
    if (carData_) {
        // A swap of cars keeps the view the player chose: with the description open, the new car's
        // description is shown. Coming from the empty look, it starts with the picture.
        UpdateMode(currentMode_ == Mode::Empty ? Mode::CarIcon : currentMode_);
    } else {
        UpdateMode(Mode::Empty);
    }
    UpdateCarIcon();
}

void UiBattlePrepareCarElement::UpdateCarIcon() {
    const CarTemplate* car = carData_ ? carData_->CarTemplate : nullptr;
    // A car without a big icon gets the transparent picture too, so that the previous car's
    // picture does not stay on screen.
    if (currentMode_ == Mode::Empty || !car || !car->IconSet || !car->IconSet->Big) {
        ShowPicture(*carIcon_, UiResourcesHelper::TransparentSprite());
        return;
    }
    ShowWhenLoaded(*carIcon_, UiIconHelper::LoadAsync(*car->IconSet->Big, CacheType::City)).Forget();
}

// Flips between picture and description. Without a car there is nothing to flip, and leaving Empty
// here would show a view with no data behind it.
void UiBattlePrepareCarElement::TryToChangeMode() {
    if (currentMode_ == Mode::Empty) return;
    UpdateMode(currentMode_ == Mode::CarIcon ? Mode::CarDescription : Mode::CarIcon);
}

std::string UiBattlePrepareCarElement::GetCarDescription() const {
    const CarTemplate* car = carData_ ? carData_->CarTemplate : nullptr;
    if (!car) return {};
    std::string text;
    // Each bonus ends with a line break, the last one included: two bonuses give two lines and a
    // trailing break.
    for (const AbilityTemplate& bonus : car->Bonuses) text += bonus.Description.Value() + "\n";
    return text;
}

// Puts the whole element into one mode: nodes, tints and texts. It does not load the picture,
// which is left to UpdateCarIcon.
void UiBattlePrepareCarElement::UpdateMode(Mode mode) {
    currentMode_ = mode;
    // The small icon on the button shows what a tap leads to, not what is on screen: in picture
    // mode it is the description icon.
    carIconIcon_->SetActive(mode != Mode::CarIcon);
    carDescriptionIcon_->SetActive(mode == Mode::CarIcon);
    emptyLook_->SetActive(mode == Mode::Empty);
    // Empty mode leaves these two nodes as they were. Their contents are cleared instead, the text
    // below and the picture in UpdateCarIcon.
    if (mode != Mode::Empty) {
        carIcon_->GetNode().SetActive(mode == Mode::CarIcon);
        carDescription_->GetNode().SetActive(mode == Mode::CarDescription);
    }
    for (const auto& line : linesAround_) {
        if (line) line->SetActive(mode != Mode::CarDescription);
    }
    const engine::Color tint = mode == Mode::Empty ? UiColor::MainScreenLightGrey : engine::Color::White();
    for (const auto& image : imagesThatCanChangeActiveStatus_) {
        if (image) image->Color = tint;
    }
    for (const auto& label : labelsThatCanChangeActiveStatus_) {
        if (label) label->Color = tint;
    }
    const auto& texts = Localization();
    const std::string name = carData_ ? carData_->CarName : std::string();
    switch (mode) {
        case Mode::Empty:
            UpdateCarDescription({});
            UpdateCarTitle(texts.BattlePrepareEmptyCarTitle());
            carButtonInfoLabel_->Text.clear();
            break;
        case Mode::CarIcon:
            UpdateCarDescription({});
            UpdateCarTitle(name);
            // Like the button's icon, its caption names the other view: info while the picture is
            // shown, art while the description is.
            carButtonInfoLabel_->Text = texts.BattlePrepareCarInfo();
            break;
        case Mode::CarDescription:
            UpdateCarDescription(GetCarDescription());
            UpdateCarTitle(name);
            carButtonInfoLabel_->Text = texts.BattlePrepareCarArt();
            break;
    }
}

// The canvas

void UiBattlePrepareCanvas::Initialize() {
    UiCanvas::Initialize();
    // The canvas keeps no handle to these subscriptions, so it can't end them later. The handlers
    // capture this canvas.
    for (const auto& element : playcardElements_) {
        element->SelectCommand.Subscribe([this](PlaycardCardElement* card) { PlaycardSelectPressed(card); }).Detach();
        element->ChangeCommand.Subscribe([this](PlaycardCardElement* card) { PlaycardChangePressed(card); }).Detach();
        element->UtilityPressedCommand.Subscribe([this](PlaycardCardElement* card) { PlaycardUtilityPressed(card); })
            .Detach();
        element->AmmoPressedCommand.Subscribe([this](PlaycardCardElement* card) { PlaycardAmmoPressed(card); })
            .Detach();
        element->ArmorPressedCommand.Subscribe([this](PlaycardCardElement* card) { PlaycardArmorPressed(card); })
            .Detach();
    }
    carElement_->PressCommand.Subscribe([this](const Shared<CarData>& car) { CarPressed(car); }).Detach();
}

// Entry without a mission. The mission is dropped just for the exact prepare state; with another
// state, the one set earlier stays in force.
void UiBattlePrepareCanvas::EnterToState(UiState& state) {
    UiCanvas::EnterToState(state);
    if (state.IsExactly<UiBattlePrepareState>()) singleCampaignMission_ = nullptr;
}

void UiBattlePrepareCanvas::EnterToState(UiState& state, const CampaignMission* campaignMission) {
    UiCanvas::EnterToState(state);
    singleCampaignMission_ = campaignMission;
}

// Redraws car and fighters from the shared squad. Without a squad the screen stays as it is.
void UiBattlePrepareCanvas::SquadDataUpdated() {
    const Shared<SquadData>& squad = StateParameters().SquadData.Value();
    if (!squad) return;
    Shared<CarData> car;
    if (squad->CarTemplate) {
        // The squad holds just the car's template, while the element needs the card data, so it is
        // looked up in the cache by template id. If it isn't found, car stays null and the element
        // shows its empty look.
        if (const auto* found = CoreService().ItemsCache->CarCardsData.Find(squad->CarTemplate->Id)) car = *found;
    }
    UpdateCarEquipped(car);
    UpdatePlaycardEquipped({squad->Squad.begin(), squad->Squad.end()});
}

void UiBattlePrepareCanvas::UpdateCarEquipped(const Shared<CarData>& carData) { carElement_->SetData(carData); }

// Expects exactly four entries, one for each place; a null entry means an empty place. Both checks
// come before the first change, so a wrong list leaves the fighters shown as they were.
void UiBattlePrepareCanvas::UpdatePlaycardEquipped(const std::vector<Shared<PlaycardData>>& playcardToSet) {
    if (playcardToSet.empty()) throw ArgumentNullException("playcardToSet");
    if (playcardToSet.size() != 4) throw Exception("playcardToSet != 4");
    tribeBonuses_->UpdatePlaycardEquipped(playcardToSet);
    std::int32_t level = 0;
    for (std::size_t i = 0; i < 4 && i < playcardElements_.size(); ++i) {
        playcardElements_[i]->Reset();
        playcardElements_[i]->SetData(playcardToSet[i]);
        // Empty places add nothing: levels 5, 3, none and 7 give a squad level of 15.
        if (playcardToSet[i]) level += playcardToSet[i]->Level();
    }
    UpdateSquadLevel(level);
}

void UiBattlePrepareCanvas::UpdateSquadLevel(std::int32_t value) { squadLevelLabel_->Text = std::to_string(value); }

// Opens the choice of a fighter for the tapped place, unless the mission fixes who stands there.
void UiBattlePrepareCanvas::PlaycardChangePressed(PlaycardCardElement* card) {
    if (!card) throw ArgumentNullException("playcardCardElement");
    const bool isEmpty = card->IsEmpty();
    const Shared<PlaycardData>& data = card->CurrentPlayCardData();
    // An empty place skips this block, as there is no fighter to protect. A fighter the mission
    // requires, or a card in locked mode, gets a message over the card and the tap ends there.
    if (singleCampaignMission_ && !isEmpty) {
        std::string message;
        const std::string templateId = card->GetTemplateId();
        const bool required =
            std::ranges::any_of(singleCampaignMission_->RequiredPlaycards,
                                [&templateId](const PlaycardTemplate& p) { return p.Id == templateId; });
        if (card->GetCurrentMode() == PlaycardCardMode::BattlePrepare && required) {
            message = Localization().PlaycardAlreadySettedBattlePrepare();
        } else if (card->GetCurrentMode() == PlaycardCardMode::BattlePrepareLocked) {
            message = Localization().PlaycardAlreadySettedBattlePrepareGrey();
        }
        if (!message.empty()) {
            UiHelper<UiPopUpHelper>().ShowBlobPopUp(message, PopUpPosition::Down, card->GetNode(), {0, -50, 0});
            return;
        }
    }
    // An empty place may go on without data, but a filled card needs both its data and its
    // component for the next screen.
    if (!isEmpty && (!data || !data->PlaycardComponent)) return;
    for (std::size_t i = 0; i < playcardElements_.size(); ++i) {
        if (playcardElements_[i]->IsPlaycardCardElement(*card)) {
            // Slot numbers start at 1, so the third element, with i = 2, stores 3. It is set
            // before the move so that the next state can already read it.
            StateParameters().SlotIndex.Set(static_cast<std::int32_t>(i) + 1);
        }
    }
    // With a mission, an empty place is valid and goes on with a null fighter. Without one, an
    // empty place is treated as an error and throws.
    if (singleCampaignMission_) {
        StateMachine().MoveToUiSinglePlaycardSelectState(WeaponType::None, isEmpty ? nullptr : data,
                                                         singleCampaignMission_, StateParameters().SquadData.Value(),
                                                         GangScreenMode::SingleSquadSelect);
    } else if (!isEmpty) {
        StateMachine().MoveToUiSquadPlaycardSelectState(WeaponType::None, data, GangScreenMode::SquadSelect);
    } else {
        throw InvalidOperationException("Trying to enter empty card in multyPlayer mode");
    }
}

void UiBattlePrepareCanvas::PlaycardSelectPressed(PlaycardCardElement* card) {
    if (!card) throw ArgumentNullException("playcardCardElement");
    // There is no fighter to manage in an empty place, so the tap becomes a request to choose one.
    if (card->IsEmpty()) return PlaycardChangePressed(card);
    StateMachine().MoveToUiPlaycardManagementState(card->CurrentPlayCardData());
}

void UiBattlePrepareCanvas::PlaycardUtilityPressed(PlaycardCardElement* card) {
    if (card) StateMachine().MoveToUiUtilityItemSelectState(card->CurrentPlayCardData(), ItemType::UtilityItem);
}

void UiBattlePrepareCanvas::PlaycardAmmoPressed(PlaycardCardElement* card) {
    if (card) StateMachine().MoveToUiUtilityItemSelectState(card->CurrentPlayCardData(), ItemType::AmmoItem);
}

void UiBattlePrepareCanvas::PlaycardArmorPressed(PlaycardCardElement* card) {
    if (card) StateMachine().MoveToUiUtilityItemSelectState(card->CurrentPlayCardData(), ItemType::ArmorItem);
}

// The argument is ignored: the car comes from the shared squad and is stored in the state
// parameters before the move, as null when there is no squad.
void UiBattlePrepareCanvas::CarPressed(const Shared<CarData>& /*carData*/) {
    const Shared<SquadData>& squad = StateParameters().SquadData.Value();
    StateParameters().CarTemplate.Set(squad ? squad->CarTemplate : nullptr);
    // Without a mission the squad's car selection opens. A mission that names no car opens its own
    // selection; one that requires a car keeps the player here and shows a message at the car.
    if (!singleCampaignMission_) {
        StateMachine().MoveToUiSquadCarSelectState();
    } else if (!singleCampaignMission_->RequiredCar.Get()) {
        StateMachine().MoveToUiSingleCarSelectState(singleCampaignMission_, squad);
    } else {
        UiHelper<UiPopUpHelper>().ShowBlobPopUp(Localization().CarAlreadySettedBattlePrepare(), PopUpPosition::Left,
                                                carElement_->GetNode(), {0, -50, 0});
    }
}

}  // namespace scorvex
