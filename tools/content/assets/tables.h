#pragma once

#include <string>
#include <vector>

namespace scorvex::engine {
class Setting;
}

namespace scorvex::content {

struct TabledSource {
    std::string Path;
    std::string Text;
};

/// Makes the sources that a `.table.yaml` file stands for, each a row of one of its tables:
///
///     - file: Music/$SoundEvent.asset.yaml     # `$` is the row's name
///       form: {SoundEvent: {sounds: $}}        # `$` is the row's value; without a form, the value is the whole file
///       rows: {CityMusic: [...], WinMusic: [...]}
std::vector<TabledSource> ExpandTables(const engine::Setting& tables);

/// `setting` as YAML on one line.
std::string WriteInline(const engine::Setting& setting);

}  // namespace scorvex::content
