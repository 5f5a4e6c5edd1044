#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/sound/sound_clip.h"

namespace scorvex::engine {

/// How loud a sound is in each ear, in 0..1.
struct StereoGain {
    float Left = 0;
    float Right = 0;

    friend bool operator==(StereoGain, StereoGain) = default;
};

/// The engine service that feeds the sound device. Until one is opened, all sounds play in silence.
class Mixer {
public:
    /// One playing of a clip. It is harmless to use after the sound has ended.
    struct Voice {
        int Channel = 0;
        std::uint64_t Serial = 0;
    };

    static Mixer& Current();

    Mixer();
    ~Mixer();

    /// Returns false, after a warning, on a machine without a sound device.
    bool OpenDevice();
    bool HasDevice() const { return output_ != nullptr; }

    /// Scales every source, from the next frame on.
    float MasterVolume = 1;

    /// Gives nothing when there is no device, or it is playing all it can.
    std::optional<Voice> Start(const AssetRef<SoundClip>& clip, bool loop, StereoGain gain);
    void SetGain(Voice voice, StereoGain gain);
    void Stop(Voice voice);
    /// How many sounds the device is playing.
    int VoiceCount() const;

private:
    struct Output;

    bool IsCurrent(Voice voice) const;

    std::unique_ptr<Output> output_;
};

}  // namespace scorvex::engine
