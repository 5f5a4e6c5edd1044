// Every shipped ability in the table of cases, played to its end: by stand-in fighters, and by the shipped figures
// that the view spawns.

#include <cmath>
#include <numbers>

#include "shared/data/battle/presentation.h"
#include "tests/client/battle/presentation_fixture.h"
#include "tests/support/engine/engine_fixture.h"

namespace scorvex::test {
namespace {

using Presentations = ShippedBattle<::testing::TestWithParam<std::tuple<Case, float>>>;

// Each run plays one row of the table at one frame length. The fighters meet and are shown, the
// hands and the scene are recorded, the use is played out, and then the figures, the view and the
// queue are checked against the row's flags. The order of the steps matters. The records have to
// come before the use, because the checks at the end compare with them. The checks on blows and
// deaths come before the long wait that lets timers and marks run out.
TEST_P(Presentations, PlayToTheEndAndFreeTheUser) {
    const auto& [c, frame] = GetParam();
    const auto [userEntity, foeEntity] = Meet(c);
    StandInFighter& user = Show(userEntity, c.arms, false);
    // The foe carries a gun in each row, because `c.arms` describes the user alone. A row with
    // `Arms::None` still has an armed foe.
    StandInFighter& foe = Show(foeEntity, Arms::Gun, true);
    // `placed` stays null for the rows without an object, and the later checks use that to choose
    // between the object and the foe and to count the expected deaths.
    StandInStuff* placed = stuff ? &ShowStuff(*stuff) : nullptr;
    if (ally) Show(*ally, Arms::Gun, false);
    ShowThrough(user, c);
    // What the figures hold before the use, such as the chain that a chain's look makes once and keeps.
    const auto held = [](const StandInFighter& figure) {
        // The nodes are kept as addresses, right hand first and then left. Two calls therefore
        // give equal lists only when the same props hang in the same hands in the same order. A
        // prop replaced by an identical one counts as a change.
        std::vector<const engine::Node*> props;
        const BodyHolders* hands = figure.holders();
        for (const engine::Node* hand : {hands->RightHand.Get(), hands->LeftHand.Get()}) {
            // A hand may be missing from the holders, and it then adds nothing to the list, so a
            // figure without hands compares as empty before and after.
            if (hand) props.insert(props.end(), hand->Children().begin(), hand->Children().end());
        }
        return props;
    };
    // Both fighters are recorded, since a use can leave something on its target as well as on its
    // user. `first` belongs to the user and `second` to the foe.
    const auto heldBefore = std::pair{held(user), held(foe)};
    // What the scene holds besides, on the map and free.
    const auto setDown = [this] {
        // Two places are joined here: the children of the view's own node, and the roots of the
        // current scene, where a node without a parent ends up. Looking at only one of them would
        // miss props that were set down in the other.
        std::vector<const engine::Node*> nodes(View().GetNode().Children().begin(), View().GetNode().Children().end());
        nodes.insert(nodes.end(), engine::Scene::Current().Roots().begin(), engine::Scene::Current().Roots().end());
        return nodes;
    };
    // These addresses are only compared with later ones and never followed, so it does not matter
    // that some of the nodes may be destroyed while the use plays.
    const std::vector<const engine::Node*> setDownBefore = setDown();
    // Everything recorded above is the state before the use, so a prop that the use brings out at
    // once already counts as new.
    Use(c, userEntity, foeEntity);

    // The limit stands for 30 s of play, whatever the frame length: 30 / 0.25 gives 120 frames,
    // and 30 / (1/30) gives about 900. A count that reaches the limit means that the sequence was
    // cut off, which the next check reports as a failure.
    const int frames = fixture.PlayOut(frame, static_cast<int>(30 / frame));
    EXPECT_LT(frames, static_cast<int>(30 / frame)) << "the sequence never ended";
    // Running out of frames is not the only way to go wrong: the queue must also hold no action
    // still in process once play has stopped.
    EXPECT_TRUE(Queue().ActionsInProcess().empty());
    EXPECT_EQ(Queue().LinkCount(0), 0);

    // The presentation of the template played, and its end was reported once.
    BaseAbilityBehaviour* shown = PresentationOf(user, c);
    // The checks below follow `shown`, so a missing presentation has to stop the test here and not
    // merely be noted.
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->TypeName(), c.presentation);
    // The cast is null for all other presentations, so the muzzle template is asked for only where
    // a barrage was shown.
    if (const auto* barrage = dynamic_cast<const BarrageAbilityBehaviour*>(shown)) {
        EXPECT_NE(barrage->muzzle_template.Get(), nullptr);
    }
    // A kill may set off a passive of the user, a use of its own that reports its own end.
    // A reload's end is the figure's own, reported without a presentation.
    const IAbilityBehaviour* reporter = c.onTheFoe || c.atItself || c.atAlly ? shown : nullptr;
    // `reporter` is null only where a row is aimed at neither foe, self nor ally, as in AReload
    // and AHandfulOfBulletsReloads; there the list must hold exactly one null entry. In the other
    // rows it must hold `shown` exactly once: zero means that the user was never freed, and two
    // that the end was reported twice. The event names are printed to show what the battle did.
    EXPECT_EQ(std::ranges::count(user.completed, reporter), 1) << ::testing::PrintToString(battle.EventNames());
    // Passive uses that a kill sets off are in both lists, so the sizes must agree even when the
    // user acted more than once. An end without a use, or a use without an end, breaks the
    // balance.
    EXPECT_EQ(user.completed.size(), user.used.size());
    // The presentation stays on the figure after its use, so it has to have dropped its active
    // state, or it would still count as running.
    EXPECT_FALSE(shown->ActivatedAbility());

    // The user is free, its weapon shown; the foe took its blow, and died at most once.
    EXPECT_FALSE(user.IsBusy());
    if (auto* weapon = dynamic_cast<StandInWeapon*>(user.Weapon())) {
        EXPECT_TRUE(weapon->visible);
        // Nothing that the use put on the muzzle stays there.
        fixture.engine.Step(1, frame);
        // What was put on the muzzle is allowed one more frame after the end of the sequence to
        // disappear. From then on the weapon's node must have no children at all.
        EXPECT_TRUE(weapon->GetNode().Children().empty());
    }
    // An exact count catches both mistakes: a foe that should have fallen but did not, and one
    // whose death was played twice.
    EXPECT_EQ(foe.deaths, c.foeDies ? 1 : 0);
    if (placed) EXPECT_EQ(placed->deaths, 1);
    // The view hears of each death once, whoever died. ABarrelThatKills expects 2, one for the foe
    // and one for the barrel; AShotBarrelBlowsUpBesideTheFoe expects 1, for the barrel alone; a
    // plain wound expects 0.
    EXPECT_EQ(View().CountOf("OnDie"), (c.foeDies ? 1 : 0) + (placed ? 1 : 0));
    if (c.blast) {
        // A blast belongs to whatever blew up: the barrel where one was placed, otherwise the foe,
        // as in AFoeThatDiesLetsGoItsLiquidNitrogen. The cast gives both arms of the conditional
        // the same base type, which they need because a fighter and an object are different
        // classes.
        const BaseAbilityBehaviour* blast = BlastOf(placed ? static_cast<IDynamicObject&>(*placed) : foe, c);
        ASSERT_NE(blast, nullptr);
        EXPECT_EQ(blast->TypeName(), c.blastPresentation);
        EXPECT_FALSE(blast->ActivatedAbility());
    }
    // The object set down came once, at its moment, and its spawn never played on its own.
    EXPECT_EQ(View().spawnedStuff.size(), c.places ? 1u : 0u);
    // A spawn played by itself would show the object a second time, apart from the moment in the
    // use that sets it down, so the handler's count stays 0 even in the rows that place something.
    EXPECT_EQ(View().CountOf("OnSpawnStuff"), 0);
    // Rows that set an object down are left out, because their use ends with the object on the map
    // and not with a blow on the foe.
    if (c.onTheFoe && !c.places) {
        const auto struck = std::ranges::count_if(foe.blows, [](const auto& blow) { return !blow.dodged; });
        // `reels` is cleared in the rows where the foe need not show a blow of its own, such as
        // ABlindingStrike or ASnowball, so nothing is asked about blows there.
        if (c.reels) EXPECT_GT(struck, 0);
        // `c.presentation` is turned into a string so that the text is compared. Comparing it
        // directly with the literal would compare addresses.
        if (std::string(c.presentation) == "MultiAttackAbilityBehaviour") {
            // Each shot that hit shows its own blow.
            EXPECT_EQ(struck, std::ssize(battle.Events<ShotHitTargetEvent>()));
            // Sustained fire has to strike a surviving foe at least twice, or it would look like a
            // single shot. A foe with 5 hit points may fall to the first hit, so only the equality
            // with the hit events is asked of a kill.
            if (!c.foeDies) EXPECT_GT(struck, 1);
        }
        // Hits and misses are added up because either one makes the foe show a blow. A punch that
        // missed must still reach the foe's list, and without the dodged mark.
        if (std::string(c.presentation) == "DoublePunchAbilityBehaviour") {
            // Each blow shows on its own, a missed one too.
            const auto blows = battle.Events<ShotHitTargetEvent>().size() + battle.Events<ShotMissTargetEvent>().size();
            // `struck` counts the blows that are not marked as dodged, so equality with the whole
            // list means that none of them is.
            EXPECT_EQ(struck, std::ssize(foe.blows));
            EXPECT_EQ(std::ssize(foe.blows), static_cast<std::ptrdiff_t>(blows));
            // A survivor receives both punches. The first may already kill a weak foe, and then
            // the second has no events, so the fixed count of 2 is not asked of a kill.
            if (!c.foeDies) EXPECT_EQ(blows, 2u);
        }
        // The figure's own model must have lost hit points by the end of the sequence.
        // ATimeBombStuckOnTheFoe and APoisonedDish do their harm after the use, and rows such as
        // ABribe do none, so both kinds are left out.
        if (c.harms && !c.strikesLater) EXPECT_LT(foe.model()->HitPoints, c.foeHitPoints);
    }
    // Every figure ends with the hit points and armour that the rules have.
    for (const auto& [figure, entity] : {std::pair{&user, userEntity}, std::pair{&foe, foeEntity}}) {
        // The same expectations run for both fighters, so the trace is what tells whose numbers
        // differ when one fails.
        SCOPED_TRACE(entity.TemplateId());
        // The figure keeps its own copy of the numbers, changed as the events are shown, while the
        // entity holds what the rules worked out. A difference means that a blow was shown twice,
        // left out, or shown with the wrong amount.
        EXPECT_EQ(figure->model()->HitPoints, entity.Health()->HitPoints);
        // An entity without armour has nothing to compare, and what the figure shows for it is not
        // checked.
        if (const auto armor = entity.Armor()) EXPECT_EQ(figure->model()->ArmorPoints, armor->ArmorPoints);
    }
    // Only the weapon's own blow ends a kill with a finishing blow.
    const bool finishing =
        c.arms == Arms::CrushingBat && c.foeDies && std::string(c.presentation) == "SingleAttackAbilityBehaviour";
    // All three conditions are needed. ACrushingKillEndsInAFinishingBlow meets them and expects 1.
    // AKnifeThatKills fails on the arms, and AHammerBlowThatKills on the presentation although it
    // kills with a crushing bat, so both expect 0.
    EXPECT_EQ(user.finishingBlows, finishing ? 1 : 0);
    // Each played death is looked at, not just the foe's, so the death of a barrel must carry 0 as
    // well. In a row without deaths the loop checks nothing, which is enough because the number of
    // deaths was fixed above.
    for (const auto& play : View().played) {
        // A finishing blow's victim falls without its own death, and is gone after 5 s.
        if (play.handler == "OnDie") EXPECT_EQ(play.wrapper->custominfo, finishing ? 5 : 0);
    }
    // Once the use's timers have run and its marks have faded, nothing that it put into a hand is left there, and
    // nothing that it set down on the map or in the scene still shows.
    for (float passed = 0; passed < 16; passed += frame) fixture.engine.Step(1, frame);
    // Another 16 s have been stepped by now, 64 frames at 0.25 s. ABlankChequeForAFriend and
    // APrankThatCarriesTheFoeOff leave something behind on purpose, so they skip the comparison
    // with the state before the use.
    if (!c.outlastsTheUse) {
        // Equality works both ways: a prop left in a hand fails, and so does one that the fighter
        // held before the use and has lost.
        EXPECT_EQ(held(user), heldBefore.first);
        EXPECT_EQ(held(foe), heldBefore.second);
        // The living are back at their weapons' animations.
        for (const StandInFighter* figure : {&user, &foe}) {
            // A dead fighter stays in whatever animation its fall left it in, so only the living
            // are asked to be back. The node's name tells which of the two failed.
            if (!figure->IsDead()) EXPECT_FALSE(figure->inAbilityAnimation) << figure->GetNode().Name();
        }
        for (const engine::Node* node : setDown()) {
            // Nodes that were there before the use may go on showing, such as the fighters
            // themselves, so only the new ones are examined.
            if (std::ranges::find(setDownBefore, node) != setDownBefore.end()) continue;
            // A new node may remain in the scene as long as no renderer is found in it. The check
            // is about what the player would still see and not about the node being destroyed.
            EXPECT_TRUE(node->GetComponentsInChildren<engine::Renderer>().empty()) << node->Name() << " still shows";
        }
    }
    // Presentations of this type keep track of the prop that they brought out, and must have let
    // go of it by now. The check also runs for the rows that outlast the use, since it stands
    // outside the condition above.
    if (const auto* signature = dynamic_cast<const SignatureAbilityBehaviour*>(shown)) {
        EXPECT_EQ(signature->Prop(), nullptr);
    }
}

// Both suites below read this table, so a new row adds four tests: two suites at two frame
// lengths. A row names only what differs from the defaults of `Case`, and the designated
// initializers must follow the order in which the fields are declared. Rows with `foeDies` set
// also lower `foeHitPoints` to 5, so that the use can kill; the two belong together, since the
// tests expect a death exactly where `foeDies` is set.
const Case Cases[] = {
    {.name = "AShotThatWounds", .user = "Bishop", .ability = "RangedAttack"},
    {.name = "AShotThatKills", .user = "Bishop", .ability = "RangedAttack", .foeHitPoints = 5, .foeDies = true},
    {.name = "AKnifeThatKills",
     .user = "Ludmila",
     .ability = "MeleeAttack",
     .arms = Arms::Knife,
     .foeHitPoints = 5,
     .foeDies = true},
    {.name = "ACrushingKillEndsInAFinishingBlow",
     .user = "Brakeman",
     .ability = "MeleeAttack",
     .arms = Arms::CrushingBat,
     .foeHitPoints = 5,
     .foeDies = true},
    {.name = "APoisonedRoundFiredByItsOwnAnimation",
     .user = "Dozozura",
     .ability = "PoisonBullet",
     .presentation = "PoisonBulletAbilityBehaviour"},
    {.name = "APoisonDartFiredByItsOwnAnimation",
     .user = "Nettle",
     .ability = "PoisonDart",
     .presentation = "PoisonDartAbilityBehaviour",
     .foeAt = {.X = 10, .Y = 13}},
    {.name = "AReload",
     .user = "Bishop",
     .ability = "Reload",
     .presentation = "ReloadAbilityBehaviour",
     .onTheFoe = false},
    {.name = "AShotWithoutAWeaponObjectStillStrikes",
     .user = "Bishop",
     .ability = "RangedAttack",
     .arms = Arms::None,
     .foeHitPoints = 5,
     .foeDies = true},
    {.name = "AHandfulOfBulletsReloads",
     .user = "Bishop",
     .ability = "HandfulBullets",
     .presentation = "HandfulBulletsAbilityBehaviour",
     .onTheFoe = false,
     .granted = "HandfulBullets"},
    {.name = "ABarrageOverTheArea",
     .user = "VovevAvuvi",
     .ability = "Barrage",
     .presentation = "BarrageAbilityBehaviour",
     .targeted = false},
    {.name = "ABarrageThatKills",
     .user = "VovevAvuvi",
     .ability = "Barrage",
     .foeHitPoints = 5,
     .presentation = "BarrageAbilityBehaviour",
     .foeDies = true,
     .targeted = false},
    {.name = "SustainedFireShotByShot",
     .user = "Bishop",
     .ability = "SustainedFire",
     .presentation = "MultiAttackAbilityBehaviour",
     .granted = "SustainedFire"},
    {.name = "SustainedFireThatKills",
     .user = "Bishop",
     .ability = "SustainedFire",
     .foeHitPoints = 5,
     .presentation = "MultiAttackAbilityBehaviour",
     .foeDies = true,
     .granted = "SustainedFire"},
    {.name = "ARocketThatWounds",
     .user = "Bishop",
     .ability = "ItemRPG",
     .presentation = "RPGAbilityBehaviour",
     .granted = "ItemRPG",
     .onTheCell = true,
     .beyondTheFoe = true},
    {.name = "ARocketThatKills",
     .user = "Bishop",
     .ability = "ItemRPG",
     .foeHitPoints = 5,
     .presentation = "RPGAbilityBehaviour",
     .foeDies = true,
     .granted = "ItemRPG",
     .onTheCell = true,
     .beyondTheFoe = true},
    {.name = "AShotBarrelBlowsUpBesideTheFoe",
     .user = "Bishop",
     .ability = "RangedAttack",
     .stuff = "GasBarrel",
     .blast = "BarrelExplosion",
     .blastPresentation = "StuffExplodeBarrelAbility"},
    {.name = "ABarrelThatKills",
     .user = "Bishop",
     .ability = "RangedAttack",
     .foeHitPoints = 5,
     .foeDies = true,
     .stuff = "GasBarrel",
     .blast = "BarrelExplosion",
     .blastPresentation = "StuffExplodeBarrelAbility"},
    {.name = "AFoeThatDiesLetsGoItsLiquidNitrogen",
     .user = "Bishop",
     .ability = "RangedAttack",
     .foeHitPoints = 5,
     .foeDies = true,
     .foe = "Sundae",
     .blast = "LiquidNitrogen",
     .blastPresentation = "LiquidNitrogenAbilityBehaviour"},
    {.name = "AMineSetDown",
     .user = "Bishop",
     .ability = "ItemPlaceMine",
     .presentation = "MineAbilityBehaviour",
     .granted = "ItemPlaceMine",
     .onTheCell = true,
     .beyondTheFoe = true,
     .places = true},
    {.name = "ATrapSetDown",
     .user = "Bishop",
     .ability = "ItemPlaceTrap",
     .presentation = "TrapAbilityBehaviour",
     .granted = "ItemPlaceTrap",
     .onTheCell = true,
     .beyondTheFoe = true,
     .places = true},
    {.name = "AChargePlanted",
     .user = "Tinker",
     .ability = "PlantC4",
     .presentation = "PlantC4AbilityBehaviour",
     .onTheCell = true,
     .beyondTheFoe = true,
     .places = true},
    {.name = "ATimeBombStuckOnTheFoe",
     .user = "Bishop",
     .ability = "TicTacBomb",
     .presentation = "TicTacBombAbilityBehaviour",
     .granted = "TicTacBomb",
     .strikesLater = true},
    {.name = "ABombardmentCalledInByRadio",
     .user = "Bishop",
     .ability = "Bombardment",
     .foeHitPoints = 5,
     .presentation = "BombardmentAbilityBehaviour",
     .foeDies = true,
     .granted = "Bombardment",
     .onTheCell = true},
    {.name = "AFlamethrowerSweptOverTheArea",
     .user = "Bishop",
     .ability = "ItemFlamethrower",
     .foeHitPoints = 5,
     .presentation = "FlameThrowerAbilityBehaviour",
     .foeDies = true,
     .granted = "ItemFlamethrower",
     .onTheCell = true,
     .foeAt = {.X = 10, .Y = 12}},
    {.name = "InsecticideSprayedAround",
     .user = "Bishop",
     .ability = "Insecticide",
     .presentation = "InsecticideAbilityBehaviour",
     .granted = "Insecticide",
     .targeted = false},
    {.name = "AShockerHeldOutAtTheFoe",
     .user = "Bishop",
     .ability = "ItemTaser",
     .presentation = "ShockerAbilityBehaviiour",
     .granted = "ItemTaser"},
    {.name = "AGrenadeLauncherFiredAtTheFoe",
     .user = "Bishop",
     .ability = "PrimingCharge",
     .foeHitPoints = 5,
     .presentation = "GranadeLauncherAbilityBehaviour",
     .foeDies = true,
     .granted = "PrimingCharge",
     .shownBy = "Battle/Abilities/GrenadeLauncher"},
    {.name = "AGrenadeThrownAtTheFoesCell",
     .user = "Bishop",
     .ability = "ItemGrenadeF1",
     .foeHitPoints = 5,
     .presentation = "GrenadeAbilityBehaviour",
     .foeDies = true,
     .granted = "ItemGrenadeF1",
     .onTheCell = true,
     .foeAt = {.X = 10, .Y = 13}},
    {.name = "AMolotovThrownAtTheFoesCell",
     .user = "Bishop",
     .ability = "ItemMolotovCocktail",
     .presentation = "MolotovAbilityBehaviour",
     .granted = "ItemMolotovCocktail",
     .onTheCell = true,
     .foeAt = {.X = 10, .Y = 13}},
    {.name = "SelfImmolationBurnsAllAround",
     .user = "Bishop",
     .ability = "SelfImmolation",
     .presentation = "SelfImmolationAbilytiBehaviour",
     .granted = "SelfImmolation",
     .targeted = false},
    {.name = "AHammerBlow",
     .user = "Sexton",
     .ability = "OpenFracture",
     .arms = Arms::CrushingBat,
     .presentation = "HammerAbilityBehaviour"},
    {.name = "AHammerBlowThatKills",
     .user = "Sexton",
     .ability = "OpenFracture",
     .arms = Arms::CrushingBat,
     .foeHitPoints = 5,
     .presentation = "HammerAbilityBehaviour",
     .foeDies = true},
    // A club set down for a blow at the knees, which no ability of the game names yet.
    {.name = "AKneeBreakerThatKills",
     .user = "Sexton",
     .ability = "OpenFracture",
     .arms = Arms::CrushingBat,
     .foeHitPoints = 5,
     .presentation = "BreakKneesAbilityBehaviour",
     .foeDies = true,
     .shownBy = "Battle/Abilities/BreakKnees"},
    {.name = "AKnockoutPunch",
     .user = "Thug",
     .ability = "KnockoutPunch",
     .arms = Arms::CrushingBat,
     .presentation = "KnockoutPunchAbilityBehaviour"},
    {.name = "ADoublePunchThatKills",
     .user = "Ludmila",
     .ability = "DoublePunch",
     .arms = Arms::Knife,
     .foeHitPoints = 5,
     .presentation = "DoublePunchAbilityBehaviour",
     .foeDies = true},
    {.name = "ADoublePunch",
     .user = "Ludmila",
     .ability = "DoublePunch",
     .arms = Arms::Knife,
     .presentation = "DoublePunchAbilityBehaviour"},
    {.name = "ABlindingStrike",
     .user = "Mime",
     .ability = "BlindingStrike",
     .arms = Arms::Knife,
     .presentation = "BlindingStrikeAbilityBehaviour",
     .reels = false},
    {.name = "ABlindingStrikeWithoutAWeaponObjectThatKills",
     .user = "Mime",
     .ability = "BlindingStrike",
     .arms = Arms::None,
     .foeHitPoints = 5,
     .presentation = "BlindingStrikeAbilityBehaviour",
     .foeDies = true,
     .reels = false},
    {.name = "ASkullcrusherThatKills",
     .user = "Brakeman",
     .ability = "Skullcrusher",
     .arms = Arms::CrushingBat,
     .foeHitPoints = 5,
     .presentation = "SkullcrusherAbilityBehaviour",
     .foeDies = true},
    {.name = "ASpikedCollar",
     .user = "Brakeman",
     .ability = "ReflectDamageTarget",
     .presentation = "SelfEmpowerAbilityBehaviour",
     .onTheFoe = false,
     .granted = "ReflectDamageTarget",
     .targeted = false,
     .atItself = true},
    {.name = "AHatPutOn",
     .user = "Sheriff",
     .ability = "SheriffBadge",
     .presentation = "SheriffAbilityBehaviour",
     .onTheFoe = false,
     .granted = "SheriffBadge",
     .targeted = false,
     .atItself = true},
    {.name = "APrayerForItself",
     .user = "Bishop",
     .ability = "Prayer",
     .presentation = "PrayerAbilityBehaviour",
     .onTheFoe = false,
     .atItself = true},
    {.name = "ABlankChequeForAFriend",
     .user = "Bishop",
     .ability = "CarteBlanche",
     .presentation = "CarteBlancheAbilityBehaviour",
     .onTheFoe = false,
     .granted = "CarteBlanche",
     .atAlly = true,
     .outlastsTheUse = true},
    {.name = "AGasCloudThatKills",
     .user = "Fumes",
     .ability = "AuntsRemedy",
     .foeHitPoints = 5,
     .presentation = "AugieTheAuntAbilityBehaviour",
     .foeDies = true,
     .granted = "AuntsRemedy",
     .targeted = false},
    {.name = "ARoundOnTheHouse",
     .user = "Croupier",
     .ability = "RoundOnTheHouse",
     .presentation = "BeerBarrelAbilityBehaviour",
     .onTheFoe = false,
     .granted = "RoundOnTheHouse",
     .targeted = false,
     .atItself = true},
    {.name = "ADroneStrikeThatKills",
     .user = "Tinker",
     .ability = "DroneStrike",
     .foeHitPoints = 5,
     .presentation = "GeekActiveAbilityBehaviour",
     .foeDies = true,
     .granted = "DroneStrike"},
    {.name = "ADragonDanceForAFriend",
     .user = "Noodle",
     .ability = "DragonDance",
     .arms = Arms::Knife,
     .presentation = "RozoruzOzeAbilityBehaviour",
     .onTheFoe = false,
     .granted = "DragonDance",
     .atAlly = true},
    {.name = "APoisonedDish",
     .user = "Noodle",
     .ability = "SeverePoisoning",
     .arms = Arms::Knife,
     .presentation = "SeverePoisoningAbilityBehaviour",
     .strikesLater = true},
    {.name = "ATrayThatKills",
     .user = "Bishop",
     .ability = "Dinner",
     .foeHitPoints = 5,
     .presentation = "DinnerAbilityBehaviour",
     .foeDies = true,
     .granted = "Dinner"},
    {.name = "DogsThatBite",
     .user = "Bishop",
     .ability = "RandomImmobility",
     .presentation = "RandomImmobilityAbilityBehaviour",
     .granted = "RandomImmobility",
     .targeted = false},
    {.name = "ALastLaughThatKills",
     .user = "Jester",
     .ability = "LastLaugh",
     .foeHitPoints = 5,
     .presentation = "LastSufferingAbilityBehaviour",
     .foeDies = true,
     .granted = "LastLaugh",
     .targeted = false},
    {.name = "ABlackMarketCrateThatKills",
     .user = "Vesper",
     .ability = "BlackMarketCrate",
     .foeHitPoints = 5,
     .presentation = "BlackmarketscoreAbilityBahaviour",
     .foeDies = true,
     .granted = "BlackMarketCrate",
     .targeted = false},
    {.name = "ABribe",
     .user = "Duchess",
     .ability = "Bribe",
     .presentation = "BribeAbilityBehaviour",
     .reels = false,
     .harms = false},
    {.name = "ACoffeeFlaskForAFriend",
     .user = "Bishop",
     .ability = "RefreshCooldown",
     .presentation = "AllyEmpowerAbilityBehaviour",
     .onTheFoe = false,
     .granted = "RefreshCooldown",
     .atAlly = true},
    {.name = "ABlessingOnAFriend",
     .user = "Bishop",
     .ability = "GodsBlessingShield",
     .presentation = "GodsBlessingAbilitiBehaviour",
     .onTheFoe = false,
     .granted = "GodsBlessingShield",
     .atAlly = true},
    {.name = "ABlessingOnItself",
     .user = "Bishop",
     .ability = "GodsBlessingShield",
     .presentation = "GodsBlessingAbilitiBehaviour",
     .onTheFoe = false,
     .granted = "GodsBlessingShield",
     .atItself = true},
    {.name = "ABloodLotus",
     .user = "Lotus",
     .ability = "BloodLotus",
     .arms = Arms::Knife,
     .presentation = "BloodLotusAbilityBehaviour"},
    {.name = "ADontTouchMeThatKills",
     .user = "Brakeman",
     .ability = "DontTouchMe",
     .arms = Arms::CrushingBat,
     .foeHitPoints = 5,
     .presentation = "DonttouchmeConyAbilityBehaviour",
     .foeDies = true,
     .granted = "DontTouchMe",
     .targeted = false},
    // Buffs and heals.
    {.name = "ArmourForTheWholeGang",
     .user = "President",
     .ability = "ArmorUp",
     .presentation = "ArmorUpAbilityBehaviour",
     .onTheFoe = false,
     .targeted = false,
     .atItself = true},
    {.name = "AToastWithAFriend",
     .user = "Croupier",
     .ability = "Toast",
     .presentation = "RozazAbilityBehaviour",
     .onTheFoe = false,
     .atAlly = true},
    // Without a partner, the owner raises its glass alone.
    {.name = "AToastAlone",
     .user = "SWAT",
     .ability = "ShieldWall",
     .presentation = "RozazAbilityBehaviour",
     .onTheFoe = false,
     .targeted = false,
     .shownBy = "Battle/Abilities/Rozaz",
     .atItself = true},
    {.name = "AFriendBoosted",
     .user = "Bishop",
     .ability = "UnlimitedAttack",
     .presentation = "AllyBoostAbilityBehaviour",
     .onTheFoe = false,
     .granted = "UnlimitedAttack",
     .atAlly = true},
    {.name = "FirstAidForAFriend",
     .user = "Bishop",
     .ability = "FirstAidEffect",
     .presentation = "InjecionAbilityBehaviour",
     .onTheFoe = false,
     .granted = "FirstAidEffect",
     .atAlly = true},
    {.name = "AStimulantForItself",
     .user = "Bishop",
     .ability = "ItemStimulant",
     .presentation = "InjecionAbilityBehaviour",
     .onTheFoe = false,
     .granted = "ItemStimulant",
     .targeted = false,
     .atItself = true},
    {.name = "IncenseForTheSquad",
     .user = "Bishop",
     .ability = "CallOldSpirits",
     .presentation = "BirdsofFlyAbilityBehaviour",
     .onTheFoe = false,
     .granted = "CallOldSpirits",
     .targeted = false,
     .atItself = true},
    {.name = "DoughnutsOnWatch",
     .user = "Pigzby",
     .ability = "DonutsOverwatch",
     .presentation = "DefensivePigzbyPositionAbilityBehaviour",
     .onTheFoe = false,
     .targeted = false,
     .atItself = true},
    {.name = "AShieldThatTurnsBlowsBack",
     .user = "Duchess",
     .ability = "MirrorShield",
     .presentation = "ReflectDamageTargetAbilitybehaviour",
     .onTheFoe = false,
     .atAlly = true},
    // Shots of the fighter's own gun.
    {.name = "AHolyBullet", .user = "Vesper", .ability = "HolyBullet", .presentation = "HolyBulletAbilityBehaviour"},
    {.name = "AHolyBulletThatKills",
     .user = "Vesper",
     .ability = "HolyBullet",
     .foeHitPoints = 5,
     .presentation = "HolyBulletAbilityBehaviour",
     .foeDies = true},
    {.name = "ADetonatingBullet",
     .user = "Crow",
     .ability = "DetonatingBullet",
     .presentation = "DetonatingBulletAbilityBehaviour",
     .foeAt = {.X = 10, .Y = 14}},
    {.name = "ADetonatingBulletThatKills",
     .user = "Crow",
     .ability = "DetonatingBullet",
     .foeHitPoints = 5,
     .presentation = "DetonatingBulletAbilityBehaviour",
     .foeDies = true,
     .foeAt = {.X = 10, .Y = 14}},
    {.name = "AHolyBulletWithoutAWeaponObjectThatKills",
     .user = "Vesper",
     .ability = "HolyBullet",
     .arms = Arms::None,
     .foeHitPoints = 5,
     .presentation = "HolyBulletAbilityBehaviour",
     .foeDies = true,
     .reels = false},
    {.name = "ADetonatingBulletWithoutAWeaponObjectThatKills",
     .user = "Crow",
     .ability = "DetonatingBullet",
     .arms = Arms::None,
     .foeHitPoints = 5,
     .presentation = "DetonatingBulletAbilityBehaviour",
     .foeDies = true,
     .foeAt = {.X = 10, .Y = 14},
     .reels = false},
    // Aimed shots.
    {.name = "CuttingWings",
     .user = "Moth",
     .ability = "CuttingWings",
     .presentation = "CuttingWingsAbilityBehaviour",
     .foeAt = {.X = 10, .Y = 14}},
    {.name = "CuttingWingsThatKill",
     .user = "Moth",
     .ability = "CuttingWings",
     .foeHitPoints = 5,
     .presentation = "CuttingWingsAbilityBehaviour",
     .foeDies = true,
     .foeAt = {.X = 10, .Y = 14}},
    // Bursts.
    {.name = "AtGunpoint", .user = "Sheriff", .ability = "AtGunpoint", .presentation = "AtGunpointAbilityBehaviuor"},
    {.name = "AtGunpointThatKills",
     .user = "Sheriff",
     .ability = "AtGunpoint",
     .foeHitPoints = 5,
     .presentation = "AtGunpointAbilityBehaviuor",
     .foeDies = true},
    {.name = "TheWrathOfTheCartel",
     .user = "Valdoro",
     .ability = "WrathoftheCartel",
     .presentation = "WrathOfTheCartelAbilityBehaviour"},
    {.name = "TheWrathOfTheCartelThatKills",
     .user = "Valdoro",
     .ability = "WrathoftheCartel",
     .foeHitPoints = 5,
     .presentation = "WrathOfTheCartelAbilityBehaviour",
     .foeDies = true},
    {.name = "AFlareFiredOverAFriend",
     .user = "Bishop",
     .ability = "CombatSupport",
     .presentation = "CombatSupportAbilityBehaviour",
     .onTheFoe = false,
     .granted = "CombatSupport",
     .atAlly = true},
    {.name = "StunRoundsForTheSquad",
     .user = "Bishop",
     .ability = "TeamStunBullets",
     .presentation = "TeamStunBulletsAbilityBehaviour",
     .onTheFoe = false,
     .granted = "TeamStunBullets",
     .targeted = false,
     .atItself = true},
    {.name = "CoverFireOverTheFoes",
     .user = "Bishop",
     .ability = "CoverFire",
     .presentation = "CoverFireAbilityBehaviour",
     .onTheFoe = false,
     .granted = "CoverFire",
     .targeted = false,
     .atItself = true},
    {.name = "PlacesChangedWithAFriend",
     .user = "Bishop",
     .ability = "Castling",
     .presentation = "CastlingAbilityBehaviour",
     .onTheFoe = false,
     .granted = "Castling",
     .atAlly = true},
    {.name = "AWalkUpToAFriend",
     .user = "Bishop",
     .ability = "MoveToAllyDamageUp",
     .presentation = "ElPerroMoveToAllyAbilityBehaviour",
     .onTheFoe = false,
     .granted = "MoveToAllyDamageUp",
     .atAlly = true},
    {.name = "ASavageRush",
     .user = "Butler",
     .ability = "SavageRush",
     .arms = Arms::Knife,
     .presentation = "SavageRushAbilityBehaviour",
     .foeAt = {.X = 10, .Y = 13}},
    {.name = "AFlockCalledUpOverTheFoe",
     .user = "Bishop",
     .ability = "PrimingCharge",
     .presentation = "BirdsofFlyAbilityBehaviour",
     .granted = "PrimingCharge",
     .shownBy = "Battle/Abilities/BirdsofFly"},
    {.name = "ALeapThatLandsWithAShock",
     .user = "Bishop",
     .ability = "MassDispell",
     .presentation = "LeapAbilityBehaviour",
     .onTheFoe = false,
     .granted = "MassDispell",
     .targeted = false,
     .shownBy = "Battle/Abilities/Leap",
     .atItself = true},
    {.name = "ASavageRushThatKills",
     .user = "Butler",
     .ability = "SavageRush",
     .arms = Arms::Knife,
     .foeHitPoints = 5,
     .presentation = "SavageRushAbilityBehaviour",
     .foeDies = true,
     .foeAt = {.X = 10, .Y = 13}},
    // Thrown at the target, and finishers that the victim answers.
    {.name = "AChainRoundTheNeck",
     .user = "Machinegunner",
     .ability = "CaptureChain",
     .presentation = "ChainAbilityBehaviour",
     .foeAt = {.X = 10, .Y = 13}},
    {.name = "AChainThatKills",
     .user = "Machinegunner",
     .ability = "CaptureChain",
     .foeHitPoints = 5,
     .presentation = "ChainAbilityBehaviour",
     .foeDies = true,
     .foeAt = {.X = 10, .Y = 13}},
    {.name = "ASnowball",
     .user = "Sundae",
     .ability = "IceCream",
     .presentation = "IceCreamAbilityBehaviour",
     .foeAt = {.X = 10, .Y = 12},
     .reels = false},
    {.name = "ASnowballThatKills",
     .user = "Sundae",
     .ability = "IceCream",
     .foeHitPoints = 5,
     .presentation = "IceCreamAbilityBehaviour",
     .foeDies = true,
     .foeAt = {.X = 10, .Y = 12},
     .reels = false},
    {.name = "AThrownBladeThatKills",
     .user = "Bishop",
     .ability = "Gutting",
     .foeHitPoints = 5,
     .presentation = "GuttingAbilityBehaviour",
     .foeDies = true,
     .granted = "Gutting"},
    {.name = "AThrownBlade",
     .user = "Bishop",
     .ability = "Gutting",
     .presentation = "GuttingAbilityBehaviour",
     .granted = "Gutting"},
    {.name = "ARoundKick",
     .user = "Brawler",
     .ability = "RoundKick",
     .arms = Arms::None,
     .presentation = "RoundKickAbilityBehaviour",
     .targeted = false,
     // A neighbour, whom the drawn figure's swing faces.
     .foeAt = {.X = 9, .Y = 10}},
    {.name = "ARoundKickThatKills",
     .user = "Brawler",
     .ability = "RoundKick",
     .arms = Arms::None,
     .foeHitPoints = 5,
     .presentation = "RoundKickAbilityBehaviour",
     .foeDies = true,
     .targeted = false,
     // A neighbour, whom the drawn figure's swing faces.
     .foeAt = {.X = 9, .Y = 10}},
    // A foe that the swing never faces, as a stand-in that does not spin, still falls when the use ends.
    {.name = "ARoundKickThatKillsAFoeItMayNeverFace",
     .user = "Brawler",
     .ability = "RoundKick",
     .arms = Arms::None,
     .foeHitPoints = 5,
     .presentation = "RoundKickAbilityBehaviour",
     .foeDies = true,
     .targeted = false,
     .reels = false,
     .harms = false},
    {.name = "ACannibalBite",
     .user = "Gristle",
     .ability = "Cannibalism",
     .arms = Arms::None,
     .presentation = "CannibalismAbilityBehaviour",
     .reels = false},
    {.name = "ABearMaulingThatKills",
     .user = "Bishop",
     .ability = "PawsAndClaws",
     .foeHitPoints = 5,
     .presentation = "BearAttackAbilityBehaviour",
     .foeDies = true,
     .granted = "PawsAndClaws"},
    {.name = "ABearMauling",
     .user = "Bishop",
     .ability = "PawsAndClaws",
     .presentation = "BearAttackAbilityBehaviour",
     .granted = "PawsAndClaws"},
    // Marks that outlast the use.
    {.name = "AGag",
     .user = "Bishop",
     .ability = "Gag",
     .presentation = "ColombianNecktieAbilityBehaviour",
     .granted = "Gag",
     .foeAt = {.X = 10, .Y = 12},
     .reels = false,
     .harms = false},
    {.name = "AnEvasion",
     .user = "Bishop",
     .ability = "Evasion",
     .presentation = "EvasionAbilityBehaviour",
     .onTheFoe = false,
     .granted = "Evasion",
     .targeted = false,
     .atItself = true},
    // Taking cover after the plain look, which no ability of the game names yet.
    {.name = "TakingCover",
     .user = "Bishop",
     .ability = "Evasion",
     .presentation = "CautionAbilityBehaviour",
     .onTheFoe = false,
     .granted = "Evasion",
     .targeted = false,
     .shownBy = "Battle/Abilities/Caution",
     .atItself = true},
    // Looks that the battle undoes later, and a move of the owner's that plays after the look.
    {.name = "APrankThatCarriesTheFoeOff",
     .user = "Jester",
     .ability = "Prankster",
     .presentation = "PranksterAbilityBehaviour",
     .reels = false,
     .harms = false,
     .outlastsTheUse = true},
    {.name = "AGlitchingShot", .user = "Vizuv", .ability = "DisarmingShot", .presentation = "GlitchAbilityBehaviour"},
    {.name = "ATeleportPastTheFoe",
     .user = "Bishop",
     .ability = "Teleport",
     .presentation = "MasterLaoTeleportAbilityBehaviour",
     .granted = "Teleport",
     .onTheCell = true,
     .beyondTheFoe = true,
     .reels = false,
     .harms = false},
};

// Each row is combined with both frame lengths. At 1/30 s the moments of a use fall in separate
// frames, while at 0.25 s several can fall into one, which shows up steps that are skipped or done
// twice. GoogleTest needs the names that `CaseName` makes to be unique and built of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Shipped, Presentations,
                         ::testing::Combine(::testing::ValuesIn(Cases), ::testing::Values(1.0f / 30, 0.25f)), CaseName);

/// The same uses shown by the fighters that the view spawns: the shipped figures, with their presentations loaded by
/// their ability managers; only the weapon in the hand stands in for the drawn one.
using ShippedFigures = ShippedBattle<::testing::TestWithParam<std::tuple<Case, float>>>;

TEST_P(ShippedFigures, PlayToTheEndAndFreeTheUser) {
    const auto& [c, frame] = GetParam();
    // The layers are numbered on from 8 in the order of the list: World is 8, DynamicObjects 9,
    // Characters 10 and RaycastGround 11. Putting a name in between shifts those after it.
    for (int layer = 8; const char* name : {"World", "DynamicObjects", "Characters", "RaycastGround"}) {
        engine::Layers::Name(layer++, name);
    }
    // The map is 30 by 30 cells, all clear, so that nothing stands in the way between the
    // fighters. The width and height must match the size of the cell grid. A foe placed at, say,
    // (10, 14) lies well inside it.
    auto grid = std::make_shared<GridComponent>();
    grid->Width = grid->Height = 30;
    grid->Cells = Shared<CellGrid>(CellGrid(30, std::vector(30, CellState::Clear)));
    View().gridData = Shared<GridComponent>(grid);
    WorldSpawner spawner(View(), View().GetNode(), battle.Services, TeamId::Team1);
    // When a use sets an object down, the view asks for it by id. Passing that on to the spawner
    // makes a real object, which the check on `spawnedStuff` further down looks up in the view.
    View().onSpawnStuff = [&spawner](std::int32_t id) { spawner.SpawnStuff(id); };

    const auto [userEntity, foeEntity] = Meet(c);
    // Spawning finishes over several frames, so the engine is stepped until the result is there,
    // for at most 100 frames or about 3.3 s. The step is 1/30 s in either run, as the row's own
    // frame length matters only once the use begins. The lambda returns a reference, where
    // GoogleTest's ASSERT macros cannot be used, so a failure is thrown and ends the test.
    const auto spawn = [&](const BattleEntity& entity, TeamId team) -> Character& {
        const auto made = spawner.SpawnPlaycard(entity, team, entity.Position()->ToPoint());
        for (int f = 0; f < 100 && !made.IsDone(); ++f) fixture.engine.Step(1, 1.0f / 30);
        auto* character = made.IsDone() ? dynamic_cast<Character*>(made.Result().Get()) : nullptr;
        if (!character) throw std::runtime_error("the shipped fighter was not made");
        return *character;
    };
    Character& user = spawn(userEntity, TeamId::Team1);
    Character& foe = spawn(foeEntity, TeamId::Team2);
    // A body that a special death animation replaced is gone once its time is up, before a long use ends.
    const engine::Handle<Character> foeLeft(&foe);
    // `placed` is null both when the row has no object and when the object could not be made. The
    // ASSERT inside the condition tells the two apart.
    IDynamicObject* placed = nullptr;
    if (stuff) {
        const auto made = spawner.SpawnStuff(*stuff, TeamId::Neutral, stuff->Position()->ToPoint());
        for (int f = 0; f < 100 && !made.IsDone(); ++f) fixture.engine.Step(1, 1.0f / 30);
        placed = made.IsDone() ? made.Result().Get() : nullptr;
        ASSERT_NE(placed, nullptr);
    }
    if (ally) spawn(*ally, TeamId::Team1);
    StandInWeapon* weapon = nullptr;
    if (c.arms != Arms::None) {
        weapon = &engine::Node::Create("Weapon", &user.GetNode()).AddComponent<StandInWeapon>();
        weapon->crushing = c.arms == Arms::CrushingBat;
        user.SetWeapon(weapon);
        user.GetNode().AddComponent<ShotRelay>().weapon = weapon;
    }
    ShowThrough(user, c);
    // Names are compared here and not addresses, so a prop that was taken away and put back as a
    // new node of the same name counts as unchanged.
    const auto inHands = [&user] {
        std::vector<std::string> held;
        for (const auto& hand : {user.holders()->RightHand, user.holders()->LeftHand}) {
            for (const engine::Node* child : hand->Children()) held.push_back(child->Name());
        }
        return held;
    };
    const std::vector<std::string> heldBefore = inHands();
    std::vector<IAbilityBehaviour*> completed;
    // The callback is connected before the use, so that an end reported early is not missed. It
    // keeps each reported ability, including a null one, which is what a reload reports.
    user.OnActionCompleteCallback.Connect(
        View(), [&completed](ICharacter*, IAbilityBehaviour* ability) { completed.push_back(ability); });

    Use(c, userEntity, foeEntity);

    const int limit = static_cast<int>(30 / frame);
    EXPECT_LT(fixture.PlayOut(frame, limit), limit) << "the sequence never ended";
    EXPECT_EQ(Queue().LinkCount(0), 0);

    BaseAbilityBehaviour* shown = PresentationOf(user, c);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->TypeName(), c.presentation);
    // Here too the expected entry is null for the two reloading rows and the shown presentation
    // for the others. Only this entry is counted, so ends of passive uses may stand beside it.
    EXPECT_EQ(std::ranges::count(completed, c.onTheFoe || c.atItself || c.atAlly ? shown : nullptr), 1);
    EXPECT_FALSE(user.IsBusy());
    if (weapon) EXPECT_TRUE(weapon->visible);
    // A foe whose body has already been removed counts as dead. The handle is tested first, and
    // `foe` is asked only while it still exists; turning the two around would read a destroyed
    // figure.
    EXPECT_EQ(!foeLeft || foe.IsDead(), c.foeDies);
    EXPECT_EQ(View().CountOf("OnDie"), (c.foeDies ? 1 : 0) + (stuff ? 1 : 0));
    if (c.blast) {
        // The placed object goes with its death; its blast was presented before.
        const BaseAbilityBehaviour* blast = placed ? nullptr : BlastOf(foe, c);
        if (!placed) ASSERT_NE(blast, nullptr);
        if (blast) EXPECT_EQ(blast->TypeName(), c.blastPresentation);
    }
    // `foeLeft` comes into the condition because the model can be read only while the figure
    // exists. A foe that has been removed was already judged by the check on its death.
    if (c.onTheFoe && c.harms && !c.places && !c.strikesLater && foeLeft) {
        EXPECT_LT(foe.model()->HitPoints, c.foeHitPoints);
    }
    if (c.places) {
        // The size is asserted first because the next line reads the first id, which an empty list
        // does not have. That id must then lead to an entity that the view knows.
        ASSERT_EQ(View().spawnedStuff.size(), 1u);
        EXPECT_NE(View().GetEntityByID(View().spawnedStuff[0]), nullptr);
    }

    // No prop of the use is left in a hand or on the map, once what lingers has had its time.
    fixture.engine.Step(static_cast<int>(8 / frame), frame);
    if (const auto* signature = dynamic_cast<const SignatureAbilityBehaviour*>(shown)) {
        EXPECT_EQ(signature->Prop(), nullptr);
    }
    EXPECT_EQ(inHands(), heldBefore);
}

// The suite shares the table, the frame lengths and the naming with the one above, so a row that
// fails only here points to the shipped figures or the spawner, and one that fails in both to the
// use itself.
INSTANTIATE_TEST_SUITE_P(Shipped, ShippedFigures,
                         ::testing::Combine(::testing::ValuesIn(Cases), ::testing::Values(1.0f / 30, 0.25f)), CaseName);

/// A stand-in's kick at the foe that its club faces on the ground.
class RoundKick : public ShippedBattle<::testing::Test> {
protected:
    /// Plays the kick with the club held towards the foe's cell, raised by `degrees` above the ground; whether the
    /// foe took its blow while the club was out, before the kick's end.
    bool StruckWhileTheClubIsOut(float degrees) {
        // The row repeats ARoundKick from the table without its hit points or death, so the foe
        // survives and its list of blows can be read throughout.
        const Case c{.name = "ARoundKick",
                     .user = "Brawler",
                     .ability = "RoundKick",
                     .arms = Arms::None,
                     .presentation = "RoundKickAbilityBehaviour",
                     .targeted = false,
                     .foeAt = {.X = 9, .Y = 10}};
        const auto [userEntity, foeEntity] = Meet(c);
        StandInFighter& user = Show(userEntity, c.arms, false);
        StandInFighter& foe = Show(foeEntity, Arms::Gun, true);
        // The presentation is fetched before the use, because its prop has to be watched from the
        // first frame on.
        const auto* kick = dynamic_cast<const SignatureAbilityBehaviour*>(PresentationOf(user, c));
        EXPECT_NE(kick, nullptr);
        // ASSERT macros need a function that returns nothing, so the failure is noted by EXPECT
        // and the function leaves by hand before `kick` is followed.
        if (!kick) return false;
        Use(c, userEntity, foeEntity);
        // The direction is taken once, before any frame is played, and reused for each rotation,
        // so the club keeps pointing the same way even if a figure moves during the kick.
        const engine::Vec3 towards = (foe.GetNode().Position() - user.GetNode().Position()).Normalized();

        bool clubOut = false;
        bool struckWhileOut = false;
        // Both parts are needed: an event may still wait in the queue while no action runs, and an
        // action may still run after the last event was taken out.
        const auto playing = [this] { return !Queue().events.empty() || !Queue().ActionsInProcess().empty(); };
        // At 1/30 s a frame, 30 * 30 frames make 30 s, after which a kick that is still playing is
        // given up and reported below.
        for (int frame = 0; frame < 30 * 30 && playing(); ++frame) {
            fixture.engine.Step(1, 1.0f / 30);
            engine::Node* club = kick->Prop();
            // There is no club before it is brought out and after it is put away. Blows first seen
            // in such frames do not count as struck while it was out.
            if (!club) continue;
            clubOut = true;
            // The blow is looked for before the club is turned again, so what is seen in this
            // frame comes from the rotation set in the frame before. Once true, the flag stays
            // true.
            struckWhileOut = struckWhileOut || !foe.blows.empty();
            const float raised = degrees * std::numbers::pi_v<float> / 180;
            // The rotation is set anew after each step, over whatever the kick's own motion gave
            // the club. At 0 degrees it points straight along `towards`. At 75 degrees the forward
            // part is about 0.26 and the upward part about 0.97, so it still heads for the foe on
            // the ground but points mostly up.
            club->SetRotation(
                engine::Quat::LookRotation(towards * std::cos(raised) + engine::Vec3::Up() * std::sin(raised)));
        }
        // Without this check, a club that never appeared would give false, and the test that
        // expects false would pass without having tried anything.
        EXPECT_TRUE(clubOut);
        EXPECT_FALSE(playing()) << "the kick never ended";
        // The blow must land in either case. A false result therefore means that it came late,
        // when the club was no longer out, and not that it was lost.
        EXPECT_FALSE(foe.blows.empty()) << "the foe took no blow";
        return struckWhileOut;
    }
};

// A level club faces the foe's cell, so the blow has to land during the swing and not wait for the
// end of the kick.
TEST_F(RoundKick, StrikesTheFoeThatItsClubFaces) { EXPECT_TRUE(StruckWhileTheClubIsOut(0)); }

// Facing the foe's cell counts height and all: a club that points over the foe, though the same way on the ground,
// leaves it to the kick's end.
TEST_F(RoundKick, LeavesTheFoeToItsEndWhileTheClubPointsOverIt) { EXPECT_FALSE(StruckWhileTheClubIsOut(75)); }

// The test goes through each look in the shipped data, whether or not a row of the table uses it,
// so a look without a presentation is found even if no case plays it. The components are
// registered before any template is loaded, so that a template can be built with them.
TEST(ShippedLooks, EveryAbilityLookCarriesAPresentation) {
    TestEngine engine;
    RegisterComponents(engine::Assets::Current().Registry);
    engine::Assets::Current().MountFolder(BuildPath("shipped/Linux"));
    for (const AbilityPrefab& look : ShippedGameData().GetDocuments<AbilityPrefab>()) {
        const auto made = engine::Assets::Current().LoadTemplate(OrEmpty(look.FullPath));
        // A look whose template does not load ends the test, since the next line reads from that
        // template. A template without a presentation is only noted, so one run can list several
        // of them by id.
        ASSERT_TRUE(made) << look.Id;
        EXPECT_NE(made->GetComponent<BaseAbilityBehaviour>(), nullptr) << look.Id;
    }
}

}  // namespace
}  // namespace scorvex::test
