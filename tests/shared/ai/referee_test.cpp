#include "shared/ai/referee.h"

#include <gmock/gmock.h>

#include "shared/commands/execution_context.h"
#include "shared/commands/tactical/setup_commands.h"
#include "tests/support/world/battle_fixture.h"

namespace scorvex {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

// Two gangs: the rats by their fighters, and the line by its fighter and by an outfit that a rat may wear.
constexpr auto Gangs = R"(
PlaycardSkinTemplate: [{Id: RatSkin, IsDefault: true}, {Id: LineSkin, IsDefault: true}, {Id: CaptainSkin}]
PlaycardTemplate:
  - {Id: Ivan, Skins: [RatSkin, CaptainSkin]}
  - {Id: Bob, Skins: RatSkin}
  - {Id: Tom, Skins: RatSkin}
  - {Id: Jim, Skins: LineSkin}
PlaycardSkinSet:
  - {Id: Rats, Playcards: [Ivan, Bob, Tom], Skins: RatSkin, TwoSkinBonuses: {Id: RatPair}, ThreeSkinBonuses: {Id: RatTrio},
     FourSkinBonuses: {Id: RatCrowd}}
  - {Id: Line, Playcards: Jim, Skins: [LineSkin, CaptainSkin], TwoSkinBonuses: {Id: LinePair}}
)";

/// The gang bonuses that a squad brings into the battle: "gang size" for each.
std::vector<std::string> GangBonuses(const std::vector<SpawnPlaycardCommand>& playcards) {
    test::Battle battle{Gangs};
    std::vector<std::string> bonuses;
    const Referee::CommandExecutor record = [&](const Shared<Command>& command) {
        if (const auto* bonus = dynamic_cast<const ApplySkinSetBonusCommand*>(command.get())) {
            bonuses.push_back(fmt::format("{} {}", OrEmpty(bonus->PlaycardSkinSetId), bonus->PlaycardSkinSetSize));
        }
        // Nothing runs: only what is sent counts.
        return ExecutionResult(command, std::make_shared<ExecutionContext>(command, battle.Services, GameTime{}, ""),
                               "");
    };
    Referee::Deploy(battle.Helpers(), {.Playcards = playcards}, TeamId::Team1, record);
    return bonuses;
}

SpawnPlaycardCommand Fighter(std::string playcard, std::string skin, std::size_t items = 0) {
    SpawnPlaycardCommand spawn;
    spawn.PlaycardTemplateId = std::move(playcard);
    spawn.SkinTemplateId = std::move(skin);
    spawn.EquippedItemTemplateIds = std::make_shared<std::vector<std::string>>(items, "Boots");
    return spawn;
}

// An outfit of another gang counts its wearer there and still for his own gang, however few items he wears.
TEST(RefereeTest, AnOutfitCountsItsWearerForItsGangAndAlsoForHisOwn) {
    const auto bob = Fighter("Bob", "RatSkin");
    const auto tom = Fighter("Tom", "RatSkin");
    const auto jim = Fighter("Jim", "LineSkin");
    EXPECT_THAT(GangBonuses({Fighter("Ivan", "RatSkin"), bob, tom, jim}), ElementsAre("Rats 3"));
    EXPECT_THAT(GangBonuses({Fighter("Ivan", "CaptainSkin"), bob, tom, jim}), UnorderedElementsAre("Rats 3", "Line 2"))
        << "the outfit takes nothing away from his own gang, however few items he wears";
    EXPECT_THAT(GangBonuses({Fighter("Ivan", "CaptainSkin", 5), bob, tom, jim}),
                UnorderedElementsAre("Rats 3", "Line 2"));
    EXPECT_THAT(GangBonuses({Fighter("Ivan", "CaptainSkin"), Fighter("Bob", "CaptainSkin")}),
                UnorderedElementsAre("Rats 2", "Line 2"))
        << "one is counted once for each gang, whether by character or by outfit";
    EXPECT_THAT(GangBonuses({Fighter("Jim", "LineSkin"), bob}), ElementsAre()) << "one of a gang is no bonus";
}

}  // namespace
}  // namespace scorvex
