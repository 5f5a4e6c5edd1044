/*
 * Turns source files into the JSON game data and describes finished data files. The JSON is handed
 * on only after it has been compiled, loaded and checked, and the packing step writes that same
 * text to disk.
 */
#include "tools/content/data/game_data_pack.h"

#include "shared/data/format/data_format.h"
#include "shared/data/schema/schema.h"

namespace scorvex::content {

std::string BuildGameData(std::span<const SourceFile> files, const PackOptions& options) {
    const auto compiled = CompileSource(files, {.FormulaTypes = options.FormulaTypes});
    auto json = compiled.ToJson();
    // Loads the text that was just produced, not the compiled form, so the checks see what a
    // reader of the file gets.
    const GameData gameData(json, DataFormat::Json, {.FormulaTypes = options.FormulaTypes});

    Mistakes mistakes;
    for (const auto& check : options.Checks) check(gameData, compiled.Positions, mistakes);
    // Thrown only after the last check, so one exception carries the findings of them all.
    SourceException::ThrowIfAny(std::move(mistakes));
    return json;
}

void PackGameData(const std::filesystem::path& sourceFolder, const std::filesystem::path& outputFolder,
                  const PackOptions& options) {
    // Comes before the output folder is touched, so data that fails to build leaves earlier output
    // as it was.
    const auto json = BuildGameData(ReadSourceFolder(sourceFolder), options);
    std::filesystem::create_directories(outputFolder);
    WriteFile(outputFolder / "gamedata.gdjs", json);
    // What a client loads whose shipped hash is "tutorial". The tutorial walks through the whole city, so it gets all.
    WriteFile(outputFolder / "tutorialgamedata.gdjs", json);
}

std::string DescribeGameDataFile(const std::filesystem::path& file, const expression::TypeRegistry* formulaTypes) {
    const auto format = GetFormat(file.extension().string());
    const GameData gameData(ReadFile(file), format, {.FormulaTypes = formulaTypes});

    auto text = fmt::format("Version {}, {} records\n", gameData.Version.ToString(), gameData.GetAllDocuments().size());
    for (const auto& schema : SchemaSet::All().Schemas()) {
        const auto count = gameData.GetDocuments(schema->Index(), false).size();
        // Counts are right-aligned to 7 places; types without records are left out.
        if (count > 0) text += fmt::format("{:7} {}\n", count, schema->Name());
    }
    return text;
}

}  // namespace scorvex::content
