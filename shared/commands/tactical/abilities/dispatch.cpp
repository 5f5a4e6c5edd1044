// The part of AbilityApplier that decides whether an ability may be used, and by which applier.

#include <algorithm>
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "base/class_name.h"
#include "shared/commands/execution_context.h"
#include "shared/commands/tactical/abilities/ability_applier.h"
#include "shared/commands/tactical/abilities/area_appliers.h"
#include "shared/commands/tactical/abilities/attack_applier.h"
#include "shared/commands/tactical/abilities/cleansing_appliers.h"
#include "shared/commands/tactical/abilities/hit_point_appliers.h"
#include "shared/commands/tactical/abilities/movement_appliers.h"
#include "shared/commands/tactical/abilities/overwatch_appliers.h"
#include "shared/commands/tactical/abilities/placement_appliers.h"
#include "shared/commands/tactical/abilities/proxy_appliers.h"
#include "shared/commands/tactical/abilities/renewal_appliers.h"
#include "shared/data/accessors/templates_by_id.h"
#include "shared/data/battle/battle_settings.h"
#include "shared/data/game_data.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex {
namespace {

constexpr auto BlocksPassives = EffectStatus::Broken | EffectStatus::Hidden;
constexpr auto BlocksActing = EffectStatus::Stunned | EffectStatus::Taunted | EffectStatus::Hidden;
constexpr auto BlocksAttacks = BlocksActing | EffectStatus::Disarmed;
constexpr auto BlocksActives = BlocksActing | EffectStatus::Silenced;

/// How to make one class of applier.
struct ApplierKind {
    const std::type_info& Class;
    std::unique_ptr<AbilityApplier> (*Create)(const AbilityContext&, const BattleEntityRef& target, Point cell);
    /// False where the applier finds its own targets.
    bool ChecksTarget;
};

template <class Applier>
constexpr ApplierKind KindOf{.Class = typeid(Applier),
                             .Create = [](const AbilityContext& abilityContext, const BattleEntityRef& target,
                                          Point cell) -> std::unique_ptr<AbilityApplier> {
                                 if constexpr (std::is_base_of_v<SelfAbilityApplier, Applier>) {
                                     return std::make_unique<Applier>(abilityContext);
                                 } else if constexpr (std::is_base_of_v<GroundAbilityApplier, Applier>) {
                                     return std::make_unique<Applier>(abilityContext, cell);
                                 } else {
                                     return std::make_unique<Applier>(abilityContext, target);
                                 }
                             },
                             .ChecksTarget = !std::is_base_of_v<SelfAbilityApplier, Applier> &&
                                             !std::is_base_of_v<GroundAbilityApplier, Applier> &&
                                             !std::is_base_of_v<BarrageAbilityApplier, Applier>};

using Ids = AbilityTemplatesById;

/// An ability with a rule of its own, which its descendants share.
struct SpecialAbility {
    const AbilityTemplate& (Ids::*Template)() const;
    const ApplierKind& Kind;
    bool NeedsTarget = false;
};

/// The first row that fits wins. The game data must hold every ability named here.
constexpr SpecialAbility SpecialAbilities[] = {
    {.Template = &Ids::DoublePunch, .Kind = KindOf<DoubleAttackAbilityApplier>, .NeedsTarget = true},
    {&Ids::LastWord, KindOf<LastWordAbilityApplier>},
    {&Ids::BagMolotov, KindOf<BagMolotovAbilityApplier>},
    {.Template = &Ids::SustainedFire, .Kind = KindOf<SustainedFireAbilityApplier>, .NeedsTarget = true},
    {.Template = &Ids::CaptureChain, .Kind = KindOf<CaptureChainAbilityApplier>, .NeedsTarget = true},
    {&Ids::RoundKick, KindOf<RoundKickAbilityApplier>},
    {&Ids::ItemPlaceMine, KindOf<PlacePersonnelMineAbilityApplier>},
    {&Ids::ItemPlaceTrap, KindOf<PlaceSpringtrapAbilityApplier>},
    {&Ids::PlantC4, KindOf<PlantC4AbilityApplier>},
    {&Ids::DetonateC4, KindOf<DetonateC4AbilityApplier>},
    {&Ids::Fugitives, KindOf<FugitivesAbilityApplier>},
    {&Ids::TacticalRetreat, KindOf<FugitivesAbilityApplier>},
    {&Ids::Castling, KindOf<CastlingAbilityApplier>},
    {&Ids::Barrage, KindOf<BarrageAbilityApplier>},
    {&Ids::DeathRow, KindOf<DeathRowAbilityApplier>},
    {&Ids::CallOldSpirits, KindOf<CallOldSpiritsAbilityApplier>},
    {&Ids::DecreaseEffectDuration, KindOf<DecreaseEffectDurationAbilityApplier>},
    {&Ids::Valdoro_passive_remover, KindOf<ValdoroPassiveRemover>},
    {&Ids::AnnaFlameActive, KindOf<DecreaseImpactWithDistanceAbilityApplier>},
    {&Ids::MessengerRayActive, KindOf<DecreaseImpactWithDistanceAbilityApplier>},
    {&Ids::Bribe, KindOf<BribeAbilityApplier>},
    {&Ids::BribeItselfApplication, KindOf<BribeItselfApplicationAbilityApplier>},
    {&Ids::SavageRush, KindOf<SavageRushAbilityApplier>},
    {&Ids::SuicideAttacks, KindOf<SuicideAttacksAbilityApplier>},
    {&Ids::DonutsOverwatch, KindOf<DonutsOverwatchAbilityApplier>},
    {&Ids::DonutsOverwatchRenewer, KindOf<DonutsOverwatchRenewerAbilityApplier>},
    {&Ids::Main, KindOf<MainAbilityApplier>},
    {&Ids::HolyBullet, KindOf<HolyBulletAbilityApplier>},
    {&Ids::RussianRoulette, KindOf<RussianRouletteAbilityApplier>},
    {&Ids::CarteBlanche, KindOf<CarteBlancheAbilityApplier>},
    {&Ids::PawsAndClaws, KindOf<PawsAndClawsAbilityApplier>},
    {&Ids::C400, KindOf<C400AbilityApplier>},
    {&Ids::ArmorUp, KindOf<ArmorUpAbilityApplier>},
    {&Ids::Dispell, KindOf<DispellAbilityApplier>},
    {&Ids::Escape, KindOf<EscapeAbilityApplier>},
    {&Ids::MassDispell, KindOf<MassDispellAbilityApplier>},
    {&Ids::RandomImmobility, KindOf<RandomImmobilityAbilityApplier>},
    {&Ids::RefreshCooldown, KindOf<RefreshCooldownAbilityApplier>},
    {&Ids::Swap, KindOf<SwapAbilityApplier>},
    {&Ids::Teleport, KindOf<TeleportAbilityApplier>},
    {&Ids::MoveToAllyDamageUp, KindOf<MoveToAllyDamageUpAbilityApplier>},
    {&Ids::SwapHp, KindOf<SwapHpAbilityApplier>},
    {&Ids::ReflectDamageTargetPassive, KindOf<ReflectDamageTargetPassiveAbilityApplier>},
    {&Ids::UnlimitedAttack, KindOf<UnlimitedAttackAbilityApplier>},
    {&Ids::UnlimitedAttackPassive, KindOf<UnlimitedAttackPassiveAbilityApplier>},
    {&Ids::UnlimitedMove, KindOf<UnlimitedMoveAbilityApplier>},
    {&Ids::UnlimitedMovePassive, KindOf<UnlimitedMovePassiveAbilityApplier>},
};

/// Null for an ability that cannot be used at all.
const ApplierKind* ChooseApplier(const AbilityTemplate& abilityTemplate, bool hasTarget, const GameData& gameData) {
    const auto ids = gameData.Abilities();
    for (const auto& special : SpecialAbilities) {
        if (abilityTemplate.IsEqualsOrDescendantOf((ids.*special.Template)()) && (hasTarget || !special.NeedsTarget)) {
            return &special.Kind;
        }
    }

    const auto& settings = gameData.BattleSettings();
    if (hasTarget && abilityTemplate.IsAttackAbility(settings.AttackAbilities)) return &KindOf<AttackAbilityApplier>;
    if (settings.OvewatchAbilities.Contains(abilityTemplate)) return &KindOf<OverwatchAbilityApplier>;
    switch (abilityTemplate.Type) {
        case AbilityType::Targeted: return &KindOf<TargetedAbilityApplier>;
        case AbilityType::Self: return &KindOf<SelfAbilityApplier>;
        case AbilityType::Ground: return &KindOf<GroundAbilityApplier>;
        default: return nullptr;
    }
}

/// A passive acts on its owner or, if targeted, on whom its event names. Absent when that is nobody.
BattleEntityRef TargetOfPassive(const AbilityContext& abilityContext, const BattleEntityRef& givenTarget) {
    if (abilityContext.AbilityTemplate.Type == AbilityType::Self) return abilityContext.Source;
    if (givenTarget || !abilityContext.Event) return givenTarget;
    return abilityContext.Event->Target();
}

}  // namespace

bool AbilityApplier::CreateAndCheckThenApply(Shared<scorvex::Ability> ability,
                                             const scorvex::AbilityTemplate& abilityTemplate,
                                             const BattleEntity& caster, BattleEntityRef target, Point targetPosition,
                                             const EntityEvents* entityEvent, ExecutionContext& context) {
    const AbilityContext abilityContext(ability, abilityTemplate, caster, entityEvent);
    // `CheckConditions` asks the use condition too, but only this first call logs a broken formula.
    if (!abilityTemplate.CheckUseCondition(abilityContext, &context.Log()) ||
        !CheckConditions(abilityContext, context) || !CheckForInfiniteRecursion(ability, context)) {
        return false;
    }

    if (abilityTemplate.IsPassive()) {
        target = TargetOfPassive(abilityContext, target);
        targetPosition = target && target->Position() ? target->Cell() : caster.Cell();
    }
    if (abilityTemplate.Type == AbilityType::Targeted && !target) return false;

    const auto* kind = ChooseApplier(abilityTemplate, target != nullptr, context.GameData());
    if (!kind) return false;
    const auto applier = kind->Create(abilityContext, target, targetPosition);
    if (kind->ChecksTarget && !abilityTemplate.CheckTarget(abilityContext, *target, &context.Log())) return false;
    if (!context.Get<PlaycardsHelper>().CanAimFromPosition(*ability, caster.Cell(), targetPosition)) return false;

    applier->BeforeApply(context);
    const bool successful = applier->Apply(context);
    applier->AfterApply(context, successful);
    return true;
}

bool AbilityApplier::CheckConditions(const AbilityContext& abilityContext, const IServiceProvider& serviceProvider) {
    const auto& abilityTemplate = abilityContext.AbilityTemplate;
    if (!abilityTemplate.CheckUseCondition(abilityContext)) return false;
    if (abilityContext.Ability->HasNoCharges() || abilityContext.Ability->IsOnCooldown()) return false;

    const auto& caster = abilityContext.Source;
    if (abilityTemplate.IsPassive() && caster.HasStatus(BlocksPassives)) return false;
    if (!caster.HasStatus(BlocksAttacks | BlocksActives)) return true;
    if (abilityTemplate.IsAttackAbility(serviceProvider.Get<GameData>().BattleSettings().AttackAbilities)) {
        return !caster.HasStatus(BlocksAttacks);
    }
    return abilityTemplate.IsPassive() || !caster.HasStatus(BlocksActives);
}

bool AbilityApplier::CheckForInfiniteRecursion(const Shared<scorvex::Ability>& ability, ExecutionContext& context) {
    // The guard keeps each ability alive, so that a later one cannot be mistaken for it by its address.
    auto& seen = context.Property<std::vector<Shared<scorvex::Ability>>>("AbilityRecursion");
    if (std::ranges::find(seen, ability) != seen.end()) return false;
    seen.push_back(ability);
    return true;
}

std::string AbilityApplier::GetApplierName(const scorvex::AbilityTemplate& abilityTemplate, bool hasTarget,
                                           const GameData& gameData) {
    const auto* kind = ChooseApplier(abilityTemplate, hasTarget, gameData);
    return kind ? ClassName(kind->Class) : std::string();
}

std::vector<std::string> AbilityApplier::GetApplierNames() {
    OrderedSet<std::string> names;
    for (const auto& special : SpecialAbilities) names.Add(ClassName(special.Kind.Class));
    for (const auto* kind :
         {&KindOf<AttackAbilityApplier>, &KindOf<OverwatchAbilityApplier>, &KindOf<TargetedAbilityApplier>,
          &KindOf<SelfAbilityApplier>, &KindOf<GroundAbilityApplier>}) {
        names.Add(ClassName(kind->Class));
    }
    return names.ToVector();
}

}  // namespace scorvex
