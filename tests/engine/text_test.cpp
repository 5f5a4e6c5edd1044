/*
 * Checks how markup becomes styled spans and how shaped text is laid out in a frame. Shape()
 * parses a string and shapes it in the Play font at size 20, and the layout tests place the result
 * and read its lines, bounds, scale and glyphs. Widths are measured with the same font first
 * instead of being written down, while heights follow from the font sizes.
 */
#include "base/text.h"

#include <gmock/gmock.h>

#include "engine/text/text_layout.h"

namespace scorvex::engine {
namespace {

using testing::ElementsAre;

ShapedText Shape(std::string_view markup) { return {ParseMarkup(markup), {"Play", 20, false, 1}}; }

// Lines are given as UTF-16 positions, so the text is cut in UTF-16 and converted back afterwards;
// the same positions in UTF-8 would split Cyrillic letters.
std::vector<std::string> LinesOf(std::string_view text, const TextFrame& frame) {
    std::vector<std::string> lines;
    for (const PlacedLine& line : Shape(text).Place(frame).Lines) {
        lines.push_back(ToUtf8(ToUtf16(text).substr(line.Start, line.End - line.Start)));
    }
    return lines;
}

TEST(Markup, TagsNest) {
    const StyledText text = ParseMarkup("a<COLOR=#FF0000>b<size=40><b>c</b><color=blue>d</color></size>e</color>f");
    EXPECT_EQ(text.Characters, u"abcdef");
    std::vector<std::string> styles;
    for (const TextSpan& span : text.Spans) {
        // Each entry is red, size and boldness, with -1 and 0 where the span sets no colour or
        // size. Closing a tag brings back the outer style: e is red again after the blue d.
        styles.push_back(fmt::format("{} {} {}", span.Color ? span.Color->R : -1, span.Size.value_or(0), span.Bold));
    }
    EXPECT_THAT(styles, ElementsAre("-1 0 false", "1 0 false", "1 40 true", "0 40 false", "1 0 false", "-1 0 false"));
}

TEST(Markup, WhatIsNoTagIsShown) {
    for (const char* text : {"1 < 2 > 0", "</b>", "<color=nope>", "<size=-3>", "<size=nan>", "<size=>", "<b", "<>"}) {
        EXPECT_EQ(ToUtf8(ParseMarkup(text).Characters), text);
    }
    const std::string name = "<size=999><b>Boss<\u2060";
    EXPECT_EQ(ToUtf8(ParseMarkup("<b>" + EscapeMarkup(name) + "</b>").Characters), name);
}

TEST(TextLayout, WrapsAtWordsAndBreaks) {
    // The width leaves no room for the space after the second word, yet that space stays on the
    // first line: spaces at a line's end do not count.
    const float width = Shape("один два").Measure().X;
    EXPECT_THAT(LinesOf("один два три\n\nfour\n", {.Size{width, Unlimited}, .Wrap = true}),
                ElementsAre("один два ", "три", "", "four", ""));
    EXPECT_THAT(LinesOf("000000000", {.Size{Shape("0000").Measure().X, Unlimited}, .Wrap = true}),
                ElementsAre("0000", "0000", "0"));
    // Even a frame narrower than a letter takes one letter a line.
    EXPECT_THAT(LinesOf("ab", {.Size{1, 1}, .Wrap = true}), ElementsAre("a", "b"));
    EXPECT_EQ(Shape("a\n<size=50>b</size>").Measure().Y, 70);
}

TEST(TextLayout, Aligns) {
    const ShapedText text = Shape("Boss ");
    const Rect line = text.Place({.Size{200, 100}, .Alignment{1, 0.5f}}).Lines[0].Bounds;
    EXPECT_NEAR(line.Max.X, 200, 0.01);
    EXPECT_NEAR(line.Width(), Shape("Boss").Measure().X, 0.01);
    EXPECT_EQ(line.Center().Y, 50);
}

TEST(TextLayout, ShrinksAndThenCuts) {
    const ShapedText text = Shape("Training complete");
    const float width = text.Measure().X;
    const auto place = [&](float part) {
        return text.Place({.Size{width * part, 20}, .MinScale = 0.5f, .Ellipsis = true});
    };
    EXPECT_EQ(place(1).Scale, 1);
    EXPECT_NEAR(place(0.7f).Scale, 0.7, 0.01);
    EXPECT_FALSE(place(0.7f).IsCut);
    // Fitting would need a scale of 0.3, below the least of 0.5, so the text is cut.
    EXPECT_TRUE(place(0.3f).IsCut);
    EXPECT_LE(place(0.3f).Lines[0].Bounds.Max.X, width * 0.3f);

    // A wrapped text shrinks rather than split a word, and loses its last lines when nothing helps.
    const float word = Shape("Тренировка").Measure().X;
    EXPECT_EQ(Shape("Тренировка").Place({.Size{word * 0.9f, 100}, .Wrap = true, .MinScale = 0.5f}).Lines.size(), 1u);
    // Lines are 20 high, so two fit into 45 and a third does not.
    const PlacedText cut = Shape("a\nb\nc\nd").Place({.Size{100, 45}, .Wrap = true, .Ellipsis = true});
    EXPECT_EQ(cut.Lines.size(), 2u);
    EXPECT_TRUE(cut.IsCut);
}

TEST(TextLayout, KernsAndFallsBackToOtherFonts) {
    EXPECT_LT(Shape("AV").Measure().X, Shape("A").Measure().X + Shape("V").Measure().X);

    const PlacedText placed = Shape("AЯאב").Place({});
    ASSERT_EQ(placed.Glyphs.size(), 4u);
    EXPECT_EQ(placed.Glyphs[1].Face->Family(), "Play");
    EXPECT_NE(placed.Glyphs[2].Face->Family(), "Play");
    // Glyph 0 is a font's sign for a missing character.
    EXPECT_NE(placed.Glyphs[2].Id, 0u);
    EXPECT_EQ(placed.Glyphs[2].Cluster, 3u) << "Hebrew runs from right to left";
}

}  // namespace
}  // namespace scorvex::engine
