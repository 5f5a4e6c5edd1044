/*
 * Fills the caller's component registry with the client's classes, so that scenes and templates
 * loaded later can name them. One function does it in a single pass: it names the battle's layers,
 * adds classes itself or through helpers that take the same registry, and ends with the state
 * behaviours. The layer names and state behaviours do not go through the registry argument.
 * StartClient runs it before it mounts the startup bundles and loads the first scene, and the
 * battle benchmark before it mounts its content.
 */
#include "client/ui/framework/components.h"

#include "client/app/application.h"
#include "client/app/game_starter.h"
#include "client/app/obb_loader.h"
#include "client/battle/entities/character.h"
#include "client/battle/entities/character_animation.h"
#include "client/battle/entities/death_presentation.h"
#include "client/battle/entities/explosions.h"
#include "client/battle/entities/movement.h"
#include "client/battle/entities/placed_stuff.h"
#include "client/battle/entities/shape_particles.h"
#include "client/battle/entities/weapons.h"
#include "client/battle/presentations/presentations.h"
#include "client/battle/scene/battle_hud.h"
#include "client/battle/scene/billboard.h"
#include "client/battle/scene/orthographic_billboard.h"
#include "client/battle/scene/post_process_effects.h"
#include "client/battle/scene/state_behaviours.h"
#include "client/battle/scene/static_object.h"
#include "client/battle/scene/trigger_collider.h"
#include "client/battle/view/cheats.h"
#include "client/core/services/sound/audio_listener_controller.h"
#include "client/core/services/sound/sound_event.h"
#include "client/screens/achievements/achievements_canvas.h"
#include "client/screens/background/background_canvas.h"
#include "client/screens/bank/bank_registration.h"
#include "client/screens/battle/battle_registration.h"
#include "client/screens/casino/casino_wheel.h"
#include "client/screens/debug/cheats_canvas.h"
#include "client/screens/dialogue/character_dialogue.h"
#include "client/screens/dialogue/video_comics.h"
#include "client/screens/gang/filter_canvases.h"
#include "client/screens/gang/gang_list_canvas.h"
#include "client/screens/gang/playcard_info_canvas.h"
#include "client/screens/hub/hub_registration.h"
#include "client/screens/items/item_info_element.h"
#include "client/screens/items/item_list.h"
#include "client/screens/items/item_select_canvas.h"
#include "client/screens/leagues/league_animation.h"
#include "client/screens/leagues/league_changed_canvas.h"
#include "client/screens/leagues/league_rays.h"
#include "client/screens/loading/loading_canvas.h"
#include "client/screens/matchmaking/matchmaker_canvas.h"
#include "client/screens/missions/mission_briefing_canvas.h"
#include "client/screens/missions/reward_item_element.h"
#include "client/screens/playcard/equipment_slot.h"
#include "client/screens/playcard/experience_canvas.h"
#include "client/screens/playcard/full_screen_canvas.h"
#include "client/screens/playcard/info_screens.h"
#include "client/screens/playcard/level_up_canvas.h"
#include "client/screens/playcard/management_canvas.h"
#include "client/screens/playcard/parameters_canvas.h"
#include "client/screens/quests/daily_quests_canvas.h"
#include "client/screens/raids/global_map_location.h"
#include "client/screens/raids/raid_map_canvas.h"
#include "client/screens/ratings/ratings_canvas.h"
#include "client/screens/rewards/rewards_registration.h"
#include "client/screens/settings/settings_canvas.h"
#include "client/screens/support/contact_support.h"
#include "client/screens/tournaments/tournament_cards_canvases.h"
#include "client/screens/tournaments/tournament_rating_canvas.h"
#include "client/screens/tournaments/tournaments_canvas.h"
#include "client/screens/training/training_canvas.h"
#include "client/screens/tutorial/tutorial_registration.h"
#include "client/ui/notices/connection_indicator.h"
#include "client/ui/notices/server_choice.h"
#include "client/ui/notices/waiting_spinner.h"
#include "client/ui/scene/auto_destroy.h"
#include "client/ui/scene/bezier_spline.h"
#include "client/ui/scene/canvas_layering.h"
#include "client/ui/scene/show_fps.h"
#include "client/ui/widgets/cards/car_card_element.h"
#include "client/ui/widgets/cards/card_element.h"
#include "client/ui/widgets/cards/card_lists.h"
#include "client/ui/widgets/cards/item_card_element.h"
#include "client/ui/widgets/cards/reel_scroll.h"
#include "client/ui/widgets/cards/small_cards.h"
#include "client/ui/widgets/widget_components.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/layers.h"
#include "engine/world/physics.h"

namespace scorvex {

// Call this with a current engine and before loading content that names these classes. It has no
// guard against a second call: the benchmark runs it again for each Battle it builds, each with
// its own TestEngine, so whatever is added here must bear being run more than once in a process.
void RegisterComponents(engine::ComponentRegistry& registry) {
    // The layers of the battle's world, which its templates and rays name.
    for (const auto& [layer, name] :
         {std::pair{8, "World"}, {9, "DynamicObjects"}, {10, "Characters"}, {11, "RaycastGround"}}) {
        // The layer's number also serves as a bit position in masks. World is 8, so its mask is 1u
        // << 8, or 256, which the benchmark gives to the simulation as StaticLayers while it puts
        // its cover boxes on layer 8. Renumbering a layer means changing such masks and SetLayer
        // calls too. The benchmark names layers 8 to 10 itself beforehand, so the pairs must stay
        // equal in both places.
        engine::Layers::Name(layer, name);
    }
    // The classes are template arguments, so a renamed or undeclared one stops the build. A class
    // left out of the lists still compiles, and the gap can show only at run time, when content
    // names it.
    registry.Add<AutoDestroy, BezierSpline, ShowFps, AudioListenerController>();
    registry.Add<UiCanvasLookForParentCanvas, UiCharacterSortingOrderComponent, UiGlowTubeController, MultiMask>();
    // SoundEvent goes in as a data asset and not as a component, hence the separate call; keep it
    // out of the Add lists.
    registry.AddDataAsset<SoundEvent>();
    // The helpers add to the same registry, so look through them before adding a class here, or it
    // may be registered twice.
    RegisterFrameworkComponents(registry);
    RegisterWidgetComponents(registry);

    registry.Add<UiBackgroundCanvas, UiLoadingCanvas, UiLoadingTextCanvas, UiConnectionIndicator, UiServerChoice,
                 UiServerSetting, UiAccountInfo, UiButtonTestScript>();
    registry.Add<UiLoading, UiProgressElement, UiVersionCheckFailed, UiLogsSender, UiBattleLoadingAvatar>();
    registry.Add<UiWaitingSpinner>();

    // These groups of screens keep their own lists. A new class of theirs belongs in the matching
    // function and needs no change here.
    RegisterHubComponents(registry);
    RegisterBankComponents(registry);
    RegisterRewardComponents(registry);
    RegisterBattleScreenComponents(registry);
    RegisterTutorialComponents(registry);
    registry.Add<UiGangListCanvas, UiTrainingCanvas, UiWeaponTypeFilterCanvas, UiTribeFilterCanvas>();
    registry.Add<UiGangPlaycardInfoCanvas, UiPlaycardParametersInfoCanvas, PlaycardInfoSlot>();
    registry.Add<UiPlaycardLevelUp>();
    registry.Add<UiPlaycardManagementCanvas, UiPlaycardFullScreenCanvas, UiPlaycardLevelUpListCanvas,
                 UiPlaycardExperienceReceivedCanvas>();
    registry.Add<UiPlaycardInfoScreenCanvas, UiPlaycardParametersScreenCanvas, UiWeaponParametersScreenCanvas>();
    registry.Add<UiCharacterDialogue, UiVideoComicsCanvas, UiSettingsCanvas, UiContactSupport>();
    registry.Add<UiRatingsCanvas, UiLeagueRatingPlayerProfile>();
    // UiLeagueAnimation and UiLeagueAnimator are two classes, not one entered twice.
    registry.Add<UiLeagueChangedCanvas, UiLeagueAnimation, UiLeagueAnimator, UiBurstRays>();
    registry.Add<LeagueUnlockedCell, LeagueUnlockReelScroll>();
    registry.Add<UiTournamentsCanvas>();
    registry.Add<UiTournamentRatingCanvas, UiTournamentRewardInfoCanvas, UiTournamentAccountBuyCanvas,
                 UiGuaranteedRewardCanvas>();
    // Both PlayCard and Playcard occur in these names. C++ tells them apart, so copy the spelling
    // from the class's declaration.
    registry
        .Add<UiCardElement, PlaycardCardElement, PlaycardsLine, PlayCardReelCellWithLine, PlaycardReelWithLineScroll,
             PlaycardExperienceElement, UiTribeToggleElement, MiddleContainerElement, UiTrainingSlot, UiTrainingMarker,
             UiRaidMarker, UiCharacterMessage, UiCaseCaptureCharacterMessage, UiComicsScaler>();
    registry.Add<UiItemCardElement>();
    registry.Add<CarCardElement, PlayCardReelCell, PlaycardReelScroll, CarCardReelCell, CarCardReelScroll,
                 SkinFullScreenReelCell, SkinsFullScreenReelScroll>();
    registry.Add<UiWeaponCardElement, UiUtilityItemCardElement>();
    registry.Add<UiItemSelectCanvas, ItemSelectScreenInfoElement, ItemListElement, ItemListLineElement,
                 ItemsReelWithLineScroll>();

    registry.Add<UiRaidMapCanvas, UiRaidMapLocationElement, SingleRewardItemElement, UiCheats, UiCheatReelCell>();
    registry.Add<UiGlobalMapLocation>();
    registry.Add<UiAchievementsCanvas, UiAchievementsReelScroll, UiAchievementReelCell>();
    registry.Add<UiSingleSelectCanvas>();
    registry.Add<UiDailyQuestsCanvas>();
    registry.Add<UiCasinoWheel>();

    // StartClient loads the ObbLoader scene soon after this function returns, so startup classes
    // cannot wait for a later stage. There is no platform condition around AndroidObbLoader, so
    // its name is registered wherever this function is built.
    registry.Add<AndroidObbLoader, GameStarter>();
    registry.Add<StaticObject, ChangeOpacity, TriggerCollider, Line, AfterExplosionHole, OrthographicBillboard,
                 Billboard>();
    // The benchmark instantiates fighters from their templates without StartClient or a scene, so
    // the battle's classes have to be registered here and not on entering a battle.
    registry.Add<DynamicObject, Character, CharacterAnimation, ReplaceAnimations, BodyHolders, CharacterIdleBehavior,
                 RagDoll, IdlesAnimationManager, DeathAnimationController, CharacterDeathAnim,
                 CharacterDeathAnimSkeletonDance, BleedingParticles, ShapeParticles, FireShapeParticles,
                 SmokeShapeParticles, FrozenShapeParticles, ParticleCollision>();
    registry.Add<MeleeWeapon, CrushingWeapon, NoWeapon, RangeWeapon, Crossbow, Pistol, Shotgun, MachineGun,
                 MuzzleWeapon, Muzzle, Trail>();
    registry.Add<Trap, ExplosiveStuff, Mine, C4Bomb, SmallExplosion, SmokeExplosion, AirBomb>();
    registry.Add<CharacterMovement, StuffMovement>();
    registry.Add<HUDElementView, HUDProgressElement, HUDReloadIcon, HUDSelectionArrow, HUDSightIcon, HUDBuffs,
                 HUDSheild, HUDApproveButton, HUDEffectIcon, BattleHUD, HUDManager>();
    registry.Add<Cheats>();
    RegisterPresentations(registry);
    // It takes no registry, so what it records is not tied to the one passed in. Animation
    // controllers name these behaviours, so this too must be done before a fighter's controller is
    // loaded.
    RegisterStateBehaviours();
}

}  // namespace scorvex
