#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/assets/asset.h"

namespace scorvex::engine {

/// A sound in memory, in the one format that the mixer plays.
class SoundClip final : public Asset {
public:
    static constexpr std::string_view Extension = ".wav";
    static constexpr int SampleRate = 44100;
    static constexpr int Channels = 2;

    /// Reads a WAV file of any rate and width; a broken one fails with `name` in the message.
    static std::shared_ptr<SoundClip> Decode(std::string_view bytes, std::string_view name);
    std::string Encode() const;

    /// In seconds.
    float Length() const { return static_cast<float>(Samples.size()) / Channels / SampleRate; }

    /// Left and right in turn.
    std::vector<std::int16_t> Samples;
};

}  // namespace scorvex::engine
