/*
 * Walks a record and what is embedded in it, and gives each record to the Visit overload of its
 * own type, chosen by the index of its schema.
 */
#include "shared/data/schema/document_visitor.h"

#include "shared/data/schema/schema.h"

namespace scorvex {

void DocumentVisitor::Apply(const Document& record) {
    WalkDocuments(record, [this](const Document& each) {
        switch (each.GetSchema().Index()) {
// The return leaves only the lambda, so a record's own embedded records are still walked after its
// visit.
#define SCORVEX_DISPATCH_VISIT(Record, ...) \
    case SchemaIndex::Record: return Visit(*RecordCast<Record>(&each));
            SCORVEX_SCHEMAS(SCORVEX_DISPATCH_VISIT)
#undef SCORVEX_DISPATCH_VISIT
        }
    });
}

void WalkDocuments(const Document& record, FunctionRef<void(const Document&)> visit) {
    visit(record);
    for (const SchemaField& field : record.GetSchema().Fields()) {
        if (field.Kind == FieldKind::Document) {
            if (const Document* inner = field.In(record).Cast<EmbeddedBase>().Target()) WalkDocuments(*inner, visit);
        } else if (field.Kind == FieldKind::DocumentList) {
            for (const Document* inner : field.In(record).Cast<DocumentList>().Records()) WalkDocuments(*inner, visit);
        }
    }
}

}  // namespace scorvex
