#pragma once

#include "base/function_ref.h"
#include "shared/data/model/document.h"

namespace scorvex {

/// Is shown records by their own types. Override `Visit` for the schemas of interest; the rest do nothing.
class DocumentVisitor {
public:
    virtual ~DocumentVisitor() = default;

    /// Visits `record` and all that is embedded in it.
    void Apply(const Document& record);

#define SCORVEX_VISIT_RECORD(Record, ...) \
    virtual void Visit(const Record&) {}
    SCORVEX_SCHEMAS(SCORVEX_VISIT_RECORD)
#undef SCORVEX_VISIT_RECORD
};

/// Calls `visit` for `record`, then for the records embedded in it, depth first in field order. Follows no references.
void WalkDocuments(const Document& record, FunctionRef<void(const Document&)> visit);

}  // namespace scorvex
