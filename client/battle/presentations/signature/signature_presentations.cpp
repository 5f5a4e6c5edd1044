#include "client/battle/presentations/signature/signature_presentations.h"

#include "client/battle/presentations/signature/aimed_shots.h"
#include "client/battle/presentations/signature/buffs_and_heals.h"
#include "client/battle/presentations/signature/burst_shots.h"
#include "client/battle/presentations/signature/hammer_ability_behaviour.h"
#include "client/battle/presentations/signature/lasting_marks.h"
#include "client/battle/presentations/signature/leaps.h"
#include "client/battle/presentations/signature/melee_finishers.h"
#include "client/battle/presentations/signature/melee_strikes.h"
#include "client/battle/presentations/signature/placed_prop_blows.h"
#include "client/battle/presentations/signature/prop_strikes.h"
#include "client/battle/presentations/signature/relocations.h"
#include "client/battle/presentations/signature/rush_and_swap.h"
#include "client/battle/presentations/signature/self_casts.h"
#include "client/battle/presentations/signature/summoned_effects.h"
#include "client/battle/presentations/signature/support_fire.h"
#include "client/battle/presentations/signature/target_played.h"
#include "client/battle/presentations/signature/target_reactions.h"
#include "client/battle/presentations/signature/thrown_objects.h"
#include "client/battle/presentations/signature/vanishings.h"
#include "client/battle/presentations/signature/weapon_shots.h"
#include "engine/scene/component_registry.h"

namespace scorvex {

void RegisterSignaturePresentations(engine::ComponentRegistry& registry) {
    registry.Add<SignatureAbilityBehaviour>();
    // Blows with something in the hand.
    registry.Add<HammerAbilityBehaviour>();
    // Blows of the fighter's own.
    registry.Add<KnockoutPunchAbilityBehaviour>();
    registry.Add<DoublePunchAbilityBehaviour>();
    registry.Add<BlindingStrikeAbilityBehaviour>();
    // Blows of a prop set down at the fighter.
    registry.Add<BreakKneesAbilityBehaviour>();
    registry.Add<SkullcrusherAbilityBehaviour>();
    // Cast on the fighter itself.
    registry.Add<SelfEmpowerAbilityBehaviour>();
    registry.Add<SheriffAbilityBehaviour>();
    registry.Add<PrayerAbilityBehaviour>();
    registry.Add<CarteBlancheAbilityBehaviour>();
    registry.Add<DonttouchmeConyAbilityBehaviour>();
    // Finishers that the victim answers.
    registry.Add<GuttingAbilityBehaviour>();
    registry.Add<RoundKickAbilityBehaviour>();
    registry.Add<CannibalismAbilityBehaviour>();
    registry.Add<BearAttackAbilityBehaviour>();
    // Marks that outlast the use, and stances.
    registry.Add<ColombianNecktieAbilityBehaviour>();
    registry.Add<EvasionAbilityBehaviour>();
    registry.Add<CautionAbilityBehaviour>();
    registry.Add<RightMomentAbilityBehaviour>();
    // Thrown at the target.
    registry.Add<ChainAbilityBehaviour>();
    registry.Add<IceCreamAbilityBehaviour>();
    // Things called up on the map.
    registry.Add<AugieTheAuntAbilityBehaviour>();
    registry.Add<BeerBarrelAbilityBehaviour>();
    registry.Add<GeekActiveAbilityBehaviour>();
    registry.Add<RozoruzOzeAbilityBehaviour>();
    // Played by the target.
    registry.Add<AllyEmpowerAbilityBehaviour>();
    registry.Add<GodsBlessingAbilitiBehaviour>();
    registry.Add<BloodLotusAbilityBehaviour>();
    // Blows of a prop that reaches the target.
    registry.Add<SeverePoisoningAbilityBehaviour>();
    registry.Add<DinnerAbilityBehaviour>();
    registry.Add<LastSufferingAbilityBehaviour>();
    registry.Add<BlackmarketscoreAbilityBahaviour>();
    // Shown by what happens at the targets.
    registry.Add<RandomImmobilityAbilityBehaviour>();
    registry.Add<BribeAbilityBehaviour>();
    // Buffs and heals.
    registry.Add<ArmorUpAbilityBehaviour>();
    registry.Add<RozazAbilityBehaviour>();
    registry.Add<AllyBoostAbilityBehaviour>();
    registry.Add<InjecionAbilityBehaviour>();
    registry.Add<PropAtOwnerAbilityBehaviour>();
    registry.Add<MassHealAbilityBehaviour>();
    registry.Add<DefensivePigzbyPositionAbilityBehaviour>();
    registry.Add<ReflectDamageTargetAbilitybehaviour>();
    // Shots of the fighter's own gun.
    registry.Add<WeaponShotAbilityBehaviour>();
    registry.Add<HolyBulletAbilityBehaviour>();
    registry.Add<DetonatingBulletAbilityBehaviour>();
    // Aimed shots.
    registry.Add<CuttingWingsAbilityBehaviour>();
    registry.Add<RussianRouletteAbilityBehaviour>();
    // Bursts.
    registry.Add<AtGunpointAbilityBehaviuor>();
    registry.Add<WrathOfTheCartelAbilityBehaviour>();
    // Fire in support of friends.
    registry.Add<CombatSupportAbilityBehaviour>();
    registry.Add<TeamStunBulletsAbilityBehaviour>();
    registry.Add<CoverFireAbilityBehaviour>();
    // Moves across the grid before the look.
    registry.Add<CastlingAbilityBehaviour>();
    registry.Add<ElPerroMoveToAllyAbilityBehaviour>();
    registry.Add<SavageRushAbilityBehaviour>();
    // Relocations of the owner.
    registry.Add<MasterLaoTeleportAbilityBehaviour>();
    registry.Add<TacticalRetreatAbilityBehaviour>();
    registry.Add<LuckyWalkAbilityBehaviour>();
    // Leaps and flights.
    registry.Add<BirdsofFlyAbilityBehaviour>();
    registry.Add<LeapAbilityBehaviour>();
    // The target vanishes or glitches until its status says otherwise.
    registry.Add<PranksterAbilityBehaviour>();
    registry.Add<GlitchAbilityBehaviour>();
}

}  // namespace scorvex
