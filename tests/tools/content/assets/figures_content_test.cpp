#include <set>

#include <gmock/gmock.h>

#include "base/text.h"
#include "engine/device/files.h"
#include "engine/templates/setting.h"
#include "tests/support/base/paths.h"
#include "tools/content/assets/asset_sources.h"

namespace scorvex::content {
namespace {

// Every skin that a player can wear is drawn as a figure in the battle; the list names each one that is not.
TEST(FiguresContentTest, EverySkinHasItsFigure) {
    std::set<std::string> assets;
    for (const BundleContent& bundle : ReadAssetSources(test::SourcePath("content/assets"))) {
        for (const engine::BundleEntry& entry : bundle.Entries) assets.insert(entry.Key);
    }
    const auto file = test::SourcePath("content/data/skins.yaml");
    const engine::Setting skins = engine::Setting::Parse(engine::ReadFile(file), file);
    std::vector<std::string> missing;
    for (const engine::Setting& skin : skins.ItemsOf("PlaycardSkinTemplate")) {
        const std::string path = skin.Require("Prefab").Require("FullPath").AsText();
        if (!assets.contains("assets/" + ToLower(path) + ".prefab")) missing.push_back(skin.Require("Id").AsText());
    }
    EXPECT_THAT(missing, testing::IsEmpty()) << "these skins have no figure";
    EXPECT_GT(skins.ItemsOf("PlaycardSkinTemplate").size(), 40u);
}

}  // namespace
}  // namespace scorvex::content
