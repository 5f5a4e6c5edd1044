#include <gmock/gmock.h>

#include "tests/support/world/shipped_content.h"
#include "tests/support/world/strategy_fixture.h"

namespace scorvex {
namespace {

TEST(ShippedEconomy, ANewAccountHasFourFightersAndACar) {
    const test::Account account(std::shared_ptr<const GameData>(&test::ShippedGameData(), [](auto*) {}));
    EXPECT_EQ(account.Player().GangLevel, 4);
    for (const auto* id : {"Ivan", "VovevAvuvi", "Ludmila", "Bishop", "Van"}) EXPECT_EQ(account.Quantity(id), 1) << id;
}

}  // namespace
}  // namespace scorvex
