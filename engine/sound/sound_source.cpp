/*
 * Plays a clip from a node and works out how loud each ear hears it. `Play` sets an end time by
 * the clock and asks the mixer for a voice, which may be refused without changing what `IsPlaying`
 * says. While there is a voice, `OnLateUpdate` passes on changes in gain.
 */
#include "engine/sound/sound_source.h"

#include <limits>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/scene/fields.h"

namespace scorvex::engine {
namespace {

struct Listeners {
    std::vector<SoundListener*> Enabled;
};

std::vector<SoundListener*>& EnabledListeners() { return Engine::Current().Service<Listeners>().Enabled; }

}  // namespace

SoundListener* SoundListener::Current() { return EnabledListeners().empty() ? nullptr : EnabledListeners().back(); }

void SoundListener::OnEnabled() { EnabledListeners().push_back(this); }

// Removes it wherever it stands; if it was the last, the one enabled before it becomes the ear
// again.
void SoundListener::OnDisabled() { std::erase(EnabledListeners(), this); }

SCORVEX_COMPONENT(SoundSource, Component, Clip, Loop, PlayOnEnable, Mute, Volume, Spatial, MinDistance, MaxDistance)

void SoundSource::Play() {
    // Comes before the checks, so a call without a clip still ends the previous sound.
    Stop();
    if (!Clip || !IsRunning()) return;
    endTime_ = Loop ? std::numeric_limits<double>::infinity() : Time::UnscaledNow() + Clip->Length();
    appliedGain_ = Gain();
    voice_ = Mixer::Current().Start(Clip, Loop, appliedGain_);
}

void SoundSource::Stop() {
    endTime_ = 0;
    if (voice_) Mixer::Current().Stop(*std::exchange(voice_, std::nullopt));
}

bool SoundSource::IsPlaying() const { return Time::UnscaledNow() < endTime_; }

StereoGain SoundSource::Gain() const {
    const float volume = Mute ? 0 : Clamp01(Volume * Mixer::Current().MasterVolume);
    const SoundListener* listener = SoundListener::Current();
    if (!listener || Spatial <= 0) return {volume, volume};

    const Node& ear = listener->GetNode();
    // Turned into the ear's own frame, so that X tells left from right however the listener is
    // facing.
    const Vec3 offset = ear.Rotation().Inverse() * (GetNode().Position() - ear.Position());
    const float distance = offset.Length();
    // With distances 1 and 500, a source at 2 gets 1/2 * (1 - 1/499), about 0.499. The second
    // factor brings it down to 0 at 500.
    const float nearness =
        distance <= MinDistance ? 1 : MinDistance / distance * (1 - InverseLerp(MinDistance, MaxDistance, distance));
    const float level = volume * Lerp(1.0f, nearness, Spatial);
    const float side = offset.Normalized().X * Clamp01(Spatial);
    // Only the far ear gets quieter: a `side` of 0.5 gives half the level on the left and the full
    // level on the right.
    return {level * Clamp01(1 - side), level * Clamp01(1 + side)};
}

void SoundSource::OnEnabled() {
    if (PlayOnEnable) Play();
}

void SoundSource::OnLateUpdate() {
    if (!voice_) return;
    const StereoGain gain = Gain();
    if (std::exchange(appliedGain_, gain) != gain) Mixer::Current().SetGain(*voice_, gain);
}

}  // namespace scorvex::engine
