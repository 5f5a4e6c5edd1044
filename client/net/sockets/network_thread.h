#pragma once

namespace scorvex::sockets {

/// Blocks until the network thread has done all that it can do without waiting. With a peer on this machine, frames
/// that are stepped by hand then come out the same however busy the machine is.
void DrainNetworkThread();

}  // namespace scorvex::sockets
