#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/asset.h"

namespace scorvex::engine {

/// An MP4 file of the content, kept as it is; a `VideoPlayer` decodes it as it plays.
class VideoClip final : public Asset {
public:
    static constexpr std::string_view Extension = ".mp4";

    static std::shared_ptr<VideoClip> Decode(std::string_view bytes, std::string_view name);

    std::shared_ptr<const std::string> Bytes;
    /// The file it came from, for failures.
    std::string File;
};

}  // namespace scorvex::engine
