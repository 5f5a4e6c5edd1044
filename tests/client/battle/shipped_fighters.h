#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "client/battle/entities/character.h"
#include "client/battle/view/world_spawner.h"
#include "shared/data/formulas/cell_state.h"
#include "tests/client/battle/fake_view.h"
#include "tests/support/world/battle_fixture.h"

namespace scorvex::test {

/// Fighters of the shipped figures, made by the view's spawner in a headless engine, on a grid of ten by ten.
class ShippedFighters : public testing::Test {
protected:
    ShippedFighters();
    ~ShippedFighters() override;

    /// Clear but for the cells given.
    void MakeGrid(std::vector<std::pair<Point, CellState>> cells);
    /// A fighter of the player's team on the cell, as the view spawns it, after its first frame.
    Character& Spawn(Point at, TeamId team = TeamId::Team1);
    /// About `seconds`, in frames of `frame`.
    void Step(float seconds, float frame);

    Battle battle;
    ViewFixture fixture;
    std::unique_ptr<WorldSpawner> spawner;
};

/// Every member of `IWeapon`, on top of `Base`; of the template "Pistol", without a controller of its own.
template <class Base = IWeapon>
class StubWeaponOf : public Base {
public:
    engine::AssetRef<engine::AnimationController> Controller() const override { return nullptr; }
    engine::Vec3 PivotOffset() const override { return {}; }
    engine::Vec3 PivotRotation() const override { return {}; }
    SequencePtr Use(engine::Vec3) override { return std::make_shared<SequenceOfAction>(); }
    void StartAttack() override {}
    void EndAttack() override {}
    void Enable(bool) override {}
    const std::string& WeponTemplateId() const override { return templateId; }
    void SetWeponTemplateId(const std::string& id) override { templateId = id; }
    void SetOwner(ICharacter*) override {}
    scorvex::DamageType DamageType() const override { return DamageType::SingleHit; }
    void SetVisible(bool value) override { visible = value; }
    scorvex::AttackType AttackType() const override { return AttackType::Attack1; }
    engine::Node* Aim() const override { return &this->GetNode(); }
    const std::string& AttackAimNode() const override { return none_; }
    std::int32_t AttackLayer() const override { return 0; }
    const std::string& IdleNode() const override { return none_; }
    std::int32_t IdleLayer() const override { return 0; }
    void VisualizeShot() override {}
    void SetDoAtTheMomentOfAttack(std::function<void()>) override {}
    void SetDoBeforeAttack(std::function<void()>) override {}
    void SetDoAfterAttack(std::function<void()>) override {}

    std::string templateId = "Pistol";
    bool visible = true;

private:
    std::string none_;
};

}  // namespace scorvex::test
