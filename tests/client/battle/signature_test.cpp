// The one-off abilities' own looks, each drawn at its key moment on a shipped map, with the animation and props of
// the ability's template (the pictures go to the build folder under screenshots/battle/), and the timings that their
// shipped clips keep.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/battle/entities/character_animation.h"
#include "client/battle/entities/hud_layout.h"
#include "client/battle/entities/movement.h"
#include "client/battle/grid/tile_math.h"
#include "client/battle/presentations/signature/aimed_shots.h"
#include "client/battle/presentations/signature/buffs_and_heals.h"
#include "client/battle/presentations/signature/hammer_ability_behaviour.h"
#include "client/battle/presentations/signature/lasting_marks.h"
#include "client/battle/presentations/signature/leaps.h"
#include "client/battle/presentations/signature/melee_finishers.h"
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
#include "client/battle/scene/battle_hud.h"
#include "client/battle/scene/pool.h"
#include "client/ui/scene/geometry.h"
#include "engine/animation/clip.h"
#include "engine/animation/controller.h"
#include "engine/assets/assets.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/world/renderer.h"
#include "engine/world/shapes.h"
#include "tests/client/battle/shipped_fighters.h"

namespace scorvex::test {
namespace {

/// One look: the ability's template, how long into its animation the picture is taken, and what the presentation
/// puts into the striker's hands before that.
struct Look {
    // Goes into the picture's file name, as in signature-tray.png.
    const char* name;
    // Names the template under Battle/Abilities/ and also the test case, so it must be unique in
    // the table and made of letters, digits and underscores.
    const char* ability;
    // Counted from the moment the striker's trigger is sent, after the figures have stood for a
    // while.
    float seconds;
    // Runs before the striker gets the ability's controller and trigger. A failed ASSERT inside
    // ends just this function; the test records the failure and carries on.
    std::function<void(Character& striker, Character& target, const engine::Node& presentation)> dress;
    /// What starts the striker's animation; none for a look that plays no clip of its own.
    const char* trigger = "Shot";
};

/// Keeps a chain's strip between two bones as the figures move, as the chain's presentation does.
class ChainBetween final : public engine::Component {
public:
    static const RecordType& Table();
    engine::Handle<engine::Node> from, to;
    void OnLateUpdate() override {
        // The strip is looked for on this component's own node, so the component has to be added
        // to the node that carries the line. When the line or either end is missing, the points
        // stay as they were.
        auto* strip = GetComponent<engine::LineRenderer>();
        if (strip && from && to) strip->Points = {from->Position(), to->Position()};
    }
};
SCORVEX_COMPONENT(ChainBetween, engine::Component)

/// The target plays the ability's animation for it.
void Answer(Character& target, const engine::AssetRef<engine::AnimationController>& controller) {
    // Hidden and not removed, so the figure still has its weapon afterwards. A figure without one
    // is accepted.
    if (IWeapon* weapon = target.Weapon()) weapon->SetVisible(false);
    // The controller goes in before the trigger, since the trigger is meant for the ability's
    // controller and not for the one it replaces.
    target.SetAbilityController(controller);
    target.SetTrigger("Shot");
}

/// A copy of `prop` in one of the striker's hands.
void Hold(Character& striker, const engine::Node* prop, bool leftHand = false) {
    // A template without the expected prop shows up here as a failed test and not as a null
    // dereference. The return leaves `Hold` alone, so the caller's remaining steps still run.
    ASSERT_NE(prop, nullptr);
    engine::Node* hand = leftHand ? striker.holders()->LeftHand.Get() : striker.holders()->RightHand.Get();
    ASSERT_NE(hand, nullptr);
    // The copy becomes a child of the hand and so follows it through the clip.
    engine::Instantiate(*prop, hand);
}

/// A gun of the weapons' templates in the striker's right hand, as the one it holds.
IWeapon& Arm(Character& striker, const char* weapon) {
    // `weapon` must name a template under Battle/Weapons/ that has an `IWeapon` on its root node,
    // because both the load and the component are used unchecked.
    const engine::Handle<engine::Node> gun =
        engine::Assets::Current().LoadTemplate(std::string("Battle/Weapons/") + weapon);
    engine::Node& held = engine::Instantiate(*gun, striker.holders()->RightHand.Get());
    auto* arms = held.GetComponent<IWeapon>();
    // Making the copy only puts a gun in the hand; this call is what makes it the striker's
    // weapon. Callers go on to use the returned gun, for its aim or as the source of a second
    // copy.
    striker.SetWeapon(arms);
    return *arms;
}

/// The figure runs, as its walks do: with `run` in place of its own run when given.
void Run(Character& figure, const engine::AssetRef<engine::AnimationClip>& run = nullptr) {
    engine::Animator* animator = figure.characterAnimation()->animator();
    ASSERT_NE(animator, nullptr);
    // The override is built on the controller in use and swaps the one clip named RunFwdLoop, so
    // the other clips stay as they were. Without a `run` the figure keeps its usual one.
    if (run)
        animator->SetController(engine::AnimationController::Override(animator->Controller(), {{"RunFwdLoop", run}}));
    animator->SetFloat("SpeedNormalized", 1);
    animator->SetBool("IsMove", true);
}

/// A copy of `prop` on the map where `at` stands.
void Place(Character& striker, const engine::Node* prop, Character& at) {
    ASSERT_NE(prop, nullptr);
    // The copy hangs beside the figures and not under one of them, so it stays put when the figure
    // moves. It takes the position of `at` but not its rotation.
    engine::Instantiate(*prop, striker.GetNode().Parent()).SetPosition(at.GetNode().Position());
}

// Each entry sets up by hand the moment that its ability's presentation would reach in a battle,
// reading props and controllers from the presentation template, so a changed template changes the
// picture too.
const Look Looks[] = {
    {"poisoned-dish", "SeverePoisoning", 1.0f,
     [](Character& striker, Character&, const engine::Node& presentation) {
         // Many entries start like this: the clip needs free hands, or a weapon would spoil the
         // picture. The check allows for a striker that has no weapon.
         if (IWeapon* weapon = striker.Weapon()) weapon->SetVisible(false);
         // The behaviour is taken from the template's root node and used unchecked, while the
         // test's own lookup also searches the children. A template used in this table must carry
         // it on the root.
         Hold(striker, presentation.GetComponent<SeverePoisoningAbilityBehaviour>()->weapon_asset.Get(), true);
     }},
    {"tray", "Dinner", 0.7f,
     [](Character& striker, Character&, const engine::Node& presentation) {
         if (IWeapon* weapon = striker.Weapon()) weapon->SetVisible(false);
         Hold(striker, presentation.GetComponent<DinnerAbilityBehaviour>()->salver_asset.Get(), true);
     }},
    {"dogs", "RandomImmobility", 0.9f,
     [](Character& striker, Character& target, const engine::Node& presentation) {
         if (IWeapon* weapon = striker.Weapon()) weapon->SetVisible(false);
         // `Dog` refers to the movement component, so the copy below is made of the node that
         // carries it.
         const StuffMovement* dog = presentation.GetComponent<RandomImmobilityAbilityBehaviour>()->Dog.Get();
         ASSERT_NE(dog, nullptr);
         // Half way across, running at the target.
         engine::Node& copy = engine::Instantiate(dog->GetNode(), striker.GetNode().Parent());
         copy.SetPosition((striker.GetNode().Position() + target.GetNode().Position()) * 0.5f);
         copy.SetRotation(target.GetNode().Rotation());
     }},
    {"bomb", "LastSuffering", 0.9f,
     [](Character& striker, Character&, const engine::Node& presentation) {
         if (IWeapon* weapon = striker.Weapon()) weapon->SetVisible(false);
         Hold(striker, presentation.GetComponent<LastSufferingAbilityBehaviour>()->bomb_asset.Get());
     }},
    {"crate", "Blackmarketscore", 0.85f,
     [](Character& striker, Character&, const engine::Node& presentation) {
         if (IWeapon* weapon = striker.Weapon()) weapon->SetVisible(false);
         // The box is set down on the striker's own cell and not put into a hand.
         Place(striker, presentation.GetComponent<BlackmarketscoreAbilityBahaviour>()->ammobox_asset.Get(), striker);
     }},
    {"bribe", "Bribe", 0.9f,
     [](Character& striker, Character& target, const engine::Node&) {
         if (IWeapon* weapon = striker.Weapon()) weapon->SetVisible(false);
         // The target talks it over.
         target.characterAnimation()->PlayIdle(IdleType::Talk3, IdleType::None);
     }},
    {"hammer", "Hammer", 0.75f,
     [](Character& striker, Character&, const engine::Node& presentation) {
         if (IWeapon* weapon = striker.Weapon()) weapon->SetVisible(false);
         Hold(striker, presentation.GetComponent<HammerAbilityBehaviour>()->weapon.Get());
     }},
    {"knockout-punch", "KnockoutPunch", 0.5f,
     [](Character& striker, Character&, const engine::Node&) {
         // This look has no prop; the blow comes from the ability's clip alone.
         if (IWeapon* weapon = striker.Weapon()) weapon->SetVisible(false);
     }},
    {"skullcrusher", "Skullcrusher", 0.9f,
     [](Character& striker, Character&, const engine::Node& presentation) {
         if (IWeapon* weapon = striker.Weapon()) weapon->SetVisible(false);
         const engine::Node* hammer = presentation.GetComponent<SkullcrusherAbilityBehaviour>()->hammer.Get();
         ASSERT_NE(hammer, nullptr);
         engine::Node& placed = engine::Instantiate(*hammer, striker.GetNode().Parent());
         placed.SetPosition(striker.GetNode().Position());
         // The hammer stands free on the striker's cell, so it needs the striker's rotation as
         // well as the position to line up with the figure. The looks that put a prop into a hand
         // get both from the hand.
         placed.SetRotation(striker.GetNode().Rotation());
     }},
    {"break-knees", "BreakKnees", 0.85f,
     [](Character& striker, Character&, const engine::Node& presentation) {
         if (IWeapon* weapon = striker.Weapon()) weapon->SetVisible(false);
         const engine::Node* hammer = presentation.GetComponent<BreakKneesAbilityBehaviour>()->stuff.Get();
         ASSERT_NE(hammer, nullptr);
         // As in the entry above, but the copy is given no parent. Its place comes wholly from the
         // two calls that follow.
         engine::Node& placed = engine::Instantiate(*hammer, nullptr);
         placed.SetPosition(striker.GetNode().Position());
         placed.SetRotation(striker.GetNode().Rotation());
     }},
    {"dont-touch-me", "DonttouchmeCony", 0.75f,
     [](Character& striker, Character&, const engine::Node&) {
         if (IWeapon* weapon = striker.Weapon()) weapon->SetVisible(false);
     }},
    {"sheriff", "Sheriff", 1.0f,
     [](Character& striker, Character&, const engine::Node& presentation) {
         const engine::Node* hat = presentation.GetComponent<SheriffAbilityBehaviour>()->stuff.Get();
         ASSERT_NE(hat, nullptr);
         // The weapon stays in view here, since the hat goes on the head and leaves the hands
         // alone.
         engine::Instantiate(*hat, striker.holders()->Head.Get());
     }},
    {"prayer", "Prayer", 0.9f,
     [](Character& striker, Character&, const engine::Node& presentation) {
         if (IWeapon* weapon = striker.Weapon()) weapon->SetVisible(false);
         Hold(striker, presentation.GetComponent<PrayerAbilityBehaviour>()->book_asset.Get(), true);
     }},
    {"carte-blanche", "CarteBlanche", 1.0f,
     [](Character& striker, Character&, const engine::Node& presentation) {
         if (IWeapon* weapon = striker.Weapon()) weapon->SetVisible(false);
         const auto* look = presentation.GetComponent<CarteBlancheAbilityBehaviour>();
         // One presentation supplies both props: the cigar goes to the left hand and the money to
         // the right.
         Hold(striker, look->cigar_asset.Get(), true);
         Hold(striker, look->money_asset.Get());
     }},
    {"self-empower", "SelfEmpower", 0.9f,
     [](Character& striker, Character&, const engine::Node& presentation) {
         if (IWeapon* weapon = striker.Weapon()) weapon->SetVisible(false);
         const engine::Node* ring = presentation.GetComponent<SelfEmpowerAbilityBehaviour>()->stuff.Get();
         ASSERT_NE(ring, nullptr);
         // The ring belongs to the ground under the striker, so its parent is the figure's parent
         // and not the figure.
         engine::Instantiate(*ring, striker.GetNode().Parent()).SetPosition(striker.GetNode().Position());
     }},
    {"ally-empower", "AllyEmpower", 0.9f,
     [](Character&, Character& target, const engine::Node& presentation) {
         const auto* look = presentation.GetComponent<AllyEmpowerAbilityBehaviour>();
         engine::Instantiate(*look->stuff.Get(), target.GetNode().Parent()).SetPosition(target.GetNode().Position());
         // The target plays its own clip with its weapon still in view, which is why the two calls
         // are written out instead of using `Answer`, which hides the weapon.
         target.SetAbilityController(look->_targetController);
         target.SetTrigger("Shot");
     }},
    {"gods-blessing", "GodsBlessing", 0.9f,
     [](Character&, Character& target, const engine::Node& presentation) {
         const auto* look = presentation.GetComponent<GodsBlessingAbilitiBehaviour>();
         // The effect marks the target's cell; nothing is put on the striker, who just plays the
         // ability's clip if the behaviour has one.
         engine::Instantiate(*look->targetEffect.Get(), target.GetNode().Parent())
             .SetPosition(target.GetNode().Position());
         target.SetAbilityController(look->_targetController);
         target.SetTrigger("Shot");
     }},
    {"blood-lotus", "BloodLotus", 1.2f,
     [](Character&, Character& target, const engine::Node& presentation) {
         // Nothing is placed for this look. What the picture shows beyond the striker is the
         // target's reaction, started in the same frame as the striker's clip.
         target.SetAbilityController(presentation.GetComponent<BloodLotusAbilityBehaviour>()->_targetController);
         target.SetTrigger("Shot");
     }},
    {"gas-cloud", "AugieTheAunt", 1.2f,
     [](Character& striker, Character&, const engine::Node& presentation) {
         Place(striker, presentation.GetComponent<AugieTheAuntAbilityBehaviour>()->particlesEffect.Get(), striker);
     }},
    {"beer-barrel", "BeerBarrel", 1.0f,
     [](Character& striker, Character&, const engine::Node& presentation) {
         Place(striker, presentation.GetComponent<BeerBarrelAbilityBehaviour>()->barrel.Get(), striker);
     }},
    {"drone", "GeekActive", 1.0f,
     [](Character& striker, Character&, const engine::Node& presentation) {
         const auto* look = presentation.GetComponent<GeekActiveAbilityBehaviour>();
         // Two props in two places: the control goes into the right hand, while the drone is set
         // on the striker's cell as an object of its own.
         Hold(striker, look->control_asset.Get());
         Place(striker, look->Dron_asset.Get(), striker);
     }},
    {"dragon", "RozoruzOze", 1.3f,
     [](Character& striker, Character& target, const engine::Node& presentation) {
         // The striker is passed for its parent node, while the position comes from the target, so
         // the dragon appears on the target's cell.
         Place(striker, presentation.GetComponent<RozoruzOzeAbilityBehaviour>()->dragon.Get(), target);
     }},
    {"double-punch", "DoublePunch", 0.62f,
     [](Character& striker, Character&, const engine::Node&) {
         // The second weapon is a copy of the one the striker already has, put into the left hand.
         // A striker without a weapon gets nothing and the look goes on.
         if (IWeapon* weapon = striker.Weapon()) Hold(striker, &weapon->GetNode(), true);
     }},
    {"armour-up", "ArmorUp", 0.5f,
     [](Character&, Character& target, const engine::Node& presentation) {
         const engine::Node* glow = presentation.GetComponent<ArmorUpAbilityBehaviour>()->stuff.Get();
         ASSERT_NE(glow, nullptr);
         // The glow is placed on the target, and neither figure's weapon is hidden.
         engine::Instantiate(*glow, target.GetNode().Parent()).SetPosition(target.GetNode().Position());
     }},
    {"toast", "Rozaz", 1.0f,
     [](Character& striker, Character& target, const engine::Node& presentation) {
         const auto* look = presentation.GetComponent<RozazAbilityBehaviour>();
         ASSERT_NE(look->stuff.Get(), nullptr);
         // Both figures raise a glass, so each loses sight of its weapon and gets its own copy of
         // the prop at its position.
         for (Character* one : {&striker, &target}) {
             if (IWeapon* weapon = one->Weapon()) weapon->SetVisible(false);
             engine::Instantiate(*look->stuff.Get(), nullptr).SetPosition(one->GetNode().Position());
         }
         // The target gets the controller but no trigger from here, so it shows whatever that
         // controller starts with by itself. The ally-boost, cutting-wings and prankster looks do
         // the same.
         target.SetAbilityController(look->_targetController);
     }},
    {"ally-boost", "AllyBoost", 0.5f,
     [](Character&, Character& target, const engine::Node& presentation) {
         if (IWeapon* weapon = target.Weapon()) weapon->SetVisible(false);
         target.SetAbilityController(presentation.GetComponent<AllyBoostAbilityBehaviour>()->_targetController);
     }},
    {"injection", "Injecion", 0.9f,
     [](Character& striker, Character&, const engine::Node& presentation) {
         if (IWeapon* weapon = striker.Weapon()) weapon->SetVisible(false);
         // The clip of this ability starts on "Apply", given after the function, and not on the
         // default "Shot".
         Hold(striker, presentation.GetComponent<InjecionAbilityBehaviour>()->stimulator.Get(), true);
     },
     "Apply"},
    {"mass-heal", "MassHeal", 0.9f,
     [](Character& striker, Character&, const engine::Node& presentation) {
         if (IWeapon* weapon = striker.Weapon()) weapon->SetVisible(false);
         const engine::Node* ring = presentation.GetComponent<MassHealAbilityBehaviour>()->stuff.Get();
         ASSERT_NE(ring, nullptr);
         engine::Instantiate(*ring, nullptr).SetPosition(striker.GetNode().Position());
     }},
    {"doughnuts", "DefensivePigzbyPosition", 0.8f,
     [](Character& striker, Character&, const engine::Node& presentation) {
         if (IWeapon* weapon = striker.Weapon()) weapon->SetVisible(false);
         const engine::Node* box =
             presentation.GetComponent<DefensivePigzbyPositionAbilityBehaviour>()->donuts_asset.Get();
         ASSERT_NE(box, nullptr);
         engine::Node& placed = engine::Instantiate(*box, nullptr);
         // The box stands on the striker's cell without a parent, so position and rotation are
         // both copied from the figure.
         placed.SetPosition(striker.GetNode().Position());
         placed.SetRotation(striker.GetNode().Rotation());
     }},
    {"reflect-shield", "ReflectDamageTarget", 0.4f,
     [](Character&, Character& target, const engine::Node& presentation) {
         const engine::Node* shield = presentation.GetComponent<ReflectDamageTargetAbilitybehaviour>()->stuff.Get();
         ASSERT_NE(shield, nullptr);
         // The shield is placed around the target. The short time, 0.4 seconds or 12 frames,
         // catches it early.
         engine::Instantiate(*shield, nullptr).SetPosition(target.GetNode().Position());
     }},
    {"holy-bullet", "HolyBullet", 0.9f,
     [](Character& striker, Character&, const engine::Node& presentation) {
         if (IWeapon* weapon = striker.Weapon()) weapon->SetVisible(false);
         const engine::Node* light = presentation.GetComponent<HolyBulletAbilityBehaviour>()->lightFX_asset.Get();
         ASSERT_NE(light, nullptr);
         engine::Instantiate(*light, nullptr).SetPosition(striker.GetNode().Position());
     }},
    {"detonating-bullet", "DetonatingBullet", 0.15f,
     [](Character&, Character& target, const engine::Node& presentation) {
         const auto* blast = presentation.GetComponent<DetonatingBulletAbilityBehaviour>()->explosion.Get();
         ASSERT_NE(blast, nullptr);
         engine::Node& copy = engine::Instantiate(blast->GetNode(), target.GetNode().Parent());
         copy.SetPosition(target.GetNode().Position());
         // The component is fetched from the copy, so the blast is started there and the loaded
         // template is left as it was. The picture follows after 0.15 seconds, which makes four
         // frames.
         copy.GetComponent<scorvex::Explosion>()->Explode();
     }},
    {"cutting-wings", "CuttingWings", 1.35f,
     [](Character& striker, Character& target, const engine::Node& presentation) {
         const auto* look = presentation.GetComponent<CuttingWingsAbilityBehaviour>();
         ASSERT_NE(look->silencer_asset.Get(), nullptr);
         // `Arm` runs first, as an argument, so the rifle is already in the hand when the silencer
         // is hung on its aim node. The check above comes before it, so without a silencer no
         // rifle is made.
         engine::Instantiate(*look->silencer_asset.Get(), Arm(striker, "SniperRifle").Aim());
         if (IWeapon* held = target.Weapon()) held->SetVisible(false);
         target.SetAbilityController(look->_targetController);
     }},
    {"russian-roulette", "RussianRoulette", 1.0f,
     [](Character& striker, Character&, const engine::Node& presentation) {
         if (IWeapon* weapon = striker.Weapon()) weapon->SetVisible(false);
         // The revolver's place is taken by the ability's own weapon prop; it is held for the
         // picture but not set as the striker's weapon.
         Hold(striker, presentation.GetComponent<RussianRouletteAbilityBehaviour>()->weapon.Get());
     }},
    {"at-gunpoint", "AtGunpoint", 0.95f,
     [](Character& striker, Character&, const engine::Node&) {
         // `Arm` puts a pistol into the right hand and returns it, and a copy of that same node
         // then goes to the left. The right one is set as the striker's weapon; the left is there
         // for the look.
         Hold(striker, &Arm(striker, "Pistol").GetNode(), true);
     }},
    // The burst runs while "Fire" holds.
    {"wrath-of-the-cartel", "WrathOfTheCartel", 0.6f,
     [](Character& striker, Character&, const engine::Node&) { Arm(striker, "MachineGun"); }, "Fire"},
    {"chain", "Chain", 1.3f,
     [](Character& striker, Character& target, const engine::Node& presentation) {
         if (IWeapon* weapon = striker.Weapon()) weapon->SetVisible(false);
         const auto* look = presentation.GetComponent<ChainAbilityBehaviour>();
         ASSERT_NE(look->chainAsset.Get(), nullptr);
         engine::Node& chain = engine::Instantiate(*look->chainAsset.Get(), striker.GetNode().Parent());
         auto& between = chain.AddComponent<ChainBetween>();
         // The ends are the striker's left hand and the target's neck. The component reads them
         // anew in each late update, so the strip keeps up with both clips.
         between.from = engine::Handle<engine::Node>(striker.holders()->LeftHand.Get());
         between.to = engine::Handle<engine::Node>(target.holders()->Neck.Get());
         // Two cells apart, the target is dragged the one to the striker's side: the links are sized for that.
         auto* strip = chain.GetComponentInChildren<engine::LineRenderer>();
         ASSERT_NE(strip, nullptr);
         // The halving fits the offsets 3 and 1 that the test places the figures at: two cells
         // between them, one cell of dragging. Other offsets would need another divisor.
         strip->TextureTiling =
             look->LinksAlong(engine::Distance(target.GetNode().Position(), striker.GetNode().Position()) / 2);
         // The target answers on "Shot" through the helper, while the striker's own clip starts on
         // "Throw".
         Answer(target, look->_targetController);
     },
     "Throw"},
    {"ice-cream", "IceCream", 0.5f,
     [](Character& striker, Character& target, const engine::Node& presentation) {
         if (IWeapon* weapon = striker.Weapon()) weapon->SetVisible(false);
         const auto* look = presentation.GetComponent<IceCreamAbilityBehaviour>();
         ASSERT_NE(look->weapon_asset.Get(), nullptr);
         ASSERT_NE(look->snowball_asset.Get(), nullptr);
         engine::Node& thrower = engine::Instantiate(*look->weapon_asset.Get(), striker.GetNode().Parent());
         // The thrower is a prop that stands on the striker's cell, turned as the striker is, and
         // is not held in a hand.
         thrower.SetPosition(striker.GetNode().Position());
         thrower.SetRotation(striker.GetNode().Rotation());
         // Half way to the target.
         engine::Node& ball = engine::Instantiate(*look->snowball_asset.Get(), striker.GetNode().Parent());
         ball.SetPosition((striker.GetNode().Position() + target.GetNode().Position()) * 0.5f);
     }},
    {"gutting", "Gutting", 1.0f,
     [](Character& striker, Character& target, const engine::Node& presentation) {
         if (IWeapon* weapon = striker.Weapon()) weapon->SetVisible(false);
         const auto* look = presentation.GetComponent<GuttingAbilityBehaviour>();
         // The slasher goes into the target's hand and not the striker's. `Answer` then hides the
         // target's own weapon, so the slasher is the one seen.
         Hold(target, look->slasher_asset.Get());
         Answer(target, look->_targetController);
     }},
    {"round-kick", "RoundKick", 1.5f,
     [](Character& striker, Character&, const engine::Node& presentation) {
         if (IWeapon* weapon = striker.Weapon()) weapon->SetVisible(false);
         // The club is held in the right hand, the same hand that the kick's timing test at the
         // end of the file measures.
         Hold(striker, presentation.GetComponent<RoundKickAbilityBehaviour>()->dubina.Get());
     }},
    {"cannibalism", "Cannibalism", 0.7f,
     [](Character& striker, Character& target, const engine::Node& presentation) {
         if (IWeapon* weapon = striker.Weapon()) weapon->SetVisible(false);
         // No prop is used: the look is made of two clips, the striker's and the target's, started
         // together.
         Answer(target, presentation.GetComponent<CannibalismAbilityBehaviour>()->_targetController);
     }},
    {"bear-attack", "BearAttack", 1.2f,
     [](Character& striker, Character& target, const engine::Node& presentation) {
         if (IWeapon* weapon = striker.Weapon()) weapon->SetVisible(false);
         Answer(target, presentation.GetComponent<BearAttackAbilityBehaviour>()->_targetController);
     }},
    {"necktie", "Necktie", 0.5f,
     [](Character&, Character& target, const engine::Node& presentation) {
         const auto* look = presentation.GetComponent<ColombianNecktieAbilityBehaviour>();
         ASSERT_NE(look->stuff.Get(), nullptr);
         engine::Node& tape = engine::Instantiate(*look->stuff.Get(), target.GetNode().Parent());
         tape.SetPosition(target.GetNode().Position());
         // The tape is a separate object on the target's cell, so it has to be turned like the
         // target to meet the figure.
         tape.SetRotation(target.GetNode().Rotation());
         Answer(target, look->_targetController);
     }},
    {"combat-support", "CombatSupport", 0.85f,
     [](Character& striker, Character&, const engine::Node& presentation) {
         if (IWeapon* weapon = striker.Weapon()) weapon->SetVisible(false);
         const auto* launcher = presentation.GetComponent<CombatSupportAbilityBehaviour>()->weapon_asset.Get();
         ASSERT_NE(launcher, nullptr);
         // The asset refers to the launcher's component; what is copied into the hand is the node
         // that carries it.
         Hold(striker, &launcher->GetNode());
     }},
    {"team-stun-bullets", "TeamStunBullets", 1.2f,
     [](Character& striker, Character&, const engine::Node&) {
         if (IWeapon* weapon = striker.Weapon()) weapon->SetVisible(false);
     }},
    {"cover-fire", "CoverFire", 0.65f,
     [](Character& striker, Character&, const engine::Node&) {
         if (IWeapon* weapon = striker.Weapon()) weapon->SetVisible(false);
     }},
    {"move-to-ally", "MoveToAlly", 1.0f,
     [](Character& striker, Character& target, const engine::Node& presentation) {
         if (IWeapon* weapon = striker.Weapon()) weapon->SetVisible(false);
         // The ally plays its part with its weapon in view, so `Answer` is not used here either.
         target.SetAbilityController(presentation.GetComponent<ElPerroMoveToAllyAbilityBehaviour>()->_targetController);
         target.SetTrigger("Shot");
     }},
    {"teleport", "Teleport", 0.8f,
     [](Character& striker, Character&, const engine::Node& presentation) {
         if (IWeapon* weapon = striker.Weapon()) weapon->SetVisible(false);
         const engine::Node* portal = presentation.GetComponent<MasterLaoTeleportAbilityBehaviour>()->portal.Get();
         ASSERT_NE(portal, nullptr);
         engine::Instantiate(*portal, striker.GetNode().Parent()).SetPosition(striker.GetNode().Position());
         // Changes the draw order and mask layer of the striker's renderers to the values the
         // ability itself uses, taken from its constants so that the picture follows them. The
         // portal hangs beside the striker and not under it, so this loop leaves its renderers
         // alone.
         for (engine::Renderer* part : striker.GetNode().GetComponentsInChildren<engine::Renderer>()) {
             part->RenderQueue = MasterLaoTeleportAbilityBehaviour::PassingQueue;
             part->MaskLayer = MasterLaoTeleportAbilityBehaviour::PassingMaskLayer;
         }
     }},
    {"tactical-retreat", "TacticalRetreat", 0.9f,
     [](Character& striker, Character&, const engine::Node& presentation) {
         if (IWeapon* weapon = striker.Weapon()) weapon->SetVisible(false);
         const engine::Node* bomb = presentation.GetComponent<TacticalRetreatAbilityBehaviour>()->grenade_asset.Get();
         ASSERT_NE(bomb, nullptr);
         // The grenade's effect is placed on the cell the striker stands on, since the figure is
         // not moved in this look.
         engine::Instantiate(*bomb, striker.GetNode().Parent()).SetPosition(striker.GetNode().Position());
     }},
    {"birds-of-fly", "BirdsofFly", 1.2f,
     [](Character& striker, Character&, const engine::Node& presentation) {
         if (IWeapon* weapon = striker.Weapon()) weapon->SetVisible(false);
         const engine::Node* flock = presentation.GetComponent<BirdsofFlyAbilityBehaviour>()->stuff.Get();
         ASSERT_NE(flock, nullptr);
         // The flock gets no parent; the striker's position is applied to it directly.
         engine::Instantiate(*flock).SetPosition(striker.GetNode().Position());
     }},
    {"leap-landing", "Leap", 0.95f,
     [](Character& striker, Character&, const engine::Node& presentation) {
         if (IWeapon* weapon = striker.Weapon()) weapon->SetVisible(false);
         const engine::Node* landing = presentation.GetComponent<LeapAbilityBehaviour>()->particlesEffect.Get();
         ASSERT_NE(landing, nullptr);
         // This shows just the landing: the striker stays on its cell, with the effect placed
         // under it.
         engine::Instantiate(*landing, striker.GetNode().Parent()).SetPosition(striker.GetNode().Position());
     }},
    {"prankster", "Prankster", 1.0f,
     [](Character& striker, Character& target, const engine::Node& presentation) {
         if (IWeapon* weapon = striker.Weapon()) weapon->SetVisible(false);
         if (IWeapon* weapon = target.Weapon()) weapon->SetVisible(false);
         const auto* look = presentation.GetComponent<PranksterAbilityBehaviour>();
         ASSERT_NE(look->balloons.Get(), nullptr);
         engine::Instantiate(*look->balloons.Get(), target.GetNode().Parent()).SetPosition(target.GetNode().Position());
         target.SetAbilityController(look->_targetController);
         striker.SetTrigger("run");
     }},
    {"glitch", "Glitch", 0.3f,
     [](Character&, Character& target, const engine::Node& presentation) {
         const engine::WorldMaterial* look = presentation.GetComponent<GlitchAbilityBehaviour>()->glichShader.Get();
         ASSERT_NE(look, nullptr);
         // The material's values are copied onto the renderers one by one and the materials
         // themselves are not swapped. Everything below the target's node is included, so whatever
         // the target holds glitches with it. The opacity is a constant of the behaviour and not
         // part of the material.
         for (engine::Renderer* part : target.GetNode().GetComponentsInChildren<engine::Renderer>()) {
             part->Tint = look->Tint;
             part->Emission = look->Emission;
             part->OutlineWidth = look->OutlineWidth;
             part->OutlineColor = look->OutlineColor;
             part->Opacity = GlitchAbilityBehaviour::GlitchOpacity;
         }
     }},
    {"blinding-strike", "BlindingStrike", 0.35f,
     [](Character&, Character& target, const engine::Node&) {
         // The blow of the fighter's own weapon, and the target struck in the face.
         CharacterAnimation* struck = target.characterAnimation();
         // The kind of damage is set first, because the call that plays the hit is not told it.
         struck->SetDamageTypeAnimation(DamageType::Fist, AttackType::HitInFace);
         struck->PlayHitAnimation(0);
     }},
    {"evasion", "Evasion", 0.5f,
     [](Character& striker, Character&, const engine::Node&) {
         // The sign is one of the striker's bar's icons, as the battle's bars show it.
         engine::Node* map = striker.GetNode().Parent();
         const engine::Handle<engine::Node> bars = engine::Assets::Current().LoadTemplate("Battle/HUD/HUDManager");
         ASSERT_TRUE(bars);
         auto* manager = engine::Instantiate(*bars, map).GetComponent<HUDManager>();
         ASSERT_NE(manager, nullptr);
         // `CreateHUD` is static and is not handed the manager, so the manager has to exist, with
         // its world set, before the bar is asked for.
         manager->world = engine::Handle<engine::Node>(map);
         BattleHUD* hud = HUDManager::CreateHUD(striker, false);
         ASSERT_NE(hud, nullptr);
         hud->CautionIconVisible(true);
     },
     nullptr},
    {"caution", "Caution", 0.8f, [](Character& striker, Character&, const engine::Node&) { striker.SetCovered(true); },
     nullptr},
    {"right-moment", "RightMoment", 0.6f,
     [](Character& striker, Character&, const engine::Node&) {
         // The striker leaves cover and then reloads. The reload is started directly, which is why
         // this entry has no trigger, like the others whose function plays the animation itself.
         striker.SetCovered(false);
         striker.characterAnimation()->PlayAnimationReload();
     },
     nullptr},
    {"castling", "Castling", 0.4f,
     [](Character& striker, Character& target, const engine::Node&) {
         // Half way through the swap: each runs to the other's cell, passing side by side.
         const engine::Vec3 from = striker.GetNode().Position();
         const engine::Vec3 to = target.GetNode().Position();
         // The cross product with up gives a horizontal direction at right angles to the path. It
         // needs two different cells, as a zero length has no direction. Shifting one figure by
         // plus and the other by minus 0.25 leaves half a unit between them.
         const engine::Vec3 aside = engine::Cross(to - from, engine::Vec3::Up()).Normalized() * 0.25f;
         // `from` and `to` were read before either figure moved, so the second line is not thrown
         // off by the first. With the striker on cell 3 and the target on cell 1, 0.4 of the way
         // puts them at 2.2 and 1.8.
         striker.GetNode().SetPosition(engine::Lerp(from, to, 0.4f) + aside);
         target.GetNode().SetPosition(engine::Lerp(to, from, 0.4f) - aside);
         Run(striker);
         Run(target);
     },
     nullptr},
    {"lucky-walk", "LuckyWalk", 0.5f,
     [](Character& striker, Character&, const engine::Node& presentation) {
         if (IWeapon* weapon = striker.Weapon()) weapon->SetVisible(false);
         // The ability's own walk replaces the usual run clip, and the run parameters then start
         // it, so no trigger is needed.
         Run(striker, presentation.GetComponent<LuckyWalkAbilityBehaviour>()->luckyWalk);
     },
     nullptr},
    {"savage-rush", "SavageRush", 0.7f,
     [](Character& striker, Character& target, const engine::Node& presentation) {
         if (IWeapon* weapon = striker.Weapon()) weapon->SetVisible(false);
         const auto* look = presentation.GetComponent<SavageRushAbilityBehaviour>();
         Hold(striker, look->weapon_asset.Get());
         // The same asset is held twice, once in each hand.
         Hold(striker, look->weapon_asset.Get(), true);
         target.SetAbilityController(look->_targetController);
         target.SetTrigger("Shot");
     }},
};

// Each look is a test of its own with a new fixture, so figures and props from one picture do not
// reach the next.
class SignatureLooks : public ShippedFighters, public testing::WithParamInterface<Look> {};

TEST_P(SignatureLooks, AreDrawnAtTheirKeyMoment) {
    const Look& look = GetParam();
    ASSERT_TRUE(OpenDrawing());
    // Offsets 3 and 1 of the five clear cells leave one empty cell between the figures, and yaws
    // 180 degrees apart turn them to face each other. Looks that work with half the distance rely
    // on this spacing.
    Character& striker = PlaceOnRow(3, 270);
    Character& target = PlaceOnRow(1, 90);
    // Twenty frames, two thirds of a second, let the figures settle into their idle pose before
    // anything is changed.
    fixture.engine.Step(20, 1 / 30.f);

    const engine::Handle<engine::Node> presentation =
        engine::Assets::Current().LoadTemplate(std::string("Battle/Abilities/") + look.ability);
    ASSERT_TRUE(presentation);
    // The search includes the children and asks for the base type, so this one line serves all the
    // abilities in the table.
    const auto* behaviour = presentation->GetComponentInChildren<BaseAbilityBehaviour>();
    ASSERT_NE(behaviour, nullptr);
    look.dress(striker, target, *presentation);
    // The order matters: props first, then the controller, then the trigger that the controller is
    // to receive. A behaviour without a controller leaves the striker with the one it has.
    if (behaviour->_controller) striker.SetAbilityController(behaviour->_controller);
    if (look.trigger) striker.SetTrigger(look.trigger);
    // The frame count is cut to a whole number: 0.85 seconds makes 25.5 and so 25 frames, and 0.15
    // makes four.
    fixture.engine.Step(static_cast<int>(look.seconds * 30), 1 / 30.f);
    Shoot(std::string("signature-") + look.name);
    CloseDrawing();
    // The pool is reached statically and does not belong to the fixture, so it is emptied here
    // before the next look starts with another engine.
    Pool::Destroy();
}

INSTANTIATE_TEST_SUITE_P(Drawn, SignatureLooks, testing::ValuesIn(Looks), [](const testing::TestParamInfo<Look>& info) {
    // The ability names the case, because `name` has hyphens in many entries and GoogleTest does
    // not accept them in test names.
    std::string name = info.param.ability;
    return name;
});

/// A limit that an ability's shipped clip keeps: the latest time of an event in its clip, the number of times that
/// events of these names come, or the least time between two events.
struct ClipLimit {
    const char* ability;
    // Compared letter for letter with the events in the clips.
    std::vector<std::string> events;
    // In seconds from the start of the clip. Below zero the limit is not checked, and the same
    // holds for the two fields that follow; zero would be a real limit.
    float latest = -1;
    // An exact number and not a minimum, summed over all the names in `events`.
    int count = -1;
    // Needs exactly two matching events, and is measured from the first one listed to the second.
    float leastGap = -1;
};

// The names follow the clips' spelling, as in "OnIdleRaedyBL". Tidying one up here alone would
// make it match nothing, and the check for at least one event would fail.
const ClipLimit ClipLimits[] = {
    // The finisher and the lotus hand back their fighter within five and a half seconds.
    {.ability = "Gutting", .events = {"OnToIdleReady"}, .latest = 5.5f},
    {.ability = "BloodLotus", .events = {"OnIdleRaedyBL"}, .latest = 5.5f},
    // Each shot of the burst takes a third of the loss: three shots exactly.
    {.ability = "AtGunpoint", .events = {"OnShotRightAtGunpoint", "OnShotLeftAtGunpoint"}, .count = 3},
    // The rocket leaves the launcher before the launcher leaves the hands.
    {.ability = "RPG", .events = {"OnRPGFire", "OnUnEquipRPG"}, .leastGap = 0.2f},
};

using SignatureClips = ShippedFighters;

TEST_F(SignatureClips, KeepTheirTimings) {
    for (const ClipLimit& limit : ClipLimits) {
        // All limits share one test, so this adds the ability's name to whatever fails inside the
        // loop.
        SCOPED_TRACE(limit.ability);
        const engine::Handle<engine::Node> presentation =
            engine::Assets::Current().LoadTemplate(std::string("Battle/Abilities/") + limit.ability);
        ASSERT_TRUE(presentation);
        const auto* behaviour = presentation->GetComponentInChildren<BaseAbilityBehaviour>();
        ASSERT_NE(behaviour, nullptr);
        ASSERT_NE(behaviour->_controller.Get(), nullptr);
        int count = 0;
        std::vector<float> times;
        // Events are gathered from all the clips of the controller into one count and one list, so
        // an event that appears in two clips counts twice.
        for (const auto& clip : behaviour->_controller->Clips()) {
            for (const engine::AnimationClip::Event& event : clip->Events) {
                if (std::ranges::find(limit.events, event.Name) == limit.events.end()) continue;
                ++count;
                times.push_back(event.Time);
                if (limit.latest >= 0) EXPECT_LE(event.Time, limit.latest) << event.Name;
            }
        }
        if (limit.count >= 0) EXPECT_EQ(count, limit.count);
        // Without this, a clip that had lost the event would pass, since there would be no time to
        // compare with the limit.
        if (limit.latest >= 0) EXPECT_GT(count, 0);
        if (limit.leastGap >= 0) {
            ASSERT_EQ(times.size(), 2u);
            // The difference keeps its sign. Times of 1.0 and 1.3 give 0.3 and pass a limit of
            // 0.2, while 1.3 followed by 1.0 gives -0.3 and fails.
            EXPECT_GE(times[1] - times[0], limit.leastGap);
        }
    }
}

/// Hears when the kick's club comes out and when the kick ends.
class SwingWatch final : public engine::Component {
public:
    static const RecordType& Table();
    bool out = false;
    bool done = false;
    SwingWatch() {
        // The clip's events call these by name, so the names must match the clip's. Both flags are
        // set once and not cleared, which is why each swing gets a component of its own.
        Expose("OnShowDubina", [this] { out = true; });
        Expose("OnRoundKikComplete", [this] { done = true; });
    }
};
SCORVEX_COMPONENT(SwingWatch, engine::Component)

TEST_F(SignatureClips, TheKicksClubFacesEveryNeighbourWhileItStrikesAtEitherFrameRate) {
    const engine::Handle<engine::Node> presentation =
        engine::Assets::Current().LoadTemplate("Battle/Abilities/RoundKick");
    ASSERT_TRUE(presentation);
    const auto* kick = presentation->GetComponentInChildren<RoundKickAbilityBehaviour>();
    ASSERT_NE(kick, nullptr);
    ASSERT_NE(kick->dubina.Get(), nullptr);
    const TileMath tiles;
    const engine::Node& view = fixture.View().GetNode();
    // The eight cells around the striker. The centre is left out, since its offset is zero and
    // gives no direction to face.
    const Point neighbours[] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};
    // One run at thirty frames a second and one at four, where the club turns much further between
    // two frames. The cells 2,2 and 6,6 keep the second fighter clear of the first, and the
    // neighbours of both lie inside the ten by ten grid.
    for (const auto& [frame, at] : {std::pair{1 / 30.f, Point{2, 2}}, std::pair{0.25f, Point{6, 6}}}) {
        SCOPED_TRACE(frame);
        Character& striker = Spawn(at);
        // The club in the right hand as the kick holds it.
        engine::Node& club = engine::Instantiate(*kick->dubina.Get(), striker.holders()->RightHand.Get());
        // Clears whatever offset the template carries, so the club sits exactly in the hand and
        // its forward direction is the hand's.
        club.SetLocalPosition({});
        club.SetLocalRotation({});
        // Added before the trigger is sent, so that no event of the clip can come before the flags
        // are there to hear it.
        const auto& watch = striker.GetNode().AddComponent<SwingWatch>();
        striker.SetAbilityController(kick->_controller);
        striker.SetTrigger("Shot");

        // How squarely the club came to face each neighbouring cell in a frame while it could strike, as the kick
        // measures it: its forward direction in the view against the offset to the cell.
        std::vector<float> best(std::size(neighbours), -2);
        // Gives the kick six seconds, which is 24 frames at a quarter of a second, and stops early
        // once the kick reports its end.
        for (int frames = 0; frames < static_cast<int>(6 / frame) && !watch.done; ++frames) {
            fixture.engine.Step(1, frame);
            // Frames before the club is out do not count, nor does the frame in which the kick
            // ends, even though the club may still be turning in it.
            if (!watch.out || watch.done) continue;
            const engine::Vec3 from = club.Position();
            // Subtracting two transformed points turns a direction into the view's space: the
            // view's own position cancels out, and the normalizing below removes its scale.
            const engine::Vec3 along =
                view.InverseTransformPoint(from + club.Forward()) - view.InverseTransformPoint(from);
            const engine::Vec3 forward = along.Normalized();
            for (std::size_t i = 0; i < std::size(neighbours); ++i) {
                const Point cell{.X = at.X + neighbours[i].X, .Y = at.Y + neighbours[i].Y};
                // The offset is not normalized, so its length counts in the product. For an offset
                // of length 1, the 0.8 asked for below means facing within about 37 degrees; a
                // longer offset allows a wider angle.
                const engine::Vec3 offset =
                    tiles.OrthoToUnit(Vector3Extend::From(cell)) - tiles.OrthoToUnit(Vector3Extend::From(at));
                // Keeps the best frame for each cell, because the club has to face a neighbour
                // once during the swing and not all along it.
                best[i] = std::max(best[i], Dot(forward, offset));
            }
        }
        // Checked before the cells, because a kick cut off by the time limit would also leave some
        // of them unfaced and hide the real reason.
        ASSERT_TRUE(watch.done) << "the kick never ended";
        for (std::size_t i = 0; i < std::size(neighbours); ++i) {
            // Checked cell by cell without stopping, so one run lists all the neighbours that the
            // club missed.
            EXPECT_GE(best[i], 0.8f) << "the cell " << neighbours[i].X << "," << neighbours[i].Y;
        }
    }
}

}  // namespace
}  // namespace scorvex::test
