/*
 * Adds the MD5 of the finished game data to one JSON record and writes that record as the single
 * member of an object, keyed by branch.
 */
#include "tools/content/data/settings_pack.h"

#include "base/build_parameters.h"
#include "base/digest.h"
#include "base/wire.h"
#include "tools/content/data/source.h"

namespace scorvex::content {

void PackSettings(const std::filesystem::path& source, const std::filesystem::path& outputFolder) {
    const auto record = ParseJson(ReadFile(source));
    record.Get<ValueMap>()["gameDataHash"] = Md5Hex(ReadFile(outputFolder / "gamedata.gdjs"));
    WriteFile(outputFolder / "settings.json", ToJson(ValueMap{{std::string(BuildParameters::Branch()), record}}));
}

}  // namespace scorvex::content
