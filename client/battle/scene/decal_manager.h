#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/transform.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace scorvex {

class GameLog;

/// The marks that a battle leaves on the ground: blood where a fighter is hit or finished off, a scorch mark and a
/// puff of smoke where something blew up. There is one in a battle's scene, reached through `Instance`; its marks
/// come from the battle's pools of its templates, which grow when every copy is in use.
class DecalManager final : public engine::Component {
public:
    static const RecordType& Table();

    DecalManager();

    std::vector<engine::Handle<engine::Node>> afterExplotionDecal;
    engine::Handle<engine::Node> afterExplotionSmoke;
    engine::Handle<engine::Node> blood;
    engine::Handle<engine::Node> bloodDrops_small;
    engine::Handle<engine::Node> bloodDrops_medium;
    engine::Handle<engine::Node> bloodDrops_big;
    engine::Handle<engine::Node> bloodDrops_XL;
    engine::Handle<engine::Node> bloodFinishing;
    std::int32_t bloodPoolCount = 20;
    std::int32_t afterExplosionDecalPoolCount = 8;

    /// The manager of the battle on screen; null when there is none.
    static DecalManager* Instance() { return _instance.Get(); }

    /// The drops for a draw in [0, 1]: the smallest below a tenth, then medium, big and the largest.
    const engine::Handle<engine::Node>& DropsFor(float x) const;

    /// A blood mark over the target and drops under it, turned `angle` degrees about the vertical.
    void AddBlood(const engine::Node& target, float angle, float intensity);
    void AddFinishingBlood(const engine::Node& target);
    /// A random scorch mark and a puff of smoke at the point; the smoke, or null when nothing was placed.
    engine::Node* AddAfterExplosionDecal(engine::Vec3 position);
    /// Takes a copy of the named template, when one can be had, and places it.
    engine::Node* CreateBlood(const std::string& name, engine::Vec3 position, engine::Quat rotation);

    /// How many copies of the named template its pool holds, in stock and in use.
    static std::size_t stockOf(const std::string& name);

private:
    void OnCreated() override;
    void OnDestroyed() override;

    static engine::Handle<DecalManager> _instance;

    GameLog& Log;
};

}  // namespace scorvex
