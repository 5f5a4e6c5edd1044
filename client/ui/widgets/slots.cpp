/*
 * Draws slots that are either vacant, with a lock or a plus sign, or filled with an item's icon.
 * The modification and talent slots build on these two looks, and record their state and template
 * before drawing. Clicks on the inner button are raised again as the slot's own signal. A talent
 * slot also holds the learning process, from which a tick each second writes the remaining time.
 */
#include "client/ui/widgets/slots.h"

#include "client/ui/resources/icons.h"
#include "client/ui/resources/time_formats.h"
#include "engine/scene/fields.h"
#include "shared/data/strategy/strategy_records.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_components.h"

namespace scorvex {

SCORVEX_COMPONENT(UiSlotElement, UiCanvasElement, button_, lockImage_, plusIcon_, icon_)

void UiSlotElement::ShowVacant(bool isLocked) {
    // Just one of the lock and the plus sign is on, and `ShowItem` turns both off, so the three
    // pictures exclude each other.
    lockImage_->SetEnabled(isLocked);
    plusIcon_->SetEnabled(!isLocked);
    icon_->SetEnabled(false);
}

void UiSlotElement::ShowItem(const ItemTemplate& item) {
    lockImage_->SetEnabled(false);
    plusIcon_->SetEnabled(false);
    icon_->SetEnabled(true);
    ShowWhenLoaded(*icon_,
                   UiIconHelper::LoadOrTransparentAsync(UiIconHelper::Find(item.IconSet.Get(), &ItemIconSet::Small)));
}

void UiModificationSlotElement::OnCreated() {
    UiSlotElement::OnCreated();
    // The signal carries the slot itself, so one listener can serve a whole row of slots.
    button_->Clicked.Connect(*this, [this] { OnClick.Raise(*this); });
}

void UiModificationSlotElement::Vacate(UiWeaponModificationSlotState state) {
    state_ = state;
    // Cleared so that the getter does not return the old modification for an empty or locked slot.
    modification_ = nullptr;
    ShowVacant(state == UiWeaponModificationSlotState::Locked);
}

void UiModificationSlotElement::SetModification(const scorvex::WeaponModificationTemplate& modification) {
    state_ = UiWeaponModificationSlotState::Modification;
    // Only the address is kept, so the template must live as long as the slot refers to it.
    modification_ = &modification;
    ShowItem(*modification.Item);
}

SCORVEX_COMPONENT(UiTalentSlotElement, UiSlotElement, learnTimer_)

void UiTalentSlotElement::OnCreated() {
    UiSlotElement::OnCreated();
    button_->Clicked.Connect(*this, [this] { OnClick.Raise(*this); });
    // Subscribed once for the slot and not for each process, so the tick must cope with having no
    // process.
    UiCanvas().SubscribeEachSecondUpdate(*this, [this] { EachSecondUpdate(); });
}

void UiTalentSlotElement::SetLocked() { Show(UiPlaycardTalentSlotState::Locked, nullptr); }

void UiTalentSlotElement::SetEmpty() { Show(UiPlaycardTalentSlotState::Empty, nullptr); }

void UiTalentSlotElement::SetTalent(const scorvex::TalentTemplate& talent) {
    Show(UiPlaycardTalentSlotState::Talent, &talent);
}

void UiTalentSlotElement::SetTalentLearnProcess(Shared<ProcessComponent> talentProcess,
                                                const scorvex::TalentTemplate& talent) {
    Show(UiPlaycardTalentSlotState::ProcessOngoing, &talent);
    // Must follow `Show`, which clears the process. `Show` has also emptied the label, so the time
    // appears with the next tick.
    currentTalentProcess_ = std::move(talentProcess);
    learnTimer_->SetEnabled(true);
}

// The four setters meet here, and a null talent means a vacant slot: `Locked` draws the lock,
// `Empty` the plus sign, and the other two states the talent's item.
void UiTalentSlotElement::Show(UiPlaycardTalentSlotState state, const scorvex::TalentTemplate* talent) {
    const bool isLocked = state == UiPlaycardTalentSlotState::Locked;
    state_ = state;
    talent_ = talent;
    currentTalentProcess_ = nullptr;
    if (!isLocked) learnTimer_->Text.clear();
    talent ? ShowItem(*talent->Item) : ShowVacant(isLocked);
}

void UiTalentSlotElement::EachSecondUpdate() {
    if (!currentTalentProcess_) return;
    // The time left is measured against the game world's time: an end at 100 seconds and a world
    // time of 40 leave 60.
    const auto left = TimeSpan{currentTalentProcess_->EndTime} - GameWorld().Time.Span();
    learnTimer_->Text = UiTimeHelper::ParseTimeToRefresh(left);
}

SCORVEX_COMPONENT(UiPlaycardWeaponIcon, engine::Component, Image)

}  // namespace scorvex
