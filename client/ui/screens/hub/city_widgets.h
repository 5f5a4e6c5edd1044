#pragma once

#include "engine/assets/picture.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"

namespace scorvex {

/// The full-screen switch of a build that runs in a browser. Any other build hides it.
class UiFullscreenButton final : public engine::Component {
public:
    static const RecordType& Table();

protected:
    void OnCreated() override;

private:
    engine::Handle<engine::Image> icon_;
    engine::AssetRef<engine::Picture> toFullscreen_;
    engine::AssetRef<engine::Picture> toExitFullscreen_;
};

}  // namespace scorvex
