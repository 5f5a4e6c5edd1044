#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "client/battle/entities/character.h"
#include "client/battle/view/world_spawner.h"
#include "engine/ui/screen.h"
#include "shared/data/formulas/cell_state.h"
#include "tests/client/battle/fake_view.h"
#include "tests/support/world/battle_fixture.h"

namespace scorvex::test {

/// Fighters of the shipped figures, made by the view's spawner in a headless engine, on a grid of ten by ten.
class ShippedFighters : public testing::Test {
protected:
    ShippedFighters();
    ~ShippedFighters() override;

    /// Clear but for the cells given.
    void MakeGrid(std::vector<std::pair<Point, CellState>> cells);
    /// A fighter of the player's team on the cell, as the view spawns it, after its first frame.
    Character& Spawn(Point at, TeamId team = TeamId::Team1);
    /// About `seconds`, in frames of `frame`.
    void Step(float seconds, float frame);

    /// Draws the first shipped map at 1280x720, under its own camera, and finds five clear cells in a row as near its
    /// middle as there are; false when it cannot. `CloseDrawing` puts the screen back.
    bool OpenDrawing();
    /// A shipped figure on the row's cell `offset` along from its first, turned to `yaw`.
    Character& PlaceOnRow(int offset, float yaw);
    /// Leaves the picture of the frame in the build folder under screenshots/battle/.
    void Shoot(const std::string& name);
    void CloseDrawing();

    Battle battle;
    ViewFixture fixture;
    std::unique_ptr<WorldSpawner> spawner;

private:
    engine::Handle<engine::Node> drawing_;
    engine::Screen savedScreen_{};
    int row_ = -1, column_ = -1;
};

}  // namespace scorvex::test
