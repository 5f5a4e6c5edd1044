/*
 * Shows the chosen option in a caption and, when opened, fills a popup with one copied toggle per
 * option. `Open` builds the rows, switches the popup on, lays out the list and only then scrolls
 * to the chosen row, which needs its place by then. A click on a row closes the popup and sets the
 * value. The rows live only while the list is open, and `rows_` has the same order as `Options`.
 */
#include "engine/ui/drop_down.h"

#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"

namespace scorvex::engine {
namespace {

/// Between the box and its list, and between the list and the edge of the screen.
constexpr float Gap = 6;

// An option without a picture hides the image's node, so that no blank is left in its place.
void Show(const DropDownOption& option, Label* label, Image* image) {
    if (label) label->Text = option.Text;
    if (!image) return;
    image->Picture = option.Picture;
    image->GetNode().SetActive(static_cast<bool>(option.Picture));
}

}  // namespace

// The lower limit comes last, so that no options give 0 and not -1. With three options, 7 becomes
// 2.
int DropDown::Limited(int index) const { return std::max(std::min(index, static_cast<int>(Options.size()) - 1), 0); }

void DropDown::SetValue(int index) {
    const int before = Value();
    SetValueSilently(index);
    if (value_ != before) Changed.Raise(value_);
}

void DropDown::SetValueSilently(int index) {
    value_ = Limited(index);
    ShowChoice();
}

std::string DropDown::ChosenText() const {
    return Options.empty() ? "" : Options[static_cast<std::size_t>(Value())].Text;
}

void DropDown::ShowChoice() {
    // Without options the caption is cleared, and does not keep the text of an option that is
    // gone.
    static const DropDownOption nothing;
    Show(Options.empty() ? nothing : Options[static_cast<std::size_t>(Value())], Caption.Get(), CaptionImage.Get());
}

void DropDown::Open() {
    if (IsOpen() || Options.empty() || !IsUsable()) return;
    Item->GetNode().SetActive(false);
    for (int index = 0; index < std::ssize(Options); ++index) AddRow(index);
    Popup->SetActive(true);
    PlaceList();
    if (auto* scroll = Popup->GetComponentInChildren<ScrollView>()) {
        scroll->Reveal(rows_[static_cast<std::size_t>(Value())]->GetBox());
    }
    Focus();
}

void DropDown::AddRow(int index) {
    Toggle& row = Instantiate(*Item, Item->GetNode().Parent());
    Node& node = row.GetNode();
    node.SetName(fmt::format("Option{}", index));
    Show(Options[static_cast<std::size_t>(index)], node.GetComponentInChildren<Label>(Search::IncludeInactive),
         node.GetComponentInChildren<Image>(Search::IncludeInactive));
    // A group of its own keeps the row out of any group around the drop-down.
    row.Group = node.AddComponent<ToggleGroup>();
    // Lets a click on the row already chosen flip it off, which raises `Changed` and closes the
    // list; otherwise `Toggle::Flip` would ignore that click.
    row.Group->AllowNone = true;
    row.SetOnSilently(index == Value());
    row.Changed.Connect(*this, [this, index](bool) {
        // Closing first means that handlers of the drop-down's own `Changed` run with the popup
        // off and the rows gone.
        Close();
        SetValue(index);
    });
    node.SetActive(true);
    rows_.emplace_back(row);
}

// The popup reaches equally far on all sides, so its centre is the centre of this box.
void DropDown::PlaceList() {
    const Canvas* canvas = GetNode().GetComponentInParent<Canvas>();
    const Vec2 screen = canvas ? canvas->FullSize() : Vec2{};
    const Vec2 size = GetBox().Size();
    // Four times the screen, so that the popup covers all of it from wherever this box stands on
    // it.
    Box::Of(*Popup).Pin(Align::Center, {}, screen * 4);
    // A first layout at full height lets the rows be measured; the list is then pinned again at
    // its true height.
    List->Pin(Align::Center, {}, {size.X, MaxListHeight});
    UpdateLayout(*Popup);

    // What the list needs around its viewport. A list of 300 with a viewport of 290 has a frame of
    // 10, so rows of 120 in all make a height of 130.
    const float frame = List->Height() - Box::Of(*Item->GetNode().Parent()).ParentArea().Height();
    const float height = std::min(Item->GetBox().ParentArea().Height() + frame, MaxListHeight);
    const float below = GetBox().ScreenArea().Min.Y / (canvas ? canvas->ScaleFactor() : 1);
    // Opens downwards if the list fits there with both gaps, or if there is no more room above. On
    // a screen of 1000, a box 40 high with 100 below it has 860 above, so a list of 200 opens
    // upwards, its centre 126 from the box's.
    const bool opensDown = below >= height + 2 * Gap || below >= screen.Y - size.Y - below;
    const float offset = (size.Y + height) / 2 + Gap;
    List->Pin(Align::Center, {0, opensDown ? -offset : offset}, {size.X, height});
}

void DropDown::Close() {
    if (Popup) Popup->SetActive(false);
    // `rows_` is emptied before any row is destroyed, so a call of `Close` from within finds none
    // left. A row that is already gone is skipped.
    for (const Handle<Toggle>& row : std::exchange(rows_, {})) {
        if (row) row->GetNode().DestroyNow();
    }
}

void DropDown::OnPointerClick(const PointerEvent& event) {
    // Any button closes an open list, while opening takes the primary one and a usable control.
    if (IsOpen()) return Close();
    if (Accepts(event)) Open();
}

bool DropDown::OnKey(Key key) {
    if (key == Key::Back && IsOpen()) {
        Close();
        return true;
    }
    // Arrows change the value only while the list is closed. Down on the last option stays there
    // and raises nothing, but still uses the key.
    if (IsOpen() || (key != Key::Up && key != Key::Down)) return false;
    SetValue(Value() + (key == Key::Down ? 1 : -1));
    return true;
}

void DropDown::OnDisabled() {
    Control::OnDisabled();
    Close();
}

}  // namespace scorvex::engine
