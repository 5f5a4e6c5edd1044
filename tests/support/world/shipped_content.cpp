#include "tests/support/world/shipped_content.h"

#include "shared/data/format/data_format.h"
#include "shared/world/world_formulas.h"
#include "tests/support/base/paths.h"
#include "tools/content/data/source_compiler.h"

namespace scorvex::test {

const std::vector<content::SourceFile>& ShippedSource() {
    static const auto files = content::ReadSourceFolder(SourcePath("content/data"));
    return files;
}

const std::string& ShippedGameDataJson() {
    static const auto json = content::CompileSource(ShippedSource(), {.FormulaTypes = &WorldFormulaTypes()}).ToJson();
    return json;
}

const GameData& ShippedGameData() {
    static const auto gameData = ReadGameData(ShippedGameDataJson(), DataFormat::Json);
    return *gameData;
}

}  // namespace scorvex::test
