#include "client/battle/presentations/presentations.h"

#include "client/battle/presentations/ability_manager.h"
#include "client/battle/presentations/barrage_ability_behaviour.h"
#include "client/battle/presentations/bombardment_ability_behaviour.h"
#include "client/battle/presentations/c4_explosion_ability.h"
#include "client/battle/presentations/car_destruction_barrel_to_hp_ability_behaviour.h"
#include "client/battle/presentations/car_mined_vest_ability_behaviour.h"
#include "client/battle/presentations/detonate_c4_ability.h"
#include "client/battle/presentations/disruptive_shot_ability_behaviour.h"
#include "client/battle/presentations/explosives_expert_ability_behaviour.h"
#include "client/battle/presentations/flame_thrower_ability_behaviour.h"
#include "client/battle/presentations/grenade_ability_behaviour.h"
#include "client/battle/presentations/grenade_launcher_ability_behaviour.h"
#include "client/battle/presentations/handful_bullets_ability_behaviour.h"
#include "client/battle/presentations/insecticide_ability_behaviour.h"
#include "client/battle/presentations/liquid_nitrogen_ability_behaviour.h"
#include "client/battle/presentations/mine_ability_behaviour.h"
#include "client/battle/presentations/mine_activation_ability.h"
#include "client/battle/presentations/molotov_ability_behaviour.h"
#include "client/battle/presentations/multi_attack_ability_behaviour.h"
#include "client/battle/presentations/plant_c4_ability_behaviour.h"
#include "client/battle/presentations/poison_bullet_ability_behaviour.h"
#include "client/battle/presentations/reload_ability_behaviour.h"
#include "client/battle/presentations/revenge_ability_behaviour.h"
#include "client/battle/presentations/rpg_ability_behaviour.h"
#include "client/battle/presentations/shocker_ability_behaviour.h"
#include "client/battle/presentations/signature/signature_presentations.h"
#include "client/battle/presentations/single_attack_ability_behaviour.h"
#include "client/battle/presentations/stuff_explode_barrel_ability.h"
#include "client/battle/presentations/tic_tac_bomb_ability_behaviour.h"
#include "client/battle/presentations/trap_ability_behaviour.h"
#include "client/battle/presentations/trap_activation_ability.h"
#include "engine/scene/component_registry.h"

namespace scorvex {

// A new presentation is its class and one line here; the ability's template names the class.
void RegisterPresentations(engine::ComponentRegistry& registry) {
    registry.Add<AbilityManager, BaseAbilityBehaviour>();
    // Reloads, and the kinds that play the default presentation under their own name.
    registry.Add<ReloadAbilityBehaviour>();
    registry.Add<DefensiveAbilityBehaviour>();
    registry.Add<HandfulBulletsAbilityBehaviour>();
    registry.Add<JetpackAbilityBehaviour>();
    registry.Add<AdditionalStepAbilityBehaviour>();
    registry.Add<Jetpack>();
    // Single attacks.
    registry.Add<SingleAttackAbilityBehaviour>();
    registry.Add<PoisonBulletAbilityBehaviour>();
    registry.Add<PoisonDartAbilityBehaviour>();
    registry.Add<RevengeAbilityBehaviour>();
    // Several shots in a row.
    registry.Add<MultiAttackAbilityBehaviour>();
    // Areas shown at one moment of the ability's own animation.
    registry.Add<BarrageAbilityBehaviour>();
    registry.Add<BombardmentAbilityBehaviour>();
    // Hand-held sprayers, with their props.
    registry.Add<FlameThrowerAbilityBehaviour, FlameThrower>();
    registry.Add<InsecticideAbilityBehaviour, InsecticideThrower>();
    registry.Add<ShockerAbilityBehaviiour, Shocker>();
    registry.Add<GranadeLauncherAbilityBehaviour, GranadeLauncher>();
    // Thrown, with what they throw and how it goes off.
    registry.Add<GrenadeAbilityBehaviour, GrenadeSuicideAbilityBehaviour, Grenade, GenadeExplosion>();
    registry.Add<MolotovAbilityBehaviour, SelfImmolationAbilytiBehaviour, Molotov, MolotovExplosion>();
    registry.Add<FireFromMolotovOnFloor>();
    // Through its owner's turn.
    registry.Add<DisruptiveShotAbilityBehaviour>();
    // Launched at a cell.
    registry.Add<RPGAbilityBehaviour, RPG>();
    // Blasts of dying entities, which carry the owner's death.
    registry.Add<C4ExplosionAbility, MineActivationAbility, StuffExplodeBarrelAbility>();
    registry.Add<LiquidNitrogenAbilityBehaviour, ExplosivesExpertAbilityBehaviour, CarMinedVestAbilityBehaviour>();
    registry.Add<CarDestructionBarrelToHPAbilityBehaviour>();
    // Things set down on the field, and what they do later.
    registry.Add<MineAbilityBehaviour, TrapAbilityBehaviour, PlantC4AbilityBehaviour, DetonateC4Ability>();
    registry.Add<TrapActivationAbility, TicTacBombAbilityBehaviour>();
    // Each one-off ability's own.
    RegisterSignaturePresentations(registry);
}

}  // namespace scorvex
