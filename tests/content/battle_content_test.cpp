/*
 * Plays the shipped content through whole battles: maps have to start, abilities have to be
 * carried by something and to work when used or triggered, and placed things and worn bonuses have
 * to take effect. Many of the tests build a Skirmish, a small fixed fight that spawns its
 * fighters, starts and lets some turns pass before the test acts on it. A command that may be
 * turned down is first put to Refusals and runs only when that comes back empty. The battle's
 * error list is checked at the end of many fights, which catches content that misbehaves without
 * stopping anything. Chance depends on the seed, so a test that hangs on a hit or a trigger may go
 * through several seeds.
 */
#include <gmock/gmock.h>

#include "shared/events/ability_events.h"
#include "shared/events/battlefield_events.h"
#include "tests/content/shipped_battle.h"

namespace scorvex {
namespace {

using test::ShippedGameData;
using test::ShippedPlaycard;
using testing::IsEmpty;

// Puts the four cards of the starting squad on the field for a team and applies its car's bonus.
// The battle must not have been started yet; the caller does that once both sides stand.
void SpawnSquad(test::Battle& battle, TeamId team) {
    const auto& squad = *battle.Data().Global().StartingSquad;
    for (const auto& playcard : {squad.Playcard1, squad.Playcard2, squad.Playcard3, squad.Playcard4}) {
        // The spawn point is asked for again for each card, after the card before it has been
        // placed, so the grid can answer with the cells taken so far in view.
        battle.Spawn(ShippedPlaycard(playcard->Id, team, battle.Helpers().Grid.GetSpawnPoint(team)));
    }
    battle.Run(ApplyCarBonusCommand(team, squad.Car->Id));
}

TEST(BattleContent, EveryMissionAndMapStartsABattle) {
    const auto& data = ShippedGameData();
    for (const auto& map : data.GetDocuments<Map>()) {
        SCOPED_TRACE(map.Id);
        // Null for a map that is not a campaign mission. That one pointer decides below who the
        // enemies are and where the expected counts come from.
        const auto* mission = data.FindCampaignMission(map.Id);
        test::Battle battle(data, map.Id);
        SpawnSquad(battle, TeamId::Team1);
        if (mission) {
            battle.Run(SpawnNpcPlayerCommand(TeamId::Team2, map.Id));
        } else {
            // Without a mission there are no enemies of its own to spawn, so the same starting
            // squad plays the other side too.
            SpawnSquad(battle, TeamId::Team2);
        }
        battle.Run(StartGameCommand());
        for (int turn = 0; turn < 4; ++turn) battle.EndTurn();

        const auto& helpers = battle.Helpers();
        // The 4 is the number of cards that SpawnSquad places. A mission has to fill the field up
        // to its own maximum instead.
        EXPECT_EQ(helpers.Playcards.List(TeamId::Team2).Count(), mission ? mission->EnemiesMax : 4);
        EXPECT_EQ(helpers.Stuff.List().Count(),
                  mission ? mission->MaxStuffItems : data.GetMultiplayerMap(map.Id).MaxStuffItems);
        EXPECT_THAT(battle.Errors(), IsEmpty());
    }
}

// Collects the ids of the abilities that cards, weapons, stuff, effects and the common settings
// hand out, then looks up each ability of the data among them. An ability that fails here exists
// but nothing gives it to anyone.
TEST(BattleContent, SomebodyCarriesEveryAbility) {
    const auto& data = ShippedGameData();
    // The rules make this one themselves, for whoever takes a bribe.
    std::set<std::string> carried{"BribeItselfApplication"};
    const auto add = [&](const ReadOnlyList<AbilityTemplate>& abilities) {
        for (const auto& ability : abilities) carried.insert(ability.Id);
    };
    add(data.BattleSettings().CommonAbilities);
    for (const auto& playcard : data.GetDocuments<PlaycardTemplate>()) add(playcard.Abilities);
    for (const auto& weapon : data.GetDocuments<WeaponTemplate>()) add(weapon.GrantedAbilities);
    for (const auto& stuff : data.GetDocuments<StuffTemplate>()) add(stuff.Abilities);
    for (const auto& effect : data.GetDocuments<EffectTemplate>()) {
        // An effect grants at most one ability and may grant none, hence the null check in place
        // of the list that the other carriers have.
        if (effect.AbilityGranting) carried.insert(effect.AbilityGranting->Id);
    }

    // Those that are not top-level stand inside their carrier.
    for (const auto& ability : data.GetDocuments<AbilityTemplate>(true)) {
        EXPECT_TRUE(carried.contains(ability.Id)) << ability.Id;
    }
}

/// Two against two in the open, everyone wounded and short of a round, with the user of an ability to move.
struct Skirmish {
    Skirmish(SpawnPlaycardCommand user, Point foeCell, int seed = 0)
        : Battle(ShippedGameData(), "TutorialMission3", seed),
          User(Battle.Spawn(std::move(user))),
          Friend(Battle.Spawn(ShippedPlaycard("Bishop", TeamId::Team1, {9, 9}))),
          Foe(Battle.Spawn(ShippedPlaycard("Bruno", TeamId::Team2, foeCell))),
          OtherFoe(Battle.Spawn(ShippedPlaycard("President", TeamId::Team2, {11, 12}))) {
        Battle.Start();
        for (int turn = 0; turn < 4; ++turn) Battle.EndTurn();  // past every warm-up
        for (const auto& playcard : {User, Friend, Foe, OtherFoe}) {
            // The loop runs over copies of the four entities, but they are handles: Health() and
            // WeaponMagazine() lead to the state in the battle, so the change is seen there. The
            // missing points and the missing round leave healing and reloading something to
            // restore.
            playcard.Health()->HitPoints -= 20;
            if (playcard.WeaponMagazine()) --playcard.WeaponMagazine()->ShotsLeft;
        }
    }

    /// Uses the ability on the first of the likely targets that it accepts.
    bool TryUse(const AbilityTemplate& ability) {
        // Returns false without touching the battle when the command is refused, so the caller can
        // go on to another target or another distance.
        const auto attempt = [&](auto command) {
            if (!Battle.Refusals(command).empty()) return false;
            Battle.Run(std::move(command));
            return true;
        };
        switch (ability.Type) {
            case AbilityType::Self: return attempt(UseSelfAbilityCommand(User.Id(), ability.Id));
            case AbilityType::Targeted:
                // The foe comes first and the friend is tried only if the foe is refused. A
                // harmful ability therefore lands on the enemy, and one that accepts only allies
                // still finds its target.
                return attempt(UseTargetedAbilityCommand(User.Id(), ability.Id, Foe.Id())) ||
                       attempt(UseTargetedAbilityCommand(User.Id(), ability.Id, Friend.Id()));
            // The cell lies two steps from UserCell, between the user and a foe at (10, 13).
            // PlacedThingsGoOff relies on this very cell, so change both together.
            default: return attempt(UseGroundAbilityCommand(User.Id(), ability.Id, Point(10, 12)));
        }
    }

    // Being accepted is not enough: the event must also say that the use succeeded. It searches
    // the whole battle, so it also finds abilities that went off as a consequence of another one.
    bool Used(const std::string& abilityId) const {
        return std::ranges::any_of(Battle.Events<AbilityHasBeenUsedEvent>(), [&](const auto& used) {
            return used.AbilityTemplateId == abilityId && used.Successfull;
        });
    }

    // Static, so that a test can build the user's spawn command before there is a Skirmish.
    static constexpr Point UserCell{10, 10};
    // Has to stay declared above the entities. Members are initialised in the order of
    // declaration, and each entity comes from a Spawn call on this battle.
    test::Battle Battle;
    BattleEntity User, Friend, Foe, OtherFoe;
};

/// The ability has to succeed from beside its foe or from three cells away, and what it leaves has to run its course.
void ExpectUsable(const SpawnPlaycardCommand& user, const AbilityTemplate& ability) {
    SCOPED_TRACE(ability.Id);
    // Three cells away first, then next to the user at (10, 10). Each distance gets a new
    // Skirmish, so nothing carries over from a refused attempt.
    for (const auto foeCell : {Point(10, 13), Point(10, 11)}) {
        Skirmish skirmish(user, foeCell);
        // There is nothing to detonate until a charge has been planted, so the fight begins with
        // that.
        if (ability.Id == "DetonateC4") skirmish.TryUse(ShippedGameData().GetAbilityTemplate("PlantC4"));
        if (!skirmish.TryUse(ability)) continue;
        EXPECT_TRUE(skirmish.Used(ability.Id));
        // Eight turns for lasting effects to wear off; a status still present afterwards on one of
        // the three fighters checked is a failure.
        for (int turn = 0; turn < 8; ++turn) skirmish.Battle.EndTurn();
        for (const auto& playcard : {skirmish.User, skirmish.Friend, skirmish.Foe}) {
            EXPECT_EQ(playcard.StatusEffects(), EffectStatus::None) << playcard.TemplateId();
        }
        EXPECT_THAT(skirmish.Battle.Errors(), IsEmpty());
        // The first distance at which the ability is accepted settles the matter, even if the
        // checks above failed there. The failure below is reached only when both distances were
        // refused.
        return;
    }
    ADD_FAILURE() << "It cannot be used.";
}

TEST(BattleContent, EveryActiveAbilityCanBeUsed) {
    const auto& data = ShippedGameData();
    for (const auto& playcard : data.GetDocuments<PlaycardTemplate>()) {
        const auto user = ShippedPlaycard(playcard.Id, TeamId::Team1, Skirmish::UserCell);
        // Pointers to the two lists let one loop serve both without copying them. Of the weapons
        // only the first is looked at, so a card without a weapon would break this line.
        for (const auto* abilities : {&playcard.Abilities, &playcard.Weapons.front().GrantedAbilities}) {
            for (const auto& ability : *abilities) {
                if (!ability.IsPassive()) ExpectUsable(user, ability);
            }
        }
    }
    // Items are all given to one and the same card. There is no check for passive abilities here:
    // the first ability of each item's first bonus has to be one that can be used by command.
    for (const auto& item : data.GetDocuments<UtilityItemTemplate>()) {
        auto user = ShippedPlaycard("VovevAvuvi", TeamId::Team1, Skirmish::UserCell);
        user.UtilityItemTemplateId = item.Id;
        ExpectUsable(user, item.Bonuses.front().GrantedAbilities.front());
    }
}

/// A playcard or talent's passive ability fires at some point of a fight in which its owner runs, kills and dies.
bool FiresInAFight(SpawnPlaycardCommand user, const std::string& abilityId, int seed) {
    // Must be set before the Skirmish is built, since that is when the user is spawned with the
    // item.
    user.UtilityItemTemplateId = abilityId == "BagMolotov" ? "MolotovCocktail" : "Grenade";
    Skirmish fight(std::move(user), {10, 14}, seed);
    auto& battle = fight.Battle;
    // Picks the attack by whether the attacker has a ranged weapon. A refused attack is skipped,
    // so a round without a shot does not end the fight.
    const auto attack = [&](const BattleEntity& attacker, const BattleEntity& target) {
        const UseTargetedAbilityCommand command(attacker.Id(), attacker.RangedWeapon() ? "RangedAttack" : "MeleeAttack",
                                                target.Id());
        if (battle.Refusals(command).empty()) battle.Run(command);
    };
    const auto closeIn = [&](const BattleEntity& mover, Point cell) {
        const MoveCommand command(mover.Id(), cell);
        if (battle.Refusals(command).empty()) battle.Run(command);
    };

    // One hit point makes the first hit a kill, which sets off abilities that wait for one.
    fight.OtherFoe.Health()->HitPoints = 1;
    // The assignment runs from right to left, so the maximum is raised before the hit points. With
    // this many the foe outlasts the user's attacks.
    fight.Foe.Health()->HitPoints = fight.Foe.Health()->MaxHitPoints = 10'000;
    // As close to the foe as the weapon allows.
    const auto gun = fight.User.RangedWeapon();
    // The foe stands at (10, 14). A gun with a minimal range of 2 sends the user to (7, 14), three
    // cells off; a melee fighter goes to (11, 13), which touches both the foe and the other foe at
    // (11, 12).
    closeIn(fight.User, gun ? Point(9 - gun->MinimalAttackRange, 14) : Point(11, 13));
    attack(fight.User, fight.OtherFoe);
    // Each round is one turn of the foe and one of the user. It stops early when the user dies,
    // which is itself one of the triggers wanted.
    for (int round = 0; round < 12 && fight.User.IsAlive(); ++round) {
        battle.EndTurn();
        // Refilled each round so that the foe never has to stop for ammunition.
        fight.Foe.WeaponMagazine()->ShotsLeft = 2;
        if (round == 0) battle.Run(UseTargetedAbilityCommand(fight.Foe.Id(), "BaneActive", fight.User.Id()));
        attack(fight.Foe, fight.User);
        battle.EndTurn();
        if (fight.User.IsAlive()) attack(fight.User, fight.Foe);
    }
    EXPECT_THAT(battle.Errors(), IsEmpty());
    // Read after the fight and possibly after the owner's death, so an ability that fires on dying
    // counts as well.
    return fight.User.GetAbility(abilityId)->UseCount > 0;
}

TEST(BattleContent, EveryPassiveAbilityFires) {
    // These two wait for something that the fight does not bring.
    std::set<std::string> tried{"DonutsOverwatchRenewer", "DecreaseEffectDuration"};
    const auto expectFires = [&](const SpawnPlaycardCommand& user, const AbilityTemplate& ability) {
        // The insert does two jobs: it skips the ids put in beforehand, and it lets an ability
        // shared by several cards be fought over only once, with the first card that has it.
        if (!ability.IsPassive() || !tried.insert(ability.Id).second) return;
        // The second fight takes place only if the ability stayed silent in the first.
        EXPECT_TRUE(FiresInAFight(user, ability.Id, 0) || FiresInAFight(user, ability.Id, 1)) << ability.Id;
    };
    for (const auto& playcard : ShippedGameData().GetDocuments<PlaycardTemplate>()) {
        for (const auto& ability : playcard.Abilities) {
            expectFires(ShippedPlaycard(playcard.Id, TeamId::Team1, Skirmish::UserCell), ability);
        }
    }
    for (const auto& talent : ShippedGameData().GetDocuments<TalentTemplate>()) {
        auto user = ShippedPlaycard("Bishop", TeamId::Team1, Skirmish::UserCell);
        user.TalentTemplateIds = std::make_shared<std::vector<std::string>>(1, talent.Id);
        expectFires(user, talent.GrantedAbilities.front());
    }
}

TEST(BattleContent, EveryAbilityThatFiresByItselfHasALookOfItsOwn) {
    // Without one, each use plays the plain look and warns that the ability's look was not found; a last word is
    // shown by the death that it comes with.
    std::vector<std::string> plain;
    for (const auto& ability : ShippedGameData().GetDocuments<AbilityTemplate>()) {
        if (ability.IsPassive() && !ability.Prefab && ability.Id != "LastWord") plain.push_back(ability.Id);
    }
    // Gathering the ids first makes one failure list all of them, not just the first.
    EXPECT_THAT(plain, IsEmpty());
}

TEST(BattleContent, TheNightShiftFiresAtEveryoneWhoMoves) {
    Skirmish fight(ShippedPlaycard("Pigzby", TeamId::Team1, Skirmish::UserCell), {10, 13});
    ASSERT_TRUE(fight.TryUse(ShippedGameData().GetAbilityTemplate("DonutsOverwatch")));
    fight.Battle.EndTurn();
    // Both enemies take a single step in the same turn, and each step has to draw one shot, which
    // gives the count of 2 below.
    fight.Battle.Run(MoveCommand(fight.Foe.Id(), Point(9, 13)));
    fight.Battle.Run(MoveCommand(fight.OtherFoe.Id(), Point(12, 12)));
    EXPECT_EQ(fight.User.RangedWeapon()->AttacksCount, 2);
}

// The same shot is put on an ordinary card and on one with the thick skull. After the victim's own
// turn the first is still silenced and the second no longer is.
TEST(BattleContent, AThickSkullShakesOffAStatusATurnSooner) {
    const auto statusAfterItsTurn = [](const std::string& playcardId) {
        for (int seed = 0; seed < 20; ++seed) {
            test::Battle battle(ShippedGameData(), "TutorialMission3", seed);
            const auto victim = battle.Spawn(ShippedPlaycard(playcardId, TeamId::Team1, {10, 10}));
            const auto sniper = battle.Spawn(ShippedPlaycard("Moth", TeamId::Team2, {10, 14}));
            battle.Start();
            // Goes on until at least four turns have passed and it is the sniper's team that
            // moves. If Team1 is to move after the fourth, a fifth turn is ended.
            for (int turn = 0; turn < 4 || battle.TeamOnTurn() != TeamId::Team2; ++turn) battle.EndTurn();
            battle.Run(UseTargetedAbilityCommand(sniper.Id(), "CuttingWings", victim.Id()));
            if (victim.StatusEffects() != EffectStatus::Silenced) continue;  // a miss
            // The first call ends the sniper's turn, the second that of the victim.
            battle.EndTurn();
            battle.EndTurn();
            EXPECT_THAT(battle.Errors(), IsEmpty());
            return victim.StatusEffects();
        }
        ADD_FAILURE() << "The shot never hit " << playcardId;
        // None is also what the second card is expected to give, so only the failure added above
        // tells a shot that never hit from a status shaken off.
        return EffectStatus::None;
    };
    EXPECT_EQ(statusAfterItsTurn("Ludmila"), EffectStatus::Silenced);
    EXPECT_EQ(statusAfterItsTurn("Brakeman"), EffectStatus::None);
}

TEST(BattleContent, PlacedThingsGoOff) {
    for (const std::string item : {"AntipersonnelMine", "Trap"}) {
        SCOPED_TRACE(item);
        auto user = ShippedPlaycard("Bishop", TeamId::Team1, Skirmish::UserCell);
        user.UtilityItemTemplateId = item;
        Skirmish fight(user, {10, 14});
        ASSERT_TRUE(fight.TryUse(ShippedGameData().GetUtilityItemTemplate(item).Bonuses[0].GrantedAbilities[0]));
        // Taken after the thing is placed and before the foe moves, so the loss can only come from
        // what happens after that.
        const auto before = fight.Foe.Health()->HitPoints;
        fight.Battle.EndTurn();
        fight.Battle.Run(MoveCommand(fight.Foe.Id(), Point(10, 12)));
        EXPECT_LT(fight.Foe.Health()->HitPoints, before);
        // The thing has to be used up by going off, and only once.
        EXPECT_EQ(fight.Battle.Events<EntitySummonLostEvent>().size(), 1u);
    }

    Skirmish fight(ShippedPlaycard("Tinker", TeamId::Team1, Skirmish::UserCell), {10, 14});
    const auto barrel = fight.Battle.SpawnStuff("GasBarrel", {12, 13});
    const auto before = fight.Foe.Health()->HitPoints;
    fight.TryUse(ShippedGameData().GetAbilityTemplate("PlantC4"));
    fight.TryUse(ShippedGameData().GetAbilityTemplate("DetonateC4"));
    EXPECT_TRUE(barrel.IsDead());
    // A chain is expected: the charge goes off, sets off the barrel, and the foe is hurt. The
    // results of the two TryUse calls are not looked at, because these events prove more.
    EXPECT_TRUE(fight.Used("C4Explosion") && fight.Used("BarrelExplosion"));
    EXPECT_LT(fight.Foe.Health()->HitPoints, before);
    EXPECT_THAT(fight.Battle.Errors(), IsEmpty());
}

TEST(BattleContent, EveryBonusCanBeWorn) {
    const auto& data = ShippedGameData();
    const auto idsOf = [](const auto& records) {
        auto ids = std::make_shared<std::vector<std::string>>();
        for (const auto& record : records) ids->push_back(record.Id);
        return ids;
    };
    test::Battle battle(data, "TutorialMission1");
    int column = 0;
    // One member of each tribe stands in row 0, a column apart, wearing all the equipment and all
    // the weapon modifications at once.
    for (const auto& tribe : data.GetDocuments<PlaycardSkinSet>()) {
        auto member = ShippedPlaycard(tribe.Playcards.front().Id, TeamId::Team1, {column, 0});
        member.ArmorItemTemplateId = data.GetDocuments<ArmorItemTemplate>()[column % 3].Id;
        // The column moves on only here, after the cell and the armour have used it. The fifth
        // member, at column 4, takes record 1 of both lists. Both need at least three records.
        member.AmmoItemTemplateId = data.GetDocuments<AmmoItemTemplate>()[column++ % 3].Id;
        member.EquippedItemTemplateIds = idsOf(data.GetDocuments<PlaycardEquipment>());
        member.RangedWeaponModificationTemplateIds = idsOf(data.GetDocuments<WeaponModificationTemplate>());
        battle.Spawn(member);
        for (const int size : {2, 3, 4}) battle.Run(ApplySkinSetBonusCommand(TeamId::Team1, tribe.Id, size));
    }
    for (const auto& car : data.GetDocuments<CarTemplate>()) battle.Run(ApplyCarBonusCommand(TeamId::Team1, car.Id));
    battle.Spawn(ShippedPlaycard("Thug", TeamId::Team2, {10, 18}));
    battle.Start();

    for (const auto& playcard : battle.Helpers().Playcards.List(TeamId::Team1)) {
        for (const auto& ability : *playcard.Abilities()) {
            const auto provider = ability->ProvidedBy->Type;
            if (provider != IdentityType::Car && provider != IdentityType::SkinSet) continue;
            // Bonuses of cars and skin sets have to fire exactly once by the time the battle has
            // started. Abilities from other providers are left out.
            EXPECT_EQ(ability->UseCount, 1) << ability->TemplateId;
        }
    }
    EXPECT_THAT(battle.Errors(), IsEmpty());
}

}  // namespace
}  // namespace scorvex
