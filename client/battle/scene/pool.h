#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/enums.h"
#include "client/ui/scene/auto_destroy.h"
#include "engine/math/transform.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace scorvex {

/// What a pool does when it is asked for an object while it has none in stock.
enum class EmptyActionType : std::int32_t {
    reuse = 0,   ///< takes back the object that has been in use longest
    ignore = 1,  ///< gives nothing
    create = 2,  ///< makes one more
};
SCORVEX_ENUM(EmptyActionType, reuse, ignore, create)

/// The inactive copies of one template, kept under the pool's own object and handed out and taken back by name. An
/// object destroyed by other means counts as gone, and so does the whole pool once its object is destroyed. Its
/// copies that end by themselves (`AutoDestroy`) come back to it.
class SubPool final : public engine::Component, public IEffectPool {
public:
    static const RecordType& Table();

    void Initialize(const engine::Node* pref, EmptyActionType onEmptyAction, std::int32_t allocateCount);
    engine::Node* Add(const engine::Node* pref);
    engine::Node* GetItem();
    void RestoreOrDestroyItem(engine::Node* item, bool enable);
    void RemoveRefAndAddNewItem(engine::Node* item);
    void RestoreOrDestroyItem(engine::Node& item) override { RestoreOrDestroyItem(&item, false); }
    void RemoveRefAndAddNewItem(engine::Node& item) override { RemoveRefAndAddNewItem(&item); }
    std::int32_t MaxAllocateCount() const { return maxAllocateCount; }

    /// The objects ready to be taken, oldest first, and those handed out, in the order taken.
    std::vector<engine::Node*> Stock() const;
    std::vector<engine::Node*> Used() const;

private:
    void OnDestroyed() override;

    engine::Handle<engine::Node> template_;
    std::optional<std::deque<engine::Handle<engine::Node>>> _stock;
    std::optional<std::vector<engine::Handle<engine::Node>>> _used;
    EmptyActionType _onEmptyAction = EmptyActionType::reuse;
    std::int32_t maxAllocateCount = 0;
};

/// The battle's pools of often shown objects, by template name, each on its own object under one holder "Pools".
/// They last until `Destroy`; a pool or holder that was destroyed meanwhile is made anew when asked for.
class Pool {
public:
    static void CreatePool(const engine::Node* pref, std::int32_t allocateCount, EmptyActionType onEmptyAction);
    static engine::Node* GetItem(const std::string& id);
    static engine::Node* GetItem(const std::string& id, engine::Vec3 position, engine::Quat rotation, bool enable);
    static void RestoreOrDestroyItem(engine::Node* item, bool enable);
    static void RemoveRefAndAddNewItem(engine::Node* item);
    static void Destroy();

    /// The pool of that template name, or null.
    static SubPool* Find(const std::string& id);

private:
    static std::optional<std::unordered_map<std::string, engine::Handle<SubPool>>> _pools;
    static engine::Handle<engine::Node> _holder;
};

/// An effect that plays once where the camera is, so that its first real use does not stall.
class IWarmed {
public:
    virtual ~IWarmed() = default;

    virtual void SetIsWarming(bool warming) = 0;
};

/// Warms each template once per run of the app: the first time, a copy from its pool shows at the battle camera for
/// half a second, flagged as warming, and goes back to the pool.
class WarmUp {
public:
    static constexpr float WarmTime = 0.5f;

    /// The warming copy; none when the name was warmed before or its pool gave none.
    static engine::Node* Up(const engine::Node* pref);
    /// Forgets what was warmed, as a new run of the app would.
    static void Reset();

private:
    static std::unordered_set<std::string> _warmed;
};

}  // namespace scorvex
