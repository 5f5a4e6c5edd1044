/*
 * Decides whether a bot should use a given ability now and at what, and issues the command if so.
 * A table links template ids to a slot and, outside the attack slots, to a rule. A rule answers
 * false when it declines and otherwise passes on the result of the command. Rules that aim at an
 * entity go through `Use`, which repeats the checks on the ability and the target; those for
 * oneself or a cell call `Issue`, which checks nothing, so `CanUse` has to be asked before them.
 */
#include "shared/ai/action_list/ai_abilities.h"

#include "base/numerics.h"
#include "shared/ai/action_list/ai_environment.h"
#include "shared/ai/playcard_helper.h"
#include "shared/ai/selection.h"
#include "shared/commands/tactical/checks.h"
#include "shared/data/accessors/templates_by_id.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/battle/battle_settings.h"
#include "shared/data/battle/effects.h"
#include "shared/data/game_data.h"

namespace scorvex::ai::NewAi {

bool AiAbilityWrapper::CanUse() const {
    // The main attack is also bound by the shots left, which the checks below are not asked about.
    // The ability is recognised by comparing it with the owner's main attack.
    if (Ability == Owner->MainAttack.Ability && Owner->ShotsLeft() < 1) return false;
    const auto& playcard = Owner->Playcard;
    // A check that gives no answer counts as a refusal.
    return playcard.CanAct() && AbilityHelper::CanUseAbility(*Ability) &&
           tactical::Check::AbilityCanBeUsed(Environment->Tactical, playcard.Id(), Ability->TemplateId).value_or(false);
}

std::vector<BattleEntity> AiAbilityWrapper::Targets() const {
    return Environment->Tactical.Playcards.GetAbilityTargets(Owner->Playcard, Ability);
}

bool AiAbilityWrapper::Use(const BattleEntity& target) const {
    // The target is looked up in a fresh list, so one that has dropped out since the caller chose
    // it gets no command.
    return CanUse() && std::ranges::count(Targets(), target) > 0 && Issue(target);
}

// Without an argument the target is empty, which only an ability of type `Self` accepts;
// `CreateUseCommand` throws for any other.
bool AiAbilityWrapper::Issue(const AbilityTarget& target) const {
    return Environment->Execute(
        AbilityHelper::CreateUseCommand(*Ability, Environment->GameData, Owner->Playcard, target));
}

namespace {

using Entities = std::vector<BattleEntity>;

/// A float, widened: exactly 30% is just above 0.3.
double HpRatio(const BattleEntity& entity) { return entity.GetHitPointsToMaxHitPointsRatio(); }
// The tenth keeps its fraction: a maximum of 25 gives 2.5.
double TenthOfMaxHp(const BattleEntity& entity) { return 0.1 * entity.Health()->MaxHitPoints; }

// Orders for candidates.
float Weakest(const BattleEntity& entity) { return entity.GetEffectiveHp(); }
// The sign turns the order round: the highest effective hit points give the lowest key.
float Toughest(const BattleEntity& entity) { return -entity.GetEffectiveHp(); }
float MostDangerous(const BattleEntity& entity) { return -entity.GetFullWeaponDamage(); }

bool Anyone(const BattleEntity&) { return true; }

/// Uses the ability on the first candidate in `order` that suits; when that fails, no other is tried.
template <class Order, class Test = decltype(&Anyone)>
bool UseOnFirst(const AiAbilityWrapper& ability, const Entities& candidates, Order order, Test suits = Anyone) {
    // Candidates need not come from `Targets()`, because `Use` checks the chosen one against that
    // list. An empty list gives false.
    for (const auto& candidate : OrderBy(candidates, order)) {
        if (suits(candidate)) return ability.Use(candidate);
    }
    return false;
}

/// Who stands in a blast.
struct Headcount {
    std::ptrdiff_t Enemies = 0;
    std::ptrdiff_t Friends = 0;
};

Headcount CountIn(const Zone& zone, const AiEnvironment& environment) {
    const auto isInside = [&](const AiEntityWrapper* entity) { return zone.Contains(entity->Position()); };
    return {std::ranges::count_if(environment.Enemies(), isInside),
            std::ranges::count_if(environment.Friends(), isInside)};
}

// The zone follows from where the owner stands now, so it must be built anew after a move.
Zone ImpactAroundOwner(const AiAbilityWrapper& ability) {
    return Dereference(ability.Ability->GetImpactZone(ability.Environment->GameData))(ability.Owner->Position(), 0);
}

bool IsWorthTheBlast(Headcount hit) {
    // Two enemies are enough when no friend is hit, and three when one is. So 2 to 0 and 3 to 1
    // pass, while 2 to 1 fails, and with two friends inside no number of enemies helps.
    return hit.Friends == 0 ? hit.Enemies >= 2 : hit.Friends == 1 && hit.Enemies >= 3;
}

// On oneself.

bool Self(const AiAbilityWrapper& ability) { return ability.Issue(); }

bool AtSeveralTargets(const AiAbilityWrapper& ability) {
    return ability.Owner->CurrentTargets.size() >= 2 && ability.Issue();
}

bool ShieldWall(const AiAbilityWrapper& ability) {
    const auto& owner = *ability.Owner;
    // The ratio is a widened float, so an owner at exactly 30% does not raise the wall yet.
    return HpRatio(owner.Playcard) <= 0.3 && ability.Environment->DamageRank(owner.Position()) >= 1 && ability.Issue();
}

bool SelfImmolation(const AiAbilityWrapper& ability) {
    const auto isNear = [&](const AiEntityWrapper* enemy) {
        // The distance is rounded before the comparison: 3.4 counts as near, 3.6 does not.
        return RoundToInt(Point::Distance(enemy->Position(), ability.Owner->Position())) < 4;
    };
    return HpRatio(ability.Owner->Playcard) >= 0.5 && std::ranges::any_of(ability.Environment->Enemies(), isNear) &&
           ability.Issue();
}

bool MessengerRay(const AiAbilityWrapper& ability) {
    // The hit points are tested first, which spares a healthy owner the work of building and
    // counting the zone.
    return HpRatio(ability.Owner->Playcard) <= 0.3 &&
           IsWorthTheBlast(CountIn(ImpactAroundOwner(ability), *ability.Environment)) && ability.Issue();
}

bool Insecticide(const AiAbilityWrapper& ability) {
    const Zone cloud = ImpactAroundOwner(ability);
    Headcount hit = CountIn(cloud, *ability.Environment);
    // The owner is not to count as a friend who is hit. With two enemies and only the owner
    // inside, 2 to 1 would be refused; taken out, it becomes 2 to 0 and passes.
    if (cloud.Contains(ability.Owner->Position())) --hit.Friends;
    return IsWorthTheBlast(hit) && ability.Issue();
}

// On a cell.

bool Bombardment(const AiAbilityWrapper& ability) {
    const auto& environment = *ability.Environment;
    const double damage = ability.Owner->Damage() * 0.6;
    const auto& blast = environment.GameData.Abilities().Bombardment().ImpactZone->GetCachedZoneGenerator();

    // Killable means below 60% of the owner's damage: with a damage of 50, an enemy at 29
    // qualifies and one at 30 does not.
    const auto killable = Where(environment.Enemies(), [&](const auto* enemy) { return enemy->Hp() < damage; });
    // An owner that has targets for its ordinary attack bombs only for a kill. One without any
    // goes on and considers all enemies.
    if (killable.empty() && ability.Owner->HasTargets()) return false;

    Zone candidates;
    for (const auto* enemy : killable.empty() ? environment.Enemies() : killable) {
        candidates.Add(enemy->Position());
        // Cells around an enemy are possible centres whose blast may reach it. What each would
        // really hit is counted below.
        candidates.UnionWith(blast(enemy->Position(), 0));
    }

    Point best;
    std::ptrdiff_t mostEnemies = 0;
    for (const Point cell : candidates) {
        // Stricter than `IsWorthTheBlast` about friends, of whom none may be hit, but content with
        // a single enemy. Of equal cells the first one wins.
        if (const auto hit = CountIn(blast(cell, 0), environment); hit.Friends == 0 && hit.Enemies > mostEnemies) {
            best = cell;
            mostEnemies = hit.Enemies;
        }
    }
    // `best` means nothing until a cell has been accepted, and a count above zero is the sign of
    // that.
    return mostEnemies > 0 && ability.Issue(best);
}

bool Grenade(const AiAbilityWrapper& ability) {
    const auto& environment = *ability.Environment;
    // The blast comes from the ability's own template, which lets one rule serve several items of
    // the table.
    const auto& blast =
        environment.GameData.GetAbilityTemplate(ability.Ability->TemplateId).ImpactZone->GetCachedZoneGenerator();

    // Nobody moves while the cells are weighed, and a disc tells whom it holds without drawing its cells.
    const auto enemies = environment.Enemies();
    const auto countIn = [&](Point cell) {
        const auto isInside = [&](const AiEntityWrapper* entity) {
            return blast.Contains(cell, 0, entity->Position());
        };
        return Headcount{std::ranges::count_if(enemies, isInside),
                         std::ranges::count_if(environment.Friends(), isInside)};
    };

    std::optional<Point> best;
    Headcount bestHit;
    for (const Point cell : environment.UsePoints(*ability.Ability, ability.Owner->Position())) {
        const auto hit = countIn(cell);
        // A later cell must hit more enemies and no more friends than the best so far. After 2 to
        // 0, a cell with 3 to 1 is passed over, while one with 3 to 0 takes its place.
        if (!IsWorthTheBlast(hit) || (best && (hit.Enemies <= bestHit.Enemies || hit.Friends > bestHit.Friends)))
            continue;
        best = cell;
        bestHit = hit;
        // Three enemies and no friend are good enough to stop, even if a later cell might hit
        // four.
        if (hit.Enemies >= 3 && hit.Friends == 0) break;
    }
    return best && ability.Issue(*best);
}

// On an entity.

bool AttackByHp(const AiAbilityWrapper& ability) { return UseOnFirst(ability, ability.Targets(), Weakest); }

bool Cannibalism(const AiAbilityWrapper& ability) {
    const auto& owner = ability.Owner->Playcard;
    // The owner must have lost at least a tenth: with a maximum of 40 it goes ahead at 36 hit
    // points, but not at 37.
    return owner.Health()->MaxHitPoints - owner.Health()->HitPoints >= TenthOfMaxHp(owner) && AttackByHp(ability);
}

bool IceCream(const AiAbilityWrapper& ability) {
    // Stunned targets are skipped, so the choice falls on the toughest one that can still act.
    return UseOnFirst(ability, ability.Targets(), Toughest,
                      [](const auto& target) { return target.IsAlive() && !target.IsStunned(); });
}

bool StunGun(const AiAbilityWrapper& ability) { return UseOnFirst(ability, ability.Targets(), MostDangerous); }

bool Castling(const AiAbilityWrapper& ability) {
    // The order and the test use the same ratio: if the first candidate is not below half, none of
    // the later ones is.
    return UseOnFirst(ability, ability.Targets(), HpRatio, [](const auto& target) { return HpRatio(target) < 0.5; });
}

bool FirstAid(const AiAbilityWrapper& ability) {
    return UseOnFirst(ability, ability.Targets(), HpRatio, [](const auto& target) { return HpRatio(target) < 0.4; });
}

bool BlessingShield(const AiAbilityWrapper& ability) {
    // False sorts before true, so everyone below 40% comes first, and within each group the most
    // dangerous leads. A target at 30% with little damage precedes one at 90% with much. With no
    // test, a healthy target is shielded when nobody is low.
    return UseOnFirst(ability, ability.Targets(),
                      [](const auto& target) { return std::pair(HpRatio(target) >= 0.4, MostDangerous(target)); });
}

bool CombatSupport(const AiAbilityWrapper& ability) {
    return UseOnFirst(ability, ability.Targets(), MostDangerous, [&](const auto& target) {
        // A target that is not found among the friends gives null and is skipped. The support is
        // meant for someone who has a target to shoot at.
        const auto* ally = ability.Environment->FindFriend(target);
        return HpRatio(target) > 0.35 && ally && ally->HasTargets();
    });
}

bool PawsAndClaws(const AiAbilityWrapper& ability) {
    const auto targets = ability.Targets();
    Entities enemies;
    for (const auto* enemy : ability.Environment->Enemies()) {
        // Narrows the legal targets to enemies, since the order by danger alone would not tell the
        // sides apart.
        if (std::ranges::count(targets, enemy->Playcard) > 0) enemies.push_back(enemy->Playcard);
    }
    return UseOnFirst(ability, enemies, MostDangerous);
}

bool SuicideAttacks(const AiAbilityWrapper& ability) {
    const float hp = ability.Owner->Hp();
    // The damage is the owner's hit points less a rounded tenth: 40 gives 36, so a target needs
    // fewer than 36 effective hit points.
    const float damage = hp - static_cast<float>(RoundHalfToEven(hp * 0.1));
    return UseOnFirst(ability, ability.Owner->CurrentTargets.ToVector(), Toughest,
                      [&](const auto& target) { return target.GetEffectiveHp() < damage; });
}

bool TracerAmmunition(const AiAbilityWrapper& ability) {
    return UseOnFirst(ability, ability.Targets(), MostDangerous, [&](const auto& target) {
        const auto aimsAtIt = [&](const AiEntityWrapper* ally) { return ally->CurrentTargets.Contains(target); };
        // Worth it only when at least three on the bot's side already have this target among their
        // current ones.
        return std::ranges::count_if(ability.Environment->Friends(), aimsAtIt) >= 3;
    });
}

bool Prayer(const AiAbilityWrapper& ability) {
    return UseOnFirst(ability, ability.Targets(), Weakest, [](const auto& target) {
        // The loss is measured from effective hit points and must exceed a tenth. With a maximum
        // of 50, a target at 44 qualifies and one at 45 does not.
        return target.IsAlive() &&
               static_cast<float>(target.Health()->MaxHitPoints) - target.GetEffectiveHp() > TenthOfMaxHp(target);
    });
}

bool RussianRoulette(const AiAbilityWrapper& ability) {
    const auto& owner = *ability.Owner;
    const auto hitPoints = [](const BattleEntity& entity) { return static_cast<float>(entity.Health()->HitPoints); };
    const auto isWorthTheGamble = [&](const BattleEntity& target) {
        // `IsAlive` stands before the division by the target's hit points. With an owner's damage
        // of 10, a target above 30 effective hit points qualifies; so does one with 100 hit points
        // against an owner with 20, a ratio of 0.2.
        return target.IsAlive() &&
               (target.GetEffectiveHp() > 3 * owner.Damage() || hitPoints(owner.Playcard) / hitPoints(target) < 0.3);
    };
    return HpRatio(owner.Playcard) <= 0.6 && UseOnFirst(ability, ability.Targets(), Toughest, isWorthTheGamble);
}

bool SavageRush(const AiAbilityWrapper& ability) {
    const auto& owner = *ability.Owner;
    for (const auto& target : ability.Targets()) {
        // Ends the whole search, not just this candidate: the main attack can already reach
        // somebody. A suitable target earlier in the list has been used by then.
        if (owner.CurrentTargets.Contains(target) && owner.MainAttack.CanUse()) return false;
        const float critical =
            owner.Damage() * ability.Environment->GameData.BattleSettings().CriticalStrikeDamageMultiplier;
        // A critical hit must leave less than a tenth of the maximum. Of 100, a target at 45 is
        // taken when the hit does 36, leaving 9, but not when it does 35, leaving 10.
        if (target.IsAlive() && TenthOfMaxHp(target) > target.GetEffectiveHp() - critical) return ability.Use(target);
    }
    return false;
}

/// How far the nearest of `candidates` in the shooter's range is.
std::optional<float> NearestInRange(const AiEntityWrapper& shooter, const AiEntities& candidates) {
    std::optional<float> nearest;
    for (const auto* candidate : candidates) {
        // The shooter may be among the candidates and would otherwise be its own nearest target,
        // at distance zero.
        if (candidate == &shooter || !shooter.AttackRange.Contains(candidate->Position())) continue;
        const float distance = Point::Distance(candidate->Position(), shooter.Position());
        // The first distance is compared with itself, so no starting value is needed. With nobody
        // in range the result stays empty.
        nearest = std::min(distance, nearest.value_or(distance));
    }
    return nearest;
}

/// A bribed playcard shoots whoever is nearest, which had better be one of its own.
bool Bribe(const AiAbilityWrapper& ability) {
    const auto& environment = *ability.Environment;
    return UseOnFirst(ability, ability.Targets(), MostDangerous, [&](const auto& target) {
        const auto* shooter = environment.FindEnemy(target);
        if (!shooter || PlaycardHelper::IsMeleePlaycard(target)) return false;
        // The sides are the bot's: `Enemies()` are the shooter's own comrades. One of them must be
        // in range and strictly nearer than any friend of the bot, so 3 against 3 is refused and 3
        // against nobody is accepted.
        const auto toEnemy = NearestInRange(*shooter, environment.Enemies());
        const auto toFriend = NearestInRange(*shooter, environment.Friends());
        return toEnemy && (!toFriend || *toEnemy < *toFriend);
    });
}

using enum AbilitySlot;

// Entries of the two attack slots name no rule, so whoever reads the table must not expect one
// there. The ids have to match those of the templates letter for letter.
constexpr AiActionAbility AiActionAbilities[] = {
    {"SeverePoisoning", FirstAttack},
    {"KnockoutPunch", FirstAttack},
    {"Skullcrusher", FirstAttack},
    {"Gutting", FirstAttack},
    {"BlindingStrike", FirstAttack},
    {"AtGunpoint", FirstAttack},
    {"CuttingWings", FirstAttack},
    {"DoublePunch", FirstAttack},
    {"OpenFracture", FirstAttack},
    {"BloodLotus", FirstAttack},
    {"DisarmingShot", FirstAttack},
    {"EmbossedDetail", FirstAttack},
    {"DetonatingBullet", FirstAttack},
    {"WrathoftheCartel", FirstAttack},
    {"HolyBullet", FirstAttack},

    {"PoisonDart", SecondAttack},
    {"PoisonBullet", SecondAttack},
    {"CripplingShot", SecondAttack},

    {"Insecticide", First, Insecticide},
    {"IceCream", First, IceCream},
    {"Cannibalism", First, Cannibalism},
    {"SuicideAttacks", First, SuicideAttacks},
    {"RoundKick", First, AtSeveralTargets},
    {"Bombardment", First, Bombardment},
    {"SavageRush", First, SavageRush},
    {"RussianRoulette", First, RussianRoulette},
    {"MessengerRayActive", First, MessengerRay},
    {"Dinner", First, AttackByHp},
    {"Bribe", First, Bribe},
    {"Barrage", First, AtSeveralTargets},
    {"ItemGrenadeF1", First, Grenade},
    {"ItemFlamethrower", First, Grenade},
    {"ItemMolotovCocktail", First, Grenade},
    {"ItemRPG", First, Grenade},
    {"PawsAndClaws", First, PawsAndClaws},
    {"C400", First, AtSeveralTargets},

    {"JimCoal_active", Second, SelfImmolation},
    {"Castling", Second, Castling},
    {"ItemTaser", Second, StunGun},
    {"FirstAidEffect", Second, FirstAid},
    {"GodsBlessingShield", Second, BlessingShield},

    {"TracerAmmunition", Last, TracerAmmunition},
    {"BaneActive", Last, AttackByHp},
    {"HandfulBullets", Last, Self},
    {"Dodging", Last, Self},
    {"Prayer", Last, Prayer},
    {"Smoko", Last, Self},
    {"ShieldWall", Last, ShieldWall},
    {"RangedOverwatch", Last, Self},
    {"DelayedAttack", Last, Self},
    {"CombatSupport", Last, CombatSupport},
    {"DodgeBullet", Last, Self},
};

}  // namespace

// Gives null for an ability that the table does not list. The pointer leads into a constant table
// and stays valid as long as the program runs.
const AiActionAbility* FindAiActionAbility(std::string_view templateId) {
    const auto* found = std::ranges::find(AiActionAbilities, templateId, &AiActionAbility::TemplateId);
    return found == std::end(AiActionAbilities) ? nullptr : found;
}

}  // namespace scorvex::ai::NewAi
