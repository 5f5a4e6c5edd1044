#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/dictionary.h"
#include "client/core/services/sound/sound_event.h"
#include "client/core/services/sound/sound_names.h"

namespace scorvex {

class AudioListenerController;
class BattleEntity;
class CoreService;
class GameLog;
class IListenedCamera;
class SoundPool;
enum class CustomStateKey : std::int32_t;
struct Map;

/// The client's one front for sound. It plays the preloaded events by name, and keeps the three mute switches with the
/// player's account. An event that is not found is a warning, and plays nothing.
///
///     NewSoundManager::Instance().PlaySound(sound::SoundEventUi::Click_BoardClick_01);
///
/// A `character` chooses between an event's male and female voice.
class NewSoundManager final : public engine::Owner {
public:
    /// An engine service, made on first use.
    static NewSoundManager& Instance();

    NewSoundManager();

    void SetCoreService(CoreService& coreService);
    /// Loads every event from the mounted bundles, a few at a time. One that cannot be loaded stays silent.
    engine::Task<> CacheAllAudioAssets();

    static std::string GetPath(std::string_view soundName, SoundsSection section) {
        return SoundEventPath(soundName, section);
    }
    /// Null, after a warning, for an event that is not loaded or has no sounds.
    const SoundEvent* TryGetSoundEvent(std::string_view soundName, SoundsSection section) const;

    // Playing.

    void PlaySound(std::string_view soundName, SoundsSection section, const BattleEntity* character = nullptr);
    void PlaySound(sound::SoundEventUi event) { PlaySound(EnumName(event), SoundsSection::UI); }
    void PlaySound(sound::SoundEventMusic event) { PlaySound(EnumName(event), SoundsSection::Music); }
    void PlaySound(sound::AmbientEvent event) { PlaySound(EnumName(event), SoundsSection::Ambient); }
    void PlaySound(const SoundEvent& soundEvent, const BattleEntity* character = nullptr,
                   const engine::Node* parent = nullptr);
    void PlaySoundOnPosition(std::string_view soundName, SoundsSection section, const engine::Node* parent,
                             const BattleEntity* character = nullptr);
    void PlayShotWeaponSound(const BattleEntity& character);
    void PlayReloadWeaponSound(const BattleEntity& character);

    /// Readies idle sources for an event's clips, which stay until `ClearCacheSounds`.
    void CacheSound(std::string_view soundName, SoundsSection section, const BattleEntity* character = nullptr);
    void CacheSound(const SoundEvent& soundEvent, const BattleEntity* character = nullptr);
    void ClearCacheSounds();

    // Stopping.

    void StopOrDestroySound(std::string_view soundName, SoundsSection section, bool destroy);
    void StopAllAudioClips();
    void StopAudioClipsByType(SoundsSection section);
    void StopAndRemoveAudioClipsByType(SoundsSection section);

    // The battle.

    /// Lets the listener follow the camera, and starts the ambience of the map's location.
    void RegisterCameraController(IListenedCamera& cameraController, const Map& missionTemplate);
    void DropCameraController();

    // The switches. Unmuting the music or the sounds also lifts the master switch.

    bool IsMuted() const { return isMuted_; }
    bool IsSoundMuted() const { return isSoundMuted_; }
    bool CurrentIsMusicMuted() const { return currentIsMusicMuted_; }
    void SetMuted(bool muted);
    void SetSoundMuted(bool muted);
    void SetMusicMuted(bool muted);
    void ReturnPreviousMusicMuteState() { SetMusicMuted(wasMusicMuted_); }
    /// Applies the switches that are stored with the account as muted.
    void UpdateSoundSettings();

    /// Writes the message to the sound log as an error.
    void SetLog(std::string_view message);

    /// The pool of a section, made on first use; null, after an error, for a section that has none.
    SoundPool* FindPool(SoundsSection section);

private:
    static constexpr int MaxLoadingProcess = 10;

    engine::Task<> LoadRemainingEvents();
    bool IsFemale(const BattleEntity* character) const;
    void PlayRandomClip(SoundsSection section, const Sound& sound, const engine::Node* parent);
    void PlaySoundSequential(const SoundEvent& soundEvent, const engine::Node* parent);
    void PlayOrCacheSound(SoundsSection section, const Sound& sound, const SoundClipRef& clip, bool play,
                          const engine::Node* parent);
    void MuteSounds(SoundsSection section, bool muted);
    void MuteAllSounds(bool muted);
    void MuteEffects(bool muted);
    void Store(CustomStateKey key, bool value);

    GameLog& log_;
    engine::Handle<CoreService> coreService_;
    engine::Handle<engine::Node> node_;
    engine::Handle<AudioListenerController> audioListenerController_;
    std::vector<engine::Handle<SoundPool>> instantiatedPools_;
    /// The pool that played or cached last: the first one asked.
    engine::Handle<SoundPool> currentPool_;
    /// By path; empty for an event that could not be loaded.
    Dictionary<std::string, engine::AssetRef<SoundEvent>> cachedAudioAsset_;
    std::size_t requestedCount_ = 0;
    bool isMuted_ = false;
    bool wasMusicMuted_ = false;
    bool currentIsMusicMuted_ = false;
    bool isSoundMuted_ = false;
};

}  // namespace scorvex
