/*
 * Rewrites abbreviated source into the longer fields of the schemas, as text that is read as
 * numbers only later. RecordFields turns a single value into a mapping, and CompleteRecord then
 * adds what follows from the fields present, such as an owner's item, the pictures of an icon set
 * or the cells of a drawn grid. The compiler calls CompleteRecord after it applies defaults, so a
 * default counts as a written field there. Bad grid rows are collected as mistakes, while a
 * malformed amount throws.
 */
#include "tools/content/data/short_forms.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/text.h"
#include "shared/data/schema/schema.h"
#include "tools/content/data/spellings.h"

namespace scorvex::content {
namespace {

/// A schema whose records are also items, the field that holds the item, and that item's type.
struct ItemOwner {
    std::string_view Schema;
    std::string_view Type;
    std::string_view Field = "Item";
};

constexpr ItemOwner ItemOwners[] = {
    {"AmmoItemTemplate", "AmmoItem"},
    {"ArmorItemTemplate", "ArmorItem"},
    {"Buff", "BuffToken"},
    {"CarTemplate", "Car"},
    {"CaseTemplate", "Case"},
    {"LocationGang", "Gang", "GangItem"},
    {"PlaycardEquipment", "PlaycardEquipment"},
    {"PlaycardSkinTemplate", "PlaycardSkin"},
    {"PlaycardTemplate", "Playcard"},
    {"TalentTemplate", "Talent"},
    {"UpgradeTokenTemplate", "UpgradeToken"},
    {"UtilityItemTemplate", "UtilityItem"},
    {"WeaponModificationTemplate", "WeaponModification"},
    {"WeaponTemplate", "Weapon"},
};

/// The character of each `CellState`, by its number.
constexpr std::string_view CellCharacters = ".~#+Oo";

/// "[quantity or min..max] item [@chance]"
struct Amount {
    std::string Min = "1";
    std::string Max = "1";
    std::string Item;
    std::string Chance;

    static Amount Read(const std::string& text) {
        auto words = Split(text, ' ', SplitOptions::RemoveEmptyEntries);
        Amount amount;
        // A chance needs a word before it, so a lone word is read as the item.
        if (words.size() > 1 && words.back().starts_with('@')) {
            amount.Chance = words.back().substr(1);
            words.pop_back();
        }
        // For "2..5 Money" the range is 2 and 5. For "100 Money" it has one part, which serves as
        // both ends, and without a quantity it is 1.
        const auto range = words.size() == 2 ? Split(words.front(), "..") : std::vector<std::string>{"1"};
        if (words.empty() || words.size() > 2 || range.size() > 2) {
            throw FormatException(fmt::format("'{}' is not an amount such as '100 Money'.", text));
        }
        amount.Min = range.front();
        amount.Max = range.back();
        amount.Item = words.back();
        return amount;
    }
};

void ExpandAmount(std::string_view schema, const std::string& text, SourceNode& record) {
    const auto amount = Amount::Read(text);
    record.SetDefault("Item", amount.Item);
    if (schema == "ItemWithQuantity") {
        // The ends are compared as text, so 1..1 passes and 1..01 does not.
        if (amount.Min != amount.Max) throw FormatException(fmt::format("'{}' cannot be a range here.", text));
        record.SetDefault("Quantity", amount.Min);
    } else {
        record.SetDefault("QuantityMin", amount.Min);
        record.SetDefault("QuantityMax", amount.Max);
    }
    if (schema == "ItemDrop") {
        record.SetDefault("DropChance", amount.Chance.empty() ? "1" : amount.Chance);
    } else if (!amount.Chance.empty()) {
        throw FormatException(fmt::format("'{}' cannot have a chance here.", text));
    }
}

void CompleteItem(const ItemOwner& owner, SourceNode& record) {
    // A weapon Pistol that says nothing of its item gets one here, with the type Weapon and the id
    // Pistol.
    if (!record.Find(owner.Field)) record.Set({SourceNode::Shape::Mapping, record.Position, std::string(owner.Field)});
    auto& item = *record.Find(owner.Field);
    if (item.IsScalar()) item = RecordFields("ItemTemplate", item);
    if (!item.IsMapping()) return;
    item.SetDefault("Type", std::string(owner.Type));
    // An owner that has no id yet leaves the naming of its item to the compiler.
    if (const auto* id = record.Find("Id")) item.SetDefault("Id", id->Text);
}

/// `Levels` stands for the pictures of an icon set that go by a level, `Big1` to `Big10`, as the named picture with
/// the level after it. `Picture` stands for every picture of an icon set that is not given by itself.
void CompleteIconSet(std::string_view schema, SourceNode& iconSet) {
    // The first field is the Id, which is no picture.
    const auto fields = SchemaSet::All().FindByName(schema)->Fields().subspan(1);
    if (const auto* levels = iconSet.Find("Levels")) {
        // Copied before the erasure below, which would leave the pointer to the member invalid.
        auto picture = *levels;
        const std::string stem = levels->Text;
        // The compiler reports members that are not fields of the schema, so the short form must
        // go once it is read.
        std::erase_if(iconSet.Children, [](const SourceNode& member) { return member.Name == "Levels"; });
        for (const auto& field : fields) {
            const std::string_view name = field.Name;
            // Big10 has the level 10, and with the stem Icons/Gun its text becomes Icons/Gun10;
            // plain Big has no level. The minimum keeps substr from throwing on a name shorter
            // than three characters.
            const auto level = name.substr(std::min<std::size_t>(3, name.size()));
            const bool byLevel = name.starts_with("Big") && !level.empty() &&
                                 std::ranges::all_of(level, [](char c) { return c >= '0' && c <= '9'; });
            if (!byLevel || iconSet.Find(name)) continue;
            picture.Name = field.Name;
            picture.Text = stem + std::string(level);
            iconSet.Set(picture);
        }
    }
    // Handled after Levels, so that Picture fills only the fields that are still open.
    const auto* written = iconSet.Find("Picture");
    if (!written) return;
    auto picture = *written;
    std::erase_if(iconSet.Children, [](const SourceNode& member) { return member.Name == "Picture"; });
    for (const auto& field : fields) {
        picture.Name = field.Name;
        if (!iconSet.Find(field.Name)) iconSet.Set(picture);
    }
}

struct GridRow {
    std::string Cells;
    SourcePosition Position;
};

/// The rows of a block of text or of a list, without their blanks.
std::vector<GridRow> RowsOf(const SourceNode& grid) {
    std::vector<GridRow> rows;
    for (const auto& row : grid.Children) rows.push_back({row.Text, row.Position});
    auto position = grid.Position;
    for (const auto& line : Split(grid.Text, '\n')) {
        // The text of a block starts on the line below its key, so the line goes up before it is
        // used. Blank lines count too, which keeps the positions of later rows right.
        ++position.Line;
        if (!TrimView(line).empty()) rows.push_back({line, position});
    }
    for (auto& row : rows) std::erase(row.Cells, ' ');
    return rows;
}

/// A location that states its own width keeps its grid as written, in the stored form.
void CompleteGrid(SourceNode& location, Mistakes& mistakes) {
    auto* grid = location.Find("Grid");
    if (!grid || grid->IsNothing() || location.Find("Width")) return;

    const auto rows = RowsOf(*grid);
    const auto side = rows.size();
    // Each digit starts as 0. The states 0 to 5 fit in the second digit of a pair, so the first
    // stays as it is. A bad row also stays 0, but its mistake makes the compile fail.
    std::string hex(2 * side * side, '0');
    for (std::size_t y = 0; y < side; ++y) {
        const auto& [cells, position] = rows[y];
        if (cells.find_first_not_of(CellCharacters) != std::string::npos) {
            mistakes.push_back({position, fmt::format("A grid is drawn with '{}' only.", CellCharacters)});
        } else if (cells.size() != side) {
            mistakes.push_back({position, fmt::format("A grid is square: it has {} rows, but this row has {} cells.",
                                                      side, cells.size())});
        } else {
            // Stored column by column, two digits a cell.
            for (std::size_t x = 0; x < side; ++x) {
                // With 3 rows, a '#' at x 1 and y 2 is cell 1 * 3 + 2 = 5, so hex[11] becomes '2'.
                // The test of the characters above means that find succeeds here.
                hex[2 * (x * side + y) + 1] = static_cast<char>('0' + CellCharacters.find(cells[x]));
            }
        }
    }
    *grid = {SourceNode::Shape::Scalar, grid->Position, grid->Name, std::move(hex)};
    location.SetDefault("Width", std::to_string(side));
    location.SetDefault("Height", std::to_string(side));
}

}  // namespace

SourceNode RecordFields(std::string_view schema, const SourceNode& source) {
    if (source.IsMapping()) return source;
    if (!source.IsScalar()) throw FormatException(fmt::format("One {} belongs here.", schema));

    auto record = source.EmptyMapping();
    const auto& text = source.Text;
    if (schema == "ItemWithQuantity" || schema == "Reward" || schema == "ItemDrop") {
        ExpandAmount(schema, text, record);
    } else if (schema == "Icon") {
        record.SetDefault("Path", text);
        // Icons/Gun gives the name Gun. Without a slash rfind returns npos, and adding 1 wraps to
        // 0, so the whole text is the name.
        record.SetDefault("Name", text.substr(text.rfind('/') + 1));
    } else {
        record.SetDefault(schema == "Map" ? "Location" : "Id", text);
    }
    return record;
}

void CompleteRecord(std::string_view schema, SourceNode& record, Mistakes& mistakes) {
    if (schema == "Location") CompleteGrid(record, mistakes);
    if (schema.ends_with("IconSet")) CompleteIconSet(schema, record);
    for (const auto& owner : ItemOwners) {
        if (owner.Schema == schema) CompleteItem(owner, record);
    }
}

// RootRecords uses this only when there is no earlier row with a readable number to count on from.
int FirstRowId(std::string_view schema) { return schema == "CaseDropSequence" ? 0 : 1; }

}  // namespace scorvex::content
