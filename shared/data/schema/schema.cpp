/*
 * Builds the one set of schemas and answers questions about records through it. The set's
 * constructor runs the registration functions, which fill it by Add; each Schema splits the lines
 * of its table into stored fields and computed members and mirrors the fields into a RecordType.
 * After that the set is only handed out as const, and lookups return pointers and references into
 * it. Records made by Create carry their schema, and SchemaField finds a member of such a record
 * by its offset.
 */
#include "shared/data/schema/schema.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/failures.h"
#include "base/text.h"
#include "shared/data/model/icon.h"
#include "shared/data/model/localization_string.h"
#include "shared/data/schema/schema_table.h"

namespace scorvex {
namespace {

struct SchemaNames {
    std::string_view Name;
    std::string_view SchemaId;
};

#define SCORVEX_SCHEMA_NAMES(Record, Plural, Key, SchemaId) {#Record, SchemaId},
// One row for each schema in list order, so a SchemaIndex is the subscript.
constexpr SchemaNames schemaNames[] = {SCORVEX_SCHEMAS(SCORVEX_SCHEMA_NAMES)};
#undef SCORVEX_SCHEMA_NAMES

const SchemaNames& NamesOf(SchemaIndex index) { return schemaNames[static_cast<std::size_t>(index)]; }

/// "DropSlotsLevel10" gives "Drop Slots Level 10".
std::string SplitIntoWords(std::string_view name) {
    std::string words;
    for (const char letter : name) {
        // A run of digits stays together but a run of capitals does not: "NPCTemplate" gives "N P
        // C Template".
        const bool startsWord =
            !words.empty() && (IsUpper(letter) || (IsAsciiDigit(letter) && !IsAsciiDigit(words.back())));
        if (startsWord) words += ' ';
        words += letter;
    }
    return words;
}

const Document& AsDocument(const void* record) { return *static_cast<const Document*>(record); }

void RegisterCommonSchemas(SchemaSet& schemas) {
    schemas.Add<Icon>({
        Required<&Icon::Id>(),
        Required<&Icon::Path>(),
        Required<&Icon::Name>(),
        Required<&Icon::Width>(),
        Required<&Icon::Height>(),
    });
    schemas.Add<LocalizationString>({
        Required<&LocalizationString::Id>(),
        Required<&LocalizationString::Text>("Текст"),
        Optional<&LocalizationString::Comment>("Комментарии"),
        Required<&LocalizationString::Precompiled>(),
    });
}

}  // namespace

const TypeInfo& detail::DescribeFormula() {
    static const TypeInfo info = [] {
        TypeInfo opaque(TypeKind::Opaque, "Formula");
        opaque.AdoptOperationsOf<FormulaBase>();
        return opaque;
    }();
    return info;
}

SchemaMember detail::MakeField(SchemaField field, std::string_view label) {
    field.Label = label.empty() ? SplitIntoWords(field.Name) : std::string(label);
    return {.Field = std::move(field)};
}

int CompareKeys(const RecordKey& a, const RecordKey& b) {
    const auto* textA = std::get_if<std::string_view>(&a);
    const auto* textB = std::get_if<std::string_view>(&b);
    if (textA && textB) return CompareOrdinal(*textA, *textB);
    // Variants compare by alternative first, so an absent key comes before the number 5, and that
    // before any text. Equal keys give 0, the value of a != b as an integer.
    return a < b ? -1 : a != b;
}

RecordKey SchemaField::KeyIn(const Document& record) const {
    ConstRef value = In(record);
    if (value.Type->Kind == TypeKind::Nullable) value = value.Type->As<NullableInfo>().Peek(value.Address);
    // A nullable without a value gives the absent key.
    if (!value) return {};
    // The key views the record's own string, so it must not outlive that string or a change to it.
    if (Kind == FieldKind::Text) return value.Cast<std::string>();
    return value.Type->As<IntegerInfo>().Read(value.Address);
}

// Target defaults to index 0, which is a real schema, so the answer has a meaning only for fields
// that lead to a record.
const Schema& SchemaField::TargetSchema() const { return SchemaSet::All()[Target]; }

std::string_view SchemaField::KindLabel() const {
    // In the order of FieldKind, whose number is the subscript.
    static constexpr std::string_view labels[] = {
        "value of Text type",     "value of Integer type",      "value of Number type",
        "value of Logical type",  "value of Time type",         "value of Date type",
        "value of PickList type", "value of Flags type",        "value of LocalizedText type",
        "value of Formula type",  "value of Reference type",    "value of ReferenceList type",
        "value of Document type", "value of DocumentList type",
    };
    return labels[static_cast<std::size_t>(Kind)];
}

Schema::Schema(SchemaIndex index, const std::type_info& recordClass, Factory create,
               std::initializer_list<SchemaMember> members)
    : index_(index), recordClass_(&recordClass), create_(create), table_(NamesOf(index).Name) {
    for (const auto& [field, exposeComputed] : members) {
        if (exposeComputed) {
            // A computed member has no place in the record's storage, so it is kept out of both
            // the fields and the table.
            computed_.push_back(exposeComputed);
        } else {
            fields_.push_back(field);
            std::move(table_).With({FieldInfo{field.Name, field.Offset, field.Type}});
        }
    }
    // IdField takes the front of the fields unchecked, so an empty table is ruled out here.
    if (fields_.empty() || IdField().Name != "Id") {
        throw InvalidOperationException(fmt::format("The table of schema '{}' must begin with its Id.", Name()));
    }
    // `Document` is the only base of a record, so the two share their address.
    table_.OwnText = [](const void* record) { return AsDocument(record).ToString(); };
}

std::string_view Schema::SchemaId() const { return NamesOf(index_).SchemaId; }

const SchemaField* Schema::FindField(std::string_view name) const {
    const auto found = std::ranges::find(fields_, name, &SchemaField::Name);
    return found != fields_.end() ? &*found : nullptr;
}

void Schema::ExposeComputedMembers(expression::TypeRegistry& types) const {
    for (const auto expose : computed_) expose(types);
}

std::unique_ptr<Document> Schema::Create() const {
    std::unique_ptr<Document> record(create_());
    // Walks over records ask each one for its schema, so it is set before the record is handed
    // out.
    record->schema_ = this;
    return record;
}

RecordKey Schema::IdOf(const Document& record) const {
    return record.isIdAbsent_ ? RecordKey() : IdField().KeyIn(record);
}

const SchemaSet& SchemaSet::All() {
    // The registration functions run while this is being built, so they must not call All
    // themselves, nor TargetSchema, which does.
    static const SchemaSet all;
    return all;
}

SchemaSet::SchemaSet() {
    RegisterCommonSchemas(*this);
    RegisterBattleSchemas(*this);
    RegisterStrategySchemas(*this);
    // After this loop no slot is empty, which lets operator[] and Find dereference the slots
    // without a check.
    for (std::size_t i = 0; i < SchemaCount; ++i) {
        if (!schemas_[i])
            throw InvalidOperationException(fmt::format("Schema '{}' has no table.", schemaNames[i].Name));
    }
}

void SchemaSet::Add(SchemaIndex index, const std::type_info& recordClass, Schema::Factory create,
                    std::initializer_list<SchemaMember> members) {
    auto& schema = schemas_[static_cast<std::size_t>(index)];
    // Without this check a second table would replace the first and destroy the Schema that it had
    // made.
    if (schema) throw InvalidOperationException(fmt::format("Schema '{}' has two tables.", schema->Name()));
    schema = std::make_unique<Schema>(index, recordClass, create, members);
}

const Schema* SchemaSet::FindByName(std::string_view name) const {
    return Find([&](const Schema& schema) { return schema.Name() == name; });
}

const Schema* SchemaSet::FindBySchemaId(std::string_view schemaId) const {
    return Find([&](const Schema& schema) { return schema.SchemaId() == schemaId; });
}

const Schema& SchemaSet::Of(const std::type_info& recordClass) const {
    const Schema* found = Find([&](const Schema& schema) { return schema.RecordClass() == recordClass; });
    return Dereference(found);
}

const Schema* SchemaSet::Find(FunctionRef<bool(const Schema&)> matches) const {
    const auto found = std::ranges::find_if(schemas_, [&](const auto& schema) { return matches(*schema); });
    return found != schemas_.end() ? found->get() : nullptr;
}

}  // namespace scorvex
