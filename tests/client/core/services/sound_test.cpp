/*
 * Tests the way from a sound event to sources that play in the scene, with shipped assets as well
 * as clips made on the spot. An event names a section and a play type; the manager picks the
 * section's pool, and the pool supplies or reuses a source for each clip. The tests look at the
 * result from outside, by listing the scene's sources and the names of the clips they play. Time
 * passes only through engine steps: 12 of them outlast a clip of one second, 6 do not. The last
 * test covers the listener, which follows the camera's zoom.
 */
#include <gmock/gmock.h>

#include "client/core/services/sound/audio_listener_controller.h"
#include "client/core/services/sound/sound_manager.h"
#include "client/core/services/sound/sound_pool.h"
#include "engine/assets/assets.h"
#include "engine/scene/scene.h"
#include "shared/world/store/entity_world.h"
#include "shared/world/tactical/battle_entity.h"
#include "tests/support/base/paths.h"
#include "tests/support/engine/engine_fixture.h"

namespace scorvex {
namespace {

using namespace engine;
using testing::ElementsAre;
using testing::IsEmpty;

class Sounds : public testing::Test {
protected:
    /// A sound of one clip, a second long.
    Sound MakeSound(std::string name, bool loop = false) {
        auto clip = std::make_shared<SoundClip>();
        clip->Name = std::move(name);
        // The samples of all channels share one buffer, so a second takes the sample rate times
        // the number of channels.
        clip->Samples.resize(SoundClip::SampleRate * SoundClip::Channels);
        return {source_, loop, {clip}};
    }

    void Play(SoundsSection section, SoundPlayType playType, std::vector<Sound> sounds) {
        SoundEvent event;
        event.Section = section;
        event.PlayType = playType;
        event.Sounds = std::move(sounds);
        manager_.PlaySound(event);
    }

    void Preload() {
        // The preload advances with the engine's frames, so it has to be stepped until the task is
        // done.
        const Task<> preload = manager_.CacheAllAudioAssets();
        while (preload.IsPending()) engine_.Step();
    }

    static std::vector<SoundSource*> Sources() { return Scene::Current().FindComponents<SoundSource>(); }

    static std::vector<std::string> Playing() {
        std::vector<std::string> names;
        // The names come in the order in which the scene lists its sources, and the checks with
        // ElementsAre depend on it.
        for (const SoundSource* source : Sources()) {
            if (source->IsPlaying()) names.push_back(source->Clip->Name);
        }
        return names;
    }

    test::TestEngine engine_;
    // A template is not listed by Sources(), so the counts below contain just the sources made for
    // playing. It needs the scene, hence its place after the engine.
    Handle<SoundSource> source_ = Scene::Current().CreateTemplate("Source").AddComponent<SoundSource>();
    NewSoundManager& manager_ = NewSoundManager::Instance();
};

TEST_F(Sounds, EveryShippedEventLoadsAndCanBeHeard) {
    const std::vector<std::string>& paths = AllSoundEventPaths();
    // The count and both ends of the list are pinned, so adding or removing an event means
    // changing these numbers too.
    ASSERT_EQ(paths.size(), 171u);
    EXPECT_EQ(paths.front(), "Assets/Sounds/SoundEvents/Ambient/AMBCityStart.asset");
    EXPECT_EQ(paths.back(), "Assets/Sounds/SoundEvents/WeaponShoot/Unarmed.asset");

    Assets::Current().MountFolder(test::BuildPath("shipped/Linux"));
    Preload();
    for (const std::string& path : paths) {
        const auto event = Assets::Current().Load<SoundEvent>(path);
        ASSERT_TRUE(event) << path;
        // The folder in the path has to agree with the section written inside the asset.
        EXPECT_THAT(path, testing::HasSubstr("/" + EnumName(event->Section) + "/"));
        // Without the stop, sources from the event before could still be playing and spoil the
        // count of one.
        manager_.StopAllAudioClips();
        manager_.PlaySound(*event);
        EXPECT_EQ(Playing().size(), 1u) << path;
    }

    manager_.StopAllAudioClips();
    // This event is expected to stay silent, unlike those in the list above.
    manager_.PlaySound(sound::SoundEventMusic::DrawMusic);
    EXPECT_THAT(Playing(), IsEmpty());
    manager_.PlaySound(sound::SoundEventUi::Click_BuyFail);
    EXPECT_THAT(Playing(), ElementsAre(testing::StrCaseEq("Refuse")));
}

TEST_F(Sounds, AWeaponShootsAndReloadsWithTheSoundsOfItsType) {
    Assets::Current().MountFolder(test::BuildPath("shipped/Linux"));
    Preload();
    // An event can hold several clips, and any of them may be the one played, so the checks below
    // ask for membership and not for one name.
    const auto clipsOf = [](std::string_view name, SoundsSection section) {
        std::vector<std::string> names;
        for (const Sound& sound : Assets::Current().Load<SoundEvent>(SoundEventPath(name, section))->Sounds) {
            for (const SoundClipRef& clip : sound.AudioClips) names.push_back(clip->Name);
        }
        return names;
    };
    EntityWorld world;
    const auto armed = [&](WeaponType ranged, std::optional<WeaponType> melee = std::nullopt) {
        Entity& entity = world.CreateEntity();
        RangedWeaponComponent gun;
        gun.Type = ranged;
        entity.AddComponent(gun);
        if (melee) {
            MeleeWeaponComponent blade;
            blade.Type = *melee;
            entity.AddComponent(blade);
        }
        return BattleEntity(entity);
    };

    const struct {
        WeaponType Weapon;
        const char* Shot;
        const char* Reload;
    } firearms[] = {{WeaponType::Pistol, "Pistol", "ReloadGlock"},
                    {WeaponType::MachineGun, "MachineGun", "ReloadMachingun"},
                    {WeaponType::Shotgun, "Shotgun", "ReloadShotgun_Reload"},
                    {WeaponType::SniperRifle, "SniperRifle", "ReloadSniper"}};
    for (const auto& [weapon, shot, reload] : firearms) {
        // The character carries a melee weapon as well, which must not change the sounds of the
        // ranged one.
        const BattleEntity character = armed(weapon, WeaponType::Melee);
        manager_.StopAllAudioClips();
        manager_.PlayShotWeaponSound(character);
        ASSERT_EQ(Playing().size(), 1u) << shot;
        EXPECT_THAT(clipsOf(shot, SoundsSection::WeaponShoot), testing::Contains(Playing()[0])) << shot;
        manager_.StopAllAudioClips();
        manager_.PlayReloadWeaponSound(character);
        ASSERT_EQ(Playing().size(), 1u) << reload;
        EXPECT_THAT(clipsOf(reload, SoundsSection::Animations), testing::Contains(Playing()[0])) << reload;
    }

    manager_.StopAllAudioClips();
    // These types have neither a shot nor a reload sound, and asking for one is allowed.
    for (const WeaponType weapon : {WeaponType::None, WeaponType::Unarmed, WeaponType::Melee}) {
        manager_.PlayShotWeaponSound(armed(weapon));
        manager_.PlayReloadWeaponSound(armed(weapon));
    }
    EXPECT_THAT(Playing(), IsEmpty());
    // An unknown type is an error, in contrast to the silent types above.
    EXPECT_THROW(manager_.PlayShotWeaponSound(armed(static_cast<WeaponType>(99))), ArgumentOutOfRangeException);
    EXPECT_THROW(manager_.PlayReloadWeaponSound(armed(static_cast<WeaponType>(99))), ArgumentOutOfRangeException);
}

TEST_F(Sounds, MissingAndBrokenEventsStaySilentAndDoNotHoldUpThePreload) {
    // The file is found but its section does not exist. The preload must still end, and the event
    // then counts as missing, just like the pistol's, which was not mounted at all.
    engine_.Mount({{"assets/sounds/music/citymusicsoundevent.asset", "SoundEvent: {section: Nowhere}"}});
    Preload();
    EXPECT_EQ(manager_.TryGetSoundEvent("CityMusic", SoundsSection::Music), nullptr);
    EXPECT_EQ(manager_.TryGetSoundEvent("Pistol", SoundsSection::WeaponShoot), nullptr);

    // These sounds have a source but no clips. Not even an idle source may be left behind, with
    // one sound or in a sequence.
    Play(SoundsSection::UI, SoundPlayType::Sequentially, {{source_}, {source_}});
    Play(SoundsSection::UI, SoundPlayType::None, {{source_}});
    EXPECT_THAT(Sources(), IsEmpty());
}

TEST_F(Sounds, ThePlayTypeCombinesTheSounds) {
    const std::vector sounds{MakeSound("a"), MakeSound("b")};
    Play(SoundsSection::UI, SoundPlayType::None, sounds);
    // With None a single sound of the two is played, here the first.
    EXPECT_THAT(Playing(), ElementsAre("a"));
    manager_.StopAllAudioClips();

    Play(SoundsSection::UI, SoundPlayType::Parallel, sounds);
    EXPECT_THAT(Playing(), ElementsAre("a", "b"));
    manager_.StopAllAudioClips();

    Play(SoundsSection::UI, SoundPlayType::Sequentially, sounds);
    EXPECT_THAT(Playing(), ElementsAre("a"));
    // The first clip lasts a second, so after 12 steps it has ended and the second one has taken
    // its turn.
    engine_.Step(12);
    EXPECT_THAT(Playing(), ElementsAre("b"));
    // Three plays of two clips leave two sources in all, so the later plays reused those of the
    // earlier ones.
    EXPECT_EQ(Sources().size(), 2u) << "each clip keeps to its source";
}

TEST_F(Sounds, APoolRetainsAFewIdleSourcesUnlessItsCacheIsEndless) {
    SoundPool& pool = *manager_.FindPool(SoundsSection::Speech);
    const auto playSeven = [&] {
        // Each round makes a new clip object. The shared name does not matter: seven plays need
        // seven sources.
        for (int i = 0; i < 7; ++i) Play(SoundsSection::Speech, SoundPlayType::None, {MakeSound("x")});
        engine_.Step(12);
    };
    playSeven();
    EXPECT_EQ(Sources().size(), 3u);
    pool.SetActiveEndlessCache(true);
    playSeven();
    // The 3 idle sources belong to other clips and are not reused, so 3 + 7 = 10 remain while the
    // cache is endless.
    EXPECT_EQ(Sources().size(), 10u);
    // Clearing cuts the pool back to its usual 3 even though the endless cache is still on; only
    // the removal by section empties it.
    manager_.ClearCacheSounds();
    EXPECT_EQ(Sources().size(), 3u);
    manager_.StopAndRemoveAudioClipsByType(SoundsSection::Speech);
    EXPECT_THAT(Sources(), IsEmpty());
}

TEST_F(Sounds, APoolThatWasSwitchedOffIsSwitchedOnWhenItsSectionIsAskedFor) {
    SoundPool& hits = *manager_.FindPool(SoundsSection::Hits);
    ASSERT_NE(manager_.FindPool(SoundsSection::UI), &hits);
    hits.GetNode().SetActive(false);
    // Looking up a pool has a side effect: it switches the pool's node back on.
    EXPECT_EQ(manager_.FindPool(SoundsSection::Hits), &hits) << "one pool for each section";
    EXPECT_TRUE(hits.GetNode().IsActive());
}

TEST_F(Sounds, ASoundComesFromItsParentsPlaceWithinItsOwnParent) {
    auto& grandparent = Node::Create("Street");
    grandparent.SetPosition({10, 0, 0});
    auto& parent = Node::Create("Car", &grandparent);
    parent.SetLocalPosition({1, 0, 2});
    const Sound sound = MakeSound("horn");
    manager_.FindPool(SoundsSection::Hits)->PlayOrCacheSound(sound.AudioClips[0], source_.Get(), true, false, &parent);
    for (const SoundSource* played : Sources()) {
        // The car is at (11, 0, 2) in the world, but the source takes (1, 0, 2), its place within
        // the street. The check of the names below makes sure that this loop did meet a playing
        // source.
        if (played->IsPlaying()) EXPECT_EQ(played->GetNode().Position(), (Vec3{1, 0, 2}));
    }
    EXPECT_THAT(Playing(), ElementsAre("horn"));
}

TEST_F(Sounds, TheTimerOfAStoppedPlayLeavesTheNextPlayAlone) {
    const Sound sound = MakeSound("a");
    Play(SoundsSection::UI, SoundPlayType::None, {sound});
    engine_.Step(6);
    manager_.StopAllAudioClips();
    Play(SoundsSection::UI, SoundPlayType::None, {sound});
    // Now 12 steps have passed since the first play, so its timer would have run out, while the
    // second play is only 6 steps old. A timer that outlived the stop would end it here.
    engine_.Step(6);
    EXPECT_TRUE(manager_.FindPool(SoundsSection::UI)->CheckIsSoundPlaying(sound.AudioClips[0]));
}

TEST_F(Sounds, OneMusicPlaysAndIsNotRestarted) {
    const Sound city = MakeSound("city");
    // The battle music loops and would not end by itself, so its absence below shows that the city
    // music pushed it out.
    Play(SoundsSection::Music, SoundPlayType::None, {MakeSound("battle", true)});
    Play(SoundsSection::Music, SoundPlayType::None, {city});
    EXPECT_THAT(Playing(), ElementsAre("city"));
    engine_.Step(6);
    // The same clip object is asked for halfway through. It ends 12 steps after its first start; a
    // restart would have left it playing for another 6.
    Play(SoundsSection::Music, SoundPlayType::None, {city});
    engine_.Step(6);
    EXPECT_THAT(Playing(), IsEmpty());
}

TEST_F(Sounds, TheListenerRisesWithTheZoomOverTheMiddleOfTheView) {
    struct Camera final : Component, IListenedCamera {
        Node& CameraNode() const override { return GetNode(); }
        // The view is the parent node, so this camera has to be created beneath another node.
        Node& ViewNode() const override { return *GetNode().Parent(); }
        float CurrentPercentZoom() const override { return Zoom; }
        float MinZoomPrc() const override { return 0.2f; }
        float MaxZoomPrc() const override { return 0.8f; }
        float Zoom = 0;
    };
    auto& camera = Node::Create("Camera", &Node::Create("View")).AddComponent<Camera>();
    camera.GetNode().SetPosition({3, 10, -6});
    // From height 10 at Z -6 the view falls at 45 degrees and meets the ground at Z 4, which is
    // where the listener must stay at each zoom. The position is set first because the aim depends
    // on it.
    camera.GetNode().LookAt({3, 0, 4});
    auto& listener = *Scene::Current().FindComponent<AudioListenerController>();
    listener.SetCameraController(camera);

    // The height grows evenly as 2 + 8 × zoom, so 0.5 gives 6, and at full zoom the listener is as
    // high as the camera.
    for (const auto& [zoom, height] : {std::pair{0.f, 2.f}, {0.5f, 6.f}, {1.f, 10.f}}) {
        camera.Zoom = zoom;
        // The listener follows the zoom in its own update, so a frame has to pass before it is
        // read.
        engine_.Step();
        EXPECT_NEAR(listener.GetNode().Position().Y, height, 1e-3);
        EXPECT_NEAR(listener.GetNode().Position().Z, 4, 1e-3);
    }
}

}  // namespace
}  // namespace scorvex
