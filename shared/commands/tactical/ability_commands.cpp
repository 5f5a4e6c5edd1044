/*
 * Turns three player orders (on oneself, on another entity, on a cell) into one call of the
 * ability applier. Each command first offers a RequirementsBlock from GetCondition, which starts
 * with the shared ActorCanAct checks and adds those for its kind of ability. Commit then looks the
 * entities up again by id and hands over to Use. It dereferences what it finds, so it relies on
 * the conditions having held in the same state of the world.
 */
#include "shared/commands/tactical/ability_commands.h"

#include <fmt/format.h>

#include "shared/commands/execution_context.h"
#include "shared/commands/tactical/abilities/ability_applier.h"
#include "shared/commands/tactical/checks.h"
#include "shared/data/game_data.h"

namespace scorvex {

using namespace tactical;

namespace {

using enum OnCheckFailure;

/// The conditions that every use begins with.
RequirementsBlock ActorCanAct(std::int32_t actorId, const std::string& abilityTemplateId) {
    // Stop marks the two checks on which later ones rest. AbilityTypeIs and AbilityCanBeUsed fetch
    // the template and throw for an unknown id, so the template check must stay ahead of them.
    // Without the entity there is no ability or team to test.
    return RequirementsBlock()
        .Add<Check::GameIsStarted>(Continue)
        .Add<Check::AbilityTemplateExists>(Stop, abilityTemplateId)
        .Add<Check::EntityIsExists>(Stop, actorId)
        .Add<Check::EntityIsNotDead>(Continue, actorId);
}

void Use(const BattleEntity& actor, const std::string& abilityTemplateId, const BattleEntityRef& target, Point cell,
         ExecutionContext& context) {
    // An unknown template id throws here, which AbilityTemplateExists rules out beforehand.
    const auto& abilityTemplate = context.GameData().GetAbilityTemplate(abilityTemplateId);
    // The null argument is the place of a triggering event. A passive fired by Common::Trigger
    // passes its event there, but an ability used by command has none.
    AbilityApplier::CreateAndCheckThenApply(actor.GetAbility(abilityTemplateId), abilityTemplate, actor, target, cell,
                                            nullptr, context);
}

}  // namespace

SCORVEX_TACTICAL_COMMAND(UseSelfAbilityCommand)

std::string UseSelfAbilityCommand::ToString() const {
    return fmt::format("{0}, Playcard Id: {1}, Ability Template Id: {2}.", ShortName(), StuffOrPlaycardId,
                       AbilityTemplateId);
}

RequirementsBlock UseSelfAbilityCommand::GetCondition() const {
    return ActorCanAct(StuffOrPlaycardId, AbilityTemplateId)
        .Add<Check::HasAbility>(Continue, StuffOrPlaycardId, AbilityTemplateId)
        .Add<Check::AbilityTypeIs>(Continue, AbilityTemplateId, AbilityType::Self)
        .Add<Check::AbilityTypeIsNotTriggered>(Continue, AbilityTemplateId)
        .Add<Check::AbilityCanBeUsed>(Continue, StuffOrPlaycardId, AbilityTemplateId);
}

void UseSelfAbilityCommand::Commit(ExecutionContext& context) {
    const auto actor = BattleEntity::Find(StuffOrPlaycardId, context);
    // The actor is its own target, and the target cell is the one it stands on.
    Use(*actor, AbilityTemplateId, actor, actor->Cell(), context);
}

SCORVEX_TACTICAL_COMMAND(UseTargetedAbilityCommand)

std::string UseTargetedAbilityCommand::ToString() const {
    return fmt::format("{0}, Playcard Id: {1}, Ability Template Id: {2}, Target Entity Id: {3}.", ShortName(),
                       StuffOrPlaycardId, AbilityTemplateId, TargetStuffOrPlaycardId);
}

RequirementsBlock UseTargetedAbilityCommand::GetCondition() const {
    // The status check reads the target, not the actor. AbilityHasTarget also vouches for the
    // target's existence: for an ability of type Targeted it holds only when the id is among the
    // targets found for the actor.
    return ActorCanAct(StuffOrPlaycardId, AbilityTemplateId)
        .Add<Check::EntityHasNoStatusEffect>(Continue, TargetStuffOrPlaycardId,
                                             EffectStatus::Invisible | EffectStatus::Hidden)
        .Add<Check::HasAbility>(Continue, StuffOrPlaycardId, AbilityTemplateId)
        .Add<Check::AbilityTypeIs>(Continue, AbilityTemplateId, AbilityType::Targeted)
        .Add<Check::AbilityTypeIsNotTriggered>(Continue, AbilityTemplateId)
        .Add<Check::AbilityCanBeUsed>(Continue, StuffOrPlaycardId, AbilityTemplateId)
        .Add<Check::AbilityHasTarget>(Continue, StuffOrPlaycardId, AbilityTemplateId, TargetStuffOrPlaycardId);
}

void UseTargetedAbilityCommand::Commit(ExecutionContext& context) {
    const auto actor = BattleEntity::Find(StuffOrPlaycardId, context);
    const auto target = BattleEntity::Find(TargetStuffOrPlaycardId, context);
    // The cell is read from the target at this moment, so it is where the target stands when the
    // command runs.
    Use(*actor, AbilityTemplateId, target, target->Cell(), context);
}

SCORVEX_TACTICAL_COMMAND(UseGroundAbilityCommand)

std::string UseGroundAbilityCommand::ToString() const {
    return fmt::format("{0}, Playcard Id: {1}, Ability Template Id: {2}, Target Position: {3}.", ShortName(),
                       StuffOrPlaycardId, AbilityTemplateId, TargetPosition.ToString());
}

RequirementsBlock UseGroundAbilityCommand::GetCondition() const {
    return ActorCanAct(StuffOrPlaycardId, AbilityTemplateId)
        .Add<Check::HasAbility>(Continue, StuffOrPlaycardId, AbilityTemplateId)
        .Add<Check::AbilityTypeIs>(Continue, AbilityTemplateId, AbilityType::Ground)
        .Add<Check::AbilityCanBeUsed>(Continue, StuffOrPlaycardId, AbilityTemplateId)
        .Add<Check::AbilityTargetPointIsValid>(Continue, StuffOrPlaycardId, AbilityTemplateId, TargetPosition);
}

void UseGroundAbilityCommand::Commit(ExecutionContext& context) {
    // No entity is the target here, even if one stands on the cell. The applier gets the bare
    // position.
    Use(*BattleEntity::Find(StuffOrPlaycardId, context), AbilityTemplateId, nullptr, TargetPosition, context);
}

}  // namespace scorvex
