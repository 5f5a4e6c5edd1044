/*
 * Fills a card with a car's icon, name, count and bonuses, or switches it to an empty slot. Both
 * `SetCarData` overloads end in the longer one, which sets the buttons, compares the change stamp
 * with the one last drawn, and only for a new car or stamp stores the data and redraws.
 * `UpdateIcon` and `UpdateTexts` dereference `currentCarData_`, so they must run after it is
 * stored. Taps on the change button and selection of an empty card both end in `RaiseChange`,
 * which calls the host's `OnChange`.
 */
#include "client/ui/widgets/cards/car_card_element.h"

#include <algorithm>

#include "client/ui/helpers/marker_helper.h"
#include "client/ui/models/view_records.h"
#include "client/ui/resources/icons.h"
#include "engine/scene/fields.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/items.h"

namespace scorvex {
namespace {

/// Small pictures are drawn at 256 pixels wide to a card's unit; a larger one is shown smaller, at most twice.
float SmallIconScale(float width) { return std::clamp(width * 1 / 256.0f, 0.0f, 2.0f); }

}  // namespace

SCORVEX_COMPONENT(CarCardElement, UiCardElement, carNameLabel_, carDescriptionLabel_, carQuantity_, carIcon_,
                  newCarLabel_, changeButton_, emptyContainer_, cardContainer_)

void CarCardElement::OnCreated() {
    // The base connects the select button to the virtual `Select()`, so a tap on it reaches the
    // override below.
    UiCardElement::OnCreated();
    Collapse(newCarLabel_->GetNode(), true);
    newCarLabel_->SetEnabled(false);
    changeButton_->Clicked.Connect(*this, [this] { RaiseChange(); });
}

void CarCardElement::RaiseChange() {
    if (!OnChange) return;
    auto call = OnChange;  // a copy, since it may be replaced from within
    call(*this);
}

// Null for an empty card and also for a car shown without an entity.
Entity* CarCardElement::GetEntity() const { return currentCarData_ ? currentCarData_->Entity.Get() : nullptr; }

const CarTemplate* CarCardElement::GetTemplate() const {
    return currentCarData_ ? currentCarData_->CarTemplate : nullptr;
}

// A card without an entity equals no card, so two empty slots are not equal.
bool CarCardElement::operator==(const CarCardElement& other) const {
    const auto* entity = GetEntity();
    return entity && entity == other.GetEntity();
}

// Colour and default selection are stored first because the longer overload reads both when it
// paints the glow.
void CarCardElement::SetCarData(const Shared<CarData>& data, GlowColor color, bool selectedByDefault) {
    glowColor_ = color;
    isSelectedByDefault_ = selectedByDefault;
    SetCarData(data, false, false, true, false);
}

void CarCardElement::SetCarData(const Shared<CarData>& data, bool showOnlyIcon, bool infoMode, bool showChangeButton,
                                bool forceColor) {
    RequireNotNull(data.get(), "data");
    showOnlyIcon_ = showOnlyIcon;
    UpdateNewLabel();
    ChangeEmptyMode(false);
    changeButton_->GetNode().SetActive(showChangeButton);
    // Exactly one of the two buttons is active on a filled card. `ChangeEmptyMode(false)` leaves
    // the buttons alone, so both are set here, which also undoes the state an empty slot gave
    // them.
    selectButton_->GetNode().SetActive(!showChangeButton);
    // A change stamp names a version of the car that is already drawn.
    if (currentCarData_ && currentCarData_->CarTemplate == data->CarTemplate &&
        dataTimeOfLastChange_ == data->dataTimeOfLastChange) {
        return;
    }
    // The stamp is kept as a copy, so a later change made inside the same shared data object is
    // still noticed.
    dataTimeOfLastChange_ = data->dataTimeOfLastChange;
    currentCarData_ = data;
    // A car without an entity can't be selected and its icon is greyed.
    ChangeSelectionAvailability(static_cast<bool>(data->Entity));
    // Must follow the call above: it forbids selection but paints the icon in full colour again,
    // and in the reverse order the availability of the entity would win.
    if (infoMode) SetSingleMissionSelectableMode(false);
    ++redraws_;
    SetGlowColor(glowColor_, isSelectedByDefault_);
    UpdateIcon();
    UpdateTexts();
    // This also stores blue as the card's colour, so later selecting or unselecting repaints in
    // blue.
    if (forceColor) SetGlowColor(GlowColor::Blue, true);
}

// With the data dropped, the next `SetCarData` draws in full, even for the car that was shown
// before.
void CarCardElement::SetEmpty() {
    Reset();
    currentCarData_ = nullptr;
    dataTimeOfLastChange_ = 0;
    ChangeEmptyMode(true);
}

void CarCardElement::Select() {
    UiCardElement::Select();
    // Runs even when the base returned early because the card can't be selected or already is.
    // When the base does select, `OnSelected` comes before `OnChange`.
    if (isEmpty_) RaiseChange();
}

void CarCardElement::ChangeEmptyMode(bool empty) {
    isEmpty_ = empty;
    Collapse(*cardContainer_, empty);
    Collapse(*emptyContainer_, !empty);
    if (!empty) return;
    // An empty slot is tapped through its select button, whichever button the last car left
    // active.
    selectButton_->GetNode().SetActive(true);
    changeButton_->GetNode().SetActive(false);
}

void CarCardElement::UpdateNewLabel() {
    if (sizeType_ != SizeType::Big) return;
    const bool isNew = currentCarData_ && currentCarData_->CarTemplate &&
                       UiHelper<UiMarkerHelper>().IsCarNew(currentCarData_->CarTemplate->Id);
    Collapse(newCarLabel_->GetNode(), !isNew);
    newCarLabel_->SetEnabled(isNew && !showOnlyIcon_);
}

void CarCardElement::UpdateIcon() {
    if (!carIcon_) return;
    const auto* car = currentCarData_->CarTemplate;
    const bool big = sizeType_ == SizeType::Big;
    // A big card shows the medium picture; either may be missing from the data.
    const Icon* picture =
        car ? UiIconHelper::Find(car->IconSet.Get(), big ? &CarIconSet::Medium : &CarIconSet::Small) : nullptr;
    // Covers both a car without a template and a template without a picture of this size.
    if (!picture) return ShowPicture(*carIcon_, UiResourcesHelper::InvalidImage());
    auto& icon = *carIcon_;
    if (big) {
        // The small branch changes the scale of this node, so the big one sets it explicitly.
        icon.GetNode().SetLocalScale({1, 1, 1});
        AddLoadingCoroutine(ShowWhenLoaded(icon, UiIconHelper::LoadAsync(*picture, CacheType::UiStateBranch)));
        return;
    }
    // The scale depends on the picture's width, known only once it has loaded. The callback holds
    // a handle rather than a reference, because the image may be gone by then. A picture 128 wide
    // gets 0.5, one 512 wide gets 2.
    auto shown = [handle = engine::Handle<engine::Image>(icon)] {
        if (!handle || !handle->Picture) return;
        const float scale = SmallIconScale(static_cast<float>(handle->Picture->Width));
        handle->GetNode().SetLocalScale({scale, scale, 1});
    };
    AddLoadingCoroutine(ShowWhenLoaded(icon, UiIconHelper::LoadAsync(*picture, CacheType::UiStateBranch), shown));
}

void CarCardElement::UpdateTexts() {
    const CarData& data = *currentCarData_;
    std::string name;
    std::int32_t quantity = 0;
    const CarTemplate* car = data.CarTemplate;
    // With a car component, its template id decides the template, name and count, and an empty or
    // unknown id throws. Without one, the name comes from the data and the count stays 0, which
    // leaves the quantity label blank.
    if (data.CarComponent) {
        const auto& id = data.CarComponent->TemplateId;
        if (id.empty()) throw NullReferenceException("UpdateCarData with carTemplateId == null");
        car = GameData().FindCarTemplate(id);
        if (!car) throw NullReferenceException("UpdateCarData with carTemplate == null for " + id);
        name = car->Item->DisplayName.Value();
        quantity = data.CarQuantity;
    } else {
        name = data.CarName;
    }
    std::string description;
    if (sizeType_ == SizeType::Big && !showOnlyIcon_ && car) {
        for (const AbilityTemplate& bonus : car->Bonuses) description += bonus.Description.Value() + "\n";
    }
    carNameLabel_->Text = showOnlyIcon_ ? std::string() : name;
    if (sizeType_ == SizeType::Big) carDescriptionLabel_->Text = description;
    // A quantity of 3 reads "X3" and 1 reads "X1", while 0 shows nothing.
    carQuantity_->Text = quantity >= 1 && !showOnlyIcon_ ? "X" + std::to_string(quantity) : std::string();
}

}  // namespace scorvex
