#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "shared/data/schema/schema.h"
#include "tools/content/data/source_node.h"
#include "tools/content/data/text_catalog.h"

namespace scorvex::content {

/// The compiler's first pass: gathers the top-level records of all files by schema, each with its id.
class RootRecords {
public:
    RootRecords(bool allowOverrides, Mistakes& mistakes) : allowOverrides_(allowOverrides), mistakes_(mistakes) {}

    void AddFile(const SourceNode& file);
    /// A text of the user interface needs no record of its own: its line in the source language declares it.
    void AddInterfaceTexts(const TextCatalog& texts);

    const std::vector<SourceNode>& Of(const Schema& schema) const;
    std::int32_t ChangeNumber() const { return changeNumber_; }

    /// Adds the `Defaults` that the record's file gives for its schema.
    void ApplyDefaults(const Schema& schema, SourceNode& record) const;

private:
    void AddSection(const SourceNode& section);
    void AddDefaults(const SourceNode& defaults);
    void AddRecord(const Schema& schema, const SourceNode& source);
    void FillInId(const Schema& schema, SourceNode& record) const;
    SourceNode* FindOverridden(const Schema& schema, const SourceNode& record);

    bool allowOverrides_;
    Mistakes& mistakes_;
    std::array<std::vector<SourceNode>, SchemaCount> records_;
    std::map<std::string, SourceNode> defaultsByFile_;
    std::int32_t changeNumber_ = 0;
};

}  // namespace scorvex::content
