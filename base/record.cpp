/*
 * Builds the field tables of records and walks them to get a record's text, equality, hash and
 * base parts. A table is assembled by chained calls on a temporary, in which the base has to come
 * before the record's own fields. `AnyRecord` pairs a shared pointer with such a table and leaves
 * text, hash, comparison and copying to the generic operations on typed references.
 * `AnyRecordInfo` describes such a holder, so that it can be looked into, emptied or filled
 * without knowing its class.
 */
#include "base/record.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/failures.h"
#include "base/value.h"

namespace scorvex {

// Without a colon `rfind` gives `npos`, and adding 1 wraps to 0, so the whole name stays;
// "a::Squad" becomes "Squad".
RecordType::RecordType(std::string_view qualifiedName)
    : TypeInfo(TypeKind::Record, std::string(qualifiedName.substr(qualifiedName.rfind(':') + 1))), fullName_(name_) {}

const FieldInfo* RecordType::FindField(std::string_view name) const {
    const auto found = std::ranges::find(fields_, name, &FieldInfo::Name);
    return found == fields_.end() ? nullptr : &*found;
}

// Tables are compared by address, so a class must have exactly one.
bool RecordType::IsA(const RecordType& other) const { return this == &other || (base_ && base_->IsA(other)); }

void* RecordType::Upcast(void* record, const RecordType& target) const {
    if (this == &target) return record;
    // Offsets add up along the chain: a base at 8 whose own base lies at 16 in it gives the
    // record's address plus 24.
    return base_ && record ? base_->Upcast(static_cast<char*>(record) + baseOffset_, target) : nullptr;
}

AnyRecord RecordType::Create() const {
    if (!create_) throw InvalidOperationException(fmt::format("Unable to create a record of type '{}'.", fullName_));
    return {create_(), *this};
}

std::string RecordType::FieldsText(const void* record) const {
    std::string text = name_;
    for (const auto& field : fields_) text += FieldText(record, field);
    return text;
}

std::string RecordType::FieldsText(const void* record, std::string_view title,
                                   std::initializer_list<std::string_view> fields) const {
    std::string text(title);
    for (const auto name : fields) text += FieldText(record, Dereference(FindField(name)));
    return text;
}

std::string RecordType::FieldText(const void* record, const FieldInfo& field) const {
    ConstRef value = field.In(record);
    bool isAbsentList = false;
    if (value.Type->Kind == TypeKind::Untyped) {
        value = value.Cast<Value>().View();
    } else if (value.Type->Kind == TypeKind::Nullable && !value.Type->OwnText) {
        // Looks inside the holder, unless its type brings its own text. Whether an absent value is
        // a list is noted here, while the holder still tells its content type.
        const auto& holder = value.Type->As<NullableInfo>();
        value = holder.Peek(value.Address);
        isAbsentList = !value && holder.Content().Kind == TypeKind::List;
    }

    const auto label = fmt::format(", {}: ", field.Name);
    if (!hidesElements_) return label + (isAbsentList ? "<null>" : TextOf(value));
    // `value` is tested first, since an empty reference may have no type to ask.
    const bool hasElements = value && (value.Type->Kind == TypeKind::List || value.Type->Kind == TypeKind::Map);
    return label + (hasElements ? value.Type->TypeName() : TextOf(value));
}

bool RecordType::FieldsEqual(const void* a, const void* b) const {
    return std::ranges::all_of(fields_, [&](const FieldInfo& field) { return ValuesEqual(field.In(a), field.In(b)); });
}

std::int32_t RecordType::FieldsHash(const void* record) const {
    // Unsigned, so that overflow wraps instead of being undefined. A sum ignores order: field
    // hashes 3 and 5 give 8 either way round, and no fields give 0.
    std::uint32_t sum = 0;
    for (const auto& field : fields_) sum += static_cast<std::uint32_t>(HashOf(field.In(record)));
    return static_cast<std::int32_t>(sum);
}

RecordType&& RecordType::With(std::initializer_list<FieldInfo> fields) && {
    return std::move(*this).With(std::span(fields.begin(), fields.size()));
}

RecordType&& RecordType::With(std::span<const FieldInfo> fields) && {
    fields_.insert(fields_.end(), fields.begin(), fields.end());
    return std::move(*this);
}

RecordType&& RecordType::InNamespace(std::string_view wireNamespace) && {
    fullName_ = fmt::format("{}.{}", wireNamespace, name_);
    return std::move(*this);
}

RecordType&& RecordType::ComparedByIdentity() && {
    comparedByIdentity_ = true;
    return std::move(*this);
}

RecordType&& RecordType::HidingElements() && {
    hidesElements_ = true;
    return std::move(*this);
}

void RecordType::SetBase(const RecordType& base, std::size_t offset) {
    base_ = &base;
    baseOffset_ = offset;
    comparedByIdentity_ |= base.comparedByIdentity_;
    hidesElements_ |= base.hidesElements_;
    // Replaces the fields gathered so far, so `With` must come later. The base counts offsets from
    // its own start: a field at 4 in a base at 8 ends up at 12.
    fields_ = base.fields_;
    for (auto& field : fields_) field.Offset += offset;
}

void AnyRecord::Share(const std::shared_ptr<const void>& owner, ConstRef record) {
    // Shares the owner's count but points at the record's address, which keeps the owner alive.
    record_ = std::shared_ptr<void>(std::const_pointer_cast<void>(owner), const_cast<void*>(record.Address));
    table_ = &record.Type->As<RecordType>();
}

AnyRecord AnyRecord::Clone() const {
    if (!table_) return {};
    // Starts from a default record, so this throws for a class that cannot be created.
    auto copy = table_->Create();
    DeepCopy(copy.View(), View());
    return copy;
}

std::string AnyRecord::ToString() const { return TextOf(View()); }

std::int32_t AnyRecord::GetHashCode() const { return HashOf(View()); }

bool AnyRecord::operator==(const AnyRecord& other) const {
    return ValuesEqual(ConstRef(View()), ConstRef(other.View()));
}

const TypeInfo& AnyRecord::DescribeType() {
    static const detail::AnyRecordInfo info(nullptr);
    return info;
}

namespace detail {

std::shared_ptr<void> Own(void* object, void (*destroy)(void*)) { return {object, destroy}; }

void FailCast(const RecordType* actual, const TypeInfo& wanted) {
    throw InvalidCastException(fmt::format("Unable to cast a record of type '{}' to type '{}'.",
                                           actual ? actual->Name() : "<null>", wanted.TypeName()));
}

std::shared_ptr<void> ShareAs(const AnyRecord& record, const TypeInfo& type) {
    if (!record) return nullptr;
    void* part = type.Kind == TypeKind::Record ? record.As(type.As<RecordType>()) : nullptr;
    if (!part) FailCast(&record.GetTable(), type);
    // Points at the part, yet keeps the whole record alive.
    return {record.Pointer(), part};
}

AnyRecordInfo::AnyRecordInfo(const RecordType* family) : family_(family) { IsShared = IsPolymorphic = true; }

const TypeInfo& AnyRecordInfo::Content() const { return family_ ? *family_ : TypeOf<Value>(); }

ConstRef AnyRecordInfo::Peek(const void* holder) const { return static_cast<const AnyRecord*>(holder)->View(); }

void AnyRecordInfo::Reset(void* holder) const { *static_cast<AnyRecord*>(holder) = nullptr; }

void AnyRecordInfo::Adopt(void* holder, const AnyRecord& record) const {
    // Checked before the assignment, so a refused record leaves the holder as it was. An empty
    // record always fits.
    if (record && family_ && !record.As(*family_)) FailCast(&record.GetTable(), *family_);
    *static_cast<AnyRecord*>(holder) = record;
}

}  // namespace detail

}  // namespace scorvex
