// scorvex-content: packs the game's content into the files that ship with it, and checks game-data files.

#include <filesystem>

#include <CLI/CLI.hpp>

#include "client/app/application.h"
#include "engine/scene/component_registry.h"
#include "shared/data/format/reader_exception.h"
#include "shared/world/world_formulas.h"
#include "tools/content/assets/packer.h"
#include "tools/content/assets/promo_pictures.h"
#include "tools/content/data/checks/game_checks.h"
#include "tools/content/data/game_data_pack.h"
#include "tools/content/data/settings_pack.h"

namespace {

using namespace scorvex;
namespace fs = std::filesystem;

/// The types that the game lets formulas name, and the checks that its content has to pass.
content::PackOptions GameOptions() { return {.FormulaTypes = &WorldFormulaTypes(), .Checks = content::GameChecks()}; }

// The steps run one after another into the same output folder. An exception from one of them skips
// the rest and ends up in main.
void Pack(const fs::path& source, const fs::path& output, const fs::path& cache) {
    content::PackAssets({.Source = source / "assets",
                         .Output = output,
                         .Cache = cache,
                         .RegisterComponents = scorvex::RegisterComponents,
                         .Texts = source / "data" / "texts"});
    content::PackGameData(source / "data", output, GameOptions());
    content::PackSettings(source / "settings.json", output);
    content::PackPromoPictures({.Source = source / "assets", .Texts = source / "data" / "texts", .Output = output});
}

void Check(const fs::path& file) {
    try {
        // Only the formula types are handed on here, not the checks that GameOptions also holds.
        fmt::print("{}", content::DescribeGameDataFile(file, GameOptions().FormulaTypes));
    } catch (const ReaderException& failure) {
        // main prints nothing but what(), so the position has to be part of the message, as in
        // "items.json:12:5: ...". Other exceptions pass through unchanged.
        throw InvalidDataException(
            fmt::format("{}:{}:{}: {}", file.string(), failure.LineNumber, failure.ColumnNumber, failure.Message()));
    }
}

}  // namespace

// The work happens during parsing: the callback of the chosen subcommand runs inside app.parse,
// once its options are filled in. Options and callbacks refer to the local strings, which
// therefore have to outlive that call.
int main(int argc, char** argv) {
    CLI::App app("Packs and checks the content of Scorvex.", "scorvex-content");
    // Exactly one subcommand has to be given; without one, parsing fails with a ParseError.
    app.require_subcommand(1);

    std::string source = "content";
    std::string output;
    std::string cache;
    auto* pack = app.add_subcommand("pack", "Build the files that ship with the game");
    pack->add_option("-s,--source", source, "The content folder")->capture_default_str();
    pack->add_option("-o,--output", output, "The folder of shipped files")->required();
    pack->add_option("--cache", cache, "A folder that keeps drawn pictures and sounds between runs");
    pack->callback([&] { Pack(source, output, cache); });

    std::string file;
    auto* check = app.add_subcommand("check", "Load a game-data file, and print its version and record counts");
    check->add_option("FILE", file, "JSON, BSON, MessagePack or XML, by its extension")->required();
    check->callback([&] { Check(file); });

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& failure) {
        // ParseError derives from std::exception, so its handler has to come first. CLI11 also
        // throws it for --help, where exit prints the help and returns 0; for a real error it
        // returns a nonzero code.
        return app.exit(failure);
    } catch (const std::exception& failure) {
        // Failures inside Pack and Check arrive here too, since their callbacks run within the try
        // block. The message goes to stderr, apart from what `check` prints to stdout.
        fmt::print(stderr, "{}\n", failure.what());
        return 1;
    }
    return 0;
}
