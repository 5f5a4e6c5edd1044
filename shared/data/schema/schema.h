#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <variant>
#include <vector>

#include "base/record.h"
#include "shared/data/model/document.h"
#include "shared/data/schema/schema_list.h"

namespace scorvex {

namespace expression {
class TypeRegistry;
}

/// An id or a secondary key: absent, a number (also of an enumeration), or a view of a text.
using RecordKey = std::variant<std::monostate, std::int64_t, std::string_view>;

/// Absent first, numbers by value, texts ordinally.
int CompareKeys(const RecordKey& a, const RecordKey& b);

/// One stored field of a schema.
struct SchemaField {
    std::string_view Name;
    /// What the text form of the record calls the field.
    std::string Label;
    FieldKind Kind = FieldKind::Text;
    /// Refuses an explicit null. A member that is simply missing keeps its default all the same.
    bool IsRequired = false;
    /// A pick list whose number must fit eight bits in a document, whatever the width of its enumeration.
    bool IsSByte = false;
    /// The schema that a reference, an embedded record or a list of either leads to.
    SchemaIndex Target{};
    std::size_t Offset = 0;
    const TypeInfo& (*Type)() = nullptr;

    ConstRef In(const Document& record) const { return {&Type(), RecordCast<char>(&record) + Offset}; }
    Ref In(Document& record) const { return {&Type(), const_cast<char*>(RecordCast<char>(&record)) + Offset}; }

    /// The field as a key. Only for texts, integers and enumerations.
    RecordKey KeyIn(const Document& record) const;
    const Schema& TargetSchema() const;
    /// "value of Integer type" and the like.
    std::string_view KindLabel() const;
};

/// One line of a schema's table: a stored field, or a computed member for formulas. See schema_table.h.
struct SchemaMember {
    SchemaField Field;
    void (*ExposeComputed)(expression::TypeRegistry& types) = nullptr;

    SchemaMember StoredAsSByte() && {
        Field.IsSByte = true;
        return std::move(*this);
    }
};

/// One kind of game-data record: its names, its fields in order, and how to make one.
class Schema {
public:
    using Factory = Document* (*)();

    Schema(SchemaIndex index, const std::type_info& recordClass, Factory create,
           std::initializer_list<SchemaMember> members);

    SchemaIndex Index() const { return index_; }
    std::string_view Name() const { return table_.Name(); }
    /// The second name of the schema, 24 hexadecimal digits.
    std::string_view SchemaId() const;
    const std::type_info& RecordClass() const { return *recordClass_; }
    /// The fields as a record table, for code that knows nothing of schemas.
    const RecordType& Table() const { return table_; }

    std::span<const SchemaField> Fields() const { return fields_; }
    const SchemaField& IdField() const { return fields_.front(); }
    const SchemaField* FindField(std::string_view name) const;
    void ExposeComputedMembers(expression::TypeRegistry& types) const;

    /// A record with every field at its default.
    std::unique_ptr<Document> Create() const;
    RecordKey IdOf(const Document& record) const;
    /// Notes that the data gave the record no text for its id, so that no lookup finds it under the empty one.
    static void MarkIdAbsent(Document& record) { record.isIdAbsent_ = true; }

private:
    SchemaIndex index_;
    const std::type_info* recordClass_;
    Factory create_;
    std::vector<SchemaField> fields_;
    std::vector<void (*)(expression::TypeRegistry&)> computed_;
    RecordType table_;
};

/// Every schema of the game data.
class SchemaSet {
public:
    /// The one complete set, built at its first use.
    static const SchemaSet& All();

    const Schema& operator[](SchemaIndex index) const { return *schemas_.at(static_cast<std::size_t>(index)); }
    /// In the order of the schema list.
    const std::array<std::unique_ptr<const Schema>, SchemaCount>& Schemas() const { return schemas_; }
    const Schema* FindByName(std::string_view name) const;
    const Schema* FindBySchemaId(std::string_view schemaId) const;
    const Schema& Of(const std::type_info& recordClass) const;

    /// States a schema: its fields in order, the id first.
    template <SchemaRecord Record>
    void Add(std::initializer_list<SchemaMember> members) {
        Add(SchemaIndexOf<Record>, typeid(Record), []() -> Document* { return new Record(); }, members);
    }

private:
    SchemaSet();
    void Add(SchemaIndex index, const std::type_info& recordClass, Schema::Factory create,
             std::initializer_list<SchemaMember> members);
    const Schema* Find(FunctionRef<bool(const Schema&)> matches) const;

    std::array<std::unique_ptr<const Schema>, SchemaCount> schemas_;
};

}  // namespace scorvex
