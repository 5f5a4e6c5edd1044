/*
 * Builds one team's picture of the battle and keeps it usable while that team acts. The
 * AiEnvironment constructor wraps the living playcards of both sides in views, lets each friend
 * observe the visible enemies, and adds up the threat on each cell. Execute checks a command's
 * conditions, hands it to the executor and then tells the reach memory that a command has run.
 * Ranges and target sets are snapshots, so UpdateEnemy and UpdateFriends have to be called after
 * kills and moves, whereas health, positions and action points are read live.
 */
#include "shared/ai/action_list/ai_environment.h"

#include <limits>

#include "shared/ai/playcard_helper.h"
#include "shared/ai/selection.h"
#include "shared/commands/tactical/turn_commands.h"
#include "shared/data/accessors/templates_by_id.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/game_data.h"
#include "shared/world/tactical/move_graph.h"

namespace scorvex::ai::NewAi {
namespace {

// Weighs a sheltered cell in the threat sum: an enemy that deals 40 adds 20 there.
constexpr float DamageThroughCover = 0.5f;

AiEntityWrapper* FindIn(const AiEntities& team, const BattleEntity& playcard) {
    const auto found = std::ranges::find(team, playcard, &AiEntityWrapper::Playcard);
    return found == team.end() ? nullptr : *found;
}

// A view needs a weapon ability, because Update dereferences it without another check.
Shared<Ability> WeaponAbilityOf(const BattleEntity& playcard, const GameData& gameData) {
    auto ability = AbilityHelper::GetWeaponAbility(playcard, gameData);
    RequireNotNull(ability, "ability");
    return ability;
}

}  // namespace

// Playcard is declared before MainAttack, so it is already filled when WeaponAbilityOf reads it;
// the parameter has been moved from by then. MainAttack keeps a pointer to this view, so a view
// must stay at its address.
AiEntityWrapper::AiEntityWrapper(AiEnvironment& environment, BattleEntity playcard, bool isFriend)
    : Playcard(std::move(playcard)),
      MainAttack{&environment, this, WeaponAbilityOf(Playcard, environment.GameData)},
      environment_(environment),
      isFriend_(isFriend) {
    Update();
}

void AiEntityWrapper::Update() {
    // Only the cover of enemies and the walks of friends are ever looked at, and the cover is dear to work out.
    const auto& tactical = environment_.Tactical;
    if (isFriend_) {
        MovementRange = tactical.Get<MoveGraph>().GetMovementRange(Position(), Playcard.Movement()->GetMoveRange(1));
    }
    // AttackRange comes before ShelterPoint, which is picked out of it. An enemy's MovementRange
    // and a friend's ShelterPoint stay empty.
    AttackRange = environment_.UsePoints(*MainAttack.Ability, Position());
    if (!isFriend_) ShelterPoint = tactical.Playcards.GetShelterPoint(AttackRange, Position());
}

// Takes reach to work both ways: the cells that the weapon reaches from the enemy's position are
// noted as the cells from which the enemy can be hit. Entries in CurrentTargets are only added
// here, while the attack positions are replaced.
void AiEntityWrapper::Observe(const AiEntityWrapper& enemy) {
    if (AttackRange.Contains(enemy.Position())) CurrentTargets.Add(enemy.Playcard);
    PotentialAttackPosition.Set(enemy.Playcard, environment_.UsePoints(*MainAttack.Ability, enemy.Position()));
}

// Meant to run once per view, since a second call would append everything again. Attack order does
// not follow the playcard's own ability order: a SecondAttack listed before a FirstAttack still
// ends up behind the weapon.
void AiEntityWrapper::FillAbilities() {
    std::vector<AiAbilityWrapper> secondAttacks;
    for (const auto& ability : *Playcard.Abilities()) {
        const AiActionAbility* known = FindAiActionAbility(ability->TemplateId);
        if (!known) continue;

        const AiAbilityWrapper wrapper{&environment_, this, ability, known->Tactic};
        switch (known->Slot) {
            case AbilitySlot::FirstAttack: attacks_.push_back(wrapper); break;
            case AbilitySlot::SecondAttack: secondAttacks.push_back(wrapper); break;
            case AbilitySlot::First: firstAbilities_.push_back(wrapper); break;
            case AbilitySlot::Second: secondAbilities_.push_back(wrapper); break;
            case AbilitySlot::Last: lastAbilities_.push_back(wrapper); break;
        }
    }
    attacks_.push_back(MainAttack);
    attacks_.insert(attacks_.end(), secondAttacks.begin(), secondAttacks.end());
}

// The points belong to the team, so whatever one friend spends is gone for the others too. Without
// a team activity the answer is 0.
std::int32_t AiEntityWrapper::ActionPoint() const {
    const auto activity = BattleEntity::FindTeamActivity(Playcard, environment_.Tactical);
    return activity ? activity->ActionPoints : 0;
}

bool AiEntityWrapper::CanAttack() const { return std::ranges::any_of(attacks_, &AiAbilityWrapper::CanUse); }

bool AiEntityWrapper::IsMelee() const { return PlaycardHelper::IsMeleePlaycard(Playcard); }

std::int32_t AiEntityWrapper::ShotsLeft() const {
    if (IsMelee()) return std::numeric_limits<std::int32_t>::max();
    const auto magazine = Playcard.WeaponMagazine();
    return magazine ? magazine->ShotsLeft : 0;
}

// With 30 damage, a target of 100 hit points rates 70 / 100 = 0.7 and one of 20 rates -10. A kill
// is never above zero, so it sorts before any target that would survive, and a bigger overkill
// sorts first.
float AiEntityWrapper::TargetOrder(const BattleEntity& target) const {
    const float rest = target.GetEffectiveHp() - Damage();
    return rest <= 0 ? rest : rest / target.GetEffectiveHp();
}

// Stops at the first attack that goes through, so one call issues at most one command.
bool AiEntityWrapper::Attack(const BattleEntity& target) const {
    return std::ranges::any_of(attacks_, [&](const AiAbilityWrapper& attack) { return attack.Use(target); });
}

// The tactic is called without a null check, so an ability filed under First, Second or Last must
// have one.
bool AiEntityWrapper::UseAny(const std::vector<AiAbilityWrapper>& abilities) {
    return std::ranges::any_of(abilities,
                               [](const auto& ability) { return ability.CanUse() && ability.Tactic(ability); });
}

AiEnvironment::AiEnvironment(const TacticalHelpers& tactical, TeamId teamId, const CommandExecutor& executor,
                             GameRandom& random)
    : Tactical(tactical),
      GameData(tactical.Get<scorvex::GameData>()),
      Random(random),
      executor_(executor),
      reach_(tactical) {
    // All views are made before anyone observes, because Observe needs the enemies' positions. The
    // deque does not move its elements when it grows, which keeps the pointers in the team lists
    // and in the abilities valid.
    for (const BattleEntity playcard : tactical.Playcards.List({scorvex::tactical::PlaycardsFilter::IsNotDead})) {
        if (playcard.Side() == TeamId::Neutral) continue;
        const bool isFriend = playcard.Side() == teamId;
        (isFriend ? myTeam_ : otherTeam_).push_back(&views_.emplace_back(*this, playcard, isFriend));
    }
    for (auto* ally : myTeam_) {
        for (const auto* enemy : Enemies()) ally->Observe(*enemy);
        // Shares its index with myTeam_, and UpdateFriends relies on that. Friends are therefore
        // never erased, even when they die.
        myTeamPositions_.push_back(ally->Position());
        ally->FillAbilities();
    }
    RateCells();
}

AiEntities AiEnvironment::Enemies() const {
    return Where(otherTeam_,
                 [](const auto* enemy) { return enemy->Playcard.IsAlive() && !enemy->Playcard.IsHidden(); });
}

AiEntityWrapper* AiEnvironment::FindFriend(const BattleEntity& playcard) const { return FindIn(myTeam_, playcard); }

AiEntityWrapper* AiEnvironment::FindEnemy(const BattleEntity& playcard) const { return FindIn(otherTeam_, playcard); }

// Sums over the visible enemies. A cell reached by enemies dealing 40 and 30, and sheltered from
// the first, gets 20 + 30 = 50.
void AiEnvironment::RateCells() {
    damageRank_.clear();
    for (const auto* enemy : Enemies()) {
        const float damage = enemy->Damage();
        for (const Point cell : enemy->AttackRange) {
            damageRank_[cell] += enemy->ShelterPoint.Contains(cell) ? damage * DamageThroughCover : damage;
        }
    }
}

void AiEnvironment::UpdateEnemy() {
    const auto dead = Where(otherTeam_, [](const auto* enemy) { return enemy->Playcard.IsDead(); });
    if (dead.empty()) return;

    // The list of the dead is a separate vector, so erasing from otherTeam_ does not disturb the
    // loop. The views themselves stay in views_, so their playcards can still be read.
    for (const auto* enemy : dead) {
        std::erase(otherTeam_, enemy);
        for (auto* ally : myTeam_) {
            ally->CurrentTargets.Remove(enemy->Playcard);
            ally->PotentialAttackPosition.Remove(enemy->Playcard);
        }
    }
    RateCells();
}

void AiEnvironment::UpdateFriends() {
    for (std::size_t i = 0; i < myTeam_.size(); ++i) {
        // The comparison is with the position at the start of the turn, which is not updated, so a
        // friend that has moved is refreshed again on each later call.
        if (myTeam_[i]->Position() == myTeamPositions_[i]) continue;
        myTeam_[i]->Update();
        for (const auto* enemy : Enemies()) myTeam_[i]->Observe(*enemy);
    }
}

bool AiEnvironment::Execute(const Shared<Command>& command) const {
    if (!command->CheckCondition(Tactical)) return false;
    executor_(command);
    // Has to follow the command, as answers remembered from before it may no longer hold.
    reach_.OnCommandRun();
    return true;
}

// Fails without issuing anything when there are no positions or all of them exceed the limit.
bool AiEnvironment::MoveToSafePoint(const AiEntityWrapper& entity, const Zone& positions, float minRate) const {
    if (!entity.Playcard.CanMove()) return false;

    Zone sheltered;
    for (const auto* enemy : Enemies()) {
        // Cover from a single enemy is enough to count as sheltered, even if others have a clear
        // shot at the cell.
        sheltered.UnionWith(Where(enemy->ShelterPoint, [&](Point cell) { return positions.Contains(cell); }));
    }

    Point chosen = Point::Zero;  // which stands for no choice, so that corner is never walked to
    for (const Point cell : sheltered.empty() ? positions : sheltered) {
        // The limit tightens with each choice, and a tie goes to the later cell: with a limit of
        // 50 and threats of 60, 40, 40 and 45, the third is chosen.
        if (DamageRank(cell) <= minRate) {
            minRate = DamageRank(cell);
            chosen = cell;
        }
    }
    return chosen != Point::Zero && Execute(std::make_shared<MoveCommand>(entity.Playcard.Id(), chosen));
}

bool AiEnvironment::TryReload(const AiEntityWrapper& entity) const {
    const auto& playcard = entity.Playcard;
    const auto reload = playcard.GetAbility(GameData.Abilities().Reload().Id);
    // The playcard is both user and target. Whether it may reload now is left to the conditions
    // checked in Execute.
    return reload && Execute(AbilityHelper::CreateUseCommand(*reload, GameData, playcard, playcard));
}

}  // namespace scorvex::ai::NewAi
