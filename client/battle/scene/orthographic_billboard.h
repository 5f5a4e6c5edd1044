#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"

namespace scorvex {

/// Turns its object to face the battle camera (the main camera without a battle), once when it starts or every frame;
/// `BackFace` turns it round about its own vertical axis after that.
class OrthographicBillboard final : public engine::Component {
public:
    static const RecordType& Table();

    bool Once = false;
    bool BackFace = false;
    /// The camera's scene node, found when it starts.
    engine::Handle<engine::Node> cameraTransform;

    void LookToCamera();

private:
    void OnFirstFrame() override;
    void OnLateUpdate() override;
    bool started_ = false;
};

}  // namespace scorvex
