#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/animation/ease.h"
#include "engine/assets/asset.h"
#include "engine/templates/setting.h"

namespace scorvex::engine {

/// Values over time for the nodes and component fields around an animator, and events along the way.
class AnimationClip final : public Asset {
public:
    static constexpr std::string_view Extension = ".anim";

    struct Key {
        float Time = 0;
        Setting Value;
        /// How the value is reached from the key before.
        Ease Approach = Ease::Linear;
    };

    struct Track {
        /// The node's name, as in a template; "." for the animator's own.
        Setting Target;
        /// "position", "rotation", "scale", "active" or "Component.field", with further parts such as ".x" or ".a".
        std::string Property;
        /// In order of time; never empty.
        std::vector<Key> Keys;
    };

    struct Event {
        float Time = 0;
        /// The operation that is sent to the animator's node.
        std::string Name;
        std::string Argument;
    };

    static std::shared_ptr<AnimationClip> Read(const Setting& setting, std::string_view key);

    bool IsEmpty() const { return Tracks.empty() && Events.empty(); }

    /// In seconds.
    float Length = 0;
    bool Loops = false;
    std::vector<Track> Tracks;
    /// In order of time.
    std::vector<Event> Events;
    /// The key of the file it was written in, from which the names of other assets are resolved.
    std::string Origin;
};

/// The `ease` that `holder` names, or `fallback`.
Ease ReadEase(const Setting& holder, Ease fallback);

}  // namespace scorvex::engine
