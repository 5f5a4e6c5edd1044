/*
 * Turns a folder of sources into the entries of asset bundles. The bundle list is read first and
 * fixes which bundles there are. Then each source, in sorted order, is passed on as written or, if
 * it is a recipe, expanded into several sources by a composer. Both kinds go through one step that
 * derives the key, refuses a second asset with that key and picks the bundle. Aliases follow,
 * since they look up finished entries, and sorting comes last because aliases are appended at the
 * end. Bad content ends the whole read with an exception, so no partial result is returned.
 */
#include "tools/content/assets/asset_sources.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

#include <fmt/format.h>

#include "base/text.h"
#include "engine/device/files.h"
#include "engine/templates/setting.h"
#include "engine/templates/theme.h"
#include "tools/content/assets/battle_maps.h"
#include "tools/content/assets/compositions.h"
#include "tools/content/assets/controllers.h"
#include "tools/content/assets/figures.h"
#include "tools/content/assets/tables.h"
#include "tools/content/assets/weapons.h"

namespace scorvex::content {
namespace {

namespace fs = std::filesystem;
using engine::ContentException;
using engine::Setting;

// Files with this ending and those of the next lines are recipes, which are expanded and do not
// become assets themselves. They are matched against the path as it is spelt, while `KeyOf` lowers
// the path first.
constexpr std::string_view CompositionEnding = ".pictures.yaml";
constexpr std::string_view TableEnding = ".table.yaml";
constexpr std::string_view FigureEnding = ".figures.yaml";
constexpr std::string_view MapsEnding = ".maps.yaml";
constexpr std::string_view ControllersEnding = ".controllers.yaml";
constexpr std::string_view BundleList = "bundles.yaml";
/// Names that the game loads as they stand, each of another source's asset.
constexpr std::string_view AliasList = "aliases.yaml";
/// How sources are named wherever the checkout lies, since their names go into the bundles.
constexpr std::string_view SourceFolder = "content/assets/";
/// Takes whatever the list does not mention.
constexpr std::string_view CommonBundle = "common";

/// The ending of a source file and the extension of its asset; the first match counts.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> Extensions{{
    {".svg", ".png"},
    {".sound.yaml", ".wav"},
    {".comic.yaml", ".mp4"},
    {".anim.yaml", ".anim"},
    {".controller.yaml", ".controller"},
    {".asset.yaml", ".asset"},
    {".yaml", ".prefab"},
}};

// Gives the key under which a source's asset is stored: lower case, under "assets/", with the
// asset's extension. For example "Battle/Tile.svg" becomes "assets/battle/tile.png". `shownAs`
// serves only the error text.
std::string KeyOf(const std::string& path, const std::string& shownAs) {
    const std::string key = "assets/" + ToLower(path);
    // The theme keeps its key as it is, so this comes before the endings are tried.
    if (key == engine::Theme::Key) return key;
    for (const auto& [ending, extension] : Extensions) {
        // ".yaml" also matches every longer ending in the table and therefore stands last:
        // "Hit.sound.yaml" becomes "assets/hit.wav" and not "assets/hit.sound.prefab".
        if (key.ends_with(ending)) return key.substr(0, key.size() - ending.size()).append(extension);
    }
    throw ContentException(shownAs + ": an asset is an .svg or a .yaml file");
}

// Returns paths relative to `folder`. They are sorted because a directory is walked in no fixed
// order, and the order decides which of two clashing sources an error blames.
std::vector<std::string> ListSources(const fs::path& folder) {
    std::vector<std::string> paths;
    // The iterator is held by name, as the loop has to tell it which folders not to enter.
    for (auto entry = fs::recursive_directory_iterator(folder); entry != fs::end(entry); ++entry) {
        const std::string name = entry->path().filename();
        const std::string path = entry->path().lexically_relative(folder);
        if (name.starts_with('_') || name.starts_with('.')) {
            // Keeps the walk out of a folder that is left out, with all that lies in it. For a
            // plain file it has no effect.
            entry.disable_recursion_pending();
        } else if (entry->is_regular_file() && path != BundleList && path != AliasList) {
            // Only the two lists at the top are held back, since the whole relative path is
            // compared. A file of the same name in a subfolder is an ordinary source.
            paths.push_back(path);
        }
    }
    std::ranges::sort(paths);
    return paths;
}

/// Says which bundle takes the files of which folders. The deepest folder that is listed decides.
class BundlePlan {
public:
    explicit BundlePlan(const fs::path& file) {
        // Without a list there is just the common bundle, and it takes everything.
        if (!fs::exists(file)) return;
        const Setting list = Setting::Parse(engine::ReadFile(file), file);
        for (const Setting& bundle : list.Entries()) {
            if (!engine::IsSafeRelativePath(bundle.Key())) bundle.Fail("that cannot be the name of a bundle");
            // The common bundle is in `Names` from the start, so giving it folders in the list
            // must not add it again.
            if (bundle.Key() != CommonBundle) Names.push_back(bundle.Key());
            for (const Setting& folder : bundle.IsScalar() ? std::vector{bundle} : bundle.Items()) {
                // Stored as `BundleOf` looks it up, in lower case and without slashes at the ends:
                // "Battle/Maps/" is kept as "battle/maps". Two spellings that differ only in these
                // points therefore count as the same folder.
                const bool isNew = bundleByFolder_.emplace(ToLower(Trim(folder.AsText(), "/")), bundle.Key()).second;
                if (!isNew) folder.Fail("the folder is listed twice");
            }
        }
    }

    // Tries the path itself, then each folder above it. With "battle" and "battle/maps" both
    // listed, "Battle/Maps/A.svg" stops at "battle/maps". The path must be relative: it then
    // shrinks to an empty one, whereas the parent of a root is the root again and the loop would
    // not end.
    std::string BundleOf(const std::string& path) const {
        for (fs::path part = ToLower(path); !part.empty(); part = part.parent_path()) {
            if (const auto found = bundleByFolder_.find(part); found != bundleByFolder_.end()) return found->second;
        }
        return std::string(CommonBundle);
    }

    // Also the order in which the bundles are returned: the common one, then the others as listed.
    std::vector<std::string> Names{std::string(CommonBundle)};

private:
    std::map<std::string, std::string> bundleByFolder_;
};

/// Adds, beside each asset that `aliases.yaml` names, a copy under the name that the game loads it by, which may be
/// one that the sources cannot have, such as a folder that starts with "_". The copy travels in its original's bundle.
void AddAliases(const fs::path& folder, std::vector<BundleContent>& bundles) {
    const fs::path file = folder / AliasList;
    if (!fs::exists(file)) return;
    const Setting list = Setting::Parse(engine::ReadFile(file), std::string(SourceFolder) + std::string(AliasList));
    constexpr std::string_view Prefix = "Assets/";
    for (const Setting& alias : list.Entries()) {
        const std::string& name = alias.Key();
        // The prefix is matched in its exact case because its length is cut off the name below.
        // The dot is needed for comparing extensions.
        if (!name.starts_with(Prefix) || !engine::IsSafeRelativePath(name) || name.find('.') == name.npos) {
            alias.Fail("expected the asset's name as the game loads it: Assets/Folder/Name.extension");
        }
        // The alias gives its asset as a source path, so "Ui/Star.svg" is looked up as
        // "assets/ui/star.png".
        const std::string original = KeyOf(alias.AsText(), alias.Place());
        const std::string key = ToLower(name);
        if (!key.ends_with(original.substr(original.rfind('.')))) alias.Fail("the alias and its asset differ in kind");
        // The search runs through all bundles even after the original is found, because a later
        // entry may already hold the wanted name. Entries from earlier aliases are searched too,
        // so no two aliases can share a name.
        BundleContent* home = nullptr;
        const engine::BundleEntry* found = nullptr;
        for (BundleContent& bundle : bundles) {
            for (const engine::BundleEntry& entry : bundle.Entries) {
                if (entry.Key == key) alias.Fail("another asset has that name");
                if (entry.Key == original) {
                    home = &bundle;
                    found = &entry;
                }
            }
        }
        // `home` and `found` are set together. The new entry, with its copy of the bytes, is built
        // before `push_back` can move the entries that `found` points into.
        if (!found) alias.Fail(fmt::format("there is no asset '{}'", alias.AsText()));
        // Named as the alias is spelt, so that the manifest lists it so.
        home->Entries.push_back({key, found->Bytes, std::string(SourceFolder) + name.substr(Prefix.size())});
    }
}

}  // namespace

std::vector<BundleContent> ReadAssetSources(const fs::path& folder) {
    if (!fs::is_directory(folder)) throw IOException("There is no folder '" + folder.string() + "'.");
    const BundlePlan plan(folder / BundleList);
    std::vector<BundleContent> bundles;
    // Each bundle is made up front, so one that gets no source is still returned, empty.
    for (const std::string& name : plan.Names) bundles.push_back({name});

    // Maps each key to the source that took it. Since keys are in lower case, "A.svg" and "a.svg"
    // clash, as do a generated source and a written one of the same name.
    std::map<std::string, std::string> sourceByKey;
    const auto add = [&](const std::string& path, std::string bytes, const std::string& source) {
        const auto [entry, isNew] = sourceByKey.emplace(KeyOf(path, source), source);
        if (!isNew) throw ContentException(source + ": it has the same asset name as " + entry->second);
        // The search cannot fail, as `BundleOf` returns only names that are in `plan.Names`.
        const auto bundle = std::ranges::find(bundles, plan.BundleOf(path), &BundleContent::Name);
        bundle->Entries.push_back({entry->first, std::move(bytes), source});
    };
    for (const std::string& path : ListSources(folder)) {
        const std::string source = std::string(SourceFolder) + path;
        const fs::path home = fs::path(path).parent_path();
        // An asset takes its name from the last part of its source, so the note holds no folder.
        const std::string within = " (in " + fs::path(path).filename().string() + ")";
        if (path.ends_with(TableEnding) || path.ends_with(MapsEnding) || path.ends_with(ControllersEnding)) {
            const Setting recipe = Setting::Parse(engine::ReadFile(folder / path), source);
            if (IsWeaponTable(path)) CheckWeaponTable(recipe);
            const auto controllers = [&] {
                // The rig's path counts from the assets folder, while `grids` below counts from
                // the recipe's own folder.
                const Setting* rig = recipe.Find("rig");
                if (!rig) return ComposeControllers(recipe);
                // The abilities' controllers pose the fighters' rig.
                if (!engine::IsSafeRelativePath(rig->AsText()) || !fs::is_regular_file(folder / rig->AsText())) {
                    rig->Fail("there is no such file");
                }
                const Setting fighters =
                    Setting::Parse(engine::ReadFile(folder / rig->AsText()), std::string(SourceFolder) + rig->AsText());
                return ComposeAbilityControllers(recipe, fighters);
            };
            auto rows = path.ends_with(TableEnding) ? ExpandTables(recipe)
                        : path.ends_with(ControllersEnding)
                            ? controllers()
                            : BuildBattleMaps(
                                  recipe, ReadLocationGrids(folder / home / recipe.Require("grids").AsText()), folder);
            for (auto& [name, text] : rows) {
                // For a recipe "Battle/Maps/All.maps.yaml", the name "Ground/Dock.svg" gives the
                // row "Battle/Maps/Ground/Dock.svg". The names must carry an ending that `KeyOf`
                // knows.
                const std::string row = home / name;
                add(row, std::move(text), std::string(SourceFolder) + row + within);
            }
            // Without this the recipe would go on to the plain sources and become a prefab, since
            // its name ends with ".yaml" too.
            continue;
        }
        if (path.ends_with(FigureEnding)) {
            const Setting recipe = Setting::Parse(engine::ReadFile(folder / path), source);
            // Reads a file named from the assets folder. `named` is the setting that the error
            // points at.
            const auto read = [&](const fs::path& file, const Setting& named) {
                if (!engine::IsSafeRelativePath(file.string()) || !fs::is_regular_file(folder / file)) {
                    named.Fail("there is no such file");
                }
                return engine::ReadFile(folder / file);
            };
            const Setting& portraitsFile = recipe.Require("portraits");
            const Setting portraits = Setting::Parse(read(portraitsFile.AsText(), portraitsFile),
                                                     std::string(SourceFolder) + portraitsFile.AsText());
            // The portraits' pieces are named from the folder of the portraits file, not from this
            // recipe's.
            const fs::path portraitHome = fs::path(portraitsFile.AsText()).parent_path();
            std::optional<Setting> playcards;
            if (const Setting* file = recipe.Find("playcards")) {
                // The game data lies beside the assets, which only this file's own folder may reach.
                const fs::path data = folder / home / file->AsText();
                if (!fs::is_regular_file(data)) file->Fail("there is no such file");
                // The normal form drops the steps upwards, so
                // "content/assets/Figures/../../data/cards.yaml" shows as
                // "content/data/cards.yaml" in errors.
                playcards = Setting::Parse(engine::ReadFile(data), data.lexically_normal().string());
            }
            auto figures = ComposeFigures(
                recipe, read(home / recipe.Require("pieces").AsText(), recipe.Require("pieces")), portraits,
                read(portraitHome / portraits.Require("pieces").AsText(), portraits.Require("pieces")),
                playcards ? &*playcards : nullptr);
            for (auto& [name, svg] : figures.Pictures) {
                const std::string picture = home / name;
                add(picture + ".svg", std::move(svg), std::string(SourceFolder) + picture + within);
            }
            // Pictures come without an ending and are given ".svg" above; templates must bring
            // their own.
            for (auto& [name, text] : figures.Templates) {
                const std::string figure = home / name;
                add(figure, std::move(text), std::string(SourceFolder) + figure + within);
            }
            continue;
        }
        if (!path.ends_with(CompositionEnding)) {
            add(path, engine::ReadFile(folder / path), source);
            continue;
        }
        const Setting recipe = Setting::Parse(engine::ReadFile(folder / path), source);
        const Setting& pieces = recipe.Require("pieces");
        if (!fs::is_regular_file(folder / home / pieces.AsText())) pieces.Fail("there is no such file");
        for (auto& [name, svg] : ComposePictures(recipe, engine::ReadFile(folder / home / pieces.AsText()))) {
            const std::string picture = home / name;
            add(picture + ".svg", std::move(svg), std::string(SourceFolder) + picture + within);
        }
    }
    AddAliases(folder, bundles);
    for (BundleContent& bundle : bundles) std::ranges::sort(bundle.Entries, {}, &engine::BundleEntry::Key);
    return bundles;
}

// The stem is cut from the source by the length it has in the key, which drops the source's ending
// and any note after it. With the key "assets/battle/tile.png" and the source
// "content/assets/Battle/Tile.svg" the stem has 11 characters, and the result is
// "Assets/Battle/Tile.png".
std::string ManifestName(const engine::BundleEntry& entry) {
    const std::size_t stemLength = entry.Key.rfind('.') - std::string_view("assets/").size();
    return "Assets/" + entry.Source.substr(SourceFolder.size(), stemLength) + entry.Key.substr(entry.Key.rfind('.'));
}

}  // namespace scorvex::content
