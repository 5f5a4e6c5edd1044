/*
 * Packs small source trees into bundles and reads the results back through the engine, so packer
 * and game are tested against each other and not only against stored text. The fixture lays down a
 * complete, valid source folder; a test then adds or replaces files in it, packs, and checks the
 * manifest, loaded pixels, report counts or the error text. Failure tests look for a file name,
 * mostly with a line number, and for the absence of output. The last tests need no source folder:
 * they feed manifest JSON and tune settings straight to the parser and the synthesizer.
 */
#include "tools/content/assets/packer.h"

#include <gmock/gmock.h>

#include "base/digest.h"
#include "engine/assets/assets.h"
#include "engine/assets/manifest.h"
#include "engine/assets/picture.h"
#include "engine/device/files.h"
#include "engine/scene/fields.h"
#include "engine/video/video_clip.h"
#include "tests/support/engine/engine_fixture.h"
#include "tools/content/assets/synthesizer.h"

namespace scorvex::content {
namespace {

namespace fs = std::filesystem;
using namespace engine;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

// A component known to these tests alone, so it has to be registered twice: with the packer
// through its callback and with the engine's registry before a template using it is loaded.
// Sources set its fields as art and tint.
struct Badge final : Component {
    static const RecordType& Table();

    AssetRef<Picture> Art;
    Color Tint;
};

SCORVEX_COMPONENT(Badge, Component, Art, Tint)

class PackerTest : public testing::Test {
protected:
    PackerTest() {
        // The entry for empty names no folder, yet it must still become a bundle that can be
        // mounted. Click.sound.yaml lies in none of the listed folders and therefore ends up in
        // the bundle called common.
        Write("bundles.yaml", "screens: UI\nart/icons: [UI/Icons]\nempty:");
        Write("theme.yaml", "colors: {gold: ff8000}");
        Write("UI/Hub.yaml", "Badge: {art: Icons/Coin, tint: gold}");
        // The view is 8 by 4 units at density 2, so the picture has 16 by 8 pixels. The rectangle
        // covers the left half, which puts its edge between pixels 7 and 8 of a row.
        Write("UI/Icons/Coin.svg", R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 8 4" data-density="2"
            data-slice="2 1"><rect width="4" height="4" fill="var(--gold)" opacity="0.5"/></svg>)svg");
        // Packing succeeds with this text file in place because it lies under a name that starts
        // with an underscore. The piece files and comic panels below rely on the same rule to stay
        // out of the shipped assets.
        Write("UI/_sketches/notes.txt", "not an asset");
        Write("Sounds/Click.sound.yaml", "voices: [{pitch: A5, length: 0.1, release: 0}]");
    }

    void Write(const std::string& path, std::string_view text) { WriteFileAtomically(folder_ / "source" / path, text); }

    // Gives each output name its own cache folder. Packing twice to the same name can reuse
    // earlier conversions, while a new name starts from nothing.
    AssetPackReport Pack(const std::string& output = "out") {
        return PackAssets({folder_ / "source", folder_ / output, folder_ / (output + "-cache"),
                           [](ComponentRegistry& registry) { registry.Add<Badge>(); }});
    }

    std::string Shipped(const std::string& name, const std::string& output = "out") const {
        return ReadFile(folder_ / output / "Linux" / name);
    }

    test::ScratchFolder folder_;
};

// The palette chains names: cloth is gold, and dot is cloth unless a picture says otherwise. Blue
// overrides dot with 0000FF and moves it one unit right, so the first pixel is the theme's ff8000
// and the second is blue.
TEST_F(PackerTest, ComposesPicturesFromPiecesAndPalettes) {
    Write("UI/Icons/_flags.svg", R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 2 1">
        <rect id="cloth" width="2" height="1" fill="var(--cloth)"/><rect id="dot" width="1" height="1" fill="var(--dot)"/>
        </svg>)svg");
    const std::string recipe = "pieces: _flags.svg\npalette: {cloth: gold, dot: cloth}\npictures:\n";
    Write("UI/Icons/flags.pictures.yaml", recipe + "  Blue: {layers: [cloth, dot translate(1 0)], dot: 0000FF}");
    Pack();
    {
        Engine engine;
        Assets::Current().MountFolder(folder_ / "out/Linux", {"art/icons"});
        EXPECT_THAT(Assets::Current().Load<Picture>("UI/Icons/Blue")->Pixels,
                    ElementsAre(255, 128, 0, 255, 0, 0, 255, 255));
    }
    for (const char* mistake : {"  Odd: {layers: [pole]}", "  Odd: {layers: [cloth], pole: 0000FF}"}) {
        Write("UI/Icons/flags.pictures.yaml", recipe + mistake);
        EXPECT_THAT([&] { Pack(); }, testing::ThrowsMessage<ContentException>(HasSubstr("flags.pictures.yaml:4")));
    }
}

// The variant's key is a suffix: Red also yields Red_set. Its layers are drawn as under, own,
// over. Green ground fills both pixels, red cloth hides the first and the blue pin the second, so
// no green is left, whereas a wrong order would show it. Plain Red keeps a transparent second
// pixel.
TEST_F(PackerTest, AVariantSetsEveryPictureAmongPiecesBehindAndInFront) {
    Write("UI/Icons/_flags.svg", R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 2 1">
        <rect id="cloth" width="1" height="1" fill="var(--cloth)"/><rect id="ground" width="2" height="1" fill="#00FF00"/>
        <rect id="pin" x="1" width="1" height="1" fill="#0000FF"/>
        </svg>)svg");
    Write("UI/Icons/flags.pictures.yaml",
          "pieces: _flags.svg\npalette: {cloth: FF0000}\n"
          "variants: {_set: {under: [ground], over: [pin]}}\n"
          "pictures:\n  Red: {layers: [cloth]}\n");
    Pack();
    {
        Engine engine;
        Assets::Current().MountFolder(folder_ / "out/Linux", {"art/icons"});
        EXPECT_THAT(Assets::Current().Load<Picture>("UI/Icons/Red")->Pixels, ElementsAre(255, 0, 0, 255, 0, 0, 0, 0));
        EXPECT_THAT(Assets::Current().Load<Picture>("UI/Icons/Red_set")->Pixels,
                    ElementsAre(255, 0, 0, 255, 0, 0, 255, 255))
            << "the ground behind the cloth, and the pin in front of the ground";
    }
    Write("UI/Icons/flags.pictures.yaml",
          "pieces: _flags.svg\npalette: {cloth: FF0000}\n"
          "variants: {_set: {under: [pole]}}\npictures:\n  Red: {layers: [cloth]}\n");
    EXPECT_THAT([&] { Pack(); }, testing::ThrowsMessage<ContentException>(HasSubstr("there is no piece 'pole'")));
}

TEST_F(PackerTest, TheGameLoadsWhatWasPacked) {
    Pack();
    const Manifest manifest = Manifest::Parse(Shipped("Linux.json"));
    EXPECT_THAT(Shipped("Linux.json"), HasSubstr(R"("name":"art/icons")"));
    EXPECT_THAT(manifest.GetAllDependencies("screens"), ElementsAre("art/icons", "common"));
    // The picture is looked up by its shipped type, png instead of svg, and without the leading UI
    // folder.
    EXPECT_THAT(manifest.GetBundlesByAssets(std::vector<std::string>{"Icons/Coin.png"}), ElementsAre("art/icons"));
    // The manifest's hash and size describe the bundle file exactly as it lies on disk, so a
    // change to the bundle's bytes needs a new manifest.
    EXPECT_EQ(manifest.Find("screens")->Hash, Md5Hex(Shipped("screens")));
    EXPECT_EQ(manifest.Find("screens")->Size, std::ssize(Shipped("screens")));

    const test::TestEngine engine;
    Assets& assets = Assets::Current();
    assets.Registry.Add<Badge>();
    // Neither art/icons nor common is mounted by name. The coin and the click below load because
    // mounting screens brings in the bundles it depends on.
    assets.MountFolder(folder_ / "out/Linux", {"screens", "empty"});
    const Handle<Node> hub = assets.LoadTemplate("Assets/UI/Hub.prefab");
    EXPECT_EQ(hub->Name(), "Hub");
    const Picture& coin = *hub->GetComponent<Badge>()->Art;
    EXPECT_EQ(coin.Width, 16);
    EXPECT_EQ(coin.Size(), (Vec2{8, 4}));
    EXPECT_EQ(coin.Border, (Insets{2, 1, 2, 1}));
    // Looks at pixels 7 and 8 of the first row, four bytes each. Colours are stored multiplied by
    // alpha: ff8000 at half opacity becomes 128, 64, 0, 128. The next pixel lies outside the
    // rectangle and is fully zero.
    EXPECT_THAT(std::span(coin.Pixels).subspan(7 * 4, 8), ElementsAre(128, 64, 0, 128, 0, 0, 0, 0));
    EXPECT_NEAR(assets.Load<SoundClip>("Sounds/Click")->Length(), 0.1, 1e-4);
}

TEST_F(PackerTest, PackingIsRepeatableAndRedoesOnlyWhatChanged) {
    // The coin and the click count as conversions; the prefab made from Hub.yaml does not.
    EXPECT_EQ(Pack().Converted, 2);
    // An older file time with the same content must change nothing. The pack to again has an empty
    // cache and still gives the same manifest, and the repeated pack to out writes no bundle.
    fs::last_write_time(folder_ / "source/UI/Hub.yaml", fs::file_time_type::clock::now() - std::chrono::hours(99));
    Pack("again");
    EXPECT_EQ(Shipped("Linux.json"), Shipped("Linux.json", "again"));
    EXPECT_EQ(Pack().BundlesWritten, 0);

    // The new gold redraws the coin but leaves the click alone, hence one conversion. Two bundles
    // change, art/icons through the coin and screens through the hub's tint. Dropping empty from
    // the list must also delete its old file.
    Write("theme.yaml", "colors: {gold: ffff00}");
    Write("bundles.yaml", "screens: UI\nart/icons: [UI/Icons]");
    const AssetPackReport report = Pack();
    EXPECT_EQ(report.Converted, 1);
    EXPECT_EQ(report.BundlesWritten, 2);
    EXPECT_FALSE(fs::exists(folder_ / "out/Linux/empty"));
}

TEST_F(PackerTest, BrokenSourcesAreNamedAndNothingIsWritten) {
    // Each entry is a path, its text and part of the expected message. UI/hub.yaml clashes with
    // UI/Hub.yaml because asset names ignore case. Loop.yaml belongs to no listed folder and so to
    // common; its include makes common need screens, which already needs common.
    const std::vector<std::array<std::string, 3>> cases{
        {"UI/Bad.yaml", "\nBadge: Icons/Missing", "UI/Bad.yaml:2: there is no asset 'Icons/Missing.png'"},
        {"UI/Bad.svg", "<svg", "UI/Bad.svg: "},
        {"UI/Bad.svg", "<svg>\n<a fill='var(--teal)'/></svg>", "UI/Bad.svg:2: the theme has no colour 'teal'"},
        {"UI/Bad.svg", "<svg xmlns='http://www.w3.org/2000/svg'/>", "UI/Bad.svg: it needs a width and a height, or a"},
        {"UI/Bad.svg", "<svg width='90000' height='1'/>", "UI/Bad.svg: a size of 90000x1"},
        {"UI/Bad.svg", "<svg width='4' height='4' data-slice='3'/>", "UI/Bad.svg: the slice border"},
        {"Bad.sound.yaml", "voices:\n- {notes: C4 H4}", "Bad.sound.yaml:2: expected a number, not 'H4'"},
        {"Bad.asset.yaml", "Nothing:", "Bad.asset.yaml:1: there is no data asset class"},
        {"UI/hub.yaml", "", "UI/hub.yaml: it has the same asset name as"},
        {"UI/photo.jpg", "", "UI/photo.jpg: an asset is"},
        {"Loop.yaml", "include: UI/Hub", "needs itself; assets/loop.prefab needs assets/ui/hub.prefab"},
    };
    // The file is removed after its case so that the next failure comes from one broken source
    // alone.
    for (const auto& [path, text, message] : cases) {
        Write(path, text);
        EXPECT_THAT(test::FailureOf([&] { Pack(); }), HasSubstr(message));
        fs::remove(folder_ / "source" / path);
    }
    // No pack in this test succeeded, so the output folder must not exist after any of the cases.
    EXPECT_FALSE(fs::exists(folder_ / "out"));
}

TEST_F(PackerTest, ABrokenBundleIsNamed) {
    Pack();
    std::string zip = Shipped("common");
    // Flips one bit among the sound's samples: data is the name of the WAV chunk that holds them,
    // and 100 bytes further on is well past its 8-byte header. The search works only while the
    // sound is stored uncompressed.
    zip[zip.find("data") + 100] ^= 1;
    WriteFileAtomically(folder_ / "flipped", zip);
    // A zip keeps its directory at the end, so the front half alone cannot be opened.
    WriteFileAtomically(folder_ / "cut", zip.substr(0, zip.size() / 2));

    EXPECT_THAT(test::FailureOf([&] { Bundle::Open(folder_ / "cut", "common"); }), HasSubstr("bundle 'common'"));
    EXPECT_THAT(test::FailureOf([&] { Bundle::Open(folder_ / "flipped", "common")->Read("assets/sounds/click.wav"); }),
                AllOf(HasSubstr("bundle 'common'"), HasSubstr("click.wav"), HasSubstr("damaged")));
}

TEST_F(PackerTest, AComicWithWordsHasAVideoInEachLanguage) {
    // Replaces the fixture's theme, and has to keep gold because the coin and the hub still use
    // it.
    Write("theme.yaml", "colors: {gold: fdd300, ink: 14121f, line: 3a3455, paper: f4f1ea}");
    Write("Comics/_Panels/Gold.svg", R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 9">
        <rect width="16" height="9" fill="var(--gold)"/></svg>)svg");
    Write(
        "Comics/Docks/Docks_ld.comic.yaml",
        "size: [64, 36]\nrate: 12\nfade: 0\npanels:\n  - {picture: _Panels/Gold, seconds: 1.5, caption: DocksLine}\n");
    Write("Comics/Plain/Plain_ld.comic.yaml",
          "size: [64, 36]\nrate: 12\nfade: 0\npanels: [{picture: _Panels/Gold, seconds: 0.5}]\n");
    const auto texts = [&](std::string_view russian) {
        WriteFileAtomically(folder_ / "texts/story.en-US.yaml",
                            "Language: en-US\nLocalizationString: {DocksLine: Ours}\n");
        // The tripled braces print one literal pair around the inserted entries, giving for
        // example {DocksLine: Наши}.
        WriteFileAtomically(folder_ / "texts/story.ru-RU.yaml",
                            fmt::format("Language: ru-RU\nLocalizationString: {{{}}}\n", russian));
    };
    const auto pack = [&] {
        // Names the fields because this call leaves out the cache folder and adds the folder of
        // texts.
        return PackAssets({.Source = folder_ / "source",
                           .Output = folder_ / "out",
                           .RegisterComponents = [](ComponentRegistry& registry) { registry.Add<Badge>(); },
                           .Texts = folder_ / "texts"});
    };

    texts("DocksLine: Наши");
    EXPECT_EQ(pack().Converted, 5) << "the coin, the click, two videos of the comic with words, one of the other";
    const Manifest manifest = Manifest::Parse(Shipped("Linux.json"));
    EXPECT_THAT(manifest.GetBundlesByAssets(std::vector<std::string>{"Comics/Docks/Docks_ld.ru.mp4"}),
                ElementsAre("common"));
    const test::TestEngine engine;
    Assets::Current().MountFolder(folder_ / "out/Linux");
    // The English video carries no language in its name; the Russian one has ru before the
    // extension.
    const auto video = [](std::string_view name) { return Assets::Current().Load<VideoClip>(name)->Bytes; };
    EXPECT_TRUE(*video("Comics/Docks/Docks_ld.ru.mp4") != *video("Comics/Docks/Docks_ld.mp4")) << "the captions differ";
    // Loading a name that was not shipped gives an empty handle here, not an exception.
    EXPECT_FALSE(Assets::Current().Load<VideoClip>("Comics/Plain/Plain_ld.ru.mp4"))
        << "a comic without words has one video";

    // A language that lacks a caption's text is named with the comic, and nothing is written.
    fs::remove_all(folder_ / "out");
    texts("Other: Другое");
    EXPECT_THAT(test::FailureOf(pack), AllOf(HasSubstr("Comics/Docks/Docks_ld.comic.yaml:5"),
                                             HasSubstr("no text 'DocksLine' in the language 'ru'")));
    EXPECT_FALSE(fs::exists(folder_ / "out"));
}

TEST(ManifestTest, RefusesNamesThatLeaveTheFolderAndSurvivesCycles) {
    // Covers a climb out of the folder, an absolute path, a climb hidden in the middle, and an
    // empty name.
    for (const char* name : {"../x", "/etc/x", "a/../../x", ""}) {
        EXPECT_THROW(Manifest::Parse(fmt::format(R"([{{"name": "{}"}}])", name)), InvalidDataException) << name;
    }
    // The two bundles need each other. Starting from a, the walk must end and still put b, the
    // dependency, first.
    const Manifest manifest =
        Manifest::Parse(R"([{"name": "a", "dependencies": ["b"]}, {"name": "b", "dependencies": ["a"]}])");
    EXPECT_THAT(manifest.InLoadOrder(std::vector<std::string>{"a"}),
                ElementsAre(manifest.Find("b"), manifest.Find("a")));
    EXPECT_EQ(test::FailureOf([&] { manifest.GetAllDependencies("c"); }), "Bundle with name c not found");
}

/// How often the left channel rises through zero in one second.
int CyclesInSecond(const SoundClip& clip, std::size_t second) {
    int cycles = 0;
    // Samples alternate left and right, so frame i has its left value at 2 * i. Starting one frame
    // late keeps the previous frame inside the same second.
    for (std::size_t i = second * SoundClip::SampleRate + 1; i < (second + 1) * SoundClip::SampleRate; ++i) {
        cycles += clip.Samples.at(2 * i - 2) < 0 && clip.Samples.at(2 * i) >= 0;
    }
    return cycles;
}

// At tempo 120 each of the eight symbols lasts half a second, four seconds in all. A dash holds
// the note and a dot is a rest, so second 1 is silent. Release 0 keeps the notes from ringing into
// what follows.
TEST(SynthesizerTest, ATuneHasItsPitchesRestsAndLevel) {
    const SoundClip clip = Synthesize(Setting::Parse(R"(
tempo: 120
volume: 0.5
voices:
  - {wave: square, notes: A4 - | . . | C#4 - | Bb2 -, release: 0, pan: -1}
)",
                                                     "tune"));
    EXPECT_FLOAT_EQ(clip.Length(), 4);
    EXPECT_NEAR(CyclesInSecond(clip, 0), 440, 1);
    EXPECT_EQ(CyclesInSecond(clip, 1), 0);
    EXPECT_NEAR(CyclesInSecond(clip, 2), 277, 1);
    EXPECT_NEAR(CyclesInSecond(clip, 3), 116, 1);
    // Half volume on a 16-bit scale peaks near 16384. The odd index below is a right-channel
    // sample, silent because pan -1 sends everything left.
    EXPECT_NEAR(std::ranges::max(clip.Samples), 16384, 2);
    EXPECT_EQ(clip.Samples.at(20'001), 0);
}

// One second of rest is followed by one second at 100 Hz, whose release would run on to second 3.
// The clip stays two seconds long and the release is mixed into the opening rest, where its 100
// cycles are counted.
TEST(SynthesizerTest, TheTailOfALoopComesRoundToItsStart) {
    const SoundClip clip = Synthesize(Setting::Parse("loop: true\nvoices: [{notes: . 100, release: 1}]", "loop"));
    EXPECT_FLOAT_EQ(clip.Length(), 2);
    EXPECT_NEAR(CyclesInSecond(clip, 0), 100, 1);
}

}  // namespace
}  // namespace scorvex::content
