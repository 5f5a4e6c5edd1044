/*
 * Keeps ready-made copies of scene nodes, so that they are handed out and taken back instead of
 * made and destroyed each time. Pool is the static front: it finds a SubPool by the template's
 * name, and a returned item finds its way back by its own name. A SubPool moves its items between
 * _stock, the free ones, and _used, those given out. WarmUp takes one copy per name out of its
 * pool, shows it at the camera and returns it after WarmTime.
 */
#include "client/battle/scene/pool.h"

#include <algorithm>

#include "client/battle/scene/camera_control.h"
#include "client/battle/view/tactical_view.h"
#include "client/net/logging/game_log.h"
#include "client/ui/scene/delayed_calls.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/tasks/waits.h"
#include "engine/world/camera.h"

namespace scorvex {

using engine::Handle;
using engine::Node;

namespace {

GameLog& Log() { return GameLogManager::Default().GetLogger<Pool>(LogGroup::TacticalView); }

template <class List>
std::vector<Node*> Alive(const std::optional<List>& list) {
    // A list that is not set up gives an empty result, and items already destroyed are left out.
    std::vector<Node*> alive;
    if (list) {
        for (const Handle<Node>& item : *list) {
            if (item) alive.push_back(item.Get());
        }
    }
    return alive;
}

}  // namespace

SCORVEX_COMPONENT(SubPool, engine::Component)

std::optional<std::unordered_map<std::string, Handle<SubPool>>> Pool::_pools;
Handle<Node> Pool::_holder;

void SubPool::Initialize(const Node* pref, EmptyActionType onEmptyAction, std::int32_t allocateCount) {
    if (!pref) {
        Log().Error("pref");
        return;
    }
    _onEmptyAction = onEmptyAction;
    maxAllocateCount = allocateCount;
    // Both lists must exist before the loop below, since Add refuses to work without _stock.
    _stock.emplace();
    _used.emplace();
    // The pool copies from its own inactive template, so later changes to `pref`, or its
    // destruction, do not reach new items.
    Node& own = engine::Instantiate(*pref, &GetNode());
    own.SetActive(false);
    own.SetName(pref->Name());
    own.SetPosition({1000, 1000, 1000});
    template_ = own;
    // With a count of 0 the stock starts empty, and the first GetItem already depends on the empty
    // action.
    for (std::int32_t i = 0; i < allocateCount; ++i) Add(&own);
}

Node* SubPool::Add(const Node* pref) {
    if (!pref || !_stock) {
        Log().Error("The pool's template is missing " + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        return nullptr;
    }
    Node& copy = engine::Instantiate(*pref, &GetNode());
    copy.SetActive(false);
    // The name must match the template's: Pool looks up an item's pool by it, and an item whose
    // name finds no pool is destroyed on return.
    copy.SetName(pref->Name());
    for (AutoDestroy* ending : copy.GetComponents<AutoDestroy>()) ending->Pool = this;
    _stock->emplace_back(copy);
    return &copy;
}

// Gives the item that has been in stock longest. When the stock is empty, the pool's empty action
// decides whether to copy a new one, take back one in use, or return null.
Node* SubPool::GetItem() {
    if (!_stock || !_used) {
        Log().Error(!_stock ? "_stock is Null" : "_used is Null");
        return nullptr;
    }
    // Objects destroyed by other means count as gone.
    std::erase_if(*_stock, [](const Handle<Node>& item) { return !item; });
    std::erase_if(*_used, [](const Handle<Node>& item) { return !item; });
    Node* item = nullptr;
    if (!_stock->empty()) {
        item = _stock->front().Get();
        _stock->pop_front();
    } else if (_onEmptyAction == EmptyActionType::create) {
        item = Add(template_.Get());
        // Add puts the new copy at the end of the stock, which was empty, so this removes that
        // copy and no other. It belongs in _used from here on.
        if (item) _stock->pop_back();
    } else if (_onEmptyAction == EmptyActionType::reuse && !_used->empty()) {
        // The item given out earliest is taken from whoever still holds it. With A and B in use, A
        // is returned and the order becomes B, A.
        item = _used->front().Get();
        _used->erase(_used->begin());
    }
    if (!item) return nullptr;
    _used->emplace_back(*item);
    item->SetActive(true);
    // The position is reset relative to the item's current parent, which need not be the pool if
    // the item was moved while in use.
    item->SetLocalPosition({});
    return item;
}

void SubPool::RestoreOrDestroyItem(Node* item, bool enable) {
    if (!item) return;
    if (!_used || !_stock) {
        item->Destroy();
        return;
    }
    const auto found = std::ranges::find_if(*_used, [&](const Handle<Node>& used) { return used.Get() == item; });
    // Only items listed as in use are taken back. One from elsewhere, or one already returned, is
    // destroyed.
    if (found == _used->end()) {
        item->Destroy();
        return;
    }
    item->SetActive(enable);
    _used->erase(found);
    _stock->emplace_back(*item);
    // The item may have been hung under another node while in use. Back under the pool, it no
    // longer goes down with that node.
    item->SetParent(&GetNode());
}

// For an item that is being destroyed: its handles leave both lists and a fresh copy joins the
// stock, so the pool does not shrink.
void SubPool::RemoveRefAndAddNewItem(Node* item) {
    if (!item || !_used || !_stock) return;
    std::erase_if(*_used, [&](const Handle<Node>& used) { return used.Get() == item; });
    std::erase_if(*_stock, [&](const Handle<Node>& stocked) { return stocked.Get() == item; });
    // The replacement is copied from the pool's own template: the item goes in the middle of its destruction, and may
    // have been changed while in use.
    Add(template_ ? template_.Get() : item);
}

std::vector<Node*> SubPool::Stock() const { return Alive(_stock); }
std::vector<Node*> SubPool::Used() const { return Alive(_used); }

void SubPool::OnDestroyed() {
    // Unset lists mark the pool as gone: from then on GetItem logs an error and returns null, and
    // returned items are destroyed.
    _stock.reset();
    _used.reset();
}

void Pool::CreatePool(const Node* pref, std::int32_t allocateCount, EmptyActionType onEmptyAction) {
    if (!pref) {
        Log().Error("The pool's template is missing");
        return;
    }
    // The holder is made anew if it was destroyed, as the handle is then empty.
    if (!_holder) _holder = Node::Create("Pools");
    if (!_pools) _pools.emplace();
    // A pool destroyed with an earlier battle's holder is no pool any more: the name gets a fresh one.
    if (Find(pref->Name())) return;
    Node& node = Node::Create(pref->Name() + "_pool", _holder.Get());
    SubPool& pool = node.AddComponent<SubPool>();
    pool.Initialize(pref, onEmptyAction, allocateCount);
    (*_pools)[pref->Name()] = pool;
}

SubPool* Pool::Find(const std::string& id) {
    if (!_pools) return nullptr;
    const auto found = _pools->find(id);
    // An entry whose pool was destroyed gives null, just like an unknown name.
    return found == _pools->end() ? nullptr : found->second.Get();
}

Node* Pool::GetItem(const std::string& id) {
    SubPool* pool = Find(id);
    return pool ? pool->GetItem() : nullptr;
}

Node* Pool::GetItem(const std::string& id, engine::Vec3 position, engine::Quat rotation, bool enable) {
    Node* item = GetItem(id);
    if (item) {
        item->SetPosition(position);
        item->SetRotation(rotation);
        // The plain GetItem has already made the item active, so with `enable` false it is
        // switched off again once placed.
        item->SetActive(enable);
    }
    return item;
}

void Pool::RestoreOrDestroyItem(Node* item, bool enable) {
    if (!item) return;
    // Without any pool the item belongs to none, and goes.
    if (SubPool* pool = _pools ? Find(item->Name()) : nullptr) {
        pool->RestoreOrDestroyItem(item, enable);
    } else {
        item->Destroy();
    }
}

void Pool::RemoveRefAndAddNewItem(Node* item) {
    if (!item) return;
    if (SubPool* pool = Find(item->Name())) pool->RemoveRefAndAddNewItem(item);
}

// Dropping the map and the holder together lets the next CreatePool start from nothing.
void Pool::Destroy() {
    if (_holder) _holder->Destroy();
    _holder = nullptr;
    _pools.reset();
}

std::unordered_set<std::string> WarmUp::_warmed;

// Returns the copy being shown, or null when the name was warmed before or its pool is absent or
// has nothing to give. The pool has to be created first, as a failed try still uses up the name
// until Reset.
Node* WarmUp::Up(const Node* pref) {
    // A name is warmed once a run, even when its pool gives nothing the first time.
    if (!pref || !_warmed.insert(pref->Name()).second) return nullptr;
    engine::Vec3 at;
    if (const engine::Camera* camera = CameraControl::BattleCameraOrMain()) {
        at = camera->GetNode().Position();
    }
    Node* copy = Pool::GetItem(pref->Name(), at, engine::Quat{}, true);
    if (!copy) return nullptr;
    engine::Component* part = nullptr;
    IWarmed* warmed = nullptr;
    // The loop does not stop at the first match, so with several warming parts the last one is
    // used.
    for (engine::Component* each : copy->GetComponents<engine::Component>()) {
        if (auto* found = dynamic_cast<IWarmed*>(each)) {
            part = each;
            warmed = found;
        }
    }
    // The timers hold a handle, not a bare pointer, because the copy may be destroyed before the
    // time is up.
    const engine::Handle<Node> held = copy;
    if (!warmed) {
        // A copy without a warming part goes back too, rather than stay lit in front of the camera.
        engine::After(*copy, WarmTime, [held] {
            if (held) Pool::RestoreOrDestroyItem(held.Get(), false);
        }).Forget();
        return copy;
    }
    // The flag is raised for the time of the warm-up and lowered before the copy goes back, so
    // that its next user does not get it still marked as warming.
    warmed->SetIsWarming(true);
    // The warming part's own timer: a copy that went back to its pool before is not taken back again, even when
    // its pool has given it out anew meanwhile.
    ComponentExtend::WaitTime(
        *part,
        [held, warmed] {
            warmed->SetIsWarming(false);
            if (held) Pool::RestoreOrDestroyItem(held.Get(), false);
        },
        WarmTime);
    return copy;
}

void WarmUp::Reset() { _warmed.clear(); }

}  // namespace scorvex
