/*
 * Guards the switch for the memory collector: DisableGC passes only once Activate has been called,
 * and both throw in a browser build.
 */
#include "client/core/garbage_collector_controller.h"

#include "base/failures.h"
#include "client/core/platform.h"
#include "engine/core/engine.h"

namespace scorvex {

GarbageCollectorController& GarbageCollectorController::Current() {
    return engine::Engine::Current().Service<GarbageCollectorController>();
}

void GarbageCollectorController::Activate() {
    // Set before the throw, so it stays true in a browser too; DisableGC therefore tests the
    // platform itself.
    isActive_ = true;
    if (Platform::IsWebGLBrowser) throw NotSupportedException("The browser build cannot control its memory collector.");
}

void GarbageCollectorController::DisableGC() const {
    if (!isActive_ || Platform::IsWebGLBrowser) {
        throw NotSupportedException("The memory collector can be switched off only after it has been activated.");
    }
}

}  // namespace scorvex
