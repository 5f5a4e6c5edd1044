#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "base/dictionary.h"
#include "shared/data/model/read_only_dictionary.h"
#include "shared/data/schema/schema.h"

namespace scorvex {

/// The records of one schema by one of their fields. Of records that share a key, the one with the greatest id stays.
class DocumentIndex {
public:
    DocumentIndex(const Schema& schema, const SchemaField& field, const DocumentList& sortedRecords);

    /// Both refuse an absent key. `Get` also refuses an unknown one.
    const Document* Find(const RecordKey& key) const;
    const Document& Get(const RecordKey& key) const;

private:
    const Schema* schema_;
    const SchemaField* field_;
    ReadOnlyDictionary<RecordKey, const Document*> records_;
};

/// The secondary keys of the schema list, such as `LeagueByName`.
enum class SecondaryKey {
#define SCORVEX_NAME_KEY(Record, Member, Key) Record##By##Member,
    SCORVEX_SECONDARY_KEYS(SCORVEX_NAME_KEY)
#undef SCORVEX_NAME_KEY
};

/// The inside of `GameData`, where records have no static types: it owns them, lists them and finds them.
class DocumentStore {
public:
    DocumentStore();
    ~DocumentStore();

    Document& Create(const Schema& schema);
    void SetRoots(const Schema& schema, DocumentList records);
    /// Once all roots are set: collects and indexes the records, resolves references and hands formulas their owners.
    void Initialize();
    void SetLanguage(std::string_view languageId);

    /// In truth a `ReadOnlyList` of the schema's record type.
    const DocumentList& List(SchemaIndex schema, bool onlyRoot) const;
    const std::vector<const Document*>& AllDocuments() const { return all_; }
    void ForEachRoot(FunctionRef<void(const Document&)> visit) const;

    const DocumentIndex& ById(SchemaIndex schema) const { return byId_[static_cast<std::size_t>(schema)]; }
    const DocumentIndex& By(SecondaryKey key) const { return bySecondaryKey_[static_cast<std::size_t>(key)]; }
    /// The record under an id as the data writes it, which need not be of the schema's type of id.
    const Document& Resolve(const Schema& schema, const Value& id) const;
    /// The only root record of a settings schema.
    const Document& Single(SchemaIndex schema) const;

private:
    struct TypedLists;

    void FindAllDocuments();
    void BuildIndexes();
    void Link(Document& record);

    std::vector<std::unique_ptr<Document>> owned_;  // also those that a patch has removed
    std::unique_ptr<TypedLists> lists_;
    std::vector<const Document*> all_;
    std::vector<DocumentIndex> byId_;
    std::vector<DocumentIndex> bySecondaryKey_;
    std::vector<LocalizedString*> texts_;
};

}  // namespace scorvex
