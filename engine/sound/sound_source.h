#pragma once

#include "engine/scene/component.h"
#include "engine/sound/mixer.h"

namespace scorvex::engine {

/// The ear. Of several, the one that was enabled last counts.
class SoundListener final : public Component {
public:
    static SoundListener* Current();

private:
    void OnEnabled() override;
    void OnDisabled() override;
};

/// Plays one clip at a time from its node. Whether it is playing follows unscaled frame time, with or without a
/// sound device. It stops when it is switched off.
class SoundSource final : public Component {
public:
    static const RecordType& Table();

    /// `Clip` and `Loop` count from the next `Play`, the others at once.
    AssetRef<SoundClip> Clip;
    bool Loop = false;
    bool PlayOnEnable = false;
    bool Mute = false;
    float Volume = 1;
    /// From 0, the same everywhere, to 1, fading with distance and heard from its side.
    float Spatial = 0;
    /// It has its full volume up to the first distance and is silent from the second.
    float MinDistance = 1;
    float MaxDistance = 500;

    /// Starts the clip from its beginning. Does nothing without one, or while switched off.
    void Play();
    void Stop();
    bool IsPlaying() const;
    /// How the listener hears this source now.
    StereoGain Gain() const;

private:
    void OnEnabled() override;
    void OnLateUpdate() override;
    void OnDisabled() override { Stop(); }

    double endTime_ = 0;
    std::optional<Mixer::Voice> voice_;
    StereoGain appliedGain_;
};

}  // namespace scorvex::engine
