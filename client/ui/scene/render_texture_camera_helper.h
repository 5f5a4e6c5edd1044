#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/texture.h"
#include "engine/scene/component.h"

namespace scorvex {

namespace engine {
class Canvas;
}

enum class RenderType : std::uint8_t {
    Case,
    CasePvP,
    LeagueSpin,
    ValentineMiddleCard,
    ValentineBigCard,
    PlaycardLevelUpTV
};

/// Draws objects into off-screen pictures that screens show as images: one object and one picture for each kind, and
/// only while somebody waits for it. An engine service.
class RenderTextureCameraHelper final : public engine::Owner {
public:
    using Picture = std::shared_ptr<engine::Texture>;
    using Callback = std::function<void(const Picture&)>;

    static RenderTextureCameraHelper& Instance();

    RenderTextureCameraHelper();

    /// `subscriber` gets the kind's picture in every frame, until it unsubscribes or ends; it has one callback for each
    /// kind. The first object given for a kind is taken over, and stays the one that is drawn.
    void SubscribeOnRenderTexture(RenderType type, engine::Node* renderedObject, const engine::Owner& subscriber,
                                  Callback callback);
    void UnSubscribe(RenderType type, const engine::Owner& subscriber);
    void UnSubscribeAll(RenderType type);
    bool AlreadyHaveObjectToRender(RenderType type) const;

private:
    struct Subscriber {
        engine::Lifetime Owner;
        Callback Receive;
    };
    struct Stage {
        /// Plays the camera's part: it fills its target with the object below it.
        engine::Handle<engine::Canvas> Canvas;
        std::vector<Subscriber> Subscribers;
    };

    Stage& StageOf(RenderType type) { return stages_[static_cast<std::size_t>(type)]; }
    void TurnOffRenderIfUnwanted(Stage& stage);
    void HandOutPictures();

    std::array<Stage, 6> stages_;
};

}  // namespace scorvex
