/*
 * Lets the player pick weapon types and tribes in two popups, and fills a row that compares two
 * values. A toggle writes into its popup's filter at once; OK and close both send that filter and
 * hide the popup, differing only in the flag sent along. The weapon filter goes out as a value,
 * the tribe filter as the shared map itself. Select all only sets the toggles, whose change
 * signals then carry the choice into the filter.
 */
#include "client/screens/gang/filter_canvases.h"

#include "client/ui/resources/colors.h"
#include "client/ui/resources/icons.h"
#include "client/ui/widgets/styled_button.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/playcards.h"

namespace scorvex {
namespace {

const engine::Color Black(0, 0, 0);
const engine::Color White(1, 1, 1);

/// The glyph that stands beside a chip's name, if the chip has one.
engine::Image* ChipIcon(const engine::Label& label) {
    // The icon is looked for under the label's parent. The result is null if there is no parent,
    // no child of that name, or no image on it, so callers have to check.
    const engine::Node* chip = label.GetNode().Parent();
    engine::Node* icon = chip ? chip->FindChild("Icon") : nullptr;
    return icon ? icon->GetComponent<engine::Image>() : nullptr;
}

}  // namespace

// Weapon types

SCORVEX_COMPONENT(UiWeaponTypeFilterCanvas, UiCanvas, selectAllButton_, okButton_, closeButton_, shotgunToggle_,
                  machineGunToggle_, sniperToggle_, pistolToggle_, meleeToggle_, shotgunToggleLabel_,
                  machineGunToggleLabel_, sniperToggleLabel_, pistolToggleLabel_, meleeToggleLabel_, selectAllLabel_)

std::array<engine::Toggle*, 5> UiWeaponTypeFilterCanvas::Toggles() const {
    // The order has no meaning for the callers, which give all five toggles the same state.
    return {shotgunToggle_.Get(), sniperToggle_.Get(), pistolToggle_.Get(), machineGunToggle_.Get(),
            meleeToggle_.Get()};
}

void UiWeaponTypeFilterCanvas::Initialize() {
    UiCanvas::Initialize();
    selectAllButton_->OnClick.Connect(*this, [this] { SelectAllPressed(); });
    okButton_->OnClick.Connect(*this, [this] { OkPressed(); });
    closeButton_->Clicked.Connect(*this, [this] { ClosePressed(); });
    // The table lasts only for this call. Each handler copies its label, icon and flag, so none of
    // them refers back to it.
    const std::pair<engine::Toggle*, std::pair<engine::Label*, WeaponFilter>> types[] = {
        {shotgunToggle_.Get(), {shotgunToggleLabel_.Get(), WeaponFilter::ShotGun}},
        {machineGunToggle_.Get(), {machineGunToggleLabel_.Get(), WeaponFilter::MachineGun}},
        {sniperToggle_.Get(), {sniperToggleLabel_.Get(), WeaponFilter::Sniper}},
        {pistolToggle_.Get(), {pistolToggleLabel_.Get(), WeaponFilter::Pistol}},
        {meleeToggle_.Get(), {meleeToggleLabel_.Get(), WeaponFilter::Melee}},
    };
    for (const auto& [toggle, target] : types) {
        // The weapon's glyph darkens with the name on the light ground of a chip that is on.
        engine::Image* icon = ChipIcon(*target.first);
        // The icon's own colour is read before any handler can darken it; switching the chip off
        // brings this colour back.
        const engine::Color off = icon ? icon->Color : White;
        toggle->Changed.Connect(*this, [this, label = target.first, icon, off, flag = target.second](bool on) {
            // Removing flips the bit, so it relies on the signal coming only for a real change.
            // From All, switching pistols off clears their bit; a second "off" with no "on"
            // between them would set it again.
            on ? AddToFilter(flag) : RemoveFromFilter(flag);
            label->Color = on ? Black : White;
            if (icon) icon->Color = on ? Black : off;
        });
    }
    selectAllLabel_->Text = Localization().TribeFilterUnselectAll();
    // Done after the handlers are connected, so that a toggle which changes here also colours its
    // name and icon.
    for (auto* toggle : Toggles()) toggle->SetOn(selectAllInverted_);
}

void UiWeaponTypeFilterCanvas::EnterToState(UiState&) {
    OverrideTransitionType(CanvasTransitionType::Hide);
    UpdateSelectAllLabel();
    UpdateLocalization();
}

void UiWeaponTypeFilterCanvas::Show() {
    UiCanvas::Show();
    OnLanguageChanged();
    // The texts are set once now and once more a frame later, when labels that were still joining
    // the canvas can take them too.
    RefreshTexts().Forget();
}

engine::Task<> UiWeaponTypeFilterCanvas::RefreshTexts() {
    co_await engine::NextFrame();  // labels join the canvas in their first frame
    OnLanguageChanged();
}

void UiWeaponTypeFilterCanvas::UpdateLocalization() {
    UiCanvas::UpdateLocalization();
    const auto texts = Localization();
    shotgunToggleLabel_->Text = texts.WeaponFilterShotgun();
    machineGunToggleLabel_->Text = texts.WeaponFilterMachinegun();
    sniperToggleLabel_->Text = texts.WeaponFilterSniper();
    pistolToggleLabel_->Text = texts.WeaponFilterPistol();
    meleeToggleLabel_->Text = texts.WeaponFilterMelee();
    UpdateSelectAllLabel();
}

// The text names what the next press will do. It follows the flag of this button alone, so
// switching single chips does not change it.
void UiWeaponTypeFilterCanvas::UpdateSelectAllLabel() {
    selectAllLabel_->Text =
        selectAllInverted_ ? Localization().TribeFilterUnselectAll() : Localization().TribeFilterSelectAll();
}

void UiWeaponTypeFilterCanvas::SelectAllPressed() {
    // The flag starts as true with every chip on, so the first press switches all of them off and
    // the second switches them on again.
    selectAllInverted_ = !selectAllInverted_;
    UpdateSelectAllLabel();
    for (auto* toggle : Toggles()) toggle->SetOn(selectAllInverted_);
}

void UiWeaponTypeFilterCanvas::OkPressed() {
    weaponFilterChangedOnClosed.Execute({true, weaponFilter_});
    Hide();
}

void UiWeaponTypeFilterCanvas::ClosePressed() {
    // The filter already holds whatever was toggled, and closing does not restore the earlier
    // choice. The false only tells the receiver that OK was not pressed.
    weaponFilterChangedOnClosed.Execute({false, weaponFilter_});
    Hide();
}

// One tribe

SCORVEX_COMPONENT(UiTribeToggleElement, UiCanvasElement, icon_, label_, toggle_, toggleLabel_)

void UiTribeToggleElement::OnCreated() {
    UiCanvasElement::OnCreated();
    // The tribe is read when the signal comes, not when it is connected, so an element reused from
    // the pool reports the tribe it was last given.
    toggle_->Changed.Connect(*this, [this](bool state) {
        UpdateToggleLabel(state);
        togglePressed.Execute({state, playcardSkinSet_});
    });
}

void UiTribeToggleElement::SetTribe(const PlaycardSkinSet& skinSet) {
    // Only the address is kept, and it also serves as the key in the filter map, so the set has to
    // outlive its use here.
    playcardSkinSet_ = &skinSet;
    if (const auto* icons = skinSet.IconSet.Get(); icons && icons->Small) {
        AddLoadingCoroutine(ShowWhenLoaded(*icon_, UiIconHelper::LoadAsync(*icons->Small, CacheType::City)));
    }
    label_->Text = skinSet.DisplayName.Value();
}

void UiTribeToggleElement::UpdateToggleLabel(bool state) { toggleLabel_->Color = state ? Black : White; }

// Tribes

SCORVEX_COMPONENT(UiTribeFilterCanvas, UiCanvas, selectAllButton_, okButton_, closeButton_, tribeToggleElement_,
                  selectAllLabel_)

void UiTribeFilterCanvas::Initialize() {
    UiCanvas::Initialize();
    selectAllButton_->OnClick.Connect(*this, [this] { SelectAllPressed(); });
    okButton_->OnClick.Connect(*this, [this] { OkPressed(); });
    closeButton_->Clicked.Connect(*this, [this] { ClosePressed(); });
    selectAllLabel_->Text = Localization().TribeFilterUnselectAll();
    // Fills the map first, because UpdateTribes makes one toggle for each entry in it. No toggles
    // are cached yet, so the second loop of this call does nothing.
    SelectAllInFilter();
    pool_.emplace(*tribeToggleElement_, true);
    UpdateTribes();
}

void UiTribeFilterCanvas::SelectAllInFilter() {
    // Nothing in this class removes a key, so a filled map is not filled again; from then on only
    // its values change.
    if (filter_->empty()) {
        for (const PlaycardSkinSet& set : GameData().GetPlaycardSkinSets()) filter_->Set(&set, true);
    }
    // The map is not written here directly. A toggle that changes reports through its element to
    // TogglePressed, which stores the new value.
    for (const auto& [set, element] : togglesCached_) {
        if (element) element->SetActiveState(selectAllInverted_);
    }
}

void UiTribeFilterCanvas::UpdateTribes() {
    pool_->ResetEnumerator();
    togglesCached_.clear();
    // The elements come back from the pool, so without this a press would call TogglePressed once
    // for each earlier rebuild.
    toggleSubscriptions_.Clear();
    // A copy: setting a toggle writes into the map.
    const TribeFilter entries = *filter_;
    for (const auto& [set, on] : entries) {
        auto& element = pool_->GetNextElement();
        element.SetTribe(*set);
        element.SetActiveState(on);
        // Subscribed after the state is set, so that putting the stored value on the toggle is not
        // taken for a press.
        toggleSubscriptions_ += element.togglePressed.Subscribe([this](const auto& pair) { TogglePressed(pair); });
        togglesCached_.Set(set, element);
    }
    // Elements left over from an earlier, longer list must not stay on show.
    pool_->DisableAllNext();
}

void UiTribeFilterCanvas::EnterToState(UiState&) {
    OverrideTransitionType(CanvasTransitionType::Hide);
    UpdateSelectAllLabel();
    UpdateTribes();
}

void UiTribeFilterCanvas::Show() {
    UiCanvas::Show();
    OnLanguageChanged();
    RefreshTexts().Forget();
}

engine::Task<> UiTribeFilterCanvas::RefreshTexts() {
    co_await engine::NextFrame();  // labels join the canvas in their first frame
    OnLanguageChanged();
}

void UiTribeFilterCanvas::TogglePressed(std::pair<bool, const PlaycardSkinSet*> pair) {
    // A tribe that the map does not hold is ignored, so a press never adds a key. Holders of the
    // shared map see the new value at once, before OK.
    if (bool* value = filter_->Find(pair.second)) *value = pair.first;
}

void UiTribeFilterCanvas::UpdateSelectAllLabel() {
    selectAllLabel_->Text =
        selectAllInverted_ ? Localization().TribeFilterUnselectAll() : Localization().TribeFilterSelectAll();
}

void UiTribeFilterCanvas::SelectAllPressed() {
    selectAllInverted_ = !selectAllInverted_;
    UpdateSelectAllLabel();
    SelectAllInFilter();
}

void UiTribeFilterCanvas::OkPressed() {
    weaponFilterChangedOnClosed.Execute({true, filter_});
    Hide();
}

void UiTribeFilterCanvas::ClosePressed() {
    // The receiver gets the same map with all edits in it, so false means only that OK was not
    // pressed, not that the edits were undone.
    weaponFilterChangedOnClosed.Execute({false, filter_});
    Hide();
}

// The comparison row

SCORVEX_COMPONENT(MiddleContainerElement, UiCanvasElement, icon_, titleLabel_, prevLabel_, nextLabel_, diffLabel_)

void MiddleContainerElement::SetData(const std::string& title, std::int32_t prev, std::int32_t next,
                                     PictureRef iconSprite, const std::string& firstColumn,
                                     const std::string& secondColumn) {
    ShowPicture(*icon_, std::move(iconSprite));
    titleLabel_->Text = title;
    // Two zeros mean that there are no numbers to compare, and the caller's own texts fill the
    // columns. A change from 0 to 5 still goes on to the numbers.
    if (prev == 0 && next == 0) {
        prevLabel_->Text = firstColumn;
        nextLabel_->Text = secondColumn;
        diffLabel_->Text = "";
        return;
    }
    prevLabel_->Text = std::to_string(prev);
    nextLabel_->Text = std::to_string(next);
    // Widened before subtracting, because two 32-bit values can lie further apart than 32 bits
    // hold: 2147483647 minus -1 is 2147483648.
    const std::int64_t difference = static_cast<std::int64_t>(next) - prev;
    // The sign is written by hand, hence the absolute value: 10 to 15 gives "(+5)" in green, 15 to
    // 10 gives "(-5)" in red.
    diffLabel_->Text = "(" + std::string(difference > 0 ? "+" : "-") + std::to_string(std::abs(difference)) + ")";
    diffLabel_->Color = difference < 0 ? UiColor::RedGlow : UiColor::MainScreenGreen;
}

}  // namespace scorvex
