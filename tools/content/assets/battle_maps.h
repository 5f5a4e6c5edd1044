#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/content/assets/tables.h"

namespace scorvex::engine {
class Node;
class Setting;
}  // namespace scorvex::engine

namespace scorvex::content {

/// A location of the game data as the maps need it: its id, its grid as drawn, and where it was written.
struct LocationGrid {
    std::string Id;
    /// One text a row, one character a cell, without blanks: `.` clear, `~` unused, `#` wall, `+` cover, `O` and `o`
    /// dynamic obstacles.
    std::vector<std::string> Rows;
    /// "file:line" of the record, for failures.
    std::string Place;
};

/// Every `Location` that a `.yaml` file of the game data lists at its top, in the order of the paths.
std::vector<LocationGrid> ReadLocationGrids(const std::filesystem::path& dataFolder);

/// Makes the battle maps that a `.maps.yaml` file stands for: for every location, a scene built from its grid and the
/// table of its district, and the picture of its ground.
///
///     grids: ../../../data                  # the game data, from the file's folder
///     obstacle: {layer: World}              # what every wall and cover carries besides its look and its collider
///     districts:
///       Docks:
///         locations: [Quay]                 # each location belongs to one district
///         ground: [3B3657, 37324F]          # the paving, in turn like a chessboard
///         walls: [[2EE6C8, 1FA592, 17806F]] # top, left and right faces; one block of walls after another
///         cover: [DocksCrate]               # pictures beside the file; one cover cell after another
///         ...
///
/// A location that no district takes fails at its own line; so does a district that names no location. `shared` names
/// what the battle's scene takes beside its maps (the mouse tile, the ghost's look, the grid's look and texture, the
/// ring under a fighter, the edge shading, the shield over full cover, the tutorial's hand and look circle): sources
/// under `assets`, or names that `assets/aliases.yaml` gives; one that is missing fails at its line. Without `assets`
/// only their presence in the recipe is checked.
std::vector<TabledSource> BuildBattleMaps(const engine::Setting& recipe, const std::vector<LocationGrid>& locations,
                                          const std::filesystem::path& assets = {});

/// Whether the asset of that key is a battle map: a template right in `Battle/Maps/`.
bool IsBattleMap(std::string_view key);

/// Fails, naming `source`, when a battle map lacks what the battle looks for in it: the ground tagged "Ground" on the
/// layer "RaycastGround" with its collider, the camera on its three nodes, and on the layer "World" props that are
/// drawn and that rays hit.
void CheckBattleMap(const engine::Node& map, std::string_view source);

}  // namespace scorvex::content
