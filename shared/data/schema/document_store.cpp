/*
 * Owns the records and makes them ready for use. While reading goes on, Create hands out new
 * records and SetRoots stores the top-level lists; Initialize must then run once, before anything
 * is looked up by key. It gathers the records reached from the roots, sorts them by id for each
 * schema, builds the indexes from the sorted lists and links references through those indexes. A
 * record that is created but not reached from a root stays owned, yet is neither listed nor
 * linked.
 */
#include "shared/data/schema/document_store.h"

#include <algorithm>
#include <cstring>

#include <fmt/format.h>

#include "base/failures.h"
#include "base/text.h"
#include "shared/data/format/reader_node.h"
#include "shared/data/formulas/formula.h"
#include "shared/data/schema/document_visitor.h"

namespace scorvex {
namespace {

// Serves the error message of Get. An enum key is shown by its name instead of its number, so that
// the message matches what the data says.
std::string KeyText(const SchemaField& field, const RecordKey& key) {
    if (const auto* text = std::get_if<std::string_view>(&key)) return std::string(*text);
    const auto number = std::get<std::int64_t>(key);
    const TypeInfo& type = field.Type();
    return type.Kind == TypeKind::Enum ? type.As<IntegerInfo>().Names->ToString(number) : std::to_string(number);
}

/// A record's id with what ordering it needs.
struct KeyedRecord {
    // A text key is a view, so the text it came from must stay in place while the sort runs.
    RecordKey Key;
    const Document* Record;
    /// A text without the bytes 0xEE and 0xEF, which alone order apart from their value in `CompareOrdinal`.
    bool IsPlainText;
};

// False for numbers as well, which sends them to CompareKeys.
bool IsPlainText(const RecordKey& key) {
    const auto* text = std::get_if<std::string_view>(&key);
    return text && text->find_first_of("\xEE\xEF") == std::string_view::npos;
}

/// `CompareKeys(a, b) < 0`, in which plain texts order by their bytes.
bool IsBefore(const KeyedRecord& a, const KeyedRecord& b) {
    if (!a.IsPlainText || !b.IsPlainText) return CompareKeys(a.Key, b.Key) < 0;
    const auto& textA = std::get<std::string_view>(a.Key);
    const auto& textB = std::get<std::string_view>(b.Key);
    // With "ab" and "abc" the common length is 2, the bytes are equal, and 2 < 3 puts "ab" first.
    const std::size_t common = std::min(textA.size(), textB.size());
    // An empty view may hold a null pointer, which memcmp must not be given even for a length of
    // 0.
    const int order = common == 0 ? 0 : std::memcmp(textA.data(), textB.data(), common);
    return order != 0 ? order < 0 : textA.size() < textB.size();
}

/// Stable, so that of records with one id the same one wins on every machine. Many lists come in order already.
DocumentList SortById(const Schema& schema, std::vector<const Document*> records) {
    // The keys are taken once for each record, so the comparisons need not go back to the schema.
    std::vector<KeyedRecord> keyed;
    keyed.reserve(records.size());
    for (const Document* record : records) {
        RecordKey key = schema.IdOf(*record);
        const bool isPlainText = IsPlainText(key);
        keyed.push_back({std::move(key), record, isPlainText});
    }
    // Equal neighbours count as sorted, so a list with repeated ids keeps its order on this path
    // just as it does after the stable sort.
    if (std::ranges::is_sorted(keyed, IsBefore)) return DocumentList(std::move(records));
    std::ranges::stable_sort(keyed, IsBefore);
    std::ranges::transform(keyed, records.begin(), &KeyedRecord::Record);
    return DocumentList(std::move(records));
}

}  // namespace

// The field is compared by address, so it must be the schema's own object and not a copy. Schema
// and field are kept as pointers and have to outlive the index.
DocumentIndex::DocumentIndex(const Schema& schema, const SchemaField& field, const DocumentList& sortedRecords)
    : schema_(&schema), field_(&field) {
    Dictionary<RecordKey, const Document*> records;
    records.reserve(sortedRecords.size());
    for (const Document* record : sortedRecords.Records()) {
        const RecordKey key = &field == &schema.IdField() ? schema.IdOf(*record) : field.KeyIn(*record);
        // A record with an empty key stays out of the index, in keeping with Find, which refuses
        // to look for one.
        if (key != RecordKey()) records.Set(key, record);
    }
    records_ = ReadOnlyDictionary<RecordKey, const Document*>::Create(std::move(records));
}

// Null means that no record has the key. An empty key is an error of the caller and throws.
const Document* DocumentIndex::Find(const RecordKey& key) const {
    if (key == RecordKey()) throw ArgumentNullException(ToLower(field_->Name));
    const Document* record = nullptr;
    records_.TryGetValue(key, record);
    return record;
}

const Document& DocumentIndex::Get(const RecordKey& key) const {
    if (const Document* record = Find(key)) return *record;
    throw ArgumentException(
        fmt::format("Unable find {} with {} '{}'.", schema_->Name(), field_->Name, KeyText(*field_, key)),
        ToLower(field_->Name));
}

/// Each schema's lists as their true types, which is what lets `GameData` hand them out by reference.
struct DocumentStore::TypedLists {
// For a schema X this declares the members RootX and AllX.
#define SCORVEX_TYPED_LISTS(Record, ...) ReadOnlyList<Record> Root##Record, All##Record;
#define SCORVEX_ROOT_LIST(Record, ...) &Root##Record,
#define SCORVEX_ALL_LIST(Record, ...) &All##Record,
    // The lists must be declared before the two arrays that point at them. Both arrays are read by
    // schema index, so the macro has to name the schemas in index order. The pointers lead into
    // this same object, so a copied one would still point at the lists of the first.
    SCORVEX_SCHEMAS(SCORVEX_TYPED_LISTS)
    std::array<DocumentList*, SchemaCount> Roots{SCORVEX_SCHEMAS(SCORVEX_ROOT_LIST)};
    std::array<DocumentList*, SchemaCount> All{SCORVEX_SCHEMAS(SCORVEX_ALL_LIST)};
#undef SCORVEX_TYPED_LISTS
#undef SCORVEX_ROOT_LIST
#undef SCORVEX_ALL_LIST
};

DocumentStore::DocumentStore() : lists_(std::make_unique<TypedLists>()) {}

// Defined here because deleting TypedLists needs its full definition, which stands in this file.
DocumentStore::~DocumentStore() = default;

// The store holds a pointer to each record, so the reference returned stays valid when owned_
// grows.
Document& DocumentStore::Create(const Schema& schema) { return *owned_.emplace_back(schema.Create()); }

void DocumentStore::SetRoots(const Schema& schema, DocumentList records) {
    *lists_->Roots[static_cast<std::size_t>(schema.Index())] = std::move(records);
}

// Each step needs the one before it: the indexes read the sorted lists, and a reference can lead
// to any schema, so all indexes must exist before the first record is linked. A second call would
// append to all_, byId_ and texts_ again.
void DocumentStore::Initialize() {
    FindAllDocuments();
    BuildIndexes();
    // The records are the store's own, and are read-only only to others.
    for (const Document* record : all_) Link(const_cast<Document&>(*record));
}

// Reaches only the texts that Link has collected, so it changes nothing before Initialize.
void DocumentStore::SetLanguage(std::string_view languageId) {
    for (LocalizedString* text : texts_) text->SetLanguage(languageId);
}

const DocumentList& DocumentStore::List(SchemaIndex schema, bool onlyRoot) const {
    return *(onlyRoot ? lists_->Roots : lists_->All).at(static_cast<std::size_t>(schema));
}

void DocumentStore::ForEachRoot(FunctionRef<void(const Document&)> visit) const {
    for (const DocumentList* roots : lists_->Roots) {
        for (const Document* root : roots->Records()) visit(*root);
    }
}

const Document& DocumentStore::Resolve(const Schema& schema, const Value& id) const {
    const DocumentIndex& index = ById(schema.Index());
    const FieldKind kind = schema.IdField().Kind;
    // The id is brought to the kind of key that the index was built with, since a number and a
    // text never match as keys. A null for a text id becomes the empty key, which Find rejects; a
    // null for an integer id is refused below with the schema's name.
    if (kind == FieldKind::Text) {
        if (const auto* text = id.If<std::string>()) return index.Get(*text);
        return id.IsNull() ? index.Get({}) : index.Get(ReaderNode::FromValue(id).AsString());
    }
    if (kind != FieldKind::Integer) return index.Get(ReaderNode::FromValue(id).AsInt64());
    if (id.IsNull()) throw InvalidCastException(fmt::format("A reference to {} has no id.", schema.Name()));
    return index.Get(ReaderNode::FromValue(id).AsInt32());
}

// Only roots count, so embedded records of the same schema do not make the document ambiguous.
const Document& DocumentStore::Single(SchemaIndex schema) const {
    const DocumentList& roots = List(schema, true);
    if (roots.size() == 1) return roots.At(0);

    const std::string_view name = SchemaSet::All()[schema].Name();
    if (roots.empty()) {
        throw InvalidOperationException(
            fmt::format("Unable to find {0} document. Please create {0} document before using this property.", name));
    }
    throw InvalidOperationException(fmt::format(
        "There is a multiple variants of {} document. Please remove the excess before using this property.", name));
}

void DocumentStore::FindAllDocuments() {
    std::array<std::vector<const Document*>, SchemaCount> found;
    const auto collect = [&](const Document& record) {
        found[static_cast<std::size_t>(record.GetSchema().Index())].push_back(&record);
    };
    ForEachRoot([&](const Document& root) { WalkDocuments(root, collect); });

    all_.reserve(owned_.size());
    for (std::size_t i = 0; i < SchemaCount; ++i) {
        // The lists in found are placed by schema index, so Schemas must be in that order too.
        // all_ ends up grouped by schema, and by id within each group.
        DocumentList& list = *lists_->All[i] = SortById(*SchemaSet::All().Schemas()[i], std::move(found[i]));
        all_.insert(all_.end(), list.Records().begin(), list.Records().end());
    }
}

void DocumentStore::BuildIndexes() {
    for (const auto& schema : SchemaSet::All().Schemas()) {
        byId_.emplace_back(*schema, schema->IdField(), List(schema->Index(), false));
    }

#define SCORVEX_KEY_FIELD(Record, Member, Key) {SchemaIndex::Record, #Member},
    // The member's name becomes text here and is looked up when the index is built, so it has to
    // match a field name of the schema.
    static constexpr std::pair<SchemaIndex, std::string_view> keyFields[] = {SCORVEX_SECONDARY_KEYS(SCORVEX_KEY_FIELD)};
#undef SCORVEX_KEY_FIELD
    for (const auto& [index, member] : keyFields) {
        const Schema& schema = SchemaSet::All()[index];
        const SchemaField* field = schema.FindField(member);
        bySecondaryKey_.emplace_back(schema, Dereference(field), List(index, false));
    }
}

// Embedded records and nested lists need no case of their own, because all_ already holds their
// records and each is linked in its turn. An id that no record has makes Resolve throw, which ends
// Initialize.
void DocumentStore::Link(Document& record) {
    const auto resolve = [this](const Schema& schema, const Value& id) -> const Document& {
        return Resolve(schema, id);
    };
    for (const SchemaField& field : record.GetSchema().Fields()) {
        switch (field.Kind) {
            case FieldKind::LocalizedText: texts_.push_back(&field.In(record).Cast<LocalizedString>()); break;
            case FieldKind::Formula: field.In(record).Cast<FormulaBase>().SetOwner(RecordCast<void>(&record)); break;
            case FieldKind::Reference: field.In(record).Cast<DocumentReferenceBase>().Resolve(resolve); break;
            case FieldKind::ReferenceList:
                field.In(record).Cast<DocumentList>().Resolve(field.TargetSchema(), resolve);
                break;
            default: break;
        }
    }
}

}  // namespace scorvex
