/*
 * Reads the colours and styles that content shares, and looks them up by name. Colours are entered
 * one by one into the theme being built, so each can refer to those above it. Styles are stored as
 * unread settings after a check that their base is already known.
 */
#include "engine/templates/theme.h"

#include "base/text.h"
#include "engine/assets/assets.h"

namespace scorvex::engine {

std::shared_ptr<Theme> Theme::Read(const Setting& setting, std::string_view) {
    setting.AllowOnly({"colors", "styles"});
    auto theme = std::make_shared<Theme>();
    // The right side is evaluated first, so `white: white 90%` starts from the built-in white and
    // then replaces it.
    for (const Setting& color : setting.EntriesOf("colors")) theme->colors_[color.Key()] = theme->ReadColor(color);
    for (const Setting& style : setting.EntriesOf("styles")) {
        // Building only on earlier styles rules out a loop.
        const Setting* base = style.Find("style");
        if (base && !theme->FindStyle(base->AsText())) base->Fail("a style can build only on one above it");
        // Stores a copy, as the parsed file need not outlive the theme.
        theme->styles_.emplace(style.Key(), style);
    }
    return theme;
}

AssetRef<Theme> Theme::Current() {
    const AssetRef<Theme> theme = Assets::Current().Load<Theme>(Key);
    return theme ? theme : std::make_shared<Theme>();
}

std::optional<Color> Theme::FindColor(std::string_view name) const {
    const auto found = colors_.find(name);
    return found == colors_.end() ? std::nullopt : std::optional(found->second);
}

const Setting* Theme::FindStyle(std::string_view name) const {
    const auto found = styles_.find(name);
    return found == styles_.end() ? nullptr : &found->second;
}

Color Theme::ReadColor(const Setting& value) const {
    const std::vector<std::string> words = Split(value.AsText(), ' ', SplitOptions::RemoveEmptyEntries);
    // A second word without a percent sign leaves this false, and the check below then refuses it.
    const bool hasOpacity = words.size() == 2 && words[1].ends_with('%');
    if (words.size() != 1 && !hasOpacity) value.Fail("expected a colour, such as gold, ffcc00 or ink 60%");

    std::optional<Color> color = FindColor(words[0]);
    // Names come first, so a theme colour whose name looks like hex digits wins.
    if (!color) color = Color::FromHex(words[0]);
    if (!color) value.Fail("the theme has no colour '" + words[0] + "'");
    // Opacity multiplies what the colour has: at an alpha of 0.5, "60%" gives 0.3. Above 100% it
    // counts as 100%. `WithText` keeps the place for a failure.
    if (hasOpacity) color->A *= Clamp01(value.WithText(TrimEnd(words[1], "%")).AsFloat() / 100);
    return *color;
}

}  // namespace scorvex::engine
