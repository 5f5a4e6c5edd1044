/*
 * Turns each row of a set of tables into a source: a path and one line of YAML. `ExpandTables`
 * puts the row's key into the path, and `Write` walks the form recursively and puts the row's
 * value into its blanks. Without a form, `Write` prints the value alone, in the same way as
 * `WriteInline`.
 */
#include "tools/content/assets/tables.h"

#include "base/text.h"
#include "base/wire.h"
#include "engine/device/files.h"
#include "engine/templates/setting.h"

namespace scorvex::content {
namespace {

using engine::Setting;

constexpr std::string_view Blank = "$";

/// `setting` as YAML on one line, with `filling` in its blanks.
std::string Write(const Setting& setting, const Setting* filling) {
    if (setting.IsList()) {
        return "[" + Join(", ", setting.Items(), [&](const Setting& item) { return Write(item, filling); }) + "]";
    }
    if (setting.IsMap()) {
        const auto write = [&](const Setting& entry) { return ToJson(entry.Key()) + ": " + Write(entry, filling); };
        return "{" + Join(", ", setting.Entries(), write) + "}";
    }
    if (setting.IsNothing()) return "null";
    // A text is a blank when it is exactly `$`; `a$` stays as it is. The filling is written
    // without a filling of its own, so a `$` inside a row's value stays text.
    return filling && setting.AsText() == Blank ? Write(*filling, nullptr) : ToJson(setting.AsText());
}

}  // namespace

std::vector<TabledSource> ExpandTables(const Setting& tables) {
    std::vector<TabledSource> sources;
    for (const Setting& table : tables.Items()) {
        table.AllowOnly({"file", "form", "rows"});
        const Setting* form = table.Find("form");
        for (const Setting& row : table.Require("rows").Entries()) {
            std::string path = Replace(table.Require("file").AsText(), Blank, row.Key());
            if (!engine::IsSafeRelativePath(path)) row.Fail("that cannot be the name of a file");
            sources.push_back({std::move(path), form ? Write(*form, &row) : Write(row, nullptr)});
        }
    }
    return sources;
}

std::string WriteInline(const Setting& setting) { return Write(setting, nullptr); }

}  // namespace scorvex::content
