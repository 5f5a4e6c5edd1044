/*
 * Turns a token stream into records of the store in one forward pass and works a patch into them
 * on the way. Each collection is read record by record, embedded records and nested lists go
 * through the same methods again, and records that exist only in the patch are built from its
 * values instead of from tokens. Both ways end in Complete, which binds formulas once the id and
 * the other fields are final. References are kept as plain ids here, because their targets may not
 * have been read yet; the store resolves them in Initialize.
 */
#include "shared/data/schema/document_reader.h"

#include "base/failures.h"
#include "shared/data/format/reader.h"
#include "shared/data/formulas/formula.h"
#include "shared/data/schema/document_store.h"
#include "shared/data/schema/patch.h"

namespace scorvex {
namespace {

/// Members nearly always come in the order of the fields, so the one after `previous` is tried first.
const SchemaField* FindField(const Schema& schema, std::string_view name, const SchemaField* previous) {
    // The step to the next field relies on IdField lying in the same contiguous array as Fields.
    // After the last field the pointer is one past the end, so the bound is checked before Name is
    // read. If a document leaves out a field, the guess misses and the lookup by name takes over.
    const SchemaField* next = previous ? previous + 1 : &schema.IdField();
    return next <= &schema.Fields().back() && next->Name == name ? next : schema.FindField(name);
}

// The id as text whatever the kind of the id field, because patches are keyed by text and formulas
// are bound under it.
std::string IdText(const Document& record) { return TextOf(record.GetSchema().IdField().In(record)); }

}  // namespace

std::size_t TreeTextHash::operator()(std::string_view text) const {
    constexpr std::size_t end = 96;
    // A text of 1000 bytes is hashed from byte 904 on, and one of 40 bytes as a whole. The length
    // is mixed in afterwards, so that texts with the same tail but different lengths are still
    // told apart.
    const std::size_t hash = std::hash<std::string_view>()(text.substr(text.size() - std::min(text.size(), end)));
    return hash ^ (text.size() * 0x9E3779B97F4A7C15);
}

// The answer is 0 when no change number comes before "Collections", since the method returns as
// soon as the collections are read.
std::int32_t DocumentReader::ReadGameData(const ValueMap* patch) {
    std::int32_t changeNumber = 0;
    tokens_.ReadObjectBegin();
    while (tokens_.Token() != ReaderToken::EndOfObject) {
        const std::string_view member = tokens_.ReadMember();
        if (member == "Collections") {
            ReadCollections(GetDocument(patch, "Collections"));
            return changeNumber;  // the root reader stops here: members after "Collections" are never read
        }
        if (member == "ChangeNumber") {
            if (!tokens_.IsNull()) tokens_.ThrowIfNotValue();
            changeNumber = tokens_.Node().AsInt32();
            tokens_.NextToken();
        } else {
            tokens_.SkipAny();
        }
    }
    tokens_.ReadObjectEnd();
    return changeNumber;
}

void DocumentReader::ReadCollections(const ValueMap* collectionPatches) {
    tokens_.ReadObjectBegin();
    while (tokens_.Token() != ReaderToken::EndOfObject) {
        const Schema* schema = SchemaSet::All().FindByName(tokens_.ReadMember());
        // A collection that is unknown or null is passed over together with its patch, so a patch
        // cannot add records to a collection that the document lacks.
        if (!schema || tokens_.IsNull()) {
            tokens_.SkipAny();
            continue;
        }
        // A patch may name the collection by its schema's name or by its schema id, and the name
        // wins. The local pointer keeps the patch alive while ReadCollection works with the raw
        // one.
        auto patch = GetDocumentCollection(collectionPatches, schema->Name());
        if (!patch) patch = GetDocumentCollection(collectionPatches, schema->SchemaId());
        store_.SetRoots(*schema, ReadCollection(*schema, patch.get(), true));
    }
    tokens_.ReadObjectEnd();
}

// Patching takes two steps: each record takes its own changes while it is read, and the finished
// list is then patched as a whole, with CreateDocument at hand for records to be added. Null
// elements are dropped and leave no gap.
DocumentList DocumentReader::ReadCollection(const Schema& schema, const ValueMap* collectionPatch,
                                            bool isRootCollection) {
    std::vector<const Document*> records;
    tokens_.ReadArrayBegin();
    while (tokens_.Token() != ReaderToken::EndOfArray) {
        if (tokens_.IsNull()) {
            tokens_.NextToken();
        } else {
            records.push_back(ReadDocument(schema, collectionPatch));
        }
    }
    tokens_.ReadArrayEnd();

    if (collectionPatch) {
        const auto create = [&](const ValueMap& values) { return CreateDocument(schema, values); };
        PatchCollection(records, schema, *collectionPatch, create, isRootCollection);
    }
    return DocumentList(std::move(records));
}

const Document* DocumentReader::ReadDocument(const Schema& schema, const ValueMap* collectionOrDocumentPatch) {
    // A patch such as {"Id": 7, "Name": "x"} belongs to this record and is known from the start.
    // One such as {"7": {"Name": "x"}} is keyed by id, so the record's part of it can be looked up
    // only after the id has been read.
    const bool isOwnPatch = GetValue(collectionOrDocumentPatch, "Id") != nullptr;
    const ValueMap* collectionPatch = isOwnPatch ? nullptr : collectionOrDocumentPatch;
    const ValueMap* patch = isOwnPatch ? collectionOrDocumentPatch : nullptr;

    tokens_.ReadObjectBegin();
    Document& record = store_.Create(schema);
    bool hasId = false;
    const SchemaField* field = nullptr;
    while (tokens_.Token() != ReaderToken::EndOfObject) {
        // An unknown member leaves field null, so the guess for the member after it starts again
        // at the id field.
        field = FindField(schema, tokens_.ReadMember(), field);
        if (!field) {
            tokens_.SkipAny();
            continue;
        }
        ReadField(record, *field, patch);
        if (field == &schema.IdField()) {
            // Embedded records that came before the id have gone by unpatched.
            hasId = true;
            if (collectionPatch) patch = GetDocument(collectionPatch, IdText(record));
        }
    }
    tokens_.ReadObjectEnd();

    // A patch of one member is taken to hold nothing but the id.
    if (patch && patch->size() > 1) {
        // This runs after the whole object is read, so the patch wins over the document wherever
        // the id stood in it. The loop goes over the schema's fields, so a patch member that
        // matches no field is ignored.
        for (const SchemaField& patched : schema.Fields()) {
            if (const Value* value = patch->Find(patched.Name)) PatchField(record, patched, *value);
        }
        // A patch can also take the id away: with "Id" null the record is completed as one without
        // an id.
        if (const Value* id = patch->Find("Id")) hasId = !id->IsNull();
    }
    return Complete(record, hasId);
}

void DocumentReader::ReadField(Document& record, const SchemaField& field, const ValueMap* documentPatch) {
    if (tokens_.IsNull()) {
        // A null leaves the field as the new record had it, unless the field is required.
        if (field.IsRequired) tokens_.ThrowIfNull(field.KindLabel(), field.Name, record.GetSchema().Name());
        tokens_.NextToken();
        return;
    }

    const Ref target = field.In(record);
    switch (field.Kind) {
        case FieldKind::LocalizedText: target.Cast<LocalizedString>() = ReadLocalizedString(); break;
        // Only the tree is stored here. Binding needs the record's id, which may come later in the
        // object.
        case FieldKind::Formula: target.Cast<FormulaBase>().Store(ReadFormula()); break;
        case FieldKind::Reference:
            target.Cast<DocumentReferenceBase>().Assign(field.TargetSchema(), tokens_.ReadReference());
            break;
        case FieldKind::ReferenceList:
            target.Cast<DocumentList>().AssignReferences(tokens_.ReadReferenceCollection());
            break;
        case FieldKind::Document: target.Cast<EmbeddedBase>() = EmbeddedBase(ReadEmbedded(field, documentPatch)); break;
        case FieldKind::DocumentList: {
            const auto patch = GetDocumentCollection(documentPatch, field.Name);
            target.Cast<DocumentList>() = ReadCollection(field.TargetSchema(), patch.get(), false);
            break;
        }
        default: ReadScalar(target, field);
    }
}

void DocumentReader::ReadScalar(Ref target, const SchemaField& field) {
    tokens_.ThrowIfNotValue();
    if (field.IsSByte) {
        target.Type->As<IntegerInfo>().Write(target.Address, tokens_.Node().AsSByte());
    } else {
        StoreScalar(target, tokens_.Node());
    }
    // The node belongs to the current token, so the stream moves on only after the value has been
    // stored.
    tokens_.NextToken();
}

LocalizedString DocumentReader::ReadLocalizedString() {
    auto texts = LocalizedString::Create();
    tokens_.ReadLocalizedString(
        [&](std::string_view languageId, std::string text) { texts.Set(languageId, std::move(text)); });
    return texts;
}

// Two formulas written with the same bytes share one tree, and the second is never parsed; one
// extra space makes a separate entry. The keys of trees_ are views, so the document's text must
// outlive this reader.
Value DocumentReader::ReadFormula() {
    if (tokens_.Token() != ReaderToken::BeginObject) return tokens_.ReadObject();
    const auto text = tokens_.SkipAsText();
    if (!text) return tokens_.ReadObject();
    if (const Value* read = trees_.Find(*text)) return *read;
    // The stream has already moved past the object, so its tree is read from the skipped text by a
    // reader of its own.
    return trees_.Set(*text, tokens_.OpenPiece(*text)->ReadObject());
}

const Document* DocumentReader::ReadEmbedded(const SchemaField& field, const ValueMap* documentPatch) {
    const Value* patch = GetValue(documentPatch, field.Name);
    if (patch && patch->IsNull()) {
        // A null in the patch removes the embedded record, but its tokens must still be consumed
        // or the next member would be read from the middle of it.
        tokens_.SkipAny();
        return nullptr;
    }
    return ReadDocument(field.TargetSchema(), GetDocument(documentPatch, field.Name));
}

const Document* DocumentReader::CreateDocument(const Schema& schema, const ValueMap& values) {
    Document& record = store_.Create(schema);
    // A field that the values do not mention keeps what the new record holds.
    for (const SchemaField& field : schema.Fields()) CreateField(record, field, values);
    const Value* id = values.Find("Id");
    return Complete(record, id && !id->IsNull());
}

void DocumentReader::CreateField(Document& record, const SchemaField& field, const ValueMap& values) {
    const Value* value = values.Find(field.Name);
    if (!value) return;

    const Ref target = field.In(record);
    const ValueMap* object = value->If<ValueMap>();
    const auto forEachElement = [&](auto add) {
        const auto elements = GetDocumentCollection(&values, field.Name);
        if (!elements) return;
        for (const auto& [id, element] : *elements) {
            // Elements that are not objects are left out without an error.
            if (const ValueMap* members = element.If<ValueMap>()) add(*members);
        }
    };
    switch (field.Kind) {
        case FieldKind::Formula:
            if (object) target.Cast<FormulaBase>().Store(*value);
            break;
        case FieldKind::Document:
            if (object) target.Cast<EmbeddedBase>() = EmbeddedBase(CreateDocument(field.TargetSchema(), *object));
            break;
        case FieldKind::DocumentList: {
            std::vector<const Document*> records;
            forEachElement(
                [&](const ValueMap& each) { records.push_back(CreateDocument(field.TargetSchema(), each)); });
            // The list is assigned even when no element qualified, so the field then ends up
            // empty.
            target.Cast<DocumentList>() = DocumentList(std::move(records));
            break;
        }
        case FieldKind::ReferenceList: {
            // Keyed by id first, as a nested collection is: a repeated id gives one reference.
            ValueList ids;
            forEachElement([&](const ValueMap& reference) {
                // A reference without an id would stand in the list as a hole that every reader of it trips on.
                if (const Value* id = reference.Find("Id"); id && !id->IsNull()) ids.push_back(*id);
            });
            target.Cast<DocumentList>().AssignReferences(std::move(ids));
            break;
        }
        // The remaining kinds take the same path as a change to a record that was read.
        default: PatchField(record, field, *value);
    }
}

const Document* DocumentReader::Complete(Document& record, bool hasId) {
    const Schema& schema = record.GetSchema();
    // Only a text id can be marked as absent; for other kinds the field keeps its value.
    const bool isIdAbsent = !hasId && schema.IdField().Kind == FieldKind::Text;
    if (isIdAbsent) Schema::MarkIdAbsent(record);

    for (const SchemaField& field : schema.Fields()) {
        if (field.Kind != FieldKind::Formula) continue;
        // Thrown at the first formula field, even if that field holds no tree, so a schema with
        // formulas cannot have a record without a text id.
        if (isIdAbsent) throw ArgumentNullException("id");
        auto& formula = field.In(record).Cast<FormulaBase>();
        if (!formula.StoredTree().IsNull()) formula.Bind(formulaTypes_, IdText(record), &bindings_);
    }
    return &record;
}

}  // namespace scorvex
