#pragma once

#include <string_view>

namespace scorvex::engine {
class Setting;
}

namespace scorvex::content {

/// Whether a `.table.yaml` file at `path` (from the assets folder) is the table of the weapons' templates.
bool IsWeaponTable(std::string_view path);

/// Fails at the row's line on a weapon whose class is unknown, that has no picture under `/Model`, or that lacks the
/// `/Muzzle` or the `/ShellHolder` that its class fires from:
///
///     - file: $.yaml
///       rows:
///         Pistol: {/Model: {SpriteRenderer: {...}}, /Muzzle: {position: [0, 0.1, 0.16]}, /ShellHolder: {}}
void CheckWeaponTable(const engine::Setting& tables);

}  // namespace scorvex::content
