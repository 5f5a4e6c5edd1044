#include "client/app/application.h"

#include "engine/assets/assets.h"
#include "engine/assets/manifest.h"
#include "engine/scene/scene.h"

namespace scorvex {

void StartClient(Installation installation) {
    if (!installation.ServerAddress.empty() && !installation.ServerAddress.ends_with('/')) {
        installation.ServerAddress += '/';
    }
    Installation::Current() = std::move(installation);

    // The first scenes, and what they show, come before the loading of the bundles that they report on.
    auto& assets = engine::Assets::Current();
    RegisterComponents(assets.Registry);
    assets.MountFolder(AssetsManager::MapStreamingAssetsPath(engine::BundlePlatform), {"startup"});
    LoadScene("ObbLoader");
}

void LoadScene(std::string_view name) {
    const auto content = engine::Assets::Current().LoadTemplate(fmt::format("Scenes/{}", name));
    if (!content) throw ArgumentException(fmt::format("There is no scene {}.", name), "name");
    engine::Scene::Current().Load(*content);
}

}  // namespace scorvex
