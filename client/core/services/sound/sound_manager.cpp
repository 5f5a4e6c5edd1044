/*
 * Turns a sound name and section into sources playing in a pool. A lookup by name does not load
 * anything, so CacheAllAudioAssets has to fill the cache first. PlaySound then picks sounds and
 * clips by the event's play type, and FindPool supplies the section's pool, made on demand under
 * the manager's node. The pools own the sources; the manager keeps handles to the pools and the
 * mute switches, which a new pool takes on when it is made. SetCoreService has to come before
 * SetMuted, which refuses to work without it.
 */
#include "client/core/services/sound/sound_manager.h"

#include <algorithm>
#include <array>

#include "base/failures.h"
#include "client/core/core_service.h"
#include "client/core/services/sound/audio_listener_controller.h"
#include "client/core/services/sound/sound_pool.h"
#include "client/net/logging/game_log.h"
#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/tasks/waits.h"
#include "shared/data/battle/maps.h"
#include "shared/data/battle/presentation.h"
#include "shared/world/tactical/battle_entity.h"

namespace scorvex {
namespace {

using namespace engine;
using sound::SoundEventAnimation;
using sound::SoundEventWeaponShot;

struct PoolEnumPair {
    SoundsSection Key;
    const engine::ComponentType& (*Pool)();
    std::size_t CacheLenght;
};

// The number is how many idle sources a pool keeps while its endless cache is off: with 6 idle in
// the UI pool, a seventh that ends is destroyed. The types must derive from SoundPool, because
// FindPool casts the new component without a check.
constexpr std::array<PoolEnumPair, 7> PoolsPrefabs{{
    {SoundsSection::UI, ComponentTypeOf<SoundPool>, 6},
    {SoundsSection::Music, ComponentTypeOf<MusicSoundPool>, 1},
    {SoundsSection::Speech, ComponentTypeOf<SoundPool>, 3},
    {SoundsSection::Ambient, ComponentTypeOf<AmbientSoundPool>, 1},
    {SoundsSection::Hits, ComponentTypeOf<SoundPool>, 5},
    {SoundsSection::Animations, ComponentTypeOf<SoundPool>, 6},
    {SoundsSection::WeaponShoot, ComponentTypeOf<SoundPool>, 5},
}};

struct WeaponSounds {
    WeaponType Weapon;
    SoundEventWeaponShot Shot;
    SoundEventAnimation Reload;
};

constexpr std::array<WeaponSounds, 4> Firearms{{
    {WeaponType::Pistol, SoundEventWeaponShot::Pistol, SoundEventAnimation::ReloadGlock},
    {WeaponType::MachineGun, SoundEventWeaponShot::MachineGun, SoundEventAnimation::ReloadMachingun},
    {WeaponType::Shotgun, SoundEventWeaponShot::Shotgun, SoundEventAnimation::ReloadShotgun_Reload},
    {WeaponType::SniperRifle, SoundEventWeaponShot::SniperRifle, SoundEventAnimation::ReloadSniper},
}};

// A ranged weapon wins over a melee one. Null means there is no shot or reload to play: no weapon,
// or a hand weapon. Any other type missing from Firearms throws, so a new firearm needs a row
// there.
const WeaponSounds* SoundsOfWeapon(const BattleEntity& character) {
    const auto ranged = character.RangedWeapon();
    const auto melee = character.MeleeWeapon();
    if (!ranged && !melee) return nullptr;
    const WeaponType type = ranged ? ranged->Type : melee->Type;
    if (const auto found = std::ranges::find(Firearms, type, &WeaponSounds::Weapon); found != Firearms.end()) {
        return &*found;
    }
    if (type == WeaponType::None || type == WeaponType::Unarmed || type == WeaponType::Melee) return nullptr;
    throw ArgumentOutOfRangeException("type");
}

// Index 1 is the female voice, index 0 the male or the sole one, so an event with one sound gives
// it to both. The list must not be empty; callers check that first.
const Sound& VoiceOf(const SoundEvent& soundEvent, bool isFemale) {
    return soundEvent.Sounds[isFemale && soundEvent.Sounds.size() > 1 ? 1 : 0];
}

// Needs at least one clip, so callers test AudioClips before drawing.
const SoundClipRef& DrawClip(const Sound& sound) {
    return sound.AudioClips[static_cast<std::size_t>(RandomInt(0, static_cast<std::int32_t>(sound.AudioClips.size())))];
}

}  // namespace

NewSoundManager& NewSoundManager::Instance() { return Engine::Current().Service<NewSoundManager>(); }

NewSoundManager::NewSoundManager()
    : log_(GameLogManager::Default().GetLogger<NewSoundManager>(LogGroup::Sounds)),
      node_(Node::Create("SoundManager")) {
    // The listener and the pools are children of this node, so they stay across scenes with it.
    node_->KeepAcrossScenes();
    audioListenerController_ = Node::Create("AudioListener", node_.Get()).AddComponent<AudioListenerController>();
    audioListenerController_->Initialize();
}

void NewSoundManager::SetCoreService(CoreService& coreService) {
    coreService_ = coreService;
    log_.Info("Started");
}

// Starts ten loaders that share one counter, then waits for the size of the cache rather than for
// the loaders themselves.
Task<> NewSoundManager::CacheAllAudioAssets() {
    std::vector<Task<>> loaders;
    for (int i = 0; i < MaxLoadingProcess; ++i) loaders.push_back(LoadRemainingEvents());
    co_await WaitUntil([this] { return cachedAudioAsset_.size() == AllSoundEventPaths().size(); });
}

Task<> NewSoundManager::LoadRemainingEvents() {
    while (requestedCount_ < AllSoundEventPaths().size()) {
        // The index is taken and the counter raised with no await between, so no two loaders ask
        // for the same path. At 9, this loader takes path 9 and the next one to arrive takes 10.
        const std::string& path = AllSoundEventPaths()[requestedCount_++];
        AssetRef<SoundEvent> loaded;
        try {
            loaded = co_await Assets::Current().LoadAsync<SoundEvent>(path);
        } catch (const std::exception& failure) {
            log_.Error(failure.what());
        }
        // Runs after a failure too, storing an empty reference. Without that entry the cache would
        // stay short of the path count and CacheAllAudioAssets would wait forever.
        cachedAudioAsset_.Set(path, std::move(loaded));
    }
}

const SoundEvent* NewSoundManager::TryGetSoundEvent(std::string_view soundName, SoundsSection section) const {
    const std::string path = GetPath(soundName, section);
    const AssetRef<SoundEvent>* entry = cachedAudioAsset_.Find(path);
    if (!entry) {
        log_.Warn("Not cached " + path);
        return nullptr;
    }
    // A failed load leaves an entry that is empty, so finding the path does not yet mean there is
    // an event.
    if (!*entry || (*entry)->Sounds.empty()) {
        log_.WarnFormat("SoundEvents for sound name: {0}, of section: {1} doesn't load ... {2}", soundName, section,
                        *entry ? "soundEvent.Sounds is Empty" : "soundEvent is Null");
        return nullptr;
    }
    return entry->Get();
}

void NewSoundManager::PlaySound(std::string_view soundName, SoundsSection section, const BattleEntity* character) {
    PlaySoundOnPosition(soundName, section, nullptr, character);
}

void NewSoundManager::PlaySoundOnPosition(std::string_view soundName, SoundsSection section, const Node* parent,
                                          const BattleEntity* character) {
    if (const SoundEvent* soundEvent = TryGetSoundEvent(soundName, section)) PlaySound(*soundEvent, character, parent);
}

void NewSoundManager::PlaySound(const SoundEvent& soundEvent, const BattleEntity* character, const Node* parent) {
    if (soundEvent.Sounds.empty()) return;
    // A single sound is played as None whatever its PlayType, so a Parallel event with one sound
    // takes the same route as a plain one. With two sounds, None picks one by voice and Parallel
    // plays both.
    switch (soundEvent.Sounds.size() == 1 ? SoundPlayType::None : soundEvent.PlayType) {
        case SoundPlayType::None:
            PlayRandomClip(soundEvent.Section, VoiceOf(soundEvent, IsFemale(character)), parent);
            break;
        case SoundPlayType::Sequentially: PlaySoundSequential(soundEvent, parent); break;
        case SoundPlayType::Parallel:
            for (const Sound& sound : soundEvent.Sounds) PlayRandomClip(soundEvent.Section, sound, parent);
            break;
    }
}

void NewSoundManager::PlayRandomClip(SoundsSection section, const Sound& sound, const Node* parent) {
    // The template is demanded even when the sound has no clips. The sequential route makes no
    // such demand, since the pool falls back to its default template.
    RequireNotNull(sound.AudioSourcePrefab.Get(), "audioSourcePrefab");
    if (!sound.AudioClips.empty()) PlayOrCacheSound(section, sound, DrawClip(sound), true, parent);
}

// Draws one clip from each sound up front, skipping sounds without clips, so the order and the
// choice are fixed before the first one plays. The character's voice plays no part here.
void NewSoundManager::PlaySoundSequential(const SoundEvent& soundEvent, const Node* parent) {
    std::vector<SoundPool::QueuedClip> queue;
    for (const Sound& sound : soundEvent.Sounds) {
        if (!sound.AudioClips.empty()) queue.push_back({sound.AudioSourcePrefab, DrawClip(sound)});
    }
    if (SoundPool* pool = FindPool(soundEvent.Section)) pool->PlaySoundSequential(std::move(queue), parent);
}

void NewSoundManager::PlayOrCacheSound(SoundsSection section, const Sound& sound, const SoundClipRef& clip, bool play,
                                       const Node* parent) {
    SoundPool* pool = FindPool(section);
    if (!pool) return;
    currentPool_ = pool;
    // Switched on before the source is handed over, or the pool would destroy what exceeds its
    // limit: of 8 clips readied for UI, 6 would remain. Music is left out and keeps its limit of
    // 1.
    if (!play && section != SoundsSection::Music) pool->SetActiveEndlessCache(true);
    pool->PlayOrCacheSound(clip, sound.AudioSourcePrefab.Get(), play, sound.IsLoop, parent);
}

bool NewSoundManager::IsFemale(const BattleEntity* character) const {
    const auto playcard = character ? character->Playcard() : nullptr;
    return playcard && playcard->Sex == PlaycardSkinTemplateSex::Female;
}

// A pistol gives the name "Pistol" in WeaponShoot here, and "ReloadGlock" in Animations for the
// reload.
void NewSoundManager::PlayShotWeaponSound(const BattleEntity& character) {
    if (const WeaponSounds* sounds = SoundsOfWeapon(character)) {
        PlaySound(EnumName(sounds->Shot), SoundsSection::WeaponShoot, &character);
    }
}

void NewSoundManager::PlayReloadWeaponSound(const BattleEntity& character) {
    if (const WeaponSounds* sounds = SoundsOfWeapon(character)) {
        PlaySound(EnumName(sounds->Reload), SoundsSection::Animations, &character);
    }
}

void NewSoundManager::CacheSound(std::string_view soundName, SoundsSection section, const BattleEntity* character) {
    const std::string path = GetPath(soundName, section);
    const AssetRef<SoundEvent>* entry = cachedAudioAsset_.Find(path);
    if (!entry) log_.Warn("Not cached " + path);
    if (entry && *entry) {
        CacheSound(**entry, character);
    } else {
        log_.Error("SoundEvents doesn't load");
    }
}

void NewSoundManager::CacheSound(const SoundEvent& soundEvent, const BattleEntity* character) {
    if (soundEvent.Sounds.empty()) return;
    const Sound& voice = VoiceOf(soundEvent, IsFemale(character));
    // Playing draws a clip at random, so each clip of the chosen voice gets a source, not just
    // one.
    for (const SoundClipRef& clip : voice.AudioClips) PlayOrCacheSound(soundEvent.Section, voice, clip, false, nullptr);
}

void NewSoundManager::ClearCacheSounds() {
    for (const Handle<SoundPool>& pool : instantiatedPools_) pool->SetActiveEndlessCache(false);
}

void NewSoundManager::StopOrDestroySound(std::string_view soundName, SoundsSection section, bool destroy) {
    const SoundEvent* soundEvent = TryGetSoundEvent(soundName, section);
    // The argument serves to find the event; the pool comes from the event's own Section, as it
    // does when playing.
    SoundPool* pool = soundEvent ? FindPool(soundEvent->Section) : nullptr;
    if (!pool) return;
    for (const Sound& sound : soundEvent->Sounds) {
        for (const SoundClipRef& clip : sound.AudioClips)
            destroy ? pool->StopAndDestroySound(clip) : pool->StopSound(clip);
    }
}

void NewSoundManager::StopAllAudioClips() {
    for (const Handle<SoundPool>& pool : instantiatedPools_) pool->StopAllSounds();
}

void NewSoundManager::StopAudioClipsByType(SoundsSection section) {
    if (SoundPool* pool = FindPool(section)) pool->StopAllSounds();
}

void NewSoundManager::StopAndRemoveAudioClipsByType(SoundsSection section) {
    if (SoundPool* pool = FindPool(section)) pool->Clear();
}

// The pool used last is tried first, then the list, then a new one is made from PoolsPrefabs.
// Stopping or muting a section also comes through here, so those calls can create its pool.
SoundPool* NewSoundManager::FindPool(SoundsSection section) {
    if (SoundPool* current = currentPool_.Get(); current && current->PoolSection == section) return current;
    for (const Handle<SoundPool>& pool : instantiatedPools_) {
        if (pool->PoolSection != section) continue;
        pool->GetNode().SetActive(true);
        return pool.Get();
    }
    const auto pair = std::ranges::find(PoolsPrefabs, section, &PoolEnumPair::Key);
    if (pair == PoolsPrefabs.end()) {
        log_.Error("pool prefab doesn't exist");
        return nullptr;
    }
    auto& pool = static_cast<SoundPool&>(Node::Create(EnumName(section), node_.Get()).AddComponent(pair->Pool()));
    pool.PoolSection = section;
    pool.CacheLenght = pair->CacheLenght;
    // A pool made late must match the switches as they stand. With the master off and music muted,
    // a new Music pool starts muted and a new UI pool does not.
    pool.SetMute(isMuted_ || (section == SoundsSection::Music ? currentIsMusicMuted_ : isSoundMuted_));
    instantiatedPools_.emplace_back(pool);
    return &pool;
}

void NewSoundManager::RegisterCameraController(IListenedCamera& cameraController, const Map& missionTemplate) {
    audioListenerController_->SetCameraController(cameraController);
    // The map must have a location. The listener is attached by now, so a location without
    // ambience still gets a listener that follows the camera.
    const Location& location = *missionTemplate.Location;
    if (location.AmbientSound) {
        PlaySound(location.AmbientSound->Id, SoundsSection::Ambient);
    } else {
        log_.Error("RegisterCameraController ambientSound null for map " + location.Id);
    }
}

void NewSoundManager::DropCameraController() { audioListenerController_->DropCameraController(); }

void NewSoundManager::SetMuted(bool muted) {
    if (!coreService_) {
        log_.Error("Can't mute because coreService == null");
        return;
    }
    Store(CustomStateKey::IsMuted, muted);
    // Set ahead of the calls below. While it is still true, SetSoundMuted(false) and
    // SetMusicMuted(false) would call back into SetMuted, and MuteSounds would ignore them.
    isMuted_ = muted;

    // Switches that agree follow the master; switches that differ are the player's choice, and stay.
    if (currentIsMusicMuted_ == isSoundMuted_ && isSoundMuted_ != muted) {
        SetSoundMuted(muted);
        SetMusicMuted(muted);
    }
    // Switches that are equal here both match `muted`, so one value suits all pools. If they
    // differ when the master is lifted, only the unmuted side opens: with music muted and sounds
    // on, the effects return and the music stays silent.
    if (muted || currentIsMusicMuted_ == isSoundMuted_) {
        MuteAllSounds(muted);
    } else if (currentIsMusicMuted_) {
        MuteEffects(false);
    } else {
        MuteSounds(SoundsSection::Music, false);
    }
}

void NewSoundManager::SetSoundMuted(bool muted) {
    // Written before SetMuted runs. If both switches were on, SetMuted(false) now sees them differ
    // and leaves the music muted; with the old value it would take them as agreeing and unmute
    // both.
    isSoundMuted_ = muted;
    if (!muted && isMuted_) SetMuted(false);
    MuteEffects(muted);
    Store(CustomStateKey::IsSoundMuted, muted);
}

void NewSoundManager::SetMusicMuted(bool muted) {
    // Saved on muting alone, so that ReturnPreviousMusicMuteState can go back: music that was on
    // saves false and is unmuted again.
    if (muted) wasMusicMuted_ = currentIsMusicMuted_;
    if (!muted && isMuted_) SetMuted(false);
    MuteSounds(SoundsSection::Music, muted);
    currentIsMusicMuted_ = muted;
    Store(CustomStateKey::IsMusicMuted, muted);
}

// The master comes last because SetMuted(true) also sets and stores the other two when they agree.
// With music stored as muted and sounds as on, running it first would overwrite the sounds setting
// before it is read.
void NewSoundManager::UpdateSoundSettings() {
    if (!coreService_) return;
    UiCustomState& stored = coreService_->CustomState;
    if (stored.GetBool(CustomStateKey::IsMusicMuted)) SetMusicMuted(true);
    if (stored.GetBool(CustomStateKey::IsSoundMuted)) SetSoundMuted(true);
    if (stored.GetBool(CustomStateKey::IsMuted)) SetMuted(true);
}

void NewSoundManager::SetLog(std::string_view message) { log_.Error(message); }

void NewSoundManager::MuteSounds(SoundsSection section, bool muted) {
    // Under the master switch the pools stay silent; a changed switch takes effect when
    // SetMuted(false) opens them again.
    if (isMuted_) return;
    if (SoundPool* pool = FindPool(section)) pool->SetMute(muted);
}

// Goes to the pools directly, because MuteSounds would return early once SetMuted has raised the
// master.
void NewSoundManager::MuteAllSounds(bool muted) {
    for (const Handle<SoundPool>& pool : instantiatedPools_) pool->SetMute(muted);
}

void NewSoundManager::MuteEffects(bool muted) {
    for (const Handle<SoundPool>& pool : instantiatedPools_) {
        // The pool is already in the list, so FindPool adds none and the loop over that list stays
        // valid.
        if (pool->PoolSection != SoundsSection::Music) MuteSounds(pool->PoolSection, muted);
    }
}

// Without a core service the value lives in this manager's fields alone.
void NewSoundManager::Store(CustomStateKey key, bool value) {
    if (coreService_) coreService_->CustomState.SetCustomState(key, value);
}

}  // namespace scorvex
