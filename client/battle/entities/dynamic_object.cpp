/*
 * Gives an entity on the grid its body in the scene: creation gathers the renderers under its
 * node, and visibility and outline are then written into all of them together. The two position
 * setters convert between cells and scene units and write both places. Selection sets a flag and a
 * phase, which `OnUpdate` turns into a pulsing outline width. Death is a sequence step that calls
 * `Die`, which sends the node and its attached objects away after one shared delay. Ability calls
 * pass to the `AbilityManager` on the object and do nothing without one.
 */
#include "client/battle/entities/dynamic_object.h"

#include <cmath>

#include "base/failures.h"
#include "client/battle/entities/hud_layout.h"
#include "client/battle/grid/tile_math.h"
#include "client/battle/presentations/ability_manager.h"
#include "client/battle/scene/map_3d.h"
#include "client/battle/view/tactical_view.h"
#include "engine/core/time.h"
#include "engine/scene/fields.h"
#include "engine/tasks/waits.h"
#include "shared/world/tactical/ability.h"

namespace scorvex {

SCORVEX_COMPONENT(DynamicObject, DynamicObjectOf<IDynamicObject>, targetAim)

template <class Base>
void DynamicObjectOf<Base>::OnCreated() {
    CreationStep();
}

template <class Base>
void DynamicObjectOf<Base>::CreationStep() {
    this->TakeRenderers(this->GetNode().template GetComponentsInChildren<engine::Renderer>());
    this->SetVisible(true);
}

// Replaces the whole list, so it can be called again when the body changes. The first renderer
// alone supplies the default outline width, which `ShowFrame` and `HideFrame` later write into
// every part. With an empty list `render_` is null, and the outline methods return early.
template <class Base>
void DynamicObjectOf<Base>::TakeRenderers(std::vector<engine::Renderer*> renderers) {
    body_.clear();
    for (engine::Renderer* renderer : renderers) body_.emplace_back(renderer);
    render_ = renderers.empty() ? nullptr : renderers.front();
    defaultOutlineWidth_ = render_ ? render_->OutlineWidth : 0;
}

const TileMath& ViewTiles(const TacticalViewInstance* view) {
    // Static because a reference is returned: the fallback must outlive the call.
    static const TileMath plain;
    return view && view->mapGrid ? view->mapGrid->Tiles : plain;
}

template <class Base>
const TileMath& DynamicObjectOf<Base>::Tiles() const {
    return ViewTiles(this->world());
}

template <class Base>
void DynamicObjectOf<Base>::DestroyAfter(engine::Node* node, float seconds) const {
    if (!node) return;
    if (seconds <= 0) {
        node->Destroy();
        return;
    }
    // The timer may fire after something else has destroyed the node, so it holds a handle and
    // tests it, not a bare pointer.
    const engine::Handle<engine::Node> target = node;
    // Kept by the node that goes, so that the timer lives exactly as long as there is something to destroy.
    engine::After(*node, seconds, [target] {
        if (target) target->Destroy();
    }).Forget();
}

template <class Base>
void DynamicObjectOf<Base>::UpdateData(const std::optional<BattleEntity>& data) {
    // Empty data leaves the model as it was, but the bars are still redrawn from it.
    if (data && this->model()) this->model()->UpdateData(data);
    this->UpdateHUD();
}

template <class Base>
void DynamicObjectOf<Base>::UpdateHUD() {
    HUDLayout* hud = this->HUD();
    if (!hud || !this->model()) return;
    hud->SetLife(this->model()->GetHpPercent());
    hud->SetDefence(this->model()->GetArmorPercent());
}

template <class Base>
void DynamicObjectOf<Base>::SetDefaultAbilityTemplateId(const std::string& id) {
    if (this->model()) this->model()->DefaultAbilityTemplateId = id;
}

template <class Base>
AbilityManager* DynamicObjectOf<Base>::abilities() const {
    return this->template GetComponent<AbilityManager>();
}

template <class Base>
engine::Task<> DynamicObjectOf<Base>::InitializeAbilities() {
    if (AbilityManager* manager = abilities()) co_await manager->Initialize(std::nullopt);
}

template <class Base>
void DynamicObjectOf<Base>::CancelAllAbility() {
    if (AbilityManager* manager = abilities()) manager->CancelAllAbility();
}

template <class Base>
void DynamicObjectOf<Base>::SetCurrentAbility(const std::string& abilityTemplateId) {
    if (AbilityManager* manager = abilities()) manager->SetCurrentAbility(abilityTemplateId);
}

template <class Base>
std::string DynamicObjectOf<Base>::CurrentAbility() const {
    const AbilityManager* manager = abilities();
    return manager && manager->Current() ? manager->Current()->TemplateId : std::string();
}

template <class Base>
engine::Vec3 DynamicObjectOf<Base>::GetLocalPosition() const {
    return this->GetNode().LocalPosition();
}

template <class Base>
void DynamicObjectOf<Base>::SetLocalPosition(engine::Vec3 unit, bool /*first*/) {
    // The cell position is derived from the scene position here, while the node gets `unit`
    // unchanged, without rounding through cells.
    this->SetOrthoPosition(this->Tiles().UnitToOrtho(unit));
    this->GetNode().SetLocalPosition(unit);
}

template <class Base>
void DynamicObjectOf<Base>::SetPositionOrtho(engine::Vec3 ortho, bool /*first*/) {
    this->SetOrthoPosition(ortho);
    // Reads the position back instead of using `ortho`: `SetOrthoPosition` is virtual, so the node
    // follows whatever an override has stored.
    this->GetNode().SetLocalPosition(this->Tiles().OrthoToUnit(this->orthoPosition()));
}

// Nothing happens at the call itself: the entity dies only when the sequence reaches this step. An
// entity destroyed before then is skipped, and the step still answers `Next`, so the rest of the
// sequence is not held up.
template <class Base>
SequencePtr DynamicObjectOf<Base>::Death(engine::Vec3 vAttak, bool useCustomDeathAnim, float destroyTime) {
    auto sequence = std::make_shared<SequenceOfAction>();
    const engine::Handle<DynamicObjectOf<Base>> self = this;
    sequence->Add([self, vAttak, useCustomDeathAnim, destroyTime] {
        if (self) self->Die(vAttak, useCustomDeathAnim, destroyTime);
        return ActionStatus::Next;
    });
    return sequence;
}

// The receiver, the shadow projector and the HUD are given their own timers with the same delay as
// the node. Missing ones are passed over.
template <class Base>
void DynamicObjectOf<Base>::Die(engine::Vec3 /*vAttak*/, bool /*useCustomDeathAnim*/, float destroyTime) {
    this->SetDead(true);
    DestroyAfter(this->receiver(), destroyTime);
    DestroyAfter(this->shadowProjector(), destroyTime);
    // Cleared before the frame is hidden; otherwise `OnUpdate` would go on pulsing the outline
    // while the body waits out `destroyTime`.
    isSelected_ = false;
    this->HideFrame();
    DestroyAfter(&this->GetNode(), destroyTime);
    if (HUDLayout* hud = this->HUD()) DestroyAfter(&hud->GetNode(), destroyTime);
}

template <class Base>
void DynamicObjectOf<Base>::SetVisible(bool visible) {
    isVisible_ = visible;
    WriteLook([visible](engine::Renderer& renderer) { renderer.SetEnabled(visible); });
    if (HUDLayout* hud = this->HUD()) hud->SetVisible(visible);
}

template <class Base>
void DynamicObjectOf<Base>::ShowFrame(engine::Color color) {
    if (!render_) return;
    const float width = defaultOutlineWidth_;
    WriteLook([width, color](engine::Renderer& renderer) {
        renderer.OutlineWidth = width;
        renderer.OutlineColor = color;
    });
}

template <class Base>
void DynamicObjectOf<Base>::FrameWidth(float width) {
    if (!render_) return;
    WriteLook([width](engine::Renderer& renderer) { renderer.OutlineWidth = width; });
}

// Does not set the width to zero: it puts back the default width and opaque black, undoing both
// the colour from `ShowFrame` and the width left by the pulse.
template <class Base>
void DynamicObjectOf<Base>::HideFrame() {
    if (!render_) return;
    const float width = defaultOutlineWidth_;
    WriteLook([width](engine::Renderer& renderer) {
        renderer.OutlineWidth = width;
        renderer.OutlineColor = engine::Color{0, 0, 0, 1};
    });
}

// Each selection starts the pulse from phase 0, where the width is 1.001. The colour is not
// touched here; it comes from `ShowFrame`.
template <class Base>
void DynamicObjectOf<Base>::SetSelected(bool selected) {
    selectionEval_ = 0;
    isSelected_ = selected;
    if (!selected) this->HideFrame();
}

template <class Base>
void DynamicObjectOf<Base>::OnUpdate() {
    if (!isSelected_) return;
    // The phase runs at 20 radians a second, so one pulse takes about 0.31 seconds whatever the
    // frame rate.
    selectionEval_ += engine::Time::Delta() * 20;
    // The sine gives widths from 0.001 to 2.001, so the outline never reaches zero. For example,
    // 0.0785 seconds after selection the phase is about 1.57 and the width is at its peak.
    this->FrameWidth(std::sin(selectionEval_) + 1 + 0.001f);
}

// There is no default presentation: a derived type that can be asked to use an ability must
// override this, or the call throws.
template <class Base>
SequencePtr DynamicObjectOf<Base>::UseAbility(const WrapperPtr& /*e*/) {
    throw NotImplementedException();
}

template <class Base>
void DynamicObjectOf<Base>::OnActionComplete(IAbilityBehaviour* /*ability*/) {}

// The template bodies are in this source file and the header declares these instantiations extern,
// so another `Base` needs a line both here and there, or it will not link.
template class DynamicObjectOf<IDynamicObject>;
template class DynamicObjectOf<ICharacter>;

}  // namespace scorvex
