/*
 * Turning collection off through the shared controller throws NotSupportedException until Activate
 * has been called, so the order of the calls is what is tested.
 */
#include "client/core/garbage_collector_controller.h"

#include <gtest/gtest.h>

#include "base/failures.h"
#include "tests/support/engine/engine_fixture.h"

namespace scorvex {
namespace {

TEST(GarbageCollectorController, SwitchesOffOnlyOnceActivated) {
    test::TestEngine engine;
    auto& collector = GarbageCollectorController::Current();
    EXPECT_THROW(collector.DisableGC(), NotSupportedException);
    collector.Activate();
    EXPECT_NO_THROW(collector.DisableGC());
}

}  // namespace
}  // namespace scorvex
