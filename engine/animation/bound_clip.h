#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/animation/clip.h"

namespace scorvex::engine {

class Node;

/// A clip whose tracks have been connected to the nodes and fields around one animator.
class BoundClip {
public:
    /// A track that does not fit the tree is reported and left out.
    BoundClip(AssetRef<AnimationClip> clip, Node& origin);
    ~BoundClip();

    /// Fails at the first track that does not fit the tree. Changes nothing.
    static void Check(const AnimationClip& clip, Node& origin);

    const AssetRef<AnimationClip>& Clip() const { return clip_; }
    /// Sets every track to its value at `seconds`. Below a `weight` of 1, numbers move only that part of the way and
    /// other values stay.
    void Apply(float seconds, float weight = 1);
    /// Values that do not blend are written only when their key changes; this has them written afresh.
    void Rewind();

private:
    class Track;
    struct Left;

    AssetRef<AnimationClip> clip_;
    std::vector<std::unique_ptr<Track>> tracks_;
    /// Beside each track, what it left on its target when applying it again would change nothing while the target
    /// holds just that: a pose's bones mostly hold still through a clip, and a frame sees that they still do without
    /// reaching for the tracks and their keys, which lie apart in memory.
    std::vector<Left> left_;
    /// The scene's structure when every track last found whether its targets are there.
    std::optional<std::uint64_t> checkedAt_;
};

}  // namespace scorvex::engine
