/*
 * Lets at most one toggle of a group be chosen, with the owner holding the choice. A click goes
 * from the button to the owner, which stores the item, refreshes and raises `OnSelect`. A toggle's
 * own flag is a copy, renewed from the owner in `OnDataUpdated`.
 */
#include "client/ui/widgets/toggles.h"

#include "engine/scene/fields.h"
#include "engine/ui/controls.h"

namespace scorvex {

SCORVEX_COMPONENT(UiBaseToggleComponent, UiDataOwnerComponent, AbleToBeDeselected)

UiToggleDataOwner& UiBaseToggleComponent::Toggles() {
    auto* owner = OwnerAs<UiToggleDataOwner>();
    if (!owner) throw InvalidCastException();
    return *owner;
}

void UiBaseToggleComponent::OnFirstFrame() {
    UiDataOwnerComponent::OnFirstFrame();
    Dereference(GetComponent<engine::Button>()).Clicked.Connect(*this, [this] { OnClicked(); });
}

void UiBaseToggleComponent::Select() { Toggles().Select(this); }

// Null asks for no selection. A selected toggle that may not be deselected passes itself instead,
// and `SelectByClick` ignores that.
void UiBaseToggleComponent::OnClicked() { Toggles().SelectByClick(AbleToBeDeselected && isSelected_ ? nullptr : this); }

void UiBaseToggleComponent::OnDataUpdated() {
    UiDataOwnerComponent::OnDataUpdated();
    // The flag has to be renewed before `UpdateSelection`, which reads it through `IsSelected`.
    isSelected_ = Toggles().SelectedItem() == this;
    UpdateSelection();
}

SCORVEX_COMPONENT(UiSimpleToggleComponent, UiBaseToggleComponent, disableObjectsInsteadGraphics_, selectedGraphic_,
                  normalGraphic_)

void UiSimpleToggleComponent::UpdateSelection() {
    const auto show = [this](engine::Graphic& graphic, bool shown) {
        disableObjectsInsteadGraphics_ ? graphic.GetNode().SetActive(shown) : graphic.SetEnabled(shown);
    };
    for (const auto& graphic : selectedGraphic_) show(*graphic, IsSelected());
    for (const auto& graphic : normalGraphic_) show(*graphic, !IsSelected());
}

SCORVEX_COMPONENT(UiTextToggleComponent, UiSimpleToggleComponent, texts_)

void UiTextToggleComponent::SetText(const std::string& text) {
    for (const auto& label : texts_) label->Text = text;
}

SCORVEX_COMPONENT(UiToggleComponent, UiBaseToggleComponent, selectedObject_)

SCORVEX_COMPONENT(UiToggleDataOwner, UiCanvasElement, componentPattern_)

UiPool<UiBaseToggleComponent>& UiToggleDataOwner::Pool() {
    if (!pool_) {
        RequireNotNull(componentPattern_, "componentPattern");
        // False makes the pattern a toggle itself, while `InitPool` passes true. Whichever runs
        // first decides, since the pool is made once.
        pool_.emplace(*componentPattern_, false);
    }
    return *pool_;
}

void UiToggleDataOwner::InitPool(UiBaseToggleComponent& component) {
    if (!pool_) pool_.emplace(component, true);
}

void UiToggleDataOwner::Select(UiBaseToggleComponent* toggle, bool silently) {
    // Stored before the refresh, because the toggles compare themselves with `SelectedItem`.
    // `OnSelect` comes last, so listeners find the new choice in place.
    selectedItem_ = toggle;
    OnDataUpdated();
    if (!silently) OnSelect.Raise();
}

void UiToggleDataOwner::SelectByClick(UiBaseToggleComponent* toggle) {
    if (toggle != SelectedItem()) Select(toggle);
}

void UiToggleDataOwner::TrySelect(const std::function<bool(UiBaseToggleComponent&)>& predicate) {
    const auto toggles = Pool().Elements();
    const auto found = std::ranges::find_if(toggles, [&](auto* toggle) { return predicate(*toggle); });
    // When nothing fits, the earlier choice is cleared and `OnSelect` is still raised.
    Select(found == toggles.end() ? nullptr : *found);
}

}  // namespace scorvex
