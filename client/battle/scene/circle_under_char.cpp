/*
 * Switches a fighter's ground marker between an animated ring, a still ring and no ring, and
 * colours the rings and the cell's background together. The setters that touch the parts run Find
 * first, so they also work before OnCreated, and a missing part is skipped. Selected only stores
 * the flag and tells the animator; IsVisibleCircle later reads that flag to choose between the two
 * rings.
 */
#include "client/battle/scene/circle_under_char.h"

#include "engine/animation/animator.h"
#include "engine/scene/fields.h"
#include "engine/world/shapes.h"

namespace scorvex {

SCORVEX_COMPONENT(CircleUnderChar, engine::Component, isSelected)

namespace {

engine::Decal* Part(engine::Node& node, std::string_view name) {
    engine::Node* part = node.FindChild(name);
    return part ? part->GetComponent<engine::Decal>() : nullptr;
}

}  // namespace

void CircleUnderChar::Find() {
    if (found_) return;
    // Set even when a part is missing, so the lookups run once and a child added later is not
    // picked up.
    found_ = true;
    _render = Part(GetNode(), "Ring");
    tempSprite = Part(GetNode(), "Still");
    tileBg = Part(GetNode(), "TileBg");
    _animator = GetComponent<engine::Animator>();
    if (_render) _block = _render->Color;
}

void CircleUnderChar::OnCreated() {
    Find();
    IsVisibleTile(true);
}

void CircleUnderChar::IsVisibleTile(bool visible) {
    Find();
    if (_isVisibleTile == visible) return;
    _isVisibleTile = visible;
    if (tileBg) tileBg->SetEnabled(visible);
}

bool CircleUnderChar::IsActive() const { return _render && _render->IsEnabled(); }

void CircleUnderChar::IsActive(bool active) {
    Find();
    // With the circle unwanted, deactivating leaves both rings off.
    if (tempSprite) tempSprite->SetEnabled(!active && _isVisibleCircle);
    if (_render) _render->SetEnabled(active);
    if (_animator) _animator->SetEnabled(active);
}

void CircleUnderChar::IsVisibleCircle(bool visible) {
    _isVisibleCircle = visible;
    IsActive(isSelected && visible);
}

void CircleUnderChar::SetColor(engine::Color color) {
    Find();
    _block = color;
    if (_render) _render->Color = color;
    if (tileBg) tileBg->Color = color.WithAlpha(0);
    if (tempSprite) tempSprite->Color = color;
}

void CircleUnderChar::Selected(bool selected) {
    Find();
    isSelected = selected;
    if (_animator) _animator->SetBool("select", selected);
}

void CircleUnderChar::Bold(bool bold) {
    Find();
    // The animator is enabled together with the ring, so the ring is activated before the flag is
    // set. Taking the bold off leaves the ring active.
    if (bold && !IsActive()) IsActive(true);
    if (_animator) _animator->SetBool("bold", bold);
}

void CircleUnderChar::SetLocalPosition(engine::Vec3 position) { GetNode().SetLocalPosition(position); }

}  // namespace scorvex
