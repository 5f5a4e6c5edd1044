#pragma once

#include <functional>
#include <string>

#include "client/ui/widgets/buttons.h"
#include "client/ui/widgets/labels.h"
#include "client/ui/widgets/pool.h"
#include "shared/data/strategy/strategy_enums.h"

namespace scorvex {

class UiTabPanel;

/// One of the tabs of a panel.
class UiTab : public UiButton, public IUiDataAccepter {
public:
    bool IsSelected() const { return isSelected_; }
    /// Changes only the look; `SelectTab` goes through the panel.
    void SetSelection(bool selection);
    void SelectTab();
    /// A tab that is selected already becomes the panel's choice.
    void SetTabPanel(UiTabPanel& tabPanel);

    void OnPointerClick(const engine::PointerEvent& event) override;
    /// Takes the tab off its node at once, not at the end of the frame.
    void Destroy() { DestroyNow(); }

protected:
    virtual void OnSelectionChanged() {}

private:
    engine::Handle<UiTabPanel> tabPanel_;
    bool isSelected_ = false;
};

/// A pool of tabs, of which at most one is selected. Set `OnTabSelected` before selecting any.
class UiTabPanel final : public engine::Owner {
public:
    UiTabPanel(UiTab& firstElement, bool useFirstElementAsPatternOnly);

    void SetData(const std::vector<UiDataRef>& records, bool dropSelection = true);

    /// Null selects none.
    void SetSelection(UiTab* tab);
    void SetSelection(std::int32_t index);
    bool TrySetSelection(std::int32_t index);
    bool TrySetSelection(std::string_view id);
    /// Without calling `OnTabSelected`.
    void DropSelection();

    /// Gets the record of the selected tab.
    std::function<void(const UiDataRef&)> OnTabSelected;
    /// Raised after the player has clicked a tab.
    engine::Signal<> OnClick;
    UiPool<UiTab> TabPool;
};

/// A tab with a title. Its record is a `UiSimpleTabData`.
class UiSimpleTab : public UiTab {
public:
    static const RecordType& Table();

protected:
    void OnSelectionChanged() override;
    void OnDataUpdated() override;

    engine::OptionalHandle<engine::Node> normalState_;
    engine::OptionalHandle<engine::Node> selectedState_;
    engine::OptionalHandle<engine::Node> nonActiveState_;
};

struct UiIconSimpleTabData : UiSimpleTabData {
    std::string IconPath;
};

/// A tab with an icon in place of a title.
class UiIconSimpleTab final : public UiSimpleTab {
public:
    static const RecordType& Table();

private:
    void OnDataUpdated() override;

    engine::OptionalHandle<engine::Image> normalStateIcon_;
    engine::OptionalHandle<engine::Image> selectedStateIcon_;
};

/// `Id` names a `WeaponType`, or is `ShowAllId`.
struct UiWeaponSpecializationTabData : UiData {
    static constexpr std::string_view ShowAllId = "ShowAllAvailablePlaycardsInGang";

    std::string Count;
    std::string Icon;
    std::int32_t Width = 0;
    bool IsEmptyTabEnabled = false;
    bool showAllPlaycards = false;
    std::string availablePlaycardsCount;
};

/// Picks the fighters of one weapon class, or all of them.
class UiWeaponSpecializationTab final : public UiSimpleTab {
public:
    static const RecordType& Table();

    WeaponType GetWeaponType() const;

private:
    void OnSelectionChanged() override;
    void OnDataUpdated() override;

    engine::Handle<engine::Image> icon_;
    engine::Handle<engine::Label> text_;
    engine::OptionalHandle<engine::Label> tabName_;
    engine::Color normalColor_;
    engine::Color selectedColor_;
    engine::Color disabledColor_;
    bool hasPlaycards_ = false;
};

}  // namespace scorvex
