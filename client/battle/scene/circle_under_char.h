#pragma once

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace scorvex::engine {
class Animator;
class Decal;
}  // namespace scorvex::engine

namespace scorvex {

/// The ring under a fighter: an animated ring while it is active, a still ring in its place while it is wanted but
/// not active, and the background of the fighter's cell. Its parts are the children "Ring", "Still" and "TileBg".
class CircleUnderChar final : public engine::Component {
public:
    static const RecordType& Table();

    bool IsVisibleTile() const { return _isVisibleTile; }
    void IsVisibleTile(bool visible);
    bool IsActive() const;
    void IsActive(bool active);
    bool IsVisibleCircle() const { return _isVisibleCircle; }
    void IsVisibleCircle(bool visible);
    void SetColor(engine::Color color);
    void Selected(bool selected);
    void Bold(bool bold);
    void SetLocalPosition(engine::Vec3 position);
    bool isSelected = false;

private:
    void OnCreated() override;
    void Find();

    engine::Decal* _render = nullptr;
    engine::Animator* _animator = nullptr;
    engine::Decal* tileBg = nullptr;
    engine::Decal* tempSprite = nullptr;
    engine::Color _block = engine::Color::White();
    bool _isVisibleTile = false;
    bool _isVisibleCircle = true;
    bool found_ = false;
};

}  // namespace scorvex
