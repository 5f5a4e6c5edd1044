#pragma once

#include <cstdint>
#include <string>

#include "base/text.h"
#include "client/ui/framework/canvas_element.h"
#include "client/ui/resources/resources.h"
#include "client/ui/resources/sprite_data.h"
#include "client/ui/widgets/ui_data.h"
#include "engine/ui/box.h"
#include "engine/ui/label.h"

namespace scorvex {

/// A label with a ladder of font sizes, which a template picks by `fontSizeStyle: Big`. Bind fields as
/// `engine::Label`, so that a layout may use either.
class UiText : public engine::Label {
public:
    enum class FontSizeStyle : std::uint8_t { HugeHeader, HugeNumbers, Huge, Big, Middle, Small, UltraSmall };

    static const RecordType& Table();

    static int GetSizeByEnum(FontSizeStyle style);
    /// Of two that are equally near, the larger.
    static FontSizeStyle FindNearestStyle(int size);

    UiText() { UpdateFontSize(); }

    void SetFontSizeStyle(FontSizeStyle style);
    /// Sets the size that the style's name stands for; a name that is none of them fails.
    void UpdateFontSize();
    bool ReadShorthand(std::string_view key, const engine::Setting& value) override;

    /// A missing text shows as none. In upper case the text itself is kept in capitals, so that it reads back as
    /// it shows.
    void SetText(const scorvex::Text& text);
    bool IsUpperCase() const { return isUpperCase_; }
    /// Writes the text again; turning it off leaves the capitals.
    void SetIsUpperCase(bool isUpperCase);

    /// The picture that a button offers beside this text as its content.
    UiSpriteData SpriteData;

private:
    /// What the layout sets; the text that it gives is kept as it is written.
    bool isUpperCase_ = false;
    /// The name of a `FontSizeStyle`, as the layout gives it.
    std::string fontSizeStyle_ = "Middle";
};
SCORVEX_ENUM(UiText::FontSizeStyle, HugeHeader, HugeNumbers, Huge, Big, Middle, Small, UltraSmall)

struct UiSimpleTabData : UiData {
    Text Title;
    bool ActiveState = false;
};

/// A text with its own surroundings, which are shown and hidden with it.
class UiLabel : public engine::Component {
public:
    static const RecordType& Table();

    void SetText(std::string text) { TextComponent->Text = std::move(text); }
    /// Shows the title of a `UiSimpleTabData`.
    void SetData(const UiDataRef& data);

    engine::Handle<engine::Label> TextComponent;
};

struct UiIconLabelData : UiData {
    std::string IconPath;
    engine::Color IconColor;
    std::string Text;
    engine::Color TextColor;
    /// Shown in place of the text, unless it is zero.
    float TextValue = 0;
};

/// An icon beside a text or a number. Its record is a `UiIconLabelData`.
class UiIconLabel : public UiCanvasElement, public IUiDataAccepter {
public:
    static const RecordType& Table();

    void SetSprite(PictureRef sprite);
    void SetText(std::string text) { TextComponent->Text = std::move(text); }
    /// Shows the magnitude, and the minus sign as a node of its own.
    void SetValue(float value);
    void SetIconColor(engine::Color color) { IconImageComponent->Color = color; }
    void SetTextColor(engine::Color color) { TextComponent->Color = color; }
    /// Not offered by this label: always fails.
    [[noreturn]] void ManualUpdate() { throw NotImplementedException(); }

    engine::OptionalHandle<engine::Image> IconImageComponent;
    engine::Handle<engine::Label> TextComponent;
    engine::OptionalHandle<engine::Node> MinusTextComponent;

protected:
    void OnDataUpdated() override;
};

/// A bar with the text "3/10". It shows progress by the width of a box, the fill of a graphic, or both.
class UiLineProgress : public engine::Component {
public:
    static const RecordType& Table();

    float CurrentValue() const { return currentValue_; }
    float MaximumValue() const { return maximumValue_; }
    void SetCurrentValue(float value);
    /// Fails for 0.
    void SetMaximumValue(float value);
    void UpdateValues();

    std::string Delimiter = "/";

protected:
    void OnFirstFrame() override;

private:
    engine::OptionalHandle<engine::Box> progressLine_;
    engine::OptionalHandle<engine::Graphic> progressImage_;
    engine::Handle<engine::Label> progressText_;
    float currentValue_ = 0;
    float maximumValue_ = 1;
};

}  // namespace scorvex
