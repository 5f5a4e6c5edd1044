#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"

namespace scorvex {

/// Turns its object every frame to look at the battle camera (the main camera without a battle), with the world's
/// up kept up.
class Billboard final : public engine::Component {
public:
    static const RecordType& Table();

    /// The camera's scene node, found when it starts.
    engine::Handle<engine::Node> mCamera;

private:
    void OnFirstFrame() override;
    void OnUpdate() override;
    bool started_ = false;
};

}  // namespace scorvex
