#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "client/battle/view/tactical_input.h"
#include "engine/core/handle.h"
#include "engine/render/atlas.h"
#include "engine/render/draw_list.h"
#include "engine/ui/screen.h"
#include "shared/world/team_id.h"

namespace scorvex {
class BattleSceneController;
class ExecutionContext;
class GameData;
class HUDManager;
class IServiceProvider;
namespace engine {
class Node;
class Picture;
}  // namespace engine
}  // namespace scorvex

namespace scorvex::test {

class TestEngine;

/// Names the battle's layers, registers the game's components and mounts the shipped assets, once for an engine.
void MountShippedBattle();

/// Publishes the command that has just run with its events, as the battle's room publishes it: a frame later.
void PublishExecuted(ExecutionContext& context);

/// Stand-in templates for every look of fighter, weapon and placed object that `data` names, inactive: a fighter with
/// an animation and bones to which `addFigure` adds its class, a plain placed object, and a weapon whose object holds
/// no weapon, so that the fighters fight without weapon objects.
void FillStandInTemplates(const GameData& data,
                          std::unordered_map<std::string, engine::Handle<engine::Node>>& templates,
                          const std::function<void(engine::Node& figure)>& addFigure);

/// A shipped district's map on screen with its ground, grid, camera rig and the panels over the heads, and the scene
/// controller over a battle of the rules, which only watches: every command comes from the battle's own side.
class BattleScene {
public:
    /// `makeView` puts the scene controller on the scene's root; without it a plain one.
    using ViewMaker = std::function<BattleSceneController&(engine::Node& root)>;
    BattleScene(TestEngine& game, const std::string& locationId, const IServiceProvider& services, int width,
                int height, const ViewMaker& makeView = {});
    ~BattleScene();

    /// Spawns the world's entities; false when they are not all there after ten seconds.
    bool Start();
    /// One frame of the scene.
    void Frame();
    /// Frames until the view has played all that was published, at most `limit`, calling `eachFrame` after each with
    /// its number; answers how many.
    int PlayOut(int limit, const std::function<void(int)>& eachFrame = {});
    /// The view has events to play or sequences playing.
    bool IsPlaying() const;
    /// The frame as the software renderer draws it.
    std::shared_ptr<engine::Picture> Draw();
    static void Save(const engine::Picture& picture, const std::filesystem::path& file);
    /// How much action the world shows: tracers count most, then particles and the floating numbers and words.
    static std::size_t Busyness();

    BattleSceneController& View() const { return *view_; }
    engine::Node& Root() const { return *scene_; }
    /// The world's draw list of the last frame.
    const engine::DrawList& List();

    static constexpr float FrameSeconds = 1.0f / 30;

private:
    /// Takes no command: the battle's own side makes them all.
    class Spectator final : public ITacticalCommandSink {
    public:
        bool Check(const TacticalCommand&) const override { return false; }
        bool TryExecute(Shared<TacticalCommand>) override { return false; }
    };

    TestEngine& game_;
    engine::Screen savedScreen_;
    Spectator sink_;
    engine::Node* scene_ = nullptr;
    BattleSceneController* view_ = nullptr;
    engine::Atlas atlas_;
    engine::DrawList list_;
};

}  // namespace scorvex::test
