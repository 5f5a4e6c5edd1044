#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/ui/widgets/data_owner.h"
#include "client/ui/widgets/pool.h"
#include "engine/ui/label.h"

namespace scorvex {

class UiToggleDataOwner;

/// One choice of a `UiToggleDataOwner`, picked by the button on its node.
class UiBaseToggleComponent : public UiDataOwnerComponent {
public:
    static const RecordType& Table();

    bool IsSelected() const { return isSelected_; }
    void Select();
    void OnClicked();
    void OnDataUpdated() override;

    /// Whether a second click leaves nothing selected.
    bool AbleToBeDeselected = false;

protected:
    void OnFirstFrame() override;
    virtual void UpdateSelection() {}

private:
    UiToggleDataOwner& Toggles();

    bool isSelected_ = false;
};

/// Shows one set of graphics while selected, and another while not.
class UiSimpleToggleComponent : public UiBaseToggleComponent {
public:
    static const RecordType& Table();

private:
    void UpdateSelection() override;

    bool disableObjectsInsteadGraphics_ = false;
    std::vector<engine::Handle<engine::Graphic>> selectedGraphic_;
    std::vector<engine::Handle<engine::Graphic>> normalGraphic_;
};

class UiTextToggleComponent final : public UiSimpleToggleComponent {
public:
    static const RecordType& Table();

    void SetText(const std::string& text);

private:
    std::vector<engine::Handle<engine::Label>> texts_;
};

/// Shows one node while selected.
class UiToggleComponent final : public UiBaseToggleComponent {
public:
    static const RecordType& Table();

private:
    void UpdateSelection() override { selectedObject_->SetActive(IsSelected()); }

    engine::Handle<engine::Node> selectedObject_;
};

/// A group of toggles made from one pattern, of which at most one is selected.
class UiToggleDataOwner final : public UiDataOwner {
public:
    static const RecordType& Table();

    /// Made on first use, with the layout's pattern as the first toggle.
    UiPool<UiBaseToggleComponent>& Pool();
    /// Makes the pool over a hidden pattern instead, unless there is one already.
    void InitPool(UiBaseToggleComponent& component);

    UiBaseToggleComponent* SelectedItem() const { return selectedItem_.Get(); }
    /// Null selects none. Unless `silently` it raises `OnSelect`, even when nothing changes.
    void Select(UiBaseToggleComponent* toggle, bool silently = false);
    /// Does nothing for the toggle that is selected.
    void SelectByClick(UiBaseToggleComponent* toggle);
    /// Selects the first toggle that fits, or none.
    void TrySelect(const std::function<bool(UiBaseToggleComponent&)>& predicate);
    /// The same, asking about a component on or below each toggle.
    template <class T>
    void TrySelect(const std::function<bool(T&)>& predicate) {
        TrySelect([&](UiBaseToggleComponent& toggle) {
            T* component = FindComponent<T>(toggle);
            return component && predicate(*component);
        });
    }

    template <class T>
    static T* FindComponent(const UiBaseToggleComponent& toggle) {
        return toggle.GetNode().GetComponentInChildren<T>(engine::Search::IncludeInactive);
    }

    engine::Signal<> OnSelect;

private:
    engine::OptionalHandle<UiBaseToggleComponent> componentPattern_;
    engine::Handle<UiBaseToggleComponent> selectedItem_;
    std::optional<UiPool<UiBaseToggleComponent>> pool_;
};

}  // namespace scorvex
