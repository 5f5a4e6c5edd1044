#pragma once

#include <string>

#include "engine/ui/controls.h"
#include "engine/ui/label.h"

namespace scorvex::engine {

/// A field to type in, with a caret, a selection and the clipboard. `Display` should lie inside a `Clip`.
class TextInput : public Control, public IDragListener {
public:
    static const RecordType& Table();

    Handle<Label> Display;
    /// Shown while the field is empty.
    OptionalHandle<Node> Placeholder;
    /// Shown while the field has the focus.
    OptionalHandle<Node> WhenFocused;
    Color SelectionColor = Color::White().WithAlpha(0.3f);
    /// In UTF-16 units; 0 for no limit. A character is never cut in half.
    int MaxLength = 0;
    bool Multiline = false;
    /// Shows dots, and lets nothing be copied.
    bool Secret = false;
    /// Takes only digits and a leading minus.
    bool WholeNumber = false;

    /// Raised for every real change, by the player or by `SetText`.
    Signal<const std::string&> Changed;
    /// Enter was pressed in a field of one line.
    Signal<const std::string&> Submitted;
    /// The field lost the focus.
    Signal<const std::string&> EditEnded;

    const std::string& Text() const { return text_; }
    void SetText(std::string_view text);

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnFocusChanged(bool focused) override;
    bool OnKey(Key key) override;
    void OnTyped(std::string_view characters) override { ReplaceSelection(characters); }

protected:
    void OnEnabled() override;
    void OnLateUpdate() override { Show(); }

private:
    bool OnShortcut(Key key);
    bool OnCaretKey(Key key);
    void ReplaceSelection(std::string_view typed);
    std::u16string Admit(std::string_view typed, const std::u16string& rest, std::size_t place) const;
    void Erase(int direction);
    void MoveCaret(std::size_t index, bool select);
    std::size_t Neighbour(int direction) const;
    std::size_t IndexAt(Vec2 screenPoint);
    const PlacedText& Placed();
    void Show();
    void ScrollToCaret();

    std::string text_;
    /// In UTF-16 units.
    std::size_t anchor_ = 0;
    std::size_t caret_ = 0;
    double caretMovedAt_ = 0;
};

}  // namespace scorvex::engine
