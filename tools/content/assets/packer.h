#pragma once

#include <filesystem>
#include <functional>

namespace scorvex::engine {
class ComponentRegistry;
}

namespace scorvex::content {

struct AssetPackOptions {
    /// `content/assets`, or a folder laid out like it.
    std::filesystem::path Source;
    /// The folder of shipped files. The bundles and their manifest go into the platform's folder in it.
    std::filesystem::path Output;
    /// A folder of its own that keeps drawn pictures, synthesised sounds and encoded comics between runs; empty for
    /// none.
    std::filesystem::path Cache;
    /// Adds the game's classes to the engine's own.
    std::function<void(engine::ComponentRegistry&)> RegisterComponents;
    /// `content/data/texts`, whose `LocalizationString` texts fill in the comics' titles and captions: each comic with
    /// words gets a video in every language, `name.mp4` in English and `name.ru.mp4` in another. Empty to take the
    /// words as written and make one video.
    std::filesystem::path Texts;
};

struct AssetPackReport {
    int Assets = 0;
    /// Pictures, sounds and comics that were not in the cache.
    int Converted = 0;
    /// Bundles that were missing or out of date.
    int BundlesWritten = 0;
};

/// Builds the bundles and the manifest; the same sources give the same bytes. Every asset is loaded as the game would
/// load it first. If any is broken, nothing is written and a `ContentException` lists the mistakes, one a line.
/// It runs an engine of its own, so there must be none.
AssetPackReport PackAssets(const AssetPackOptions& options);

}  // namespace scorvex::content
