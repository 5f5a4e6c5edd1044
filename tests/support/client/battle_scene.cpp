/*
 * Puts a battle on the client's own 3D scene and steps it frame by frame under a test engine.
 * MountShippedBattle prepares layers, components and assets, which the BattleScene constructor
 * then loads from. Start waits for the view to spawn everything; after that, PublishExecuted hands
 * executed commands to the view through the message broker, and PlayOut runs frames until the view
 * has shown them. The screen size is a global that the scene replaces and its destructor puts
 * back.
 */
#include "tests/support/client/battle_scene.h"

#include "client/app/application.h"
#include "client/battle/entities/character_animation.h"
#include "client/battle/entities/dynamic_object.h"
#include "client/battle/grid/tile_math.h"
#include "client/battle/scene/battle_hud.h"
#include "client/battle/scene/camera_control.h"
#include "client/battle/scene/map_3d.h"
#include "client/battle/view/battle_scene_controller.h"
#include "client/core/battle_assets.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/world_events.h"
#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/device/files.h"
#include "engine/render/window.h"
#include "engine/scene/layers.h"
#include "engine/world/particles.h"
#include "engine/world/renderer.h"
#include "engine/world/shapes.h"
#include "engine/world/world.h"
#include "shared/commands/execution_context.h"
#include "shared/data/battle/stuff.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/weapons.h"
#include "shared/world/tactical/tactical_components.h"
#include "tests/support/base/paths.h"
#include "tests/support/engine/engine_fixture.h"

namespace scorvex::test {

void MountShippedBattle() {
    engine::Layers::Name(8, "World");
    engine::Layers::Name(9, "DynamicObjects");
    engine::Layers::Name(10, "Characters");
    engine::Layers::Name(11, "RaycastGround");
    RegisterComponents(engine::Assets::Current().Registry);
    MountShippedAssets();
}

// The signature fits BotBattle::AfterCommand, so a bot battle can drive the view. Copies of the
// shared pointer do not prolong the context's life.
void PublishExecuted(ExecutionContext& context) {
    // The context lives on in the processor's journal; the view reads it only during the next frames.
    const Shared<ExecutionContext> shared(std::shared_ptr<ExecutionContext>(&context, [](ExecutionContext*) {}));
    PublishNextFrame(CommandExecutedEvent(CommandExecutedArgs(context.Command, shared)), MessageBroker::TacticalCommand,
                     MessageBroker::Tactical);
}

// Three nodes stand in for all prefabs: each skin path maps to the one figure, each stuff path to
// one node, each weapon path to another. `addFigure` must hold a function, since it is called
// unconditionally, and it finds the animation and body holders already attached.
void FillStandInTemplates(const GameData& data,
                          std::unordered_map<std::string, engine::Handle<engine::Node>>& templates,
                          const std::function<void(engine::Node& figure)>& addFigure) {
    engine::Node& figure = engine::Node::Create("Figure");
    figure.AddComponent<CharacterAnimation>();
    figure.AddComponent<BodyHolders>();
    addFigure(figure);
    engine::Node& stuff = engine::Node::Create("Stuff");
    stuff.AddComponent<DynamicObject>();
    engine::Node& weapon = engine::Node::Create("Weapon");
    // The nodes serve as patterns to copy, so they stay inactive themselves.
    for (engine::Node* made : {&figure, &stuff, &weapon}) made->SetActive(false);
    for (const auto& skin : data.GetPlaycardSkinTemplates()) {
        if (skin.Prefab) templates[OrEmpty(skin.Prefab->FullPath)] = &figure;
    }
    for (const auto& stuffTemplate : data.GetStuffTemplates()) {
        if (stuffTemplate.Prefab) templates[OrEmpty(stuffTemplate.Prefab->FullPath)] = &stuff;
    }
    for (const auto& weaponTemplate : data.GetWeaponTemplates()) {
        if (weaponTemplate.Prefab) {
            // The key comes from the same helper that computes weapon paths for the game, not from
            // FullPath as with the other two kinds.
            templates[TacticalGameInstanceExtend::GetWeaponPrefabPath(data, weaponTemplate.Id)] = &weapon;
        }
    }
}

// The old screen is saved in the initializer list, before the body overwrites it. `makeView` may
// supply another controller for the scene; when it is empty, a plain BattleSceneController is
// added.
BattleScene::BattleScene(TestEngine& game, const std::string& locationId, const IServiceProvider& services, int width,
                         int height, const ViewMaker& makeView)
    : game_(game), savedScreen_(engine::Screen::Current()) {
    engine::Screen::Current() = {width, height};
    auto& assets = engine::Assets::Current();
    const auto made = assets.LoadTemplate("Battle/Maps/" + locationId);
    if (!made) throw std::runtime_error("no map of " + locationId);
    scene_ = &engine::Instantiate(*made);
    Map3D& ground = scene_->AddComponent<Map3D>();
    ground.material = assets.Load<engine::WorldMaterial>("Battle/Shared/Grid");
    ground.gridTexture = assets.Load<engine::Picture>("Battle/Shared/GridTexture");
    ground.CircleUnderChar_template = assets.LoadTemplate("Battle/Shared/CircleUnderChar");

    CameraControl& camera = scene_->FindChild("CameraControl")->AddComponent<CameraControl>();
    view_ = makeView ? &makeView(*scene_) : &scene_->AddComponent<BattleSceneController>();
    view_->autoTurn = false;
    // The HUD is optional. If it exists, it must be attached before Init, which comes after all
    // the view's settings.
    if (const auto hud = assets.LoadTemplate("Battle/HUD/HUDManager")) {
        auto* manager = engine::Instantiate(*hud, scene_).GetComponent<HUDManager>();
        manager->world = scene_;
        view_->Hud = manager;
    }
    view_->Init(services, sink_, TeamId::Team1);
    view_->EventsQueue()->Init();

    // Zoomed out, the camera takes in the whole map: the grid's diagonal across, and its foreshortened depth.
    const GridComponent* grid = view_->gridData.get();
    // A grid of 20 by 20 gives 40 cells, so `across` is about 28.3 tile sizes and the depth about
    // 18.2, each with 6 added as a margin. Without a grid, 40 cells are assumed.
    const float cells = grid ? static_cast<float>(grid->Width + grid->Height) : 40.f;
    const float across = cells * TileMath::BattleTileSize * 0.7071f;
    camera.visibleAreaWidth = across + 6;
    camera.visibleAreaHeight = across * 0.643f + 6;
    // Resize follows once both extents are set.
    camera.Resize(static_cast<float>(height));
}

BattleScene::~BattleScene() {
    scene_->DestroyNow();
    // One more frame runs after the scene is destroyed and before the screen is restored, so that
    // frame still sees the scene's screen size.
    game_.Step(1, FrameSeconds);
    engine::Screen::Current() = savedScreen_;
}

// Gives the start at most 300 frames. The answer is false if it is still pending then, did not
// succeed, or left something unspawned.
bool BattleScene::Start() {
    auto start = view_->StartGame();
    for (int i = 0; i < 300 && start.IsPending(); ++i) Frame();
    return start.IsDone() && view_->IsAllSpawned();
}

void BattleScene::Frame() { game_.Step(1, FrameSeconds); }

// The result refers to a member that the next call draws into again, so compare or copy it before
// then.
const engine::DrawList& BattleScene::List() {
    atlas_.BeginFrame();
    engine::WorldSystem::Current().Draw(list_, atlas_);
    return list_;
}

// Plays at least two frames, if the limit allows, because the queue may still look idle before the
// commands arrive. `eachFrame` gets the index from 0 after its frame has run. A result equal to
// `limit` can mean that the view was still busy.
int BattleScene::PlayOut(int limit, const std::function<void(int)>& eachFrame) {
    int frames = 0;
    // The commands reach the view a frame after they ran.
    for (; frames < limit && (frames < 2 || IsPlaying()); ++frames) {
        Frame();
        if (eachFrame) eachFrame(frames);
    }
    return frames;
}

bool BattleScene::IsPlaying() const {
    const auto& queue = *view_->EventsQueue();
    // Both are checked, since an event that has left the queue may still have its action running.
    return !queue.events.empty() || !queue.ActionsInProcess().empty();
}

std::shared_ptr<engine::Picture> BattleScene::Draw() {
    auto* window = engine::Engine::Current().FindService<engine::Window>();
    if (!window) {
        // The offscreen window becomes a service of the engine, so later calls find it and reuse
        // it.
        window = &engine::Engine::Current().AddService<engine::Window>(engine::WindowOptions{.Offscreen = true});
    }
    auto frame = window->Capture();
    if (!frame) throw std::runtime_error("the window drew nothing");
    return frame;
}

void BattleScene::Save(const engine::Picture& picture, const std::filesystem::path& file) {
    engine::WriteFileAtomically(file, picture.Encode());
}

// Scores how much is going on in the picture, to compare frames by. Two lines, a system of 15
// particles and one label give 80 + 15 + 10 = 105; other renderers add nothing.
std::size_t BattleScene::Busyness() {
    std::size_t score = 0;
    for (const engine::Renderer* renderer : engine::WorldSystem::Current().Renderers()) {
        if (dynamic_cast<const engine::LineRenderer*>(renderer)) {
            score += 40;
        } else if (const auto* particles = dynamic_cast<const engine::ParticleSystem*>(renderer)) {
            score += static_cast<std::size_t>(particles->ParticleCount());
        } else if (dynamic_cast<const engine::WorldLabel*>(renderer)) {
            score += 10;
        }
    }
    return score;
}

}  // namespace scorvex::test
