#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/world/physics.h"
#include "shared/data/formulas/cell_state.h"
#include "shared/data/model/point.h"

namespace scorvex::engine {
class Renderer;
class SpriteRenderer;
}  // namespace scorvex::engine

namespace scorvex {

class Map3D;

/// A prop that stands on the grid: it knows the cells under it, shows a shield over full cover, and moves to its
/// mirrored place when the map is seen from the other side.
class StaticObject final : public engine::Component {
public:
    static const RecordType& Table();

    /// The template of the shield over full cover.
    static constexpr const char* ShieldTemplate = "Assets/_Prefabs/Tactical/HUD/Sheild.prefab";

    /// The map that the prop stands on; found among its ancestors when it is created.
    Map3D* world = nullptr;
    engine::Vec3 MinOrtho;
    engine::Vec3 MaxOrtho;
    std::vector<Point> Zone;
    bool ShowShield = true;

    bool IsInverseWorld() const { return _isInverseWorld; }
    void IsInverseWorld(bool inverse);
    void InitializeZone();
    engine::Vec3 GetLocalPosition();
    static engine::Vec3 RotatePointAroundPivot(engine::Vec3 point, engine::Vec3 pivot, engine::Vec3 angles);
    engine::Node* safeIcon() const { return safeIcon_.Get(); }

private:
    void OnCreated() override;
    void SetUp();
    engine::Bounds Footprint() const;
    engine::Vec3 ToMap(engine::Vec3 world) const;
    engine::Vec3 FromMap(engine::Vec3 local) const;
    engine::Task<> PlaceShield(engine::Vec3 point);
    /// The state of a cell of the battle's grid.
    CellState StateOf(Point cell) const;

    engine::Renderer* _render = nullptr;
    engine::Vec3 DefaultCenterPosition;
    engine::Vec3 deltaCenterPosition;
    engine::Handle<engine::Node> parentTransform;
    engine::Handle<engine::Node> safeIcon_;
    bool _isInverseWorld = false;
};

/// Turns a prop half transparent while a fighter stands behind it or the pointer rests on it. Its colour changes when
/// one of the two changes, so that a prop that stays as it is costs no frame anything.
class ChangeOpacity final : public engine::Component, public engine::IWorldPointerListener {
public:
    static const RecordType& Table();

    engine::Color overColor{1, 1, 1, 0.5f};
    engine::Color defaulColor{1, 1, 1, 1};
    engine::Color currentColor{1, 1, 1, 1};
    bool IsHaveOverlapByCharacter = false;
    bool IsHaveOverlapByMouse = false;
    bool IsTransparency = false;

    /// A fighter stands behind the prop, or no longer does.
    void SetOverlapByCharacter(bool overlapped) { Set(IsHaveOverlapByCharacter, overlapped); }
    /// Applies the colour that the flags call for, when it changes.
    void Overlap();
    void OnColorUpdated(engine::Color color);
    void AminateColor(engine::Color from, engine::Color to, float duration);
    /// How many times a colour was applied.
    int applied() const { return applied_; }

private:
    void OnEnabled() override { Overlap(); }
    void OnPointerEnter() override { Set(IsHaveOverlapByMouse, true); }
    void OnPointerExit() override { Set(IsHaveOverlapByMouse, false); }
    void Set(bool& flag, bool value);

    int applied_ = 0;
};

}  // namespace scorvex
