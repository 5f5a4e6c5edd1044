#pragma once

namespace scorvex {

/// The debug menu's switch for the memory collector. Memory here is freed as it goes, so once the switch is active,
/// turning the collector off succeeds and changes nothing.
class GarbageCollectorController {
public:
    static GarbageCollectorController& Current();

    /// Fails in a browser build.
    void Activate();
    /// Fails unless `Activate` came first, and in a browser build.
    void DisableGC() const;

private:
    bool isActive_ = false;
};

}  // namespace scorvex
