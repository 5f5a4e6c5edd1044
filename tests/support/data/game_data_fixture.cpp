/*
 * Compiles a few YAML texts, placed after a minimal base, into game data as JSON, and loads that
 * JSON as a real data set.
 */
#include "tests/support/data/game_data_fixture.h"

#include "shared/data/format/data_format.h"
#include "tools/content/data/source_compiler.h"

namespace scorvex::test {
namespace {

constexpr const char* Essentials = R"(
Global: {GameDataVersion: 2026.1.1}
ProjectSettings: {PrimaryLanguage: en-US, Languages: en-US;ru-RU}
)";

}  // namespace

std::string CompileGameData(const std::vector<std::string>& yamlTexts, const GameDataOptions& options) {
    std::vector<content::SourceFile> files{{"essentials", Essentials}};
    // The base holds place 0, so the first argument is named "text1". Coming later, the arguments
    // can override the base's fields.
    for (const auto& text : yamlTexts) files.push_back({fmt::format("text{}", files.size()), text});
    return content::CompileSource(files, {.FormulaTypes = options.FormulaTypes, .AllowOverrides = true}).ToJson();
}

std::unique_ptr<GameData> LoadGameData(const GameDataOptions& options, const std::vector<std::string>& yamlTexts) {
    return std::make_unique<GameData>(CompileGameData(yamlTexts, options), DataFormat::Json, options);
}

}  // namespace scorvex::test
