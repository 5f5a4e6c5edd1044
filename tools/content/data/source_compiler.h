#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>

#include "base/value.h"
#include "shared/data/game_data.h"
#include "tools/content/data/source.h"

// Turns the designers' YAML into a game-data document. docs/content.md describes the source.
namespace scorvex::content {

struct CompileOptions {
    /// The types that formulas may name; null stands for those of the game data alone.
    const expression::TypeRegistry* FormulaTypes = nullptr;
    /// A later file may repeat a top-level record to replace some of its fields. Otherwise that is a duplicate.
    bool AllowOverrides = false;
};

/// Where the records of a document were written, for checks that run on the loaded game data.
class SourceMap {
public:
    /// The line of one field of a record or, when it is not written out, of the record.
    SourcePosition Locate(const Document& record, std::string_view field = {}) const;

    /// `id` is as the document writes it, so a number for an enumeration.
    const SourcePosition* Find(std::string_view schema, std::string_view id, std::string_view field = {}) const;
    void Add(std::string_view schema, std::string_view id, std::string_view field, SourcePosition position);

private:
    std::map<std::string, SourcePosition> positions_;
};

struct CompiledSource {
    Value Root;
    SourceMap Positions;

    /// The same source always gives the same bytes.
    std::string ToJson() const;
};

/// Throws `SourceException` with every mistake that it finds.
CompiledSource CompileSource(std::span<const SourceFile> files, const CompileOptions& options = {});

}  // namespace scorvex::content
