#pragma once

#include <memory>
#include <vector>

#include "engine/tasks/task.h"
#include "engine/world/particles.h"
#include "engine/world/renderer.h"
#include "engine/world/shapes.h"

namespace scorvex {

/// One district of a three-dimensional map of the city: pieces in a locked or an unlocked look, an outline that marks
/// the selected one with a glow, and sparks that celebrate a district just opened until it is first chosen. The map
/// that places, selects and opens the districts is its own, and uses each one's centre and touch target.
class UiGlobalMapLocation final : public engine::Component {
public:
    static const RecordType& Table();

    enum class State : std::int32_t { Selected = 0, Locked = 1, Unlocked = 2 };

    /// The outline's colours, selected and not.
    static constexpr std::string_view SelectedContourColor = "FF00A3";
    static constexpr std::string_view DefaultContourColor = "E2E2E2";
    /// How long the sparks play out after the first choice.
    static constexpr float JustUnlockedCloseSeconds = 2;

    void UnSelect(bool locked);
    void Select();
    void JustUnlocked();
    void OnExit();
    engine::MeshRenderer& GetRaycastTarget() const { return *raycastTarget_; }
    engine::Node& GetCenter() const { return *center_; }
    void UpdateVisuals();

    State CurrentState() const { return currentState_; }
    const engine::WorldMaterial& CurrentMaterial() const { return *currentMaterial_; }
    bool IsJustUnlockedMode() const { return justUnlockedMode_; }
    bool IsClosing() const { return closeRoutine_.IsPending(); }

protected:
    void OnCreated() override;

private:
    engine::Task<> HideJustUnlockedAfterDelay();

    std::vector<engine::Handle<engine::MeshRenderer>> mapElements_;
    engine::Handle<engine::MeshRenderer> selectedMapContour_;
    engine::Handle<engine::MeshRenderer> selectedMapGlow_;
    engine::Handle<engine::Node> center_;
    engine::AssetRef<engine::WorldMaterial> lockedMaterial_;
    engine::AssetRef<engine::WorldMaterial> unlockedMaterial_;
    engine::Handle<engine::MeshRenderer> raycastTarget_;
    engine::Handle<engine::ParticleSystem> justUnlockedParticleSystem_;
    /// The look of the first piece as it was made, which the pieces share.
    std::shared_ptr<engine::WorldMaterial> baseMaterial_;
    std::shared_ptr<const engine::WorldMaterial> currentMaterial_;
    bool justUnlockedMode_ = false;
    engine::Task<> closeRoutine_;
    /// The outline's own look, so that its colour stays with this district.
    std::shared_ptr<engine::WorldMaterial> countourMaterial_;
    State currentState_ = State::Unlocked;
};

}  // namespace scorvex
