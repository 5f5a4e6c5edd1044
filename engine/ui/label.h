#pragma once

#include <optional>
#include <string>

#include "engine/text/text_layout.h"
#include "engine/ui/graphic.h"

namespace scorvex::engine {

/// Shows a text. One that is too large for its box shrinks, so that a long translation needs no layout of its own.
class Label : public Graphic {
public:
    /// What a text input marks, in UTF-16 units.
    struct Selection {
        std::size_t Anchor = 0;
        std::size_t Caret = 0;
        bool ShowCaret = true;
        engine::Color Color;
    };

    static const RecordType& Table();
    Label() { BlocksPointer = false; }

    std::string Text;
    /// The family of an installed font. Characters that it lacks come from other fonts.
    std::string Font = "Play";
    float FontSize = 32;
    bool Bold = false;
    bool UpperCase = false;
    /// Whether tags are read; see `ParseMarkup`.
    bool Markup = true;
    /// The height of a line, and the extra room after each letter, in font sizes.
    float LineHeight = 1.2f;
    float Tracking = 0;

    engine::Align Align = Align::Center;
    bool Wrap = false;
    /// How far the text may shrink to fit; 1 for not at all.
    float MinScale = 0.6f;
    /// Ends a text that does not fit even then with an ellipsis, instead of letting it run over.
    bool Ellipsis = true;

    engine::Color ShadowColor = Color::Clear();
    Vec2 ShadowOffset{0, -3};

    std::optional<Selection> Selected;
    /// Moves the text within the box.
    Vec2 Scroll;

    /// The glyphs in a box of that size.
    const PlacedText& Placed(Vec2 size) const;
    /// How often the text has been shaped.
    int ShapeCount() const { return shapeCount_; }

    void Draw(Painter& painter, const Rect& area) override;
    bool AddDrawnState(DrawnState& state) const override;
    float ContentWidth() const override;
    float ContentHeight(float width) const override;
    bool TakeLayoutChange() override;

private:
    const ShapedText& Shaped() const;
    void DrawGlyphs(Painter& painter, const PlacedText& placed, Vec2 origin, float scale, bool asShadow) const;
    void DrawSelection(Painter& painter, const PlacedText& placed, Vec2 origin) const;

    mutable Snapshot shapedFrom_;
    mutable ShapedText shaped_;
    mutable Vec2 naturalSize_;
    mutable int shapeCount_ = 0;
    mutable Snapshot placedFrom_;
    mutable PlacedText placed_;
    Snapshot seen_;
    RasterScale raster_;
};

}  // namespace scorvex::engine
