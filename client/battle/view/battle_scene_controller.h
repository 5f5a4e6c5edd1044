#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/battle/entities/contracts.h"
#include "client/battle/grid/grid_indication.h"
#include "client/battle/view/tactical_input.h"
#include "client/battle/view/tactical_view.h"
#include "engine/tasks/task.h"
#include "engine/world/physics.h"
#include "shared/data/battle/battle_enums.h"

namespace scorvex::engine {
class Light;
}

namespace scorvex {

struct AbilityTemplate;
class CameraControl;
class Cheats;
class IBattleHud;
class StateParameters;
class InputController;
class WorldSpawner;
struct EntityMaxHitPointsChangedEvent;
struct PlaycardIsSpawnedEvent;
namespace api {
struct BattleResolutionEvent;
}

/// The controller of the battle scene, on the battle map's root node beside its `Map3D`: it builds the scene from the
/// tactical world, reads the player's taps once a frame and turns them into commands through `TacticalInput`, plays
/// each event of the battle as the queue hands it over, and carries the turn from fighter to fighter and from team to
/// team. The battle screens drive it through `SetMovementState`, `SetCurrentAbility`, `UseAbility`, `OnConfirmed`,
/// `NextCard`, `EndTurn`, `Surrender` and `IsZoomOut`, and hear of it only through `Ui` records.
class BattleSceneController : public TacticalViewInstance {
public:
    static const RecordType& Table();

    BattleSceneController();
    ~BattleSceneController() override;

    /// Binds the battle's game service, makes the queue and the map; only then does the frame's step respond.
    void Init(TacticalGameService* service) override;
    /// The same over a world of its own, whose commands go to `commands`: an offline battle, or a test's.
    void Init(const IServiceProvider& services, ITacticalCommandSink& commands, TeamId playerTeam);

    const IServiceProvider* WorldServices() const override;
    /// Through the command sink that runs the player's commands.
    bool CheckCommand(const TacticalCommand& command) const override;
    bool IsMyStep() const override;
    TeamId PlayerTeam() const { return playerTeam_; }
    /// Whether the battle's start has been executed.
    bool IsMissionStarted() const;

    // The scene, supplied by the battle map or found in it.

    engine::Handle<CameraControl> cameraController;
    engine::Handle<engine::Node> projector_template;
    engine::Handle<engine::Node> shadowReceiver_template;
    engine::Handle<engine::Node> ground;
    engine::Handle<engine::Light> sun;
    /// The panels over the figures' heads; without one the figures show none.
    IBattleHud* Hud = nullptr;
    /// Whether the pointer is over the interface, which takes the press.
    std::function<bool()> IsUiRaycasted;
    /// The screens' state parameters, in which a tap leaves the cell that it chose and, with an ability armed, the
    /// entity under the pointer; the interface's own when the controller is bound to the battle's game service.
    StateParameters* stateParameters = nullptr;
    /// The battle's asset names, set by the loading screen; their bundles are unloaded with the view, but for
    /// `KeptBundles`.
    std::optional<std::vector<std::string>> CurrentAssets;
    /// The bundles that were open before the battle: the city's screens still use them, so they stay open.
    std::vector<std::string> KeptBundles;
    /// Object templates preloaded by the loading screen, by asset name.
    std::unordered_map<std::string, engine::Handle<engine::Node>> cachedTemplates;
    /// Loads the object template of that name in the background and keeps it in `cachedTemplates` under the name,
    /// in place of an earlier one.
    engine::Task<> LoadAndCache(std::string name);
    /// The tester's panel. In a test build a copy of it is made at the scene's root when the controller is created
    /// (of the shipped one when none is given); in other builds there is none.
    engine::OptionalHandle<Cheats> _cheats;

    // Start and rebuild.

    /// Sizes the tile math and the grid for the battle's map, mirrored for the second team.
    virtual void InitializeMap();
    /// Builds the scene from the world; once every entity has its object the battle starts on screen.
    engine::Task<> StartGame();
    void OnInitializeWorld() override;
    /// The rebuild, unawaited; a failure is logged.
    void ReinitializeWorld();
    /// Called once the battle has started on screen.
    virtual void OnGameStarted() {}
    bool IsAllSpawned() const;
    bool IsMapInitialized = false;
    /// The placed object of that id, unless it has one.
    void SpawnStuff(std::int32_t id) override;
    /// Picks up the world's playcard: its current ability, its weapon and the marks of its effects.
    void UpdatePlaycard(ICharacter& playcard, bool showNotify);
    /// Gives a fighter its blob shadow.
    void AddShadow(ICharacter& playcard);
    /// The playcard of the world that the next rebuild selects first: one of a team on turn that may act.
    void UpdateFirstPlaycard();

    // The per-frame step and the camera.

    /// The pointer's cell: a ray from the camera onto the ground, on the frame the button goes down.
    void UpdateTileMath();
    void CameraLook();
    void Zoom();
    /// `Zoom` during the player's step; a scene may bind it to a control.
    void ZoomUpdate();
    /// A release that completes a click on the ground; judged once a frame.
    bool IsClickOnGrid();
    bool IsZoomOut = false;
    /// The application is paused (true) or resumed; a pause of `maxPauseTime` or more rebuilds the scene.
    void OnPause(bool pauseStatus) override;
    float maxPauseTime = 1;
    /// The battle input; absent before the first frame.
    InputController* Input() const { return input_.get(); }

    // Taps, modes and commands.

    virtual void OnClickAtTile();
    /// Runs a command of the player's through the view's game service, or the world it was bound to; answers whether
    /// it ran.
    bool RunCommand(Shared<TacticalCommand> command);
    void SetMovementState(bool value);
    virtual void SetCurrentAbility(const std::string& abilityId);
    /// Whom arming an ability chooses as its target: none, the nearest foe in its reach, or the fighter itself.
    enum class AutoTarget : std::int8_t { None, Nearest, Self };
    static AutoTarget ChooseAutoTarget(ActionType setting, const Ability& ability,
                                       const AbilityTemplate& abilityTemplate);
    /// An ability used without a choice: on the fighter itself or its own cell.
    void UseAbility(const std::string& abilityId);
    void OnConfirmed(bool isApproved);
    void CancelAction();
    virtual bool ReloadWeapon(ICharacter* card);
    /// A click on the reload icon over the player's own fighter on turn reloads its weapon; answers whether the
    /// click went to the icon, which it then takes from the grid.
    bool OnReloadIconClick();
    void Surrender();
    void UnSelectTargetEntity();
    /// Proposes the current ability on the target: its circle pulses, the last target's is drawn bold.
    void ChoiceAsTarget(IDynamicObject* target);
    void ChoiceAsTarget(std::int32_t id) { ChoiceAsTarget(GetEntityByID(id)); }
    /// A line of text over the figure for two seconds; it takes the place of the one that shows.
    void ShowMessage(IDynamicObject& target, const std::string& text);
    void UnHighlightEntities();
    /// Forgets the taps, the proposal and what the grid shows.
    void ResetView();
    /// What a tap at the position would do, with the preview of a move drawn.
    virtual ActionState UpdateActionState(std::optional<engine::Vec3> pos, bool showindicationInMovementState);
    virtual void UpdateGrid(IDynamicObject* obj, bool showMovement, bool showAbility,
                            std::optional<engine::Vec3> customPosition = {});
    GridIndication& Indication() { return indication_; }
    TacticalInput& Taps() { return *taps_; }

    // The turn.

    /// Ends the team's turn by command; its end plays after `delayBeforeEndTurn` seconds.
    void EndTurn(float delayBeforeEndTurn);
    void NextCard(std::int32_t id);
    /// Makes the fighter current, or with none chooses one of the team on turn that may still act.
    virtual void NextCard(ICharacter* nextCard);
    ICharacter* CurrentPlaycard() const;
    void SetCurrentPlaycard(ICharacter* card);
    std::optional<BattleEntity> GetCurrentPlaycardInfo() const;
    /// The player's turn ends by itself once no fighter of the player's can act.
    bool autoTurn = true;
    std::int32_t currentRound = 1;
    std::int32_t firstTurnPlaycardId = 0;
    bool waitEndTurn() const { return _waitEndTurn; }
    /// The world has gone past the turn on show.
    bool IsTurnOnShowOver() const;
    float delayBeforeEndTurn() const { return _delayBeforeEndTurn; }

    // Reactions to the battle's events.

    SequencePtr NewRound(const WrapperPtr& e) override;
    SequencePtr OnEndOfTurnEvent(const WrapperPtr& e) override;
    SequencePtr MoveEntity(const WrapperPtr& e) override;
    SequencePtr MoveEntity(ICharacter* card, std::vector<Point> path, MovementType movementType);
    SequencePtr OnDie(const WrapperPtr& e) override;
    SequencePtr OnMissWepon(const WrapperPtr& e) override;
    SequencePtr OnApplyAbility(const WrapperPtr& e) override;
    SequencePtr OnEntityStatusEffectsChangedEvent(const WrapperPtr& e) override;
    SequencePtr OnUpdateEntityWeaponMagazine(const WrapperPtr& e) override;
    SequencePtr OnUpdateEntityArmor(const WrapperPtr& e) override;
    SequencePtr OnUpdateEntityMaxArmor(const WrapperPtr& e) override;
    SequencePtr OnHitPointsChanged(const WrapperPtr& e) override;
    SequencePtr OnMaxHitPointsChanged(const WrapperPtr& e) override;
    SequencePtr OnUpdateEntityActionPoints(const WrapperPtr& e) override;
    SequencePtr OnOverwatchStarted(const WrapperPtr& e) override;
    SequencePtr OnOverwatchInterrupted(const WrapperPtr& e) override;
    SequencePtr OnOverwatchEnd(const WrapperPtr& e) override;
    SequencePtr OnRotate(const WrapperPtr& e) override;
    SequencePtr OnSpawnStuff(const WrapperPtr& e) override;
    /// Empty: a playcard's figure comes with the rebuild of the scene, not with its event.
    SequencePtr OnSpawnPlaycard(const PlaycardIsSpawnedEvent& e);
    /// Waits until the target has walked onto the cell where the watcher fired.
    SequencePtr OnOverwatchTriggered(std::int32_t sourceID, std::int32_t targetID, Point pos);
    /// Turns every free fighter towards its target, or the nearest enemy, through the queue.
    void RotateToNearEnemy(ICharacter& card);
    /// A figure has finished an action: the ability presentation, or none after a move or a reload.
    virtual void OnActionComplete(ICharacter* card, IAbilityBehaviour* ability);
    /// Takes a figure out of the view, for good.
    void UnregisterObject(IDynamicObject& obj);
    /// Tells the battle screen the fighter's values.
    void UpdateUI(ICharacter* character);

    // The end of the battle.

    SequencePtr OnTeamHasSurrendered(const WrapperPtr& e, bool immediatelly) override;
    SequencePtr OnMissionComplete(const WrapperPtr& e) override;
    void AnimationWinLose(const api::BattleResolutionEvent& e);
    void VictoryAnimation(const std::vector<ICharacter*>& winners);
    void MoveToSpawn(const std::vector<ICharacter*>& cards);
    TeamId GetLastTeam() const { return lastBattleWinTeamId; }
    bool IsTutorial() const override { return false; }

protected:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnUpdate() override;
    void OnDestroyed() override;

    /// The figure of the id when it is a fighter.
    ICharacter* CharacterOf(std::int32_t id) const;
    /// Makes the figure of a playcard that has none; it is among the entities once made.
    engine::Task<engine::Handle<ICharacter>> SpawnPlaycard(BattleEntity data, TeamId team, Point position);
    bool IsEnemy(const IDynamicObject& obj) const;
    void ShowSelectionArrow(IDynamicObject& obj);
    engine::Color CircleColour(const IDynamicObject& figure) const;
    void HideSelectionArrow(IDynamicObject& obj);
    /// Where the figure stands in the scene, world space.
    engine::Vec3 WorldPosition(const IDynamicObject& obj) const;
    void FocusCamera(IDynamicObject& obj);
    /// In the player's step, the camera frames the player's fighter on turn with every living foe that shows, as at
    /// its choice and after what a presentation framed instead; a view that the player holds stands (`Frame`).
    void FrameTheFighterOnTurn();
    /// The player acts: a view that the player dragged or zoomed gives way to the game's framing again, at once.
    void LetTheCameraGo();
    const scorvex::GameData* Data() const;

    TeamId lastBattleWinTeamId = TeamId::Neutral;
    engine::Handle<IDynamicObject> entityUnderPointer;
    engine::Handle<IDynamicObject> selectedEntity;
    /// The figure over which the last floating message shows, and the timer that takes it down.
    engine::Handle<IDynamicObject> lastMessageObj;
    engine::Task<> lastCorotine;
    engine::Vec3 _lastMouseOverOrthoPosition{-1, -1, -1};
    static constexpr engine::Vec3 _resetPoint{-1, -1, -1};
    bool _waitEndTurn = false;
    float _delayBeforeEndTurn = 0;
    bool _isSelectTile = false;
    bool isUpdateTouchPosition = true;
    float _minDistanceLookAtChar = 0;

private:
    void Start();
    void MakeCheats();
    engine::Task<> Rebuild();
    /// The text forms of the team's playcards, a line each.
    std::string StartingSquad(TeamId team) const;
    void MakeSpawner();
    void PassTemplates();
    /// What spawning leaves to the view: the panel, the sounds, the shadow and the hooks of a new figure.
    void MakeHUD(IDynamicObject& entity, bool visible);
    void DressCharacter(ICharacter& character);
    void DressStuff(IDynamicObject& object, bool visible);
    void AfterSpawnAll();
    void PublishDamage(ICharacter& character, std::int32_t hitPoints, std::int32_t delta, std::int32_t armor,
                       std::int32_t armorDelta);
    /// The circles of a newly chosen target and of the last one.
    void MarkTarget(IDynamicObject* target, IDynamicObject* previous);
    void HideMessage();
    /// The first condition that refused the command, as a warning.
    void LogRefusal(const TacticalCommand& command) const;
    /// A one-step sequence whose step runs `step` with the fighter of `id` when there is one.
    SequencePtr OnCharacter(std::int32_t id, std::function<void(ICharacter&)> step);

    const IServiceProvider* services_ = nullptr;
    ITacticalCommandSink* commands_ = nullptr;
    std::unique_ptr<TacticalServiceSink> serviceSink_;
    TeamId playerTeam_ = TeamId::Neutral;
    std::unique_ptr<WorldSpawner> spawner_;
    std::unique_ptr<InputController> input_;
    std::unique_ptr<TacticalInput> taps_;
    GridIndication indication_{*this};
    engine::Handle<ICharacter> currentPlaycard_;
    bool isMovement_ = true;
    bool isAbilityState_ = false;
    bool _isPressOnUI = false;
    bool onlyOnce = false;
    /// The battle's queue played something at the last frame.
    bool wasPlaying_ = false;
    bool isNeedReinitializeWorld = false;
    /// The ground under the last press, if the ray found it.
    std::optional<engine::RaycastHit> hit_;
    double pauseTime = 0;
    engine::Vec3 zhelper;
};

}  // namespace scorvex
