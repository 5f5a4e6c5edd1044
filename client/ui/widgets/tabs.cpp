/*
 * Keeps the selection of a row of tabs in step between the tabs and their panel. A click or
 * `SelectTab` goes to the panel, which sets the flag of each tab in its pool and then hands the
 * chosen tab's record to `OnTabSelected`. A tab restyles itself when its flag changes or when it
 * gets a record. The flag belongs to the tab and not to the record, so a refill of the panel has
 * to deal with the old selection separately.
 */
#include "client/ui/widgets/tabs.h"

#include "client/ui/widgets/ui_extensions.h"
#include "engine/scene/fields.h"

namespace scorvex {

using UiExtensions::SetActiveFast;

void UiTab::SetSelection(bool selection) {
    // The new flag is stored before the call, so `OnSelectionChanged` already reads it through
    // `IsSelected`. Setting the same value again calls nothing.
    if (std::exchange(isSelected_, selection) != selection) OnSelectionChanged();
}

void UiTab::SelectTab() { tabPanel_->SetSelection(this); }

void UiTab::SetTabPanel(UiTabPanel& tabPanel) {
    // A refill sets the panel on each tab again. Without this return a selected tab would then
    // call `OnTabSelected` each time.
    if (tabPanel_ == &tabPanel) return;
    tabPanel_ = tabPanel;
    if (isSelected_) SelectTab();
}

void UiTab::OnPointerClick(const engine::PointerEvent& event) {
    if (!IsUsable()) return;
    UiButton::OnPointerClick(event);
    SelectTab();
    // `OnTabSelected` has run by now, so listeners find the selection settled. A click on the
    // selected tab comes this far too, though no tab changes its look.
    if (tabPanel_) tabPanel_->OnClick.Raise();
}

UiTabPanel::UiTabPanel(UiTab& firstElement, bool useFirstElementAsPatternOnly)
    : TabPool(firstElement, useFirstElementAsPatternOnly) {
    // A first element that is a real tab gets its panel here, so it can be clicked before any
    // `SetData`.
    if (!useFirstElementAsPatternOnly) TabPool.GetNextElement().SetTabPanel(*this);
}

void UiTabPanel::SetData(const std::vector<UiDataRef>& records, bool dropSelection) {
    TabPool.Reset();
    for (const auto& record : records) {
        auto& tab = TabPool.GetNextElement();
        tab.SetTabPanel(*this);
        tab.SetData(record);
    }
    // Without this, a tab that was selected keeps its flag while it shows another record.
    if (dropSelection) DropSelection();
}

void UiTabPanel::SetSelection(UiTab* tab) {
    // Null equals no tab, so it clears every flag. The flags are all set before the handler hears
    // of the choice.
    for (auto* each : TabPool.Elements()) each->SetSelection(each == tab);
    const auto onTabSelected = OnTabSelected;  // it may replace itself, or refill the tabs
    if (!onTabSelected) {
        throw NullReferenceException("UiTabPanel: method <color=brown>onTabSelected</color> is not Setted!");
    }
    // With no tab the handler is still called, with an empty reference, so it has to cope with a
    // null record.
    onTabSelected(tab ? tab->Data() : UiDataRef());
}

void UiTabPanel::SetSelection(std::int32_t index) {
    if (TrySetSelection(index)) return;
    throw ArgumentOutOfRangeException(
        "index",
        fmt::format("Tab with index: <color=brown>{}</color>, was not found in tab list, tab list element count is: {}",
                    index, TabPool.ActiveElementsCount()));
}

bool UiTabPanel::TrySetSelection(std::int32_t index) {
    // The comparison goes by value although the index is signed. With three active tabs, 0 to 2
    // are selected, while -1 and 3 return false and leave the selection alone.
    if (index < 0 || std::cmp_greater_equal(index, TabPool.ActiveElementsCount())) return false;
    SetSelection(&TabPool.GetElementAt(index));
    return true;
}

bool UiTabPanel::TrySetSelection(std::string_view id) {
    for (auto* tab : TabPool.Elements()) {
        // Tabs without a record are passed over, and the first of several equal ids wins.
        if (tab->Data() && tab->Data()->Id == id) {
            SetSelection(tab);
            return true;
        }
    }
    return false;
}

void UiTabPanel::DropSelection() {
    for (auto* tab : TabPool.Elements()) tab->SetSelection(false);
}

SCORVEX_COMPONENT(UiSimpleTab, engine::Control, normalState_, selectedState_, nonActiveState_)

void UiSimpleTab::OnSelectionChanged() {
    SetActiveFast(normalState_, !IsSelected());
    SetActiveFast(selectedState_, IsSelected());
}

void UiSimpleTab::OnDataUpdated() {
    // A clone starts unselected, whatever the look that it copied.
    OnSelectionChanged();

    const auto* data = DataAs<UiSimpleTabData>(Data());
    // A record of another kind, or one without a title, leaves `Interactable` and the labels as
    // they were.
    if (!data || !data->Title) return;
    Interactable = data->ActiveState;
    if (nonActiveState_) {
        nonActiveState_->SetActive(!data->ActiveState);
        // The call above looks only at the selection, so both nodes are set again: an inactive tab
        // shows `nonActiveState_` alone.
        SetActiveFast(normalState_, data->ActiveState && !IsSelected());
        SetActiveFast(selectedState_, data->ActiveState && IsSelected());
    }
    // The search takes in inactive nodes because the looks that are not showing are switched off,
    // and their labels need the title too.
    for (const auto& state : {normalState_, selectedState_, nonActiveState_}) {
        auto* label = state ? state->GetComponentInChildren<engine::Label>(engine::Search::IncludeInactive) : nullptr;
        if (label) label->Text = *data->Title;
    }
}

SCORVEX_COMPONENT(UiIconSimpleTab, UiSimpleTab, normalStateIcon_, selectedStateIcon_)

void UiIconSimpleTab::OnDataUpdated() {
    OnSelectionChanged();
    const auto* data = DataAs<UiIconSimpleTabData>(Data());
    if (!data || !normalStateIcon_) return;
    // The path is loaded once; the selected icon takes its picture from the normal one afterwards.
    ShowWhenLoaded(*normalStateIcon_, UiResourcesHelper::LoadAsync(data->IconPath), engine::WhileAlive(*this, [this] {
        if (selectedStateIcon_) selectedStateIcon_->Picture = normalStateIcon_->Picture;
    }));
}

SCORVEX_COMPONENT(UiWeaponSpecializationTab, UiSimpleTab, icon_, text_, tabName_, normalColor_, selectedColor_,
                  disabledColor_)

WeaponType UiWeaponSpecializationTab::GetWeaponType() const {
    const auto& id = Data()->Id;
    return id == UiWeaponSpecializationTabData::ShowAllId ? WeaponType::None : ParseEnum<WeaponType>(id);
}

void UiWeaponSpecializationTab::OnDataUpdated() {
    const auto& data = RequireData<UiWeaponSpecializationTabData>(Data());
    text_->Text = data.showAllPlaycards ? data.availablePlaycardsCount : data.Count;
    if (data.Icon.empty()) {
        ShowPicture(*icon_, nullptr);
    } else {
        ShowWhenLoaded(*icon_, UiResourcesHelper::LoadAsync(data.Icon));
    }
    auto& box = GetBox();
    box.SizeDelta.X = box.MinSize.X = static_cast<float>(data.Width);

    // The count is text, and only exactly "0" means empty. This is set before
    // `OnSelectionChanged`, which picks the colour by it.
    hasPlaycards_ = data.Count != "0";
    Interactable = hasPlaycards_ || data.IsEmptyTabEnabled;
    SetActiveFast(tabName_, data.showAllPlaycards);
    SetActiveFast(icon_, !data.showAllPlaycards);
    OnSelectionChanged();
}

void UiWeaponSpecializationTab::OnSelectionChanged() {
    // The selected colour wins even on a tab without playcards.
    const auto color = IsSelected() ? selectedColor_ : hasPlaycards_ ? normalColor_ : disabledColor_;
    icon_->Color = text_->Color = color;
    if (tabName_) tabName_->Color = color;
    if (auto* image = normalState_ ? normalState_->GetComponent<engine::Image>() : nullptr) image->Color = color;
    UiSimpleTab::OnSelectionChanged();
}

}  // namespace scorvex
