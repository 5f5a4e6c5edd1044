#include "client/ui/scene/render_texture_camera_helper.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/ui/box.h"
#include "engine/ui/canvas.h"

namespace scorvex {
namespace {

using namespace engine;

struct RenderTextureModeSettings {
    /// The picture is square, on a transparent ground.
    int RenderTextureSize;
    float CameraFov;
    float ZPos;
    float YPos;
    float Scale;

    /// How much the camera sees at the object's distance.
    float VisibleSize() const { return 2 * ZPos * std::tan(CameraFov * std::numbers::pi_v<float> / 360); }
};

/// By `RenderType`. A card's shimmer is shown at most some 290 pixels square, at 1920x1080: a picture of 256 looks the
/// same there, and costs a quarter of one of 512 to draw in every frame of its sweep.
constexpr std::array<RenderTextureModeSettings, 6> Modes{{
    {512, 44.1f, 100, 0, 0.5f},
    {512, 44.1f, 100, 0, 50},
    {1024, 44.1f, 100, 0, 18},
    {256, 44.1f, 9, 0, 1},
    {1024, 44.1f, 9.68f, -6.4f, 1},
    {1024, 17, 32, -1, 2.385f},
}};

Canvas& MakeCanvas(const RenderTextureModeSettings& mode, Node& renderedObject) {
    Node& root = Node::Create("RenderTextureCamera");
    root.KeepAcrossScenes();
    auto& canvas = root.AddComponent<Canvas>();
    canvas.TakesInput = false;
    canvas.DesignSize = {mode.VisibleSize(), mode.VisibleSize()};

    Node& mount = Node::Create("Mount", &root);
    Box::Of(mount).Position = {0, mode.YPos};
    mount.SetLocalScale(Vec3::One() * mode.Scale);
    renderedObject.SetParent(&mount);
    return canvas;
}

}  // namespace

RenderTextureCameraHelper& RenderTextureCameraHelper::Instance() {
    return Engine::Current().Service<RenderTextureCameraHelper>();
}

RenderTextureCameraHelper::RenderTextureCameraHelper() {
    Engine::Current().On(Phase::BeforeLayout, *this, [this] { HandOutPictures(); });
}

void RenderTextureCameraHelper::SubscribeOnRenderTexture(RenderType type, Node* renderedObject, const Owner& subscriber,
                                                         Callback callback) {
    if (!renderedObject) return;
    Stage& stage = StageOf(type);
    if (std::ranges::find(stage.Subscribers, subscriber.GetLifetime(), &Subscriber::Owner) == stage.Subscribers.end()) {
        stage.Subscribers.push_back({subscriber.GetLifetime(), std::move(callback)});
    }

    const RenderTextureModeSettings& mode = Modes[static_cast<std::size_t>(type)];
    if (!stage.Canvas) stage.Canvas = MakeCanvas(mode, *renderedObject);
    stage.Canvas->GetNode().SetActive(true);
    if (!stage.Canvas->Target) {
        stage.Canvas->Target =
            std::make_shared<Texture>(mode.RenderTextureSize, mode.RenderTextureSize, Texture::Use::Target);
    }
}

void RenderTextureCameraHelper::UnSubscribe(RenderType type, const Owner& subscriber) {
    std::erase_if(StageOf(type).Subscribers,
                  [&](const Subscriber& each) { return each.Owner == subscriber.GetLifetime(); });
    TurnOffRenderIfUnwanted(StageOf(type));
}

void RenderTextureCameraHelper::UnSubscribeAll(RenderType type) {
    StageOf(type).Subscribers.clear();
    TurnOffRenderIfUnwanted(StageOf(type));
}

bool RenderTextureCameraHelper::AlreadyHaveObjectToRender(RenderType type) const {
    return static_cast<bool>(stages_[static_cast<std::size_t>(type)].Canvas);
}

void RenderTextureCameraHelper::TurnOffRenderIfUnwanted(Stage& stage) {
    if (!stage.Canvas || !stage.Subscribers.empty()) return;
    stage.Canvas->GetNode().SetActive(false);
    stage.Canvas->Target = nullptr;
}

void RenderTextureCameraHelper::HandOutPictures() {
    for (Stage& stage : stages_) {
        std::erase_if(stage.Subscribers, [](const Subscriber& each) { return !each.Owner.IsAlive(); });
        TurnOffRenderIfUnwanted(stage);
        // A callback may unsubscribe.
        for (const Subscriber& subscriber : std::vector(stage.Subscribers)) {
            if (stage.Canvas && stage.Canvas->Target && subscriber.Owner.IsAlive())
                subscriber.Receive(stage.Canvas->Target);
        }
    }
}

}  // namespace scorvex
