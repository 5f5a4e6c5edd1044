#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/asset_kind.h"
#include "engine/core/signal.h"
#include "engine/scene/component_registry.h"

namespace scorvex::engine {

class Bundle;

/// The engine service that loads assets by name from the mounted bundles, and keeps what it has loaded.
///
/// A name is a key without regard to case; "Assets/" and the extension may be left off. A name that no bundle holds
/// gives nothing. A broken asset fails with a `ContentException` that names it.
/// Decoded assets kept from one `Assets` to the next, for a program that makes engine after engine over the same
/// bundles, as a test process does: each is decoded once. Only what a kind decodes from its bytes alone is kept, by its
/// kind and key, and taken again only for the same bytes. Used on the main thread only.
class DecodedShelf {
public:
    std::shared_ptr<Asset> Find(const AssetKind& kind, const std::string& key, std::string_view bytes) const;
    void Keep(const AssetKind& kind, const std::string& key, std::string_view bytes, std::shared_ptr<Asset> asset);
    std::size_t Count() const { return kept_.size(); }

private:
    struct Kept {
        std::size_t Hash = 0;
        std::size_t Size = 0;
        std::shared_ptr<Asset> Decoded;
    };
    std::unordered_map<std::string, Kept> kept_;
};

class Assets final : public Owner {
public:
    static Assets& Current();

    Assets();

    /// The classes that templates may name; the engine's own are in it from the start.
    ComponentRegistry Registry;

    /// Takes the place of a mounted bundle of the same name. Where two hold one key, the earlier wins.
    void Mount(std::shared_ptr<const Bundle> bundle);
    /// Opens and mounts the named bundles of a platform's folder with all they need, or every one if none is named.
    void MountFolder(const std::filesystem::path& folder, std::vector<std::string> names = {});
    /// What was loaded from it stays usable; only its templates are destroyed, if `destroyTemplates`.
    void Unmount(std::string_view name, bool destroyTemplates = false);
    const std::vector<std::shared_ptr<const Bundle>>& Mounted() const { return bundles_; }

    template <class T>
    AssetRef<T> Load(std::string_view name) {
        return std::static_pointer_cast<const T>(Load(AssetKindOf<T>(), name));
    }
    /// Reads and decodes in the background. Done at once for an asset that is loaded already, or missing.
    template <class T>
    Task<AssetRef<T>> LoadAsync(std::string name) {
        co_return std::static_pointer_cast<const T>(co_await LoadAsync(AssetKindOf<T>(), std::move(name)));
    }
    Handle<Node> LoadTemplate(std::string_view name);
    /// Also loads the template's pictures in the background.
    Task<Handle<Node>> LoadTemplateAsync(std::string name);

    /// Takes decoded assets from `shelf`, and keeps those it decodes there.
    void UseShelf(std::shared_ptr<DecodedShelf> shelf) { shelf_ = std::move(shelf); }

    /// Forgets the assets that nothing else refers to, and gives the memory that they took back to the system.
    void UnloadUnused();
    /// Destroys the templates built from the folder `folder` and forgets them, so that `UnloadUnused` can let go of
    /// what only they held, once the frame has ended; a later load builds them anew.
    void DestroyTemplatesIn(std::string_view folder);

    std::shared_ptr<const Asset> Load(const AssetKind& kind, std::string_view name);
    Task<std::shared_ptr<const Asset>> LoadAsync(const AssetKind& kind, std::string name);

    /// The key that the content file `referrer` means by `name`: it is looked for in the file's own folder, then in
    /// each folder above.
    std::optional<std::string> Resolve(std::string_view name, std::string_view extension,
                                       std::string_view referrer) const;
    /// Raised with the two keys whenever one asset turns out to need another.
    Signal<std::string_view, std::string_view> Referenced;

private:
    struct Location {
        std::shared_ptr<const Bundle> In;
        std::string Key;
    };
    class ReadingScope;

    std::shared_ptr<const Bundle> BundleOf(std::string_view key) const;
    std::optional<Location> Locate(std::string_view name, std::string_view extension) const;
    std::shared_ptr<const Asset> FindLoaded(const AssetKind& kind, const std::string& key) const;
    std::shared_ptr<const Asset> Remember(const Location& location, std::shared_ptr<Asset> asset);
    Handle<Node> BuildTemplate(const Location& location, const Setting& content);
    static Setting ReadSetting(const Location& location);
    std::shared_ptr<Asset> FromShelf(const AssetKind& kind, const Location& location, const std::string& bytes) const;

    std::vector<std::shared_ptr<const Bundle>> bundles_;
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
    };
    /// The place in `bundles_` of the bundle that holds each key, the earliest where several do. A name is looked for
    /// in every folder above its referrer, so most lookups miss; made again once the mounted bundles change.
    mutable std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> holders_;
    mutable bool holdersKnown_ = false;
    std::unordered_map<std::string, std::shared_ptr<const Asset>> loaded_;
    std::unordered_map<std::string, Handle<Node>> templates_;
    /// The keys that are being read, outermost first.
    std::vector<std::string> reading_;
    std::shared_ptr<DecodedShelf> shelf_;
};

}  // namespace scorvex::engine
