#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/dictionary.h"
#include "base/value.h"
#include "shared/data/formulas/formula.h"
#include "shared/data/schema/schema.h"

namespace scorvex {

namespace expression {
class TypeRegistry;
}

class DocumentStore;
class Reader;

/// Stored trees are long, and those that differ mostly differ near their end, where the source text is: a hash of the
/// length and the last bytes is enough.
struct TreeTextHash {
    std::size_t operator()(std::string_view text) const;
};

/// Reads the records of every schema from a token stream into a store, applying a patch as it goes.
class DocumentReader {
public:
    DocumentReader(Reader& tokens, DocumentStore& store, const expression::TypeRegistry& formulaTypes)
        : tokens_(tokens), store_(store), formulaTypes_(formulaTypes) {}

    /// Reads the root object as far as the end of its "Collections", and answers its change number.
    std::int32_t ReadGameData(const ValueMap* patch);

private:
    void ReadCollections(const ValueMap* collectionPatches);
    DocumentList ReadCollection(const Schema& schema, const ValueMap* collectionPatch, bool isRootCollection);
    /// A patch that has an "Id" is the record's own; one without is its collection's.
    const Document* ReadDocument(const Schema& schema, const ValueMap* collectionOrDocumentPatch);
    void ReadField(Document& record, const SchemaField& field, const ValueMap* documentPatch);
    void ReadScalar(Ref target, const SchemaField& field);
    LocalizedString ReadLocalizedString();
    /// A stored tree. Trees written alike are read once and shared.
    Value ReadFormula();
    const Document* ReadEmbedded(const SchemaField& field, const ValueMap* documentPatch);

    /// Builds a record that a patch adds.
    const Document* CreateDocument(const Schema& schema, const ValueMap& values);
    void CreateField(Document& record, const SchemaField& field, const ValueMap& values);

    /// Binds the formulas of a record whose fields are final.
    const Document* Complete(Document& record, bool hasId);

    Reader& tokens_;
    DocumentStore& store_;
    const expression::TypeRegistry& formulaTypes_;
    /// The trees read so far, by their text in the document.
    Dictionary<std::string_view, Value, TreeTextHash> trees_;
    FormulaBindings bindings_;
};

}  // namespace scorvex
