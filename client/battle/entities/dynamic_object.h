#pragma once

#include <string>
#include <vector>

#include "client/battle/entities/contracts.h"
#include "engine/core/handle.h"
#include "engine/world/renderer.h"

namespace scorvex {

class TileMath;

/// The cells of the view's map, or plain unmirrored ones of the battle's spacing without a view or a map.
const TileMath& ViewTiles(const TacticalViewInstance* view);

/// The face in the battle scene of an entity that stands on the grid: a fighter or a placed object. It keeps the
/// view's model of the entity, its panel over the head, its place in cells and in the scene, whether it is drawn,
/// its selection outline, and how it dies on screen. Fighters and placed objects derive from it.
///
/// The look fields of its renderers stand in for a material: the outline, the hit flash and the frost are written
/// into every renderer of the body, so that a figure of many parts outlines and flashes as one.
///
/// `Base` is the interface that it implements: `IDynamicObject`, or `ICharacter` for a fighter.
template <class Base>
class DynamicObjectOf : public Base {
public:
    /// Set on the template: where attackers aim; the entity's own node without it.
    engine::OptionalHandle<engine::Node> targetAim;

    bool IsInactive() const override { return isInactive_; }
    void SetInactive(bool inactive) override { isInactive_ = inactive; }
    bool IsMoving() const override { return isMoving_; }
    bool IsDead() const override { return isDead_; }
    virtual void SetDead(bool dead) { isDead_ = dead; }

    void UpdateData(const std::optional<BattleEntity>& data) override;
    /// The bars over its head from the model.
    virtual void UpdateHUD();
    /// The ability that the view makes the current one of a placed object.
    void SetDefaultAbilityTemplateId(const std::string& id);

    engine::Vec3 orthoPosition() const override { return orthoPosition_; }
    virtual void SetOrthoPosition(engine::Vec3 ortho) { orthoPosition_ = ortho; }
    engine::Vec3 GetLocalPosition() const override;
    void SetLocalPosition(engine::Vec3 unit, bool first) override;
    void SetPositionOrtho(engine::Vec3 ortho, bool first) override;

    SequencePtr Death(engine::Vec3 vAttak, bool useCustomDeathAnim, float destroyTime) override;
    void Die(engine::Vec3 vAttak, bool useCustomDeathAnim, float destroyTime) override;

    bool Visible() const override { return isVisible_; }
    void SetVisible(bool visible) override;

    void ShowFrame(engine::Color color) override;
    /// The selection outline's width, which the pulse drives.
    virtual void FrameWidth(float width);
    void HideFrame() override;
    void SetSelected(bool selected) override;
    bool IsSelected() const { return isSelected_; }

    HUDLayout* HUD() const override { return hud_.Get(); }
    void SetHUD(engine::Handle<HUDLayout> hud) override { hud_ = hud; }
    engine::Renderer* Renderer() const override { return render_.Get(); }

    /// Placed objects and fighters present their abilities themselves.
    SequencePtr UseAbility(const WrapperPtr& e) override;
    /// The ability manager on its object.
    AbilityManager* abilities() const override;
    /// A placed object has nothing to finish when one of its abilities has been shown.
    void OnActionComplete(IAbilityBehaviour* ability) override;

    /// The presentations of its abilities, made, stopped and chosen through its ability manager; an object without
    /// one has none.
    virtual engine::Task<> InitializeAbilities();
    virtual void CancelAllAbility();
    virtual void SetCurrentAbility(const std::string& abilityTemplateId);
    /// The template id of the current ability; empty for none.
    std::string CurrentAbility() const;

    engine::Node* TargetAim() const override { return targetAim ? targetAim.Get() : &this->GetNode(); }
    engine::Node* shadowProjector() const { return shadowProjector_.Get(); }
    void SetShadowProjector(engine::Handle<engine::Node> projector) override { shadowProjector_ = projector; }
    engine::Node* receiver() const override { return receiver_.Get(); }
    void SetReceiver(engine::Handle<engine::Node> receiver) override { receiver_ = receiver; }

    /// The pulse of the outline, in radians.
    float selectionEval() const { return selectionEval_; }
    float defaultOutlineWidth() const { return defaultOutlineWidth_; }

protected:
    void OnCreated() override;
    void OnUpdate() override;

    /// Finds the renderers and reads the look they start with.
    virtual void CreationStep();
    /// The renderers of the body, in the order found: the first is `Renderer()`.
    void TakeRenderers(std::vector<engine::Renderer*> renderers);
    const std::vector<engine::Handle<engine::Renderer>>& BodyRenderers() const { return body_; }
    /// Writes a look field into every renderer of the body.
    template <class Write>
    void WriteLook(Write write) const {
        for (const auto& renderer : body_) {
            if (renderer) write(*renderer);
        }
    }
    /// The view's cells, or plain ones without a map.
    const TileMath& Tiles() const;
    /// Destroys the node after `seconds`; at the end of this frame for 0 or less.
    void DestroyAfter(engine::Node* node, float seconds) const;

    engine::Handle<engine::Renderer> render_;
    std::vector<engine::Handle<engine::Renderer>> body_;
    float defaultOutlineWidth_ = 0;
    bool isVisible_ = true;
    bool isSelected_ = false;
    float selectionEval_ = 0;
    engine::Handle<HUDLayout> hud_;

private:
    engine::Vec3 orthoPosition_;
    bool isDead_ = false;
    bool isMoving_ = false;
    bool isInactive_ = false;
    engine::Handle<engine::Node> shadowProjector_;
    engine::Handle<engine::Node> receiver_;
};

extern template class DynamicObjectOf<IDynamicObject>;
extern template class DynamicObjectOf<ICharacter>;

/// A placed object, or any entity without a body of its own kind.
class DynamicObject : public DynamicObjectOf<IDynamicObject> {
public:
    static const RecordType& Table();
};

}  // namespace scorvex
