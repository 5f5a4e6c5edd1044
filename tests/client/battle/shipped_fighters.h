#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "client/battle/entities/character.h"
#include "client/battle/view/world_spawner.h"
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

    Battle battle;
    ViewFixture fixture;
    std::unique_ptr<WorldSpawner> spawner;
};

}  // namespace scorvex::test
