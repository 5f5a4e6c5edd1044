/*
 * Applies patch values to single fields and to collections of records, turning loosely typed
 * values into the types that fields hold. PatchField picks the handling by the kind of field;
 * scalars go on to ConvertTo, which deals with nulls, enumeration names and dates and leaves the
 * rest to StoreScalar. Lists of records take another way: GetDocumentCollection brings a patch
 * into the form of a map keyed by id text, and PatchCollection matches those keys against the ids
 * of the records.
 */
#include "shared/data/schema/patch.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/failures.h"
#include "shared/data/format/reader_node.h"
#include "shared/data/formulas/formula.h"

namespace scorvex {
namespace {

std::string AsText(const Value& value) { return ReaderNode::FromValue(value).AsString(); }

[[noreturn]] void FailCast(const Value& value, std::string_view typeName) {
    throw InvalidCastException(
        fmt::format("Unable to convert a value of type '{}' to type '{}'.", EnumName(value.Kind()), typeName));
}

std::int64_t ReadInteger(const IntegerInfo& type, const ReaderNode& node) {
    // Eight bytes are read as 64 bits and a two-byte integer without names as 16. The rest, a
    // two-byte enumeration included, is read as 32.
    if (type.Size == 8) return node.AsInt64();
    return type.Size == 2 && !type.Names ? node.AsInt16() : node.AsInt32();
}

std::int64_t ParseEnumeration(const IntegerInfo& type, std::string_view text) {
    const std::int64_t number = type.Names->Parse(text, LetterCase::Ignore);
    if (!type.Fits(number)) throw OverflowException();
    return number;
}

// Null empties a nullable or a text; for any other type, such as a plain integer, it is an error.
void ClearScalar(Ref target) {
    if (target.Type->Kind == TypeKind::Nullable) return target.Type->As<NullableInfo>().Reset(target.Address);
    if (target.Type->Kind == TypeKind::String) return target.Cast<std::string>().clear();
    throw InvalidOperationException(fmt::format("Unable to convert null value to type '{}'.", target.Type->TypeName()));
}

/// The id of a reference object, or null when it has none.
const Value* ReferenceIdIn(const Value& reference) {
    const Value* id = reference.Find("Id");
    return id && !id->IsNull() ? id : nullptr;
}

void PatchFormula(FormulaBase& formula, const Value& value) {
    if (!value.IsNull() && !value.If<ValueMap>()) FailCast(value, "Formula");
    formula.Store(value);
}

void PatchLocalizedString(LocalizedString& text, const Value& value) {
    const ValueMap* languages = value.If<ValueMap>();
    if (!languages) {
        text = {};
        return;
    }
    if (!text) text = LocalizedString::Create();
    // Only the languages that the patch names are set. The key notes is no language and is passed
    // over.
    for (const auto& [languageId, entry] : *languages) {
        if (languageId != "notes") text.Set(languageId, entry.IsNull() ? std::nullopt : std::optional(AsText(entry)));
    }
}

void PatchReference(DocumentReferenceBase& reference, const Schema& target, const Value& value) {
    if (const Value* id = ReferenceIdIn(value)) {
        reference.Assign(target, *id);
    } else {
        reference.Reset();
    }
}

void PatchReferenceCollection(DocumentList& references, const Value& value) {
    ValueList ids;
    if (const ValueMap* keyed = value.If<ValueMap>()) {
        for (const auto& [id, entry] : *keyed) {
            // The keys are the ids, as text even where the target schema has numbers, and a null
            // entry leaves its id out: {a: {}, b: null} gives just a.
            if (!entry.IsNull()) ids.emplace_back(id);
        }
    } else if (const ValueList* listed = value.If<ValueList>()) {
        for (const Value& entry : *listed) {
            if (const Value* id = ReferenceIdIn(entry)) ids.push_back(*id);
        }
    } else {
        // Neither an object nor a list, so the references stay as they are.
        return;
    }
    references.AssignReferences(std::move(ids));
}

/// The id that a key of a collection patch stands for. A text id views `key`.
RecordKey ParseId(const Schema& schema, const std::string& key) {
    const SchemaField& id = schema.IdField();
    if (id.Kind == FieldKind::Text) return key;
    // Keys are text, so the key "12" has to become the number 12 before it can equal what IdOf
    // reads from a record.
    if (id.Kind == FieldKind::Integer) return ReaderNode::FromValue(Value(key)).AsInt32();
    return ParseEnumeration(id.Type().As<IntegerInfo>(), key);
}

}  // namespace

const Value* GetValue(const ValueMap* values, std::string_view key) { return values ? values->Find(key) : nullptr; }

const ValueMap* GetDocument(const ValueMap* values, std::string_view key) {
    const Value* entry = GetValue(values, key);
    return entry ? entry->If<ValueMap>() : nullptr;
}

std::shared_ptr<const ValueMap> GetDocumentCollection(const ValueMap* values, std::string_view key) {
    const Value* entry = GetValue(values, key);
    if (!entry) return nullptr;
    if (const ValueMap* keyed = entry->If<ValueMap>()) return {std::make_shared<Value>(*entry), keyed};

    const ValueList* listed = entry->If<ValueList>();
    if (!listed) return nullptr;
    auto keyed = std::make_shared<ValueMap>();
    for (const Value& document : *listed) {
        const Value* id = ReferenceIdIn(document);
        // Entries whose id is missing, null or an empty text are left out; an entry with the Id 7
        // goes in under the key "7".
        if (std::string text = id ? AsText(*id) : ""; !text.empty()) keyed->Set(std::move(text), document);
    }
    return keyed;
}

void StoreScalar(Ref target, const ReaderNode& node) {
    switch (target.Type->Kind) {
        case TypeKind::Nullable: return StoreScalar(target.Type->As<NullableInfo>().Emplace(target.Address), node);
        case TypeKind::String: target.Cast<std::string>() = node.AsString(); return;
        case TypeKind::Bool: target.Cast<bool>() = node.AsBoolean(); return;
        case TypeKind::Float: target.Cast<float>() = node.AsSingle(); return;
        case TypeKind::TimeSpan: target.Cast<TimeSpan>() = node.AsTimeSpan(); return;
        case TypeKind::DateTime: target.Cast<DateTime>() = node.AsDateTime(); return;
        case TypeKind::Integer:
        case TypeKind::Enum: {
            const auto& integer = target.Type->As<IntegerInfo>();
            return integer.Write(target.Address, ReadInteger(integer, node));
        }
        default: throw InvalidCastException(fmt::format("Type '{}' is not a scalar.", target.Type->TypeName()));
    }
}

void ConvertTo(Ref target, const Value& value) {
    // Null has to be handled first: past the nullable step below, a nullable integer would already
    // hold a value, and null would then be refused for the plain integer inside.
    if (value.IsNull()) return ClearScalar(target);

    const TypeInfo& type = *target.Type;
    if (type.Kind == TypeKind::Nullable) return ConvertTo(type.As<NullableInfo>().Emplace(target.Address), value);
    if (type.Kind == TypeKind::Enum) {
        const auto& integer = type.As<IntegerInfo>();
        return integer.Write(target.Address, ParseEnumeration(integer, AsText(value)));
    }
    const bool isTime = type.Kind == TypeKind::TimeSpan || type.Kind == TypeKind::DateTime;
    // A time from anything but text is taken only when the value already has this very type, so a
    // number is refused for a TimeSpan.
    if (isTime && value.Kind() != ValueKind::String && value.View().Type != &type) FailCast(value, type.TypeName());
    // A patch or an added document may write a date in any common form; only the stream is held to its one form.
    if (type.Kind == TypeKind::DateTime && value.Kind() == ValueKind::String) {
        target.Cast<DateTime>() = DateTime::Parse(AsText(value));
        return;
    }
    StoreScalar(target, ReaderNode::FromValue(value));
}

void PatchField(Document& record, const SchemaField& field, const Value& value) {
    const Ref target = field.In(record);
    switch (field.Kind) {
        case FieldKind::LocalizedText: return PatchLocalizedString(target.Cast<LocalizedString>(), value);
        case FieldKind::Formula: return PatchFormula(target.Cast<FormulaBase>(), value);
        case FieldKind::Reference:
            return PatchReference(target.Cast<DocumentReferenceBase>(), field.TargetSchema(), value);
        case FieldKind::ReferenceList: return PatchReferenceCollection(target.Cast<DocumentList>(), value);
        case FieldKind::Document:
        case FieldKind::DocumentList: return;
        default: return ConvertTo(target, value);
    }
}

void PatchCollection(std::vector<const Document*>& collection, const Schema& schema, const ValueMap& collectionPatch,
                     FunctionRef<const Document*(const ValueMap&)> create, bool isRootCollection) {
    std::ptrdiff_t position = 0;
    for (const auto& [key, patch] : collectionPatch) {
        const auto idOf = [&](const Document* record) { return schema.IdOf(*record); };
        const auto found = std::ranges::find(collection, ParseId(schema, key), idOf);
        if (found == collection.end()) {
            // A record new to the list goes to its end, whatever the place of its entry. An
            // unknown id with anything but an object changes nothing.
            if (const ValueMap* values = patch.If<ValueMap>()) collection.push_back(create(*values));
        } else if (patch.IsNull()) {
            collection.erase(found);
        } else if (!isRootCollection) {
            // Checked against the size before the removal. With three records, position 2 passes:
            // two remain after the erase, and the insert at 2 appends. Position 3 throws before
            // this entry has changed the list.
            if (position >= std::ssize(collection)) throw ArgumentOutOfRangeException("index");
            const Document* moved = *found;
            collection.erase(found);
            collection.insert(collection.begin() + position, moved);
        }
        // Removed, added and skipped entries count too: on [a, b, c], a patch of null for a and
        // then an object for c removes a and puts c at position 1, giving [b, c].
        ++position;
    }
}

}  // namespace scorvex
