#pragma once

#include <string>
#include <vector>

#include "engine/ui/controls.h"
#include "engine/ui/label.h"

namespace scorvex::engine {

struct DropDownOption {
    std::string Text;
    AssetRef<engine::Picture> Picture;

    static const RecordType& Table();
};

/// Shows one of its options, and a list of all when it is pressed.
class DropDown : public Control {
public:
    static const RecordType& Table();

    std::vector<DropDownOption> Options;
    Handle<Label> Caption;
    OptionalHandle<Image> CaptionImage;
    /// A child that is shown while the list is open. It covers the screen, so that a click anywhere closes it.
    Handle<Node> Popup;
    /// The frame of the list, a child of `Popup`. It opens below this box or, where there is no room, above.
    Handle<Box> List;
    /// The row that is copied for each option. Its first label and first image show the option.
    Handle<Toggle> Item;
    float MaxListHeight = 420;

    /// Raised for every real change, by the player or by `SetValue`.
    Signal<int> Changed;

    /// The index of the chosen option; 0 when there are none.
    int Value() const { return Limited(value_); }
    void SetValue(int index);
    void SetValueSilently(int index);
    /// The text of the chosen option; empty when there are none.
    std::string ChosenText() const;

    bool IsOpen() const { return !rows_.empty(); }
    void Open();
    void Close();

    void OnPointerClick(const PointerEvent& event) override;
    void OnSubmit() override { Open(); }
    bool OnKey(Key key) override;

protected:
    void OnLateUpdate() override { ShowChoice(); }
    void OnDisabled() override;

private:
    int Limited(int index) const;
    void AddRow(int index);
    void PlaceList();
    void ShowChoice();

    int value_ = 0;
    std::vector<Handle<Toggle>> rows_;
};

}  // namespace scorvex::engine
