#pragma once

#include <memory>

#include "client/battle/view/dynamic_object_model.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace scorvex {

class TacticalViewInstance;

/// The scene object of a battle entity: a figure or a placed object. It owns the model that the view reads.
class IDynamicObject : public engine::Component {
public:
    static const RecordType& Table();

    /// Absent before `Initialize`.
    DynamicObjectModel* model() const { return model_.get(); }
    /// Keeps the view and makes a fresh model for it.
    virtual void Initialize(TacticalViewInstance* world) { model_ = std::make_unique<DynamicObjectModel>(world); }

    /// Where it stands in the scene, following its animation: x is the cell's Y, z its X.
    virtual engine::Vec3 orthoPosition() const = 0;
    virtual bool IsDead() const = 0;

protected:
    std::unique_ptr<DynamicObjectModel> model_;
};

/// A fighter's figure.
class ICharacter : public IDynamicObject {
public:
    static const RecordType& Table();
};

}  // namespace scorvex
