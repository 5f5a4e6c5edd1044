/*
 * Draws one map district by copying look values onto its renderers. OnCreated has to run first,
 * because it captures the looks that the later methods fall back on or change. UnSelect picks the
 * locked or unlocked look, Select keeps that look and changes the outline and glow, and both
 * finish in UpdateVisuals. JustUnlocked shows the sparks and sets a flag that the next Select uses
 * up, starting a delayed hide which OnExit cancels.
 */
#include "client/screens/raids/global_map_location.h"

#include "base/failures.h"
#include "client/ui/resources/colors.h"
#include "engine/scene/fields.h"
#include "engine/tasks/waits.h"

namespace scorvex {
namespace {

/// The look that a renderer has of its own, as a material.
std::shared_ptr<engine::WorldMaterial> LookOf(const engine::Renderer& renderer) {
    auto material = std::make_shared<engine::WorldMaterial>();
    material->RenderQueue = renderer.RenderQueue;
    material->Tint = renderer.Tint;
    material->Opacity = renderer.Opacity;
    material->Emission = renderer.Emission;
    material->OutlineWidth = renderer.OutlineWidth;
    material->OutlineColor = renderer.OutlineColor;
    material->FrozenPower = renderer.FrozenPower;
    return material;
}

// Writes the same seven values that LookOf reads, so a captured look can be put back. A value
// added to one belongs in the other too.
void Apply(const engine::WorldMaterial& material, engine::Renderer& renderer) {
    renderer.RenderQueue = material.RenderQueue;
    renderer.Tint = material.Tint;
    renderer.Opacity = material.Opacity;
    renderer.Emission = material.Emission;
    renderer.OutlineWidth = material.OutlineWidth;
    renderer.OutlineColor = material.OutlineColor;
    renderer.FrozenPower = material.FrozenPower;
}

// The result points at the material but shares ownership with the asset's own pointer, which keeps
// the asset alive while the district wears it. A null material makes UpdateVisuals use the base
// look.
std::shared_ptr<const engine::WorldMaterial> MaterialOf(const engine::AssetRef<engine::WorldMaterial>& material) {
    return std::shared_ptr<const engine::WorldMaterial>(material.Pointer(), material.Get());
}

}  // namespace

SCORVEX_COMPONENT(UiGlobalMapLocation, engine::Component, mapElements_, selectedMapContour_, selectedMapGlow_, center_,
                  lockedMaterial_, unlockedMaterial_, raycastTarget_, justUnlockedParticleSystem_)

void UiGlobalMapLocation::OnCreated() {
    // The first piece supplies the base look, so it must exist; later empty handles are skipped
    // when drawing.
    if (mapElements_.empty()) throw IndexOutOfRangeException();
    if (!mapElements_.front()) throw NullReferenceException();
    baseMaterial_ = LookOf(*mapElements_.front());
    currentMaterial_ = baseMaterial_;
    justUnlockedParticleSystem_->GetNode().SetActive(false);
    // Has to precede UnSelect, whose UpdateVisuals writes the outline colour into this look.
    countourMaterial_ = LookOf(*selectedMapContour_);
    UnSelect(false);
}

void UiGlobalMapLocation::UnSelect(bool locked) {
    currentState_ = locked ? State::Locked : State::Unlocked;
    currentMaterial_ = MaterialOf(locked ? lockedMaterial_ : unlockedMaterial_);
    UpdateVisuals();
}

void UiGlobalMapLocation::Select() {
    // currentMaterial_ is left alone, so a selected district keeps its locked or unlocked pieces
    // under the coloured outline.
    currentState_ = State::Selected;
    UpdateVisuals();
    if (!justUnlockedMode_) return;
    // The sparks stop coming, and those in the air play out before the effect is hidden.
    justUnlockedParticleSystem_->Looping = false;
    for (auto* particles : justUnlockedParticleSystem_->GetNode().GetComponentsInChildren<engine::ParticleSystem>(
             engine::Search::IncludeInactive)) {
        particles->Looping = false;
    }
    justUnlockedMode_ = false;
    // An earlier close still waiting would hide the new sparks before their two seconds are up.
    engine::ReplaceTask(closeRoutine_, StartRoutine(HideJustUnlockedAfterDelay()));
}

engine::Task<> UiGlobalMapLocation::HideJustUnlockedAfterDelay() {
    co_await engine::WaitSeconds(JustUnlockedCloseSeconds);
    justUnlockedParticleSystem_->GetNode().SetActive(false);
}

void UiGlobalMapLocation::JustUnlocked() {
    justUnlockedParticleSystem_->GetNode().SetActive(true);
    justUnlockedMode_ = true;
}

void UiGlobalMapLocation::OnExit() {
    // A hide still waiting is dropped and done at once below, so it can't switch off sparks shown
    // after a later return.
    if (closeRoutine_) closeRoutine_.Stop();
    closeRoutine_ = {};
    justUnlockedParticleSystem_->GetNode().SetActive(false);
}

void UiGlobalMapLocation::UpdateVisuals() {
    const auto& look = currentMaterial_ ? *currentMaterial_ : *baseMaterial_;
    for (const auto& piece : mapElements_) {
        if (piece) Apply(look, *piece);
    }
    const bool selected = currentState_ == State::Selected;
    // Changes the tint alone, so the outline's width, opacity and other captured values survive a
    // change of selection.
    countourMaterial_->Tint = UiColorHelper::GetColorByHexCode(selected ? SelectedContourColor : DefaultContourColor);
    Apply(*countourMaterial_, *selectedMapContour_);
    selectedMapGlow_->GetNode().SetActive(selected);
}

}  // namespace scorvex
