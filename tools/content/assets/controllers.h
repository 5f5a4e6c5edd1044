#pragma once

#include <vector>

#include "tools/content/assets/tables.h"

namespace scorvex::engine {
class Setting;
}

namespace scorvex::content {

/// Makes the fighters' animation controllers from one table, and the clips they play from named poses:
///
///     controllers: {Melee: melee, Ranged: ranged}   # each `Name.controller.yaml`, of its kind
///     bones: [Hips, Spine, RightShoulder]           # what every clip poses, turned as in the rig unless it says
///     rest: {Hips: [0, 0.755, 0]}                   # where the bones that poses move stand in the rig
///     poses:
///       Stand: {}                                   # the rig as drawn
///       Aim: {RightShoulder: [-85, 0, 0], Spine: [0, 20, 0]}     # turns in degrees; or {rotation:, position:}
///       Recoil: {from: Aim, RightElbow: [-20, 0, 0]}            # another pose with changes
///     clips:                                        # each `Name.anim.yaml`
///       Shot: {keys: {0: Aim, 0.06: Recoil, 0.4: Aim}, ease: OutCubic, events: {0.05: OnShotAnimationStart}}
///     parameters: {IsAim: bool}                     # the rest is a controller's file, in which a map whose keys
///     states:                                       #   are all controllers' names is the value for each of
///       Aim: {clip: {Melee: Guard, Ranged: Aim}}    #   them; one that names no value for a controller leaves
///       Reload: {Ranged: {clip: Reload}}            #   its entry out of that one
///
/// A controller fails at its line in the table when it lacks a parameter, state, tag, clip, transition or event
/// that the battle looks for.
std::vector<TabledSource> ComposeControllers(const engine::Setting& recipe);

/// Makes the animation controllers of abilities, whose clips pose the fighters' rig (`rig`, a fighters' recipe as
/// above) with its poses and poses of their own:
///
///     rig: Battle/Animations/characters.controllers.yaml
///     poses: {Heave: {from: Raise, Spine: [-20, 0, 0]}}
///     abilities:
///       Hammer: {clip: {keys: {0: Guard, 0.4: Heave}, events: {0.4: OnHummerHit}}}   # "Shot" plays it once
///       Chain:                                          # or clips of its own names, and states that play them
///         clips: {ChainThrow: {...}, ChainPull: {...}}
///         parameters: {Shot: trigger, stopGrab: trigger}
///         states: {Ready: {transitions: {to: Throw, when: Shot}}, Throw: {clip: ChainThrow, next: Ready}}
std::vector<TabledSource> ComposeAbilityControllers(const engine::Setting& recipe, const engine::Setting& rig);

}  // namespace scorvex::content
