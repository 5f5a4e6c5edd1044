#pragma once

namespace scorvex {
class WireTypes;
}

namespace scorvex::api {

/// Every class that either end of the channel may name: messages, snapshots, components and commands.
const WireTypes& MessageTypes();

}  // namespace scorvex::api
