/*
 * Feeds small YAML recipes to ComposeControllers, ComposeAbilityControllers and CheckWeaponTable,
 * and checks the sources they return or the error they throw. Returned texts are parsed again as
 * Setting trees, so single values can be read whatever the layout of the text. The failure cases
 * start from the same valid text, break one thing in it with Replace and expect a ContentException
 * whose message holds a given piece. The fighters' recipe is also the rig of the ability test, so
 * a change to its bones, rest or poses reaches both.
 */
#include "tools/content/assets/controllers.h"

#include <gmock/gmock.h>

#include "base/text.h"
#include "engine/templates/setting.h"
#include "tools/content/assets/weapons.h"

namespace scorvex::content {
namespace {

using engine::Setting;
using testing::HasSubstr;

constexpr std::string_view Recipe = R"(controllers: {Melee: melee, Ranged: ranged}
bones: [Hips, RightShoulder, RightHand, LeftFoot]
rest: {Hips: [0, 0.75, 0]}
poses:
  Stand: {}
  Aim: {RightShoulder: [-90, 0, 0], Hips: {position: [0, 0.7, 0]}}
  Fire: {from: Aim, RightHand: [10, 0, 0]}
clips:
  Idle: {loop: true, keys: {0: Stand, 1: Aim}, events: {0: OnBaseIdleState}}
  Shot: {keys: {0: Aim, 0.2: Fire}, events: {0: OnShotAnimationPrepare, 0.1: [OnShotAnimationStart, OnShellEjection], 0.2: [OnShotAnimationEnd, OnShotComplete]}}
  RunFwdLoop: {loop: true, keys: {0: Stand}, length: 1, events: {0.5: [OnEquip, OnHideWeapon, OnShowWeapon, OnStartFinishing, OnFinishingAnimationComplete]}}
  Fall: {keys: {0: Stand}, events: {1: OnShowWeapon}}
parameters: {IdleType: int, SubIdleType: int, AimDir: int, DamageType: int, AttackType: int, BodyType: int,
  HitAngle: float, SpeedNormalized: float, StartMovementAngle: float, Vertical: float, Horizontal: float,
  Diagonal: float, RU: float, IsAim: bool, IsDead: bool, OneStep: bool, IsMove: bool, Hit: trigger,
  IsFlinch: trigger, Reload: trigger, Shot: trigger, Finishing: trigger, SwapWeapon: trigger}
states:
  Idles.Idle: {clip: Idle, transitions: {name: HasExitTime, to: Movement, when: IsMove}}
  Idles.Weapon.Shot.AIM: {clip: Shot, tag: HideWeapon}
  Idles.IdleAnimation.Frozen.frozen: {}
  Movement: {clip: RunFwdLoop, tag: Stoping}
  Stand: {Melee: {}, Ranged: {clip: Idle}}
layers:
  Hit:
    states:
      Hit And Miss.Empty: {}
      Hit And Miss.Knockdown: {clip: Fall}
)";

// The name handed to Parse comes back in the errors in front of the line number, which is why an
// expected piece can begin with "yaml:1:".
std::vector<TabledSource> Compose(std::string_view recipe) {
    return ComposeControllers(Setting::Parse(recipe, "characters.controllers.yaml"));
}

TEST(ControllersTest, MakesEachControllerFromItsPicksAndTheClipsFromPoses) {
    const std::vector<TabledSource> made = Compose(Recipe);
    std::vector<std::string> paths;
    for (const TabledSource& source : made) paths.push_back(source.Path);
    // Clips come first and controllers after them, both in the order of the recipe. The indexes
    // used below rest on this: made[1] is Shot, made[4] is Melee and made[5] is Ranged.
    EXPECT_THAT(paths, testing::ElementsAre("Idle.anim.yaml", "Shot.anim.yaml", "RunFwdLoop.anim.yaml",
                                            "Fall.anim.yaml", "Melee.controller.yaml", "Ranged.controller.yaml"));

    // A pose sets what it names and what it was made from; the bones it leaves alone stand as in the rig.
    const Setting shot = Setting::Parse(made[1].Text, "Shot.anim.yaml");
    // Shot holds Aim at 0 and Fire at 0.2. Aim says nothing of RightHand, so the key at 0 is still
    // written, with no rotation, and the hand has something to turn from on its way to 10 degrees.
    EXPECT_EQ(shot.Require("/RightHand").Require("rotation").Require("0").AsVec3(), (engine::Vec3{}));
    EXPECT_EQ(shot.Require("/RightHand").Require("rotation").Require("0.2").AsVec3(), (engine::Vec3{10, 0, 0}));
    // Fire does not name RightShoulder; the -90 reaches it through "from: Aim".
    EXPECT_EQ(shot.Require("/RightShoulder").Require("rotation").Require("0.2").AsVec3(), (engine::Vec3{-90, 0, 0}));
    // No pose names LeftFoot, yet it has keys in the clip like the other bones.
    EXPECT_EQ(shot.Require("/LeftFoot").Require("rotation").Require("0.2").AsVec3(), (engine::Vec3{}));
    EXPECT_EQ(shot.Require("/Hips").Require("position").Require("0").AsVec3(), (engine::Vec3{0, 0.7f, 0}));
    const Setting idle = Setting::Parse(made[0].Text, "Idle.anim.yaml");
    // Stand is empty, so at 0 the hips keep their resting height of 0.75; at 1 Aim puts its own
    // 0.7 in place of it, not on top of it.
    EXPECT_EQ(idle.Require("/Hips").Require("position").Require("0").AsVec3(), (engine::Vec3{0, 0.75f, 0}));
    EXPECT_EQ(idle.Require("/Hips").Require("position").Require("1").AsVec3(), (engine::Vec3{0, 0.7f, 0}));
    EXPECT_EQ(idle.Require("events").Require("0").AsText(), "OnBaseIdleState");

    const Setting melee = Setting::Parse(made[4].Text, "Melee.controller.yaml");
    const Setting ranged = Setting::Parse(made[5].Text, "Ranged.controller.yaml");
    // Stand is written as a pick for each controller. Melee picks an empty state, which exists but
    // plays nothing, while Ranged picks one with a clip.
    EXPECT_FALSE(melee.Require("states").Require("Stand").Find("clip"));
    EXPECT_EQ(ranged.Require("states").Require("Stand").Require("clip").AsText(), "Idle");
    EXPECT_EQ(ranged.Require("layers").Require("Hit").Require("states").Entries().size(), 2u);
}

TEST(ControllersTest, AControllerWithoutWhatTheBattleAsksForFailsAtItsLine) {
    const std::string recipe(Recipe);
    // Each edit leaves the rest of the recipe valid, so the message can be put down to that edit
    // alone. Without RU the failure names Melee, but without OnShellEjection it names Ranged:
    // ejecting a shell is asked of the ranged kind and not of the melee one. The tag is looked for
    // as "Stoping", letter for letter. Giving Knockdown the Idle clip fails although RunFwdLoop
    // still raises OnShowWeapon, because the event has to come from the clip Knockdown itself
    // plays.
    const std::vector<std::pair<std::string, std::string>> mistakes{
        {Replace(recipe, "RU: float, ", ""), "yaml:1: the controller Melee has no float parameter 'RU'"},
        {Replace(recipe, "RU: float", "RU: int"), "yaml:1: the controller Melee has no float parameter 'RU'"},
        {Replace(recipe, "Shot: trigger, ", ""), "has no trigger parameter 'Shot'"},
        {Replace(recipe, "Frozen.frozen", "Frozen"), "has no state 'Base Layer.Idles.IdleAnimation.Frozen.frozen'"},
        {Replace(recipe, "Stand: {Melee: {}, ", "Stand: {"), "yaml:1: the controller Melee has no state named 'Stand'"},
        {Replace(recipe, "tag: Stoping", "tag: Stopping"), "has no state tagged 'Stoping'"},
        {Replace(recipe, "  Hit:\n", "  Hits:\n"), "has no layer 1 named 'Hit'"},
        {Replace(recipe, "name: HasExitTime, ", ""), "has no transition named 'HasExitTime'"},
        {Replace(recipe, "clip: RunFwdLoop", "clip: Idle"), "has no state that plays the clip 'RunFwdLoop'"},
        {Replace(recipe, "0: OnBaseIdleState", "0: OnBaseIdle"), "has no clip that raises 'OnBaseIdleState'"},
        {Replace(recipe, "[OnShotAnimationStart, OnShellEjection]", "OnShotAnimationStart"),
         "yaml:1: the controller Ranged has no clip that raises 'OnShellEjection'"},
        {Replace(recipe, "{clip: Fall}", "{clip: Idle}"), "has no 'Knockdown' that raises 'OnShowWeapon'"},
        {Replace(recipe, "{clip: Fall}", "{clip: Falling}"), "plays 'Falling', which is none of the clips"},
        {Replace(recipe, "1: Aim}", "1: Crouch}"), "yaml:9: there is no such pose"},
        {Replace(recipe, "from: Aim", "from: Fire"), "yaml:7: the poses are made from one another in a circle"},
        {Replace(recipe, "rest: {Hips: [0, 0.75, 0]}", "rest: {}"), "yaml:6: give the bone's place at rest"},
        {Replace(recipe, "Ranged: ranged", "Ranged: rifle"), "yaml:1: expected melee or ranged"},
        {Replace(recipe, "RightHand: [10, 0, 0]", "Thumb: [10, 0, 0]"), "yaml:7: that is none of the bones"},
    };
    for (const auto& [text, message] : mistakes) {
        // The trace adds the expected message to a failure, since the assertion's line is the same
        // for all the cases.
        SCOPED_TRACE(message);
        // ThrowsMessage calls the lambda itself; a plain call to Compose would throw before the
        // matcher could look at the message.
        EXPECT_THAT([&] { Compose(text); }, testing::ThrowsMessage<engine::ContentException>(HasSubstr(message)));
    }
}

TEST(ControllersTest, AnAbilityPosesTheFightersRigAndPlaysOnItsTrigger) {
    // The rig is the whole fighters' recipe, parsed once and handed to every composition below.
    const Setting rig = Setting::Parse(Recipe, "characters.controllers.yaml");
    constexpr std::string_view Abilities = R"(rig: Battle/Animations/characters.controllers.yaml
poses:
  Heave: {from: Fire, Hips: {position: [0, 0.6, 0]}}
abilities:
  Blow: {clip: {keys: {0: Stand, 0.5: Heave}, events: {0.5: OnBlowHit}}, parameters: {Throw: trigger}}
  Pull:
    clips: {PullThrow: {keys: {0: Aim}, length: 1}, PullEnd: {keys: {0: Stand}, length: 1}}
    parameters: {Shot: trigger, stopGrab: trigger}
    states: {Ready: {transitions: {to: Throw, when: Shot}}, Throw: {clip: PullThrow}, end: {clip: PullEnd}}
)";
    const std::string recipe(Abilities);
    const auto compose = [&](const std::string& text) {
        return ComposeAbilityControllers(Setting::Parse(text, "melee.controllers.yaml"), rig);
    };
    // The sources are grouped by ability, the clips of one followed by its controller, unlike the
    // fighters' recipe, where all the clips come first. So Blow takes indexes 0 and 1, and Pull
    // takes 2 to 4.
    const std::vector<TabledSource> made = compose(recipe);
    std::vector<std::string> paths;
    for (const TabledSource& source : made) paths.push_back(source.Path);
    EXPECT_THAT(paths, testing::ElementsAre("Blow.anim.yaml", "Blow.controller.yaml", "PullThrow.anim.yaml",
                                            "PullEnd.anim.yaml", "Pull.controller.yaml"));

    // The ability's own pose starts from the rig's, and bones it leaves alone stand as in the rig.
    const Setting blow = Setting::Parse(made[0].Text, "Blow.anim.yaml");
    // The value passes through two recipes: Heave is made from the rig's Fire, which turns
    // RightHand by 10.
    EXPECT_EQ(blow.Require("/RightHand").Require("rotation").Require("0.5").AsVec3(), (engine::Vec3{10, 0, 0}));
    // Fire has the hips at 0.7 by way of Aim, and Heave's own 0.6 wins over it.
    EXPECT_EQ(blow.Require("/Hips").Require("position").Require("0.5").AsVec3(), (engine::Vec3{0, 0.6f, 0}));
    EXPECT_EQ(blow.Require("/Hips").Require("position").Require("0").AsVec3(), (engine::Vec3{0, 0.75f, 0}));
    EXPECT_EQ(blow.Require("events").Require("0.5").AsText(), "OnBlowHit");
    // One clip is played once on "Shot", and the ability's own parameters come beside it.
    const Setting controller = Setting::Parse(made[1].Text, "Blow.controller.yaml");
    // Blow's recipe names Throw alone. The Shot trigger is added by the short form with a single
    // clip, together with a Ready state that waits for it and a state named after the ability.
    EXPECT_EQ(controller.Require("parameters").Require("Shot").AsText(), "trigger");
    EXPECT_EQ(controller.Require("parameters").Require("Throw").AsText(), "trigger");
    EXPECT_EQ(controller.Require("states").Require("Ready").Require("transitions").Require("when").AsText(), "Shot");
    EXPECT_EQ(controller.Require("states").Require("Blow").Require("clip").AsText(), "Blow");
    const Setting pull = Setting::Parse(made[4].Text, "Pull.controller.yaml");
    // With clips and states written out, the state keeps the name it was given, "end", and plays
    // the clip it names.
    EXPECT_EQ(pull.Require("states").Require("end").Require("clip").AsText(), "PullEnd");

    // An ability may not reuse the name of a rig's pose, here Aim. Clip names are shared among the
    // abilities as well: renaming PullEnd to Blow collides with the clip that the first ability's
    // short form named after itself.
    const std::vector<std::pair<std::string, std::string>> mistakes{
        {Replace(recipe, "Heave: {from: Fire", "Aim: {from: Fire"), "yaml:3: there is already a pose of that name"},
        {Replace(recipe, "0.5: Heave}", "0.5: Lift}"), "yaml:5: there is no such pose"},
        {Replace(recipe, "clip: PullEnd", "clip: PullStart"), "that is none of the ability's clips"},
        {Replace(recipe, "PullEnd: {keys", "Blow: {keys"), "there is already a clip of that name"},
        {Replace(recipe, "    clips: {", "    clip: {keys: {0: Aim}}\n    clips: {"),
         "give either one clip or clips and states"},
    };
    for (const auto& [text, message] : mistakes) {
        SCOPED_TRACE(message);
        EXPECT_THAT([&] { compose(text); }, testing::ThrowsMessage<engine::ContentException>(HasSubstr(message)));
    }
}

TEST(ControllersTest, AWeaponWithoutWhatItsClassFiresFromFailsAtItsRow) {
    constexpr std::string_view Table = R"(- file: $.yaml
  rows:
    Knife: {/Model: {SpriteRenderer: {sprite: Art/Knife}}}
    Crossbow: {/Model: {SpriteRenderer: {}}, /Muzzle: {}}
    Pistol: {/Model: {SpriteRenderer: {}}, /Muzzle: {}, /ShellHolder: {}}
)";
    const std::string table(Table);
    // The unbroken table has to pass first. It also shows what is not asked for: Knife has no
    // /Muzzle and Crossbow no /ShellHolder.
    EXPECT_NO_THROW(CheckWeaponTable(Setting::Parse(table, "weapons.table.yaml")));
    // The row's name selects the weapon class, and the class decides which nodes are needed. The
    // third edit matches a /Muzzle that ends its row, so it changes Crossbow and leaves Pistol's
    // alone.
    const std::vector<std::pair<std::string, std::string>> mistakes{
        {Replace(table, "Knife", "Sword"), "weapons.table.yaml:3: there is no weapon class for a prefab of that name"},
        {Replace(table, "{/Model: {SpriteRenderer: {sprite: Art/Knife}}}", "{/Model: {}}"),
         "weapons.table.yaml:3: the MeleeWeapon 'Knife' has no picture"},
        {Replace(table, "}}, /Muzzle: {}}\n", "}}}\n"), "weapons.table.yaml:4: the Crossbow 'Crossbow' has no /Muzzle"},
        {Replace(table, ", /ShellHolder: {}", ""), "weapons.table.yaml:5: the Pistol 'Pistol' has no /ShellHolder"},
    };
    for (const auto& [text, message] : mistakes) {
        SCOPED_TRACE(message);
        EXPECT_THAT([&] { CheckWeaponTable(Setting::Parse(text, "weapons.table.yaml")); },
                    testing::ThrowsMessage<engine::ContentException>(HasSubstr(message)));
    }
    // The check is made on the path alone, and a table of effects below the weapons' folder does
    // not count as a weapon table.
    EXPECT_TRUE(IsWeaponTable("Battle/Weapons/weapons.table.yaml"));
    EXPECT_FALSE(IsWeaponTable("Battle/Weapons/Effects/flash.table.yaml"));
}

}  // namespace
}  // namespace scorvex::content
