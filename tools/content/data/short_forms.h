#pragma once

#include <string_view>

#include "tools/content/data/source_node.h"

// What the source may leave out or abbreviate. Everything here rewrites source into longer source, and is all that
// the compiler knows of particular schemas. What cannot be rewritten throws `FormatException`.
namespace scorvex::content {

/// The fields of a record: those written out, or those that a single value such as "100 Money" stands for.
/// For most schemas a single value is the record's id.
SourceNode RecordFields(std::string_view schema, const SourceNode& source);

/// Adds the fields that follow from others: the item of a weapon or a car, the size and cells of a drawn grid.
void CompleteRecord(std::string_view schema, SourceNode& record, Mistakes& mistakes);

/// The number of the first row of a table whose rows have no ids.
int FirstRowId(std::string_view schema);

}  // namespace scorvex::content
