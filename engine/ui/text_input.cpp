/*
 * Edits a text kept as UTF-8, while the caret and the anchor, the selection's other end, are
 * indices into its UTF-16 form. Typing, pasting and erasing go through `ReplaceSelection`, which
 * filters what comes in with `Admit`, stores the result and then calls `MoveCaret`. That brings
 * the caret to a valid place and calls `Show`, which copies the state to the label. `text_` must
 * be stored before the caret moves, as the caret is limited by it.
 */
#include "engine/ui/text_input.h"

#include "base/text.h"
#include "engine/core/time.h"
#include "engine/device/device.h"
#include "engine/ui/ui_system.h"

namespace scorvex::engine {
namespace {

// Half a blink: the caret is lit this long, then dark as long.
constexpr double BlinkSeconds = 0.53;
/// Keeps the caret clear of the clip.
constexpr float CaretMargin = 4;

// The second unit of a surrogate pair; an index that points at it would split a character.
bool IsSecondHalf(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

/// The scroll along one axis that moves least, shows `low`..`high` in 0..`view` and leaves no gap beside the text.
float Reveal(float scroll, float low, float high, float textLow, float textHigh, float view) {
    // For a text of 0..250 in a view of 100 the scroll stays within -150..0; a text shorter than
    // the view stays at 0.
    scroll = std::min(std::max(scroll, std::min(view - textHigh, 0.0f)), std::max(-textLow, 0.0f));
    // With that text and a caret at 180..182, a scroll of 0 becomes 100 - 182 = -82. If the range
    // is larger than the view, its low end wins.
    return std::max(std::min(scroll, view - high), -low);
}

}  // namespace

void TextInput::SetText(std::string_view text) {
    // Compared after filtering, so a text that differs only in what is not admitted raises
    // nothing.
    std::string admitted = ToUtf8(Admit(text, {}, 0));
    if (admitted == text_) return;
    text_ = std::move(admitted);
    MoveCaret(Utf16Length(text_), false);
    // A copy is raised, since a listener may set the text again while others still read it.
    Changed.Raise(std::string(text_));
}

void TextInput::OnEnabled() {
    Display->Markup = false;
    Display->MinScale = 1;
    Display->Ellipsis = false;
    Display->Wrap = Multiline;
    Show();
}

// Editing

/// What is left of `typed` when it goes into `rest` at `place`.
std::u16string TextInput::Admit(std::string_view typed, const std::u16string& rest, std::size_t place) const {
    std::u16string admitted;
    for (const char32_t character : ToUtf32(typed)) {
        if (IsControl(character) && !(Multiline && character == '\n')) continue;
        const bool atStart = place == 0 && admitted.empty();
        // Nothing may come before a minus that stays in the text.
        if (WholeNumber && atStart && rest.starts_with(u'-')) break;
        // A minus counts only as the very first character: "-5" typed at the start is kept, while
        // "5-3" becomes "53".
        if (WholeNumber && !IsAsciiDigit(character) && !(atStart && character == '-')) continue;

        const std::u16string units = ToUtf16(ToUtf8(std::u32string_view(&character, 1)));
        // Stops at the first character that does not fit instead of trying later ones. With a
        // limit of 5 and 4 units taken, an emoji of two units ends it.
        if (MaxLength > 0 && std::cmp_greater(rest.size() + admitted.size() + units.size(), MaxLength)) break;
        admitted += units;
    }
    return admitted;
}

void TextInput::ReplaceSelection(std::string_view typed) {
    std::u16string units = ToUtf16(text_);
    const auto [first, last] = std::minmax({std::min(anchor_, units.size()), std::min(caret_, units.size())});
    // Erased before `Admit` runs, so that the selection's own length is free for what replaces it.
    units.erase(first, last - first);
    const std::u16string admitted = Admit(typed, units, first);
    // When nothing typed is admitted the selection stays; only an empty `typed` means to delete
    // it.
    if (admitted.empty() && !typed.empty()) return;

    const std::string before = std::exchange(text_, ToUtf8(units.insert(first, admitted)));
    MoveCaret(first + admitted.size(), false);
    if (text_ != before) Changed.Raise(std::string(text_));
}

void TextInput::Erase(int direction) {
    // Moving the caret alone leaves the anchor behind and so selects one character, which is then
    // deleted. At the end of the text both stay equal and nothing goes.
    if (anchor_ == caret_) caret_ = Neighbour(direction);
    ReplaceSelection({});
}

std::size_t TextInput::Neighbour(int direction) const {
    const std::u16string units = ToUtf16(text_);
    std::size_t index = std::min(caret_, units.size());
    do {
        if (index == (direction < 0 ? 0 : units.size())) break;
        // Steps over a whole pair: from behind an emoji at units 1 and 2, going left passes 2 and
        // stops at 1. Reading at the text's full length gives the terminating zero, which ends the
        // loop.
        index = direction < 0 ? index - 1 : index + 1;
    } while (IsSecondHalf(units[index]));
    return index;
}

void TextInput::MoveCaret(std::size_t index, bool select) {
    const std::u16string units = ToUtf16(text_);
    caret_ = std::min(index, units.size());
    if (IsSecondHalf(units[caret_])) --caret_;
    if (!select) anchor_ = caret_;
    // Starts the blink anew, so the caret is lit right after it moves.
    caretMovedAt_ = Time::UnscaledNow();
    Show();
}

// Input

void TextInput::OnPointerDown(const PointerEvent& event) {
    if (Accepts(event)) MoveCaret(IndexAt(event.Position), Input::Current().IsShiftHeld());
}

void TextInput::OnDrag(const PointerEvent& event) {
    if (Accepts(event)) MoveCaret(IndexAt(event.Position), true);
}

void TextInput::OnFocusChanged(bool focused) {
    // Puts the caret at the end and drops the selection, both on gaining and on losing the focus.
    MoveCaret(Utf16Length(text_), false);
    if (!focused) EditEnded.Raise(std::string(text_));
}

bool TextInput::OnKey(Key key) {
    if (Input::Current().IsControlHeld() && OnShortcut(key)) return true;
    if (key == Key::Backspace || key == Key::Delete) {
        Erase(key == Key::Delete ? 1 : -1);
    } else if (key == Key::Enter && Multiline) {
        ReplaceSelection("\n");
    } else if (key == Key::Enter || key == Key::Back) {
        // Losing the focus raises `EditEnded` at once, so it comes before `Submitted`. Back raises
        // no `Submitted`.
        UiSystem::Current().SetFocus(nullptr);
        if (key == Key::Enter) Submitted.Raise(std::string(text_));
    } else {
        return OnCaretKey(key);
    }
    return true;
}

bool TextInput::OnShortcut(Key key) {
    if (key == Key::A) {
        anchor_ = 0;
        MoveCaret(Utf16Length(text_), true);
    } else if (key == Key::V) {
        ReplaceSelection(Device::Current().ClipboardText());
    } else if (key == Key::C || key == Key::X) {
        // The key still counts as used, though nothing is copied.
        if (Secret || anchor_ == caret_) return true;
        // `std::minmax` gives references to the two members here, so they must be read before
        // `ReplaceSelection` changes them.
        const auto [first, last] = std::minmax(anchor_, caret_);
        Device::Current().SetClipboardText(ToUtf8(ToUtf16(text_).substr(first, last - first)));
        if (key == Key::X) ReplaceSelection({});
    } else {
        return false;
    }
    return true;
}

bool TextInput::OnCaretKey(Key key) {
    const bool select = Input::Current().IsShiftHeld();
    // Without Shift, Left and Right go to the selection's edge and not one further: with 2..5
    // selected, Left goes to 2 and Right to 5.
    const bool collapses = anchor_ != caret_ && !select;
    const PlacedText& placed = Placed();
    const Rect caret = placed.CaretAt(caret_);
    const Vec2 centre = caret.Center();
    switch (key) {
        case Key::Left: MoveCaret(collapses ? std::min(anchor_, caret_) : Neighbour(-1), select); return true;
        case Key::Right: MoveCaret(collapses ? std::max(anchor_, caret_) : Neighbour(1), select); return true;
        // Y grows upwards, so a caret's height above its centre lies the line before.
        case Key::Up: MoveCaret(placed.IndexAt(centre + Vec2{0, caret.Height()}), select); return true;
        case Key::Down: MoveCaret(placed.IndexAt(centre - Vec2{0, caret.Height()}), select); return true;
        case Key::Home: MoveCaret(placed.IndexAt({-Unlimited, centre.Y}), select); return true;
        case Key::End: MoveCaret(placed.IndexAt({Unlimited, centre.Y}), select); return true;
        default: return false;
    }
}

// Showing

const PlacedText& TextInput::Placed() { return Display->Placed(Display->GetBox().Size()); }

std::size_t TextInput::IndexAt(Vec2 screenPoint) {
    const Vec2 local = Display->GetNode().InverseTransformPoint(WithZ(screenPoint)).XY();
    return Placed().IndexAt(local - Display->GetBox().Area().Min - Display->Scroll);
}

void TextInput::Show() {
    if (!Display) return;
    const bool focused = HasFocus();
    // One dot for each UTF-16 unit, not for each character, so that the indices into `text_` also
    // fit the dots.
    Display->Text = Secret ? ToUtf8(std::u16string(Utf16Length(text_), u'•')) : text_;
    if (Placeholder) Placeholder->SetActive(text_.empty());
    if (WhenFocused) WhenFocused->SetActive(focused);
    if (!focused) {
        Display->Selected.reset();
        Display->Scroll = {};
        return;
    }
    // With a cycle of 1.06 s, the caret is lit 0.3 s after it moved and dark after 0.6 s.
    const bool caretIsLit = std::fmod(Time::UnscaledNow() - caretMovedAt_, 2 * BlinkSeconds) < BlinkSeconds;
    Display->Selected = {anchor_, caret_, caretIsLit, SelectionColor};
    ScrollToCaret();
}

void TextInput::ScrollToCaret() {
    const PlacedText& placed = Placed();
    const Vec2 view = Display->GetBox().Size();
    const Rect caret = placed.CaretAt(caret_);
    // `front` and `back` need at least one placed line, even for an empty text.
    const Rect first = placed.Lines.front().Bounds;
    Vec2& scroll = Display->Scroll;
    if (Multiline) {
        scroll.Y = Reveal(scroll.Y, caret.Min.Y, caret.Max.Y, placed.Lines.back().Bounds.Min.Y, first.Max.Y, view.Y);
    } else {
        // The narrower view keeps the caret's right edge at 196 or less in a field 200 wide.
        scroll.X = Reveal(scroll.X, caret.Min.X, caret.Max.X, first.Min.X, first.Max.X, view.X - CaretMargin);
    }
}

}  // namespace scorvex::engine
