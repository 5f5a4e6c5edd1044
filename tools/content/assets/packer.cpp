/*
 * Packs the content folder into zipped bundles and a manifest. `PackAssets` passes one list of
 * bundles through the stages: comics gain a copy for each further language, sources are converted
 * in parallel with a cache on disk, and everything is loaded in an engine to find mistakes and the
 * dependencies between bundles. The order matters, since the check loads the converted bytes. Only
 * when all this has passed is anything in the output folder written or removed. Conversion and
 * checking each gather their failures and throw them together.
 */
#include "tools/content/assets/packer.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "base/digest.h"
#include "base/text.h"
#include "engine/animation/controller.h"
#include "engine/assets/assets.h"
#include "engine/assets/manifest.h"
#include "engine/core/engine.h"
#include "engine/device/files.h"
#include "engine/templates/theme.h"
#include "engine/video/video_clip.h"
#include "engine/video/video_decoder.h"
#include "tools/content/assets/asset_sources.h"
#include "tools/content/assets/battle_maps.h"
#include "tools/content/assets/comics.h"
#include "tools/content/assets/svg.h"
#include "tools/content/assets/synthesizer.h"
#include "tools/content/assets/zip_writer.h"

namespace scorvex::content {
namespace {

namespace fs = std::filesystem;
using namespace engine;

/// Raise it when the same source should give another picture or sound.
constexpr std::string_view ConverterVersion = "1";

/// Gathers failures, so that one run shows them all.
class Mistakes {
public:
    // The action runs outside the lock, so threads hold each other up only while they note a
    // failure. Anything that is not a `std::exception` passes through.
    template <class Action>
    void Catch(Action action) {
        try {
            action();
        } catch (const std::exception& failure) {
            const std::scoped_lock lock(mutex_);
            messages_.insert(failure.what());
        }
    }

    // Reads without the lock, so call it only when no other thread can still be adding messages.
    void ThrowIfAny() const {
        if (!messages_.empty()) throw ContentException(Join("\n", messages_));
    }

private:
    std::mutex mutex_;
    // A set drops repeated messages and sorts the rest, so the report does not depend on which
    // thread failed first.
    std::set<std::string> messages_;
};

/// The language whose comics keep their plain names.
constexpr std::string_view MainLanguage = "en";
constexpr std::string_view ComicEnding = ".comic.yaml";

/// The `LocalizationString` texts of each language, by its code ("ru").
using Texts = std::map<std::string, std::map<std::string, std::string>, std::less<>>;

Texts ReadTexts(const fs::path& folder) {
    Texts texts;
    // Without a folder there are no texts at all; `EncodeComic` then shows the names of the texts
    // themselves.
    if (folder.empty()) return texts;
    if (!fs::is_directory(folder)) throw IOException("There is no folder '" + folder.string() + "'.");
    for (const auto& file : fs::directory_iterator(folder)) {
        if (!file.is_regular_file() || file.path().extension() != ".yaml") continue;
        const Setting content =
            Setting::Parse(ReadFile(file.path()), "content/data/texts/" + file.path().filename().string());
        const Setting& language = content.Require("Language");
        if (language.AsText().size() < 2) language.Fail("expected a culture, such as en-US");
        // Only the first two letters count, so `en-US` and `en-GB` both add to "en". The length
        // test above comes first for that reason.
        auto& strings = texts[ToLower(language.AsText().substr(0, 2))];
        if (const Setting* section = content.Find("LocalizationString")) {
            for (const Setting& text : section->Entries()) strings[text.Key()] = text.AsText();
        }
    }
    // English must be there, because the comics with plain names are made from it.
    if (!texts.contains(MainLanguage)) throw ContentException(folder.string() + ": there are no English texts");
    return texts;
}

/// A comic's video in a language other than English, and the comic it comes from.
struct ComicVariant {
    std::string Language;
    std::string Source;
};

/// Beside each comic with words, a copy for every other language, "tutorial_ld.ru.mp4", which that language's texts
/// fill in. Its source is spelt as its name, so that the manifest lists it so.
std::map<std::string, ComicVariant> AddLanguageVariants(std::vector<BundleContent>& bundles, const Texts& texts) {
    std::map<std::string, ComicVariant> variants;
    // With one language or none, the plain comics are all there is.
    if (texts.size() < 2) return variants;
    for (BundleContent& bundle : bundles) {
        // Counted before the loop, because the copies added below also end in `.comic.yaml` and
        // would otherwise be given copies in turn.
        const std::size_t count = bundle.Entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            // A copy and not a reference, since `push_back` may move the entries while this one is
            // in use.
            const BundleEntry entry = bundle.Entries[i];
            if (!entry.Source.ends_with(ComicEnding)) continue;
            if (!ComicSource::HasWords(Setting::Parse(entry.Bytes, entry.Source))) continue;
            const std::string stem = entry.Key.substr(0, entry.Key.size() - VideoClip::Extension.size());
            const std::string sourceStem = entry.Source.substr(0, entry.Source.size() - ComicEnding.size());
            for (const auto& [language, strings] : texts) {
                if (language == MainLanguage) continue;
                const std::string key = fmt::format("{}.{}{}", stem, language, VideoClip::Extension);
                variants[key] = {language, entry.Source};
                // The bytes are those of the original comic; only the entry in `variants`, found
                // by the key, tells `EncodeComic` which language to fill in.
                bundle.Entries.push_back({key, entry.Bytes, fmt::format("{}.{}{}", sourceStem, language, ComicEnding)});
            }
        }
        // The copies were added at the end, so the entries are put back in order of their keys.
        std::ranges::sort(bundle.Entries, {}, &BundleEntry::Key);
    }
    return variants;
}

/// Draws pictures, synthesises sounds and encodes comics, unless the cache has them.
class Converter {
public:
    Converter(fs::path source, fs::path cache, const std::vector<BundleContent>& bundles, Texts texts,
              std::map<std::string, ComicVariant> variants)
        : source_(std::move(source)),
          cache_(std::move(cache)),
          texts_(std::move(texts)),
          variants_(std::move(variants)) {
        // The theme is needed before any picture can be converted, so it is looked up here. If no
        // bundle has one, the default theme stays; if several do, the last is used.
        for (const BundleContent& bundle : bundles) {
            const auto entry = std::ranges::find(bundle.Entries, Theme::Key, &BundleEntry::Key);
            if (entry != bundle.Entries.end()) theme_ = Theme::Read(Setting::Parse(entry->Bytes, entry->Source), {});
        }
    }

    /// Returns how many it had to make.
    int ConvertAll(std::vector<BundleContent>& bundles) {
        // The threads share pointers into the bundles' lists, so no entry may be added or removed
        // until they are done.
        std::vector<BundleEntry*> entries;
        for (BundleContent& bundle : bundles) {
            for (BundleEntry& entry : bundle.Entries) entries.push_back(&entry);
        }
        Mistakes mistakes;
        std::atomic<std::size_t> next = 0;
        const auto work = [&] {
            // Each thread takes the next free index, so an entry belongs to one thread alone and
            // its bytes need no lock. A failure ends only that entry, and the thread goes on with
            // the next.
            for (std::size_t i = next++; i < entries.size(); i = next++) mistakes.Catch([&] { Convert(*entries[i]); });
        };
        // `hardware_concurrency` may return 0 when it does not know; the clamp then still gives
        // one thread.
        std::vector<std::jthread> threads(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
        for (std::jthread& thread : threads) thread = std::jthread(work);
        // Destroying a `jthread` joins it. Everything below relies on that, as it reads the
        // mistakes and the used files without a lock.
        threads.clear();

        // Thrown before the pruning: an entry that failed may not have noted its cache file, which
        // would then be deleted as unused.
        mistakes.ThrowIfAny();
        PruneCache();
        return made_;
    }

private:
    static constexpr std::string_view CacheExtension = ".converted";

    void Convert(BundleEntry& entry) {
        if (entry.Key.ends_with(Picture::Extension)) {
            // The theme's colours go in before the cache is asked, so that a changed colour gives
            // another key and the picture is drawn again.
            const std::string svg = ApplyThemeColors(entry.Bytes, *theme_, entry.Source);
            entry.Bytes = Cached(svg, [&] { return DrawSvg(svg, entry.Source).Encode(); });
        } else if (entry.Key.ends_with(SoundClip::Extension)) {
            entry.Bytes =
                Cached(entry.Bytes, [&] { return Synthesize(Setting::Parse(entry.Bytes, entry.Source)).Encode(); });
        } else if (entry.Key.ends_with(VideoClip::Extension)) {
            EncodeComic(entry);
        }
    }

    /// The comic and its panels, read first, make the key of the cache.
    void EncodeComic(BundleEntry& entry) {
        const auto variant = variants_.find(entry.Key);
        // A language's copy has a source name that is no real file, so the original's name is used
        // to find the panels and to report mistakes.
        const std::string& source = variant == variants_.end() ? entry.Source : variant->second.Source;
        const std::string_view language = variant == variants_.end() ? MainLanguage : variant->second.Language;
        const Setting comic = Setting::Parse(entry.Bytes, source);
        // Turns a source such as `content/assets/UI/intro.comic.yaml` into the folder `UI` under
        // `source_`.
        const fs::path home = source_ / fs::path(source).lexically_relative("content/assets").parent_path();
        const auto strings = texts_.find(language);
        const ComicText text = [&](const Setting& name) -> std::string {
            if (strings == texts_.end()) return name.AsText();
            const auto found = strings->second.find(name.AsText());
            if (found == strings->second.end()) {
                name.Fail(fmt::format("there is no text '{}' in the language '{}'", name.AsText(), language));
            }
            return found->second;
        };
        // Collects what the video depends on: the comic, its words in this language and its panels
        // in the theme's colours. A change in one of them gives a new cache key. As this runs
        // before the cache is asked, a missing text or panel fails even when a video is stored.
        std::string inputs = entry.Bytes;
        for (const Setting& panel : comic.ItemsOf("panels")) {
            for (const std::string_view field : {"title", "caption"}) {
                if (const Setting* name = panel.Find(field)) inputs += "\n" + text(*name);
            }
        }
        std::map<std::string, std::string> panels;
        for (const std::string& name : ComicSource::Pictures(comic)) {
            // As any name in the content: in the comic's own folder, or in one above.
            fs::path file;
            // Looks in the comic's folder and then in each one above, up to and including
            // `source_`; the nearest match wins. A name that is not a plain relative path never
            // enters the loop, and so is reported as a missing panel.
            for (fs::path folder = home; IsSafeRelativePath(name) && file.empty(); folder = folder.parent_path()) {
                if (fs::is_regular_file(folder / (name + ".svg"))) file = folder / (name + ".svg");
                if (folder == source_ || !folder.has_relative_path()) break;
            }
            if (file.empty()) throw ContentException(fmt::format("{}: there is no panel '{}'", entry.Source, name));
            const std::string shownAs = "content/assets/" + file.lexically_relative(source_).string();
            // Keeps the panel for the drawing below and adds the same text to the key.
            inputs += panels[name] = ApplyThemeColors(ReadFile(file), *theme_, shownAs);
        }
        const auto applyTheme = [&](std::string svg) { return ApplyThemeColors(svg, *theme_, entry.Source); };
        entry.Bytes = Cached(inputs, [&] {
            // The qualifier is needed, because the member of the same name would hide the free
            // function.
            return content::EncodeComic(
                comic, [&](const std::string& name) { return panels.at(name); }, applyTheme, text);
        });
    }

    // The file's name is a digest of the input with the converter's version, so equal inputs share
    // a file and a raised version passes all older ones by. An empty cache path means that
    // everything is made anew.
    std::string Cached(std::string_view source, const std::function<std::string()>& make) {
        const fs::path file = cache_ / fmt::format("{}-{}{}", Md5Hex(source), ConverterVersion, CacheExtension);
        {
            // Noted on a hit as well as a miss, or `PruneCache` would delete the files that proved
            // useful. The lock is released before `make`, so the slow work runs in parallel.
            const std::scoped_lock lock(mutex_);
            used_.insert(file);
        }
        if (!cache_.empty() && fs::exists(file)) return ReadFile(file);
        std::string bytes = make();
        ++made_;
        // Two threads with equal input may both get here; they write the same content under the
        // same name.
        if (!cache_.empty()) WriteFileAtomically(file, bytes);
        return bytes;
    }

    // Deletes converted files that this run did not ask for and leaves other files alone. Two
    // content folders should therefore not share a cache, or each run would clear the other's
    // files. The paths on both sides are built from `cache_`, so they compare equal.
    void PruneCache() const {
        if (!fs::is_directory(cache_)) return;
        for (const fs::path& file : fs::directory_iterator(cache_)) {
            if (file.extension() == CacheExtension && !used_.contains(file)) fs::remove(file);
        }
    }

    fs::path source_;
    fs::path cache_;
    Texts texts_;
    std::map<std::string, ComicVariant> variants_;
    std::shared_ptr<Theme> theme_ = std::make_shared<Theme>();
    std::atomic<int> made_ = 0;
    std::mutex mutex_;
    // Guarded by `mutex_` while the threads run, and read freely once they have been joined.
    std::set<fs::path> used_;
};

/// For each bundle, the bundles it needs, each with one reference that makes it so.
using Dependencies = std::map<std::string, std::map<std::string, std::string>>;

// The single top-level key is the class name, which picks the kind to load the entry as.
void LoadDataAsset(Assets& assets, const BundleEntry& entry) {
    const Setting content = Setting::Parse(entry.Bytes, entry.Source);
    if (content.Entries().size() != 1) content.Fail("expected one class name with its fields");
    const Setting& record = content.Entries().front();
    const AssetKind* kind = assets.Registry.FindDataAsset(record.Key());
    if (!kind) record.Fail("there is no data asset class '" + record.Key() + "'");
    assets.Load(*kind, entry.Key);
}

// Chooses by the key's ending; an entry with none of these endings is not loaded by itself.
void Load(Assets& assets, const BundleEntry& entry) {
    if (entry.Key.ends_with(Node::Extension)) {
        const Handle<Node> loaded = assets.LoadTemplate(entry.Key);
        if (IsBattleMap(entry.Key)) CheckBattleMap(*loaded, entry.Source);
    }
    if (entry.Key.ends_with(AnimationClip::Extension)) assets.Load<AnimationClip>(entry.Key);
    if (entry.Key.ends_with(AnimationController::Extension)) assets.Load<AnimationController>(entry.Key);
    if (entry.Key.ends_with(".asset")) LoadDataAsset(assets, entry);
    if (entry.Key.ends_with(VideoClip::Extension)) {
        const auto clip = assets.Load<VideoClip>(entry.Key);
        // Asks for a frame as well, so that a video that cannot be decoded fails here; the frame
        // itself is dropped.
        VideoDecoder::FromMemory(clip->Bytes, entry.Source)->Next();
    }
}

/// Loads everything as the game would, and notes what refers to what.
Dependencies Check(const std::vector<BundleContent>& bundles, const AssetPackOptions& options) {
    std::map<std::string, std::string, std::less<>> bundleByKey;
    Dependencies dependencies;
    Engine engine;
    Assets& assets = Assets::Current();
    // Registered before anything is loaded, so that templates can name the game's own components.
    if (options.RegisterComponents) options.RegisterComponents(assets.Registry);
    for (const BundleContent& bundle : bundles) {
        assets.Mount(Bundle::FromMemory(bundle.Name, bundle.Entries));
        // `emplace` keeps the first bundle if a key stands in several.
        for (const BundleEntry& entry : bundle.Entries) bundleByKey.emplace(entry.Key, bundle.Name);
    }

    // Connected before the first load, because references are reported while things load.
    assets.Referenced.Connect(engine, [&](std::string_view referrer, std::string_view key) {
        const auto from = bundleByKey.find(referrer);
        const auto to = bundleByKey.find(key);
        // References within one bundle, or with an end that is in no bundle, make no dependency.
        if (from == bundleByKey.end() || to == bundleByKey.end() || from->second == to->second) return;
        // Keeps only the first reference between two bundles; one reason is enough for the message
        // about a cycle.
        dependencies[from->second].emplace(to->second, fmt::format("{} needs {}", referrer, key));
    });

    Mistakes mistakes;
    // Starts only when every bundle is mounted, so that an entry can refer to a bundle later in
    // the list.
    for (const BundleContent& bundle : bundles) {
        for (const BundleEntry& entry : bundle.Entries) mistakes.Catch([&] { Load(assets, entry); });
    }
    mistakes.ThrowIfAny();
    return dependencies;
}

// Walks the dependencies depth first, with a copy of the path for each branch. If a needs b and b
// needs a, the path grows to a, b; the next step meets a again and throws, with both references in
// the message. A path cannot repeat a bundle, so the walk ends.
void RefuseCycles(const Dependencies& dependencies, const std::string& bundle, std::vector<std::string> path = {},
                  std::string reasons = {}) {
    if (std::ranges::find(path, bundle) != path.end()) {
        throw ContentException(fmt::format("bundles.yaml: the bundle '{}' needs itself{}", bundle, reasons));
    }
    const auto needs = dependencies.find(bundle);
    if (needs == dependencies.end()) return;
    path.push_back(bundle);
    for (const auto& [next, reason] : needs->second) RefuseCycles(dependencies, next, path, reasons + "; " + reason);
}

// Compares the sizes first, to avoid reading a file that must differ. An unchanged file is left
// untouched, and the result says whether it was written.
bool WriteIfChanged(const fs::path& file, std::string_view bytes) {
    if (fs::is_regular_file(file) && fs::file_size(file) == bytes.size() && ReadFile(file) == bytes) return false;
    WriteFileAtomically(file, bytes);
    return true;
}

/// Removes the bundles that the manifest in `file` lists and `manifest` does not.
void RemoveFormerBundles(const fs::path& file, const Manifest& manifest) {
    try {
        const Manifest earlier = Manifest::Parse(ReadFile(file));
        for (const BundleInfo& former : earlier.Bundles) {
            if (!manifest.Find(former.Name)) fs::remove(file.parent_path() / former.Name);
        }
    } catch (const Exception&) {
        // Without an earlier manifest, nothing is known to be ours to remove.
    }
}

}  // namespace

AssetPackReport PackAssets(const AssetPackOptions& options) {
    AssetPackReport report;
    std::vector<BundleContent> bundles = ReadAssetSources(options.Source);
    Texts texts = ReadTexts(options.Texts);
    std::map<std::string, ComicVariant> variants = AddLanguageVariants(bundles, texts);
    // The texts and the variants are moved into the converter, so they must not be used after this
    // line.
    report.Converted =
        Converter(options.Source, options.Cache, bundles, std::move(texts), std::move(variants)).ConvertAll(bundles);
    Dependencies dependencies = Check(bundles, options);
    for (const BundleContent& bundle : bundles) RefuseCycles(dependencies, bundle.Name);

    const fs::path folder = options.Output / BundlePlatform;
    Manifest manifest;
    for (const BundleContent& bundle : bundles) {
        const std::string zip = WriteZip(bundle.Entries);
        // The hash is taken over the finished zip, so it changes whenever the packed bytes do.
        BundleInfo info{.Name = bundle.Name, .Hash = Md5Hex(zip), .Size = static_cast<std::int64_t>(zip.size())};
        for (const BundleEntry& entry : bundle.Entries) info.Assets.push_back(ManifestName(entry));
        // Only the names go into the manifest; the reasons were for `RefuseCycles`. The index
        // operator adds an empty entry for a bundle that needs nothing.
        for (const auto& [name, reason] : dependencies[bundle.Name]) info.Dependencies.push_back(name);
        manifest.Bundles.push_back(std::move(info));
        report.Assets += static_cast<int>(bundle.Entries.size());
        // Adds 1 for a bundle that was written and 0 for one that was the same already.
        report.BundlesWritten += WriteIfChanged(folder / bundle.Name, zip);
    }

    const fs::path manifestFile = folder / fmt::format("{}.json", BundlePlatform);
    // Must come before the manifest is written, as it reads the earlier one from the same file.
    RemoveFormerBundles(manifestFile, manifest);
    WriteIfChanged(manifestFile, manifest.ToJson());
    return report;
}

}  // namespace scorvex::content
