/*
 * Finds content by name in the mounted bundles, loads it and keeps it for later requests. A name
 * becomes a lower-case key, the key leads to a bundle, and what is loaded or built is cached under
 * that key, assets and node templates apart. Reading one file may load others, so the keys being
 * read form a stack that exposes cycles. The asynchronous paths move file reading and decoding to
 * workers and touch the caches only outside them. An optional shelf supplies assets decoded
 * earlier from the same bytes.
 */
#include "engine/assets/assets.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>
#include <malloc.h>

#include "base/text.h"
#include "engine/assets/bundle.h"
#include "engine/assets/manifest.h"
#include "engine/assets/picture.h"
#include "engine/core/engine.h"
#include "engine/device/files.h"
#include "engine/tasks/waits.h"
#include "engine/tasks/workers.h"
#include "engine/templates/setting.h"
#include "engine/templates/template_reader.h"

namespace scorvex::engine {
namespace {

// The name is lowered but `extension` is not, so it must be lower-case already: "UI/Logo" with
// ".png" gives "ui/logo.png", and so does "UI/Logo.PNG".
std::string KeyOf(std::string_view name, std::string_view extension) {
    std::string key = ToLower(name);
    return key.ends_with(extension) ? key : key.append(extension);
}

/// The asset's name as its author spelt it, which a bundle keeps in the name of the source.
std::string NameOf(const Bundle& bundle, const std::string& key) {
    // The key is in lower case, so it serves just to measure the stem: for "ui/logo.png" that is 4
    // characters, which cuts a source file "Logo.png" to "Logo".
    const std::string file = std::filesystem::path(bundle.SourceOf(key)).filename();
    return file.substr(0, std::filesystem::path(key).stem().string().size());
}

Manifest ReadManifest(const std::filesystem::path& file) {
    const std::string json = ReadFile(file);
    try {
        return Manifest::Parse(json);
    } catch (const Exception& failure) {
        // Adds the path, which the parser is not given. `ReadFile` stands outside the `try`, so
        // its own failures pass unchanged.
        throw ContentException(fmt::format("{}: {}", file.string(), failure.Message()));
    }
}

// Gathers values at any depth but not the keys of maps; the set drops repeats.
void CollectScalars(const Setting& setting, std::set<std::string>& scalars) {
    if (setting.IsScalar()) {
        scalars.insert(setting.AsText());
        return;
    }
    for (const Setting& part : setting.IsList() ? setting.Items() : setting.Entries()) CollectScalars(part, scalars);
}

}  // namespace

/// Marks a key as being read, which catches an asset that needs itself.
class Assets::ReadingScope {
public:
    ReadingScope(Assets& assets, const Location& location) : reading_(assets.reading_) {
        // The check comes before the push: when the constructor throws, the destructor does not
        // run, and the stack must be left as it was.
        if (std::ranges::find(reading_, location.Key) != reading_.end()) {
            throw ContentException(fmt::format("{}: it needs itself: {} -> {}", location.In->SourceOf(location.Key),
                                               fmt::join(reading_, " -> "), location.Key));
        }
        reading_.push_back(location.Key);
    }
    // Scopes end in the reverse order of their start, so the last key is this scope's own.
    ~ReadingScope() { reading_.pop_back(); }

private:
    std::vector<std::string>& reading_;
};

// A kept asset counts only while size and hash match the current bytes, so a file that changed
// under the same key is decoded again. The type is part of the lookup because two kinds may decode
// one file differently.
std::shared_ptr<Asset> DecodedShelf::Find(const AssetKind& kind, const std::string& key, std::string_view bytes) const {
    const auto found = kept_.find(std::string(kind.Type->name()) + ":" + key);
    if (found == kept_.end()) return nullptr;
    const Kept& kept = found->second;
    return kept.Size == bytes.size() && kept.Hash == std::hash<std::string_view>()(bytes) ? kept.Decoded : nullptr;
}

void DecodedShelf::Keep(const AssetKind& kind, const std::string& key, std::string_view bytes,
                        std::shared_ptr<Asset> asset) {
    if (!asset) return;
    kept_[std::string(kind.Type->name()) + ":" + key] = {std::hash<std::string_view>()(bytes), bytes.size(),
                                                         std::move(asset)};
}

void AnyAssetRef::FailAbsent() { throw NullReferenceException("The asset is absent."); }

Assets& Assets::Current() { return Engine::Current().Service<Assets>(); }

Assets::Assets() { RegisterEngineComponents(Registry); }

void Assets::Mount(std::shared_ptr<const Bundle> bundle) {
    RequireNotNull(bundle, "bundle");
    holdersKnown_ = false;
    // A bundle of the same name is replaced in its place, not appended, since the position decides
    // which bundle wins a key that several hold. Assets already loaded from the old one stay
    // cached.
    const auto same = std::ranges::find(bundles_, bundle->Name(), &Bundle::Name);
    if (same == bundles_.end()) {
        bundles_.push_back(std::move(bundle));
    } else {
        *same = std::move(bundle);
    }
}

// An empty `names` stands for every bundle in the manifest.
void Assets::MountFolder(const std::filesystem::path& folder, std::vector<std::string> names) {
    const Manifest manifest = ReadManifest(folder / fmt::format("{}.json", BundlePlatform));
    if (names.empty()) std::ranges::transform(manifest.Bundles, std::back_inserter(names), &BundleInfo::Name);
    for (const BundleInfo* bundle : manifest.InLoadOrder(names))
        Mount(Bundle::Open(folder / bundle->Name, bundle->Name));
}

void Assets::Unmount(std::string_view name, bool destroyTemplates) {
    const auto bundle = std::ranges::find(bundles_, name, &Bundle::Name);
    if (bundle == bundles_.end()) return;
    holdersKnown_ = false;
    for (const std::string& key : (*bundle)->Keys()) {
        // This drops just the cache's share: an asset that is referenced elsewhere lives on.
        loaded_.erase(key);
        const auto root = templates_.find(key);
        if (destroyTemplates && root != templates_.end() && root->second) root->second->Destroy();
    }
    bundles_.erase(bundle);
}

void Assets::UnloadUnused() {
    // One asset may be all that holds another.
    while (std::erase_if(loaded_, [](const auto& entry) { return entry.second.use_count() == 1; }) > 0) {
    }
    // Pictures are large and freed in the middle of the heap, which the allocator keeps otherwise.
    malloc_trim(0);
}

void Assets::DestroyTemplatesIn(std::string_view folder) {
    // The slash keeps "ui" from matching "uikit/a". Keys are tried with and without "assets/", as
    // in `Locate`.
    const std::string prefix = ToLower(folder) + "/";
    std::erase_if(templates_, [&](const auto& entry) {
        const std::string_view key = std::string_view(entry.first);
        if (!key.starts_with(prefix) && !key.starts_with("assets/" + prefix)) return false;
        if (entry.second) entry.second->Destroy();
        return true;
    });
}

// Names

std::shared_ptr<const Bundle> Assets::BundleOf(std::string_view key) const {
    // `holders_` stores positions in `bundles_`, so any change to that list must reset
    // `holdersKnown_`. The index is rebuilt on the next lookup, and `try_emplace` lets the
    // earliest bundle keep a key that several hold.
    if (!holdersKnown_) {
        holders_.clear();
        for (std::size_t i = 0; i < bundles_.size(); ++i) {
            for (const std::string& held : bundles_[i]->Keys()) holders_.try_emplace(held, i);
        }
        holdersKnown_ = true;
    }
    const auto found = holders_.find(key);
    return found == holders_.end() ? nullptr : bundles_[found->second];
}

std::optional<Assets::Location> Assets::Locate(std::string_view name, std::string_view extension) const {
    const std::string key = KeyOf(name, extension);
    // The key as given wins over the same key under "assets/".
    for (const std::string& candidate : {key, "assets/" + key}) {
        if (auto bundle = BundleOf(candidate)) return Location{std::move(bundle), candidate};
    }
    return std::nullopt;
}

std::optional<std::string> Assets::Resolve(std::string_view name, std::string_view extension,
                                           std::string_view referrer) const {
    const std::string tail = KeyOf(name, extension);
    // Searches from the referrer's folder outwards: "x.png" named in "a/b/c.yaml" is tried as
    // "a/b/x.png", "a/x.png" and "x.png". Without a slash `rfind` gives npos, and npos + 1 wraps
    // to 0, which leaves the empty folder for the last try.
    for (std::string_view folder = referrer;; folder.remove_suffix(1)) {
        folder = folder.substr(0, folder.rfind('/') + 1);
        std::string key = std::string(folder) + tail;
        if (BundleOf(key)) {
            Referenced.Raise(referrer, key);
            return key;
        }
        if (folder.empty()) return std::nullopt;
    }
}

// Loading

std::shared_ptr<const Asset> Assets::FindLoaded(const AssetKind& kind, const std::string& key) const {
    const auto found = loaded_.find(key);
    if (found == loaded_.end()) return nullptr;
    const Asset& asset = *found->second;
    // The cache knows one asset per key whatever its kind. The exact class is compared, so asking
    // for a base class of the loaded one throws as well.
    if (typeid(asset) != *kind.Type) throw ContentException(key + ": it is loaded as another kind of asset");
    return found->second;
}

std::shared_ptr<const Asset> Assets::Remember(const Location& location, std::shared_ptr<Asset> asset) {
    asset->Name = NameOf(*location.In, location.Key);
    // `emplace` keeps an entry that is already there. If two asynchronous loads of one key
    // overlap, the later one gets the first one's asset, and all callers share one object.
    return loaded_.emplace(location.Key, std::move(asset)).first->second;
}

Setting Assets::ReadSetting(const Location& location) {
    return Setting::Parse(location.In->Read(location.Key), location.In->SourceOf(location.Key));
}

std::shared_ptr<const Asset> Assets::Load(const AssetKind& kind, std::string_view name) {
    const std::optional<Location> location = Locate(name, kind.Extension);
    if (!location) return nullptr;
    const auto& [bundle, key] = *location;
    if (auto asset = FindLoaded(kind, key)) return asset;

    // Opened after the cache lookup, so an asset that is already complete may be named again while
    // others are being read.
    const ReadingScope scope(*this, *location);
    if (!kind.Decode) return Remember(*location, kind.Read(ReadSetting(*location), key));
    // The bytes are read even when the shelf has the asset, because it is matched by their
    // content.
    const std::string bytes = bundle->Read(key);
    std::shared_ptr<Asset> decoded = FromShelf(kind, *location, bytes);
    if (!decoded) {
        decoded = kind.Decode(bytes, bundle->SourceOf(key));
        if (shelf_) shelf_->Keep(kind, key, bytes, decoded);
    }
    return Remember(*location, std::move(decoded));
}

std::shared_ptr<Asset> Assets::FromShelf(const AssetKind& kind, const Location& location,
                                         const std::string& bytes) const {
    return shelf_ ? shelf_->Find(kind, location.Key, bytes) : nullptr;
}

Task<std::shared_ptr<const Asset>> Assets::LoadAsync(const AssetKind& kind, std::string name) {
    const std::optional<Location> location = Locate(name, kind.Extension);
    if (!location) co_return nullptr;
    if (auto asset = FindLoaded(kind, location->Key)) co_return asset;

    if (!kind.Decode) {
        // Reading YAML may load further assets, which only the main thread can.
        co_await NextFrame();
        // Starts again from the name, since bundles and cache may have changed during the wait.
        co_return Load(kind, name);
    }
    if (shelf_) {
        const std::string bytes = location->In->Read(location->Key);
        if (auto kept = FromShelf(kind, *location, bytes)) co_return Remember(*location, std::move(kept));
    }
    // Shared with the worker, so the result has a place to go even if this coroutine's frame is
    // gone first. The copied location likewise keeps the bundle alive if it is unmounted
    // meanwhile.
    const auto decoded = std::make_shared<std::pair<std::string, std::shared_ptr<Asset>>>();
    co_await RunInBackground([decoded, decode = kind.Decode, from = *location] {
        decoded->first = from.In->Read(from.Key);
        decoded->second = decode(decoded->first, from.In->SourceOf(from.Key));
    });
    if (shelf_) shelf_->Keep(kind, location->Key, decoded->first, decoded->second);
    co_return Remember(*location, decoded->second);
}

Handle<Node> Assets::LoadTemplate(std::string_view name) {
    const std::optional<Location> location = Locate(name, Node::Extension);
    if (!location) return nullptr;
    // The lookup inserts an empty handle for an unknown key, which is why code that walks
    // `templates_` tests each handle before use.
    if (const Handle<Node> known = templates_[location->Key]) return known;
    return BuildTemplate(*location, ReadSetting(*location));
}

Task<Handle<Node>> Assets::LoadTemplateAsync(std::string name) {
    const std::optional<Location> location = Locate(name, Node::Extension);
    if (!location) co_return nullptr;
    if (const Handle<Node> known = templates_[location->Key]) co_return known;

    const auto content = std::make_shared<Setting>();
    co_await RunInBackground([content, from = *location] { *content = ReadSetting(from); });

    // Whatever in the file names a picture most likely is one, and decoding those is the slow part.
    std::set<std::string> scalars;
    CollectScalars(*content, scalars);
    std::vector<Task<>> pictures;
    for (const std::string& scalar : scalars) {
        // Text that names no picture resolves to nothing and is skipped. The loaded pictures are
        // not passed on: they wait in the cache, where the build below finds them.
        const auto key = Resolve(scalar, Picture::Extension, location->Key);
        if (key) pictures.push_back(LoadAsync<Picture>(*key));
    }
    co_await WhenAll(std::move(pictures));

    // Looked up again because another request may have built the template during the waits; a
    // second build would replace the root that others already hold.
    const Handle<Node> known = templates_[location->Key];
    co_return known ? known : BuildTemplate(*location, *content);
}

Handle<Node> Assets::BuildTemplate(const Location& location, const Setting& content) {
    // Covers the whole read, so a template that leads back to itself through others throws instead
    // of recursing without end. The root is recorded only once it is complete.
    const ReadingScope scope(*this, location);
    Node& root = ReadTemplate(content, NameOf(*location.In, location.Key), location.Key);
    return templates_[location.Key] = root;
}

}  // namespace scorvex::engine
