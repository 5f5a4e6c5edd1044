/*
 * Places blood, scorch marks and smoke by taking copies from pools that OnCreated fills. The
 * templates are the scene's handles, and each request goes to the pool by the template's node
 * name, so a template keeps its name while the battle runs. An unset blood or smoke template is
 * passed over quietly, while an unset scorch mark that is drawn gets logged.
 */
#include "client/battle/scene/decal_manager.h"

#include "base/failures.h"
#include "client/battle/scene/pool.h"
#include "client/net/logging/game_log.h"
#include "engine/core/random.h"
#include "engine/scene/fields.h"

namespace scorvex {

using engine::Handle;
using engine::Node;
using engine::Quat;
using engine::Vec3;

SCORVEX_COMPONENT(DecalManager, engine::Component, afterExplotionDecal, afterExplotionSmoke, blood, bloodDrops_small,
                  bloodDrops_medium, bloodDrops_big, bloodDrops_XL, bloodFinishing, bloodPoolCount,
                  afterExplosionDecalPoolCount)

Handle<DecalManager> DecalManager::_instance;

DecalManager::DecalManager() : Log(GameLogManager::Default().GetLogger<DecalManager>(LogGroup::TacticalView)) {}

void DecalManager::OnCreated() {
    // The check comes before the pools are made, so a second manager throws without adding copies
    // or replacing the first.
    if (_instance && _instance.Get() != this) throw InvalidOperationException("DecalManager is singleton!");
    _instance = this;
    // Marks that are never set are left out.
    const auto pool = [](const Handle<Node>& original, std::int32_t count) {
        if (original) Pool::CreatePool(original.Get(), count, EmptyActionType::create);
    };
    pool(blood, 2);
    // With the default count of 20, the four sizes ask for 80 copies in all.
    for (const auto* drops : {&bloodDrops_small, &bloodDrops_medium, &bloodDrops_big, &bloodDrops_XL}) {
        pool(*drops, bloodPoolCount);
    }
    pool(bloodFinishing, 1);
    for (const Handle<Node>& mark : afterExplotionDecal) pool(mark, afterExplosionDecalPoolCount);
    pool(afterExplotionSmoke, 3);
}

void DecalManager::OnDestroyed() {
    // Only the registered manager clears the handle, so the end of a rejected one leaves the first
    // in place.
    if (_instance.Get() == this) _instance = nullptr;
}

std::size_t DecalManager::stockOf(const std::string& name) {
    const SubPool* pool = Pool::Find(name);
    return pool ? pool->Stock().size() + pool->Used().size() : 0;
}

Node* DecalManager::CreateBlood(const std::string& name, Vec3 position, Quat rotation) {
    return Pool::GetItem(name, position, rotation, true);
}

const Handle<Node>& DecalManager::DropsFor(float x) const {
    // The lowest tenth of the draws gives the small drops their turn, which no other range of the draw takes.
    if (x < 0.1f) return bloodDrops_small;
    if (x <= 0.2f) return bloodDrops_medium;
    // A draw of 0.25 gives the big drops, and everything above 0.3 gives the largest, which is 0.7
    // of the range.
    if (x <= 0.3f) return bloodDrops_big;
    return bloodDrops_XL;
}

void DecalManager::AddBlood(const Node& target, float angle, float /*intensity*/) {
    const Quat turn = Quat::AngleAxis(angle, Vec3::Up());
    const Vec3 at = target.Position();
    if (blood) CreateBlood(blood->Name(), at + Vec3{0, 1, 0}, turn);
    if (const Handle<Node>& drops = DropsFor(engine::RandomFloat(0, 1))) CreateBlood(drops->Name(), at, turn);
}

void DecalManager::AddFinishingBlood(const Node& target) {
    if (bloodFinishing) CreateBlood(bloodFinishing->Name(), target.Position(), Quat{});
}

Node* DecalManager::AddAfterExplosionDecal(Vec3 position) {
    // Without marks to choose from there is nothing to place.
    if (afterExplotionDecal.empty()) return nullptr;
    const auto count = static_cast<std::int32_t>(afterExplotionDecal.size());
    const std::int32_t index = engine::RandomInt(0, count);
    // The index is used without a bounds check, so the draw has to stay below count; with one mark
    // it can only be 0.
    const Handle<Node>& mark = afterExplotionDecal[static_cast<std::size_t>(index)];
    if (!mark) {
        Log.Error("After Explotion Decal not found. index=" + std::to_string(index) + "count=" + std::to_string(count));
        return nullptr;
    }
    CreateBlood(mark->Name(), position, Quat{});
    // The result stands for the smoke alone: without a smoke template it is null although the mark
    // was requested.
    return afterExplotionSmoke ? CreateBlood(afterExplotionSmoke->Name(), position, Quat{}) : nullptr;
}

}  // namespace scorvex
