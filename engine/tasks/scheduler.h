#pragma once

// The frame loop's side of the waits.
namespace scorvex::engine::scheduler {

void RunFrameWaits();
void RunEndOfFrameWaits();
/// Stops every coroutine and forgets every wait.
void Reset();

}  // namespace scorvex::engine::scheduler
