#pragma once

#include <map>
#include <optional>

#include "engine/assets/asset.h"
#include "engine/math/color.h"
#include "engine/templates/setting.h"

namespace scorvex::engine {

/// The named colours and styles that all content shares. A style is a set of field values, which a component takes
/// with `style: name`.
class Theme final : public Asset {
public:
    static constexpr std::string_view Extension = ".yaml";
    static constexpr std::string_view Key = "assets/theme.yaml";

    static std::shared_ptr<Theme> Read(const Setting& setting, std::string_view key);
    /// The theme of the mounted bundles, or an empty one.
    static AssetRef<Theme> Current();

    std::optional<Color> FindColor(std::string_view name) const;
    const Setting* FindStyle(std::string_view name) const;

    /// Reads a theme colour's name or hex digits, either with an optional opacity: `gold`, `ffcc00`, `ink 60%`.
    /// "white", "black" and "clear" are known unless the theme says otherwise.
    Color ReadColor(const Setting& value) const;

private:
    std::map<std::string, Color, std::less<>> colors_{
        {"white", Color::White()}, {"black", Color::Black()}, {"clear", Color::Clear()}};
    std::map<std::string, Setting, std::less<>> styles_;
};

}  // namespace scorvex::engine
