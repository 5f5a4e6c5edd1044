#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "base/enums.h"
#include "tools/content/data/source_node.h"

// How designers spell single values. Whatever does not read throws `FormatException` with advice for them.
namespace scorvex::content {

std::int64_t ReadInteger(std::string_view text, std::int64_t min, std::int64_t max);
float ReadNumber(std::string_view text);
bool ReadTruth(std::string_view text);
/// "45s", "1h 30m", "2d", "500ms", or the clock form "[d.]hh:mm:ss".
TimeSpan ReadTime(std::string_view text);
/// "2026-03-01" or "2026-03-01 18:00", in UTC unless it names a zone.
DateTime ReadDate(std::string_view text);
/// A member's name; for flags also a list of names, or names joined by '|' or ','.
std::int64_t ReadEnumeration(const SourceNode& node, const EnumInfo& enumeration);

/// The text of a node that has to be a single value.
const std::string& ScalarOf(const SourceNode& node);

/// " Did you mean 'X'?" when one of `names` is close to `name`, else nothing.
std::string Suggest(std::string_view name, const std::vector<std::string>& names);

}  // namespace scorvex::content
