#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/battle/view/event_wrapper.h"
#include "client/net/bus/world_events.h"
#include "engine/core/owner.h"
#include "engine/tasks/task.h"
#include "shared/world/team_id.h"

namespace scorvex {

class GameLog;
struct Identity;
class IdentityRef;

/// A one-shot hook that supplies another sequence for the first wrapper that `predicate` accepts when it starts.
struct ReplaceAction {
    std::function<bool(const WrapperPtr&)> predicate;
    std::function<SequencePtr(const WrapperPtr&)> action;
};

/// Stands between the tactical world, which changes at once, and the scene, which shows each change afterwards. Each
/// executed command's events are wrapped in arrival order; a wrapper starts only when no other of its link plays, and
/// every wrapper of a battle is on one link, so the battle plays strictly one event after another.
///
/// Once a frame: start what may start, run one `Next` of every sequence in process, then drop what is done. A
/// sequence leaves `actionsInProcess` only through `Retire`, which gives its link back exactly once, however it ended.
class EventQueueHandler final : public engine::Owner {
public:
    static constexpr std::int32_t DEFAULT_ID = EventWrapper::DEFAULT_ID;

    /// Starts the per-frame routine, which ends with the queue; with `subscribe` it also follows the bus.
    EventQueueHandler(TacticalViewInstance* viewInstance, bool subscribe);
    ~EventQueueHandler() override;

    /// The battle screen is ready: a world reload that came before now rebuilds the scene.
    void Init();
    bool IsReady() const { return isReady_; }

    /// One frame of playback: the start, play and purge passes.
    void Update();

    void OnCommandExecutedEvent(const CommandExecutedEvent& e);
    void OnEvent(const AnyOf<IEvent>& e);
    /// The view's own events, queued as one command of their own behind what waits.
    void OnViewEvents(const std::vector<AnyOf<IEvent>>& viewEvents);
    void OnGameWorldStateEvent(const TacticalGameWorldStateEvent& e);

    std::int32_t GetCommandLinkId(const std::vector<AnyOf<IEvent>>& commandEvents);
    /// Starts one wrapper now, beside whatever plays.
    void AddEventToExecute(const WrapperPtr& evt);
    /// Wraps and starts an event at once; with `removeBefore`, first discards the waiting ones of its kind and target.
    void EmitImmediatelly(const AnyOf<IEvent>& e, bool removeBefore);
    void ReplaceActionOnExecute(std::function<bool(const WrapperPtr&)> predicate,
                                std::function<SequencePtr(const WrapperPtr&)> action);

    /// Waiting wrappers only; what plays goes on.
    void DiscardEvents(const RecordType& eventType, std::int32_t targetId);
    void RemoveEvents(const std::function<bool(const WrapperPtr&)>& predicate);
    void RemoveEvent(const WrapperPtr& e);
    void RemoveActions(const std::function<bool(const SequencePtr&)>& predicate);
    /// A waiting move or ability use of that entity.
    bool IsHaveActiveActionEvent(std::int32_t id) const;

    void Clear();
    /// After the world has been initialised anew: plays only the most important animation that was pending.
    void ExecuteAndClear(TeamId plyerTeam);
    /// The queue's state, to the debug log.
    void Log() const;

    static std::int32_t GetEntityID(const IdentityRef& source);
    static Text GetAbilityTemplateId(const IdentityRef& source);
    static Text GetWeaponTemplateId(const IdentityRef& source);
    static Text GetWeaponModificationTemplateId(const IdentityRef& source);

    /// Waiting wrappers in arrival order; a started or consumed one stays, withdrawn, until the frame's purge.
    std::vector<WrapperPtr> events;
    const std::vector<SequencePtr>& ActionsInProcess() const { return actionsInProcess_; }
    /// A link without started wrappers counts 0.
    std::int32_t LinkCount(std::int32_t linkId) const;
    std::int32_t LastLinkId() const { return lastLinkId_; }
    std::uint32_t CommandId() const { return commandId_; }
    const std::optional<CommandExecutedEvent>& LastCommand() const { return lastCommand_; }

private:
    engine::Task<> PlayEachFrame();
    void StartPass();
    void PlayPass();
    void Purge();
    /// Takes a sequence out of process and gives its link back.
    void Retire(const SequencePtr& sequence);
    void ReleaseLink(std::int32_t linkId);
    void StartAgain(const WrapperPtr& wrapper);
    bool IsEventOfLastCommand(const AnyOf<IEvent>& e) const;

    GameLog& log_;
    TacticalViewInstance& world_;
    std::map<std::int32_t, std::int32_t> linkCountEventInProcess_;
    std::vector<SequencePtr> actionsInProcess_;
    std::vector<ReplaceAction> replaceActionOnExecute_;
    std::optional<CommandExecutedEvent> lastCommand_;
    std::int32_t lastLinkId_ = 0;
    std::uint32_t commandId_ = 0;
    bool isReady_ = false;
    bool isWorldReloadPending_ = false;
};

}  // namespace scorvex
