/*
 * Gives records, links and lists their comparison, hashing, printing and runtime type
 * descriptions, driven by the schema of each record instead of by its C++ type. References start
 * as a schema and an id, or a list of ids; `Resolve` then fills in the pointers through a resolver
 * that the caller supplies. References are compared and hashed by id without following the target.
 * Index searches share two range-checked loops, one forward and one backward.
 */
#include "shared/data/model/document.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/failures.h"
#include "shared/data/schema/schema.h"

namespace scorvex {
namespace {

// `RecordCast<void>` yields the address of the whole record, whatever its type, to go with that
// schema's table. A null record gives an empty view.
ConstRef ViewOf(const Document* record) {
    return record ? ConstRef{&record->GetSchema().Table(), RecordCast<void>(record)} : ConstRef{};
}

/// Describes an `Embedded<T>` or a `DocumentReference<T>`.
template <class Link>
class LinkInfo final : public NullableInfo {
public:
    explicit LinkInfo(SchemaIndex target) : target_(target) {
        IsShared = true;
        AdoptOperationsOf<Link>();
    }
    const TypeInfo& Content() const override { return detail::DescribeRecord(target_); }
    // An absent link gives an empty view, but a reference that is not yet resolved throws from
    // `Target()`.
    ConstRef Peek(const void* holder) const override { return ViewOf(static_cast<const Link*>(holder)->Target()); }

private:
    SchemaIndex target_;
};

/// Describes a `ReadOnlyList<T>` or a `ReferenceList<T>`.
class DocumentListInfo final : public ListInfo {
public:
    // The typed lists add no data members to `DocumentList`, so its operations serve them for
    // every record type.
    explicit DocumentListInfo(SchemaIndex target) : target_(target) { AdoptOperationsOf<DocumentList>(); }
    const TypeInfo& Element() const override { return detail::DescribeRecord(target_); }
    std::size_t Count(const void* list) const override { return static_cast<const DocumentList*>(list)->size(); }
    void ForEach(const void* list, FunctionRef<void(ConstRef)> visit) const override {
        for (const Document* record : static_cast<const DocumentList*>(list)->Records()) visit(ViewOf(record));
    }

private:
    SchemaIndex target_;
};

// Builds one description per schema on first use, each at the position of its schema's number. The
// vector never changes afterwards, so the returned references stay valid and the same schema gets
// the same object each time.
template <class Info>
const TypeInfo& InfoFor(SchemaIndex target) {
    static const std::vector<Info> infos = [] {
        std::vector<Info> made;
        for (std::size_t i = 0; i < SchemaCount; ++i) made.emplace_back(static_cast<SchemaIndex>(i));
        return made;
    }();
    return infos.at(static_cast<std::size_t>(target));
}

}  // namespace

const RecordType& detail::DescribeRecord(SchemaIndex schema) { return SchemaSet::All()[schema].Table(); }

// Every kind other than `Document` and `Reference` is described as a list, so pass only kinds that
// link to records.
const TypeInfo& detail::DescribeLink(FieldKind kind, SchemaIndex target) {
    if (kind == FieldKind::Document) return InfoFor<LinkInfo<EmbeddedBase>>(target);
    if (kind == FieldKind::Reference) return InfoFor<LinkInfo<DocumentReferenceBase>>(target);
    return InfoFor<DocumentListInfo>(target);
}

// `typeid` sees the most derived type, which lets a record made by hand find its schema too.
const Schema& Document::GetSchema() const { return schema_ ? *schema_ : SchemaSet::All().Of(typeid(*this)); }

bool Document::Equals(const Document& other) const {
    if (this == &other) return true;
    const Schema& schema = GetSchema();
    return &schema == &other.GetSchema() && isIdAbsent_ == other.isIdAbsent_ &&
           schema.Table().FieldsEqual(RecordCast<void>(this), RecordCast<void>(&other));
}

// The absent-id flag is left out. Records that differ only in it may collide, but equal records
// still hash alike.
std::size_t Document::GetHashCode() const {
    const Schema& schema = GetSchema();
    const auto fields = static_cast<std::uint32_t>(schema.Table().FieldsHash(RecordCast<void>(this)));
    return std::hash<std::string_view>()(schema.Name()) + fields;
}

int Document::CompareTo(const Document& other) const {
    const Schema& schema = GetSchema();
    return &schema == &other.GetSchema() ? CompareKeys(schema.IdOf(*this), schema.IdOf(other)) : 1;
}

std::string Document::ToString() const {
    std::string text;
    for (const SchemaField& field : GetSchema().Fields()) {
        text += fmt::format("{}{}: {}", text.empty() ? "" : ", ", field.Label, TextOf(field.In(*this)));
    }
    return text;
}

const Document& EmbeddedBase::RequireTarget() const { return Dereference(record_); }

// If either side is absent, they are equal only when both are.
bool operator==(const EmbeddedBase& a, const EmbeddedBase& b) {
    return a.record_ && b.record_ ? *a.record_ == *b.record_ : a.record_ == b.record_;
}

std::string DocumentReferenceBase::ToString() const {
    return schema_ ? fmt::format("id: {}, entity: {}", id_.ToString(), schema_->Name()) : std::string();
}

// The old target goes first, or `Target()` would return the previous record under the new id.
void DocumentReferenceBase::Assign(const Schema& schema, Value id) {
    target_ = nullptr;
    schema_ = &schema;
    id_ = std::move(id);
}

void DocumentReferenceBase::Resolve(ReferenceResolver resolver) {
    if (!schema_) return;
    // Cleared before the call, so that a resolver that throws leaves the reference unresolved
    // instead of pointing at its earlier target.
    target_ = nullptr;
    target_ = &resolver(*schema_, id_);
}

// Leaves the schema out, so references to different schemas with the same id collide, yet remain
// unequal.
std::size_t DocumentReferenceBase::GetHashCode() const { return static_cast<std::uint32_t>(HashOf(id_.View())); }

bool operator==(const DocumentReferenceBase& a, const DocumentReferenceBase& b) {
    return a.schema_ == b.schema_ && a.id_ == b.id_;
}

// Reads the id from the target itself, so the reference works without `Resolve`. The pointer is
// set last because `Assign` clears it.
void DocumentReferenceBase::PointAt(const Document* target) {
    if (!target) return Reset();
    const Schema& schema = target->GetSchema();
    Assign(schema, Value::Of(schema.IdField().In(*target)));
    target_ = target;
}

// Tells two failures apart: a reference with a schema but no target is unresolved and reported
// with its id, while an absent one is left to `Dereference`.
const Document& DocumentReferenceBase::RequireTarget() const {
    if (schema_ && !target_) {
        throw InvalidOperationException(
            fmt::format("Broken {} reference with id {}. Consider calling Resolve() before using Value.",
                        schema_->Name(), id_.ToString()));
    }
    return Dereference(target_);
}

// The index is signed so that -1, which `back()` passes for an empty list, is refused rather than
// wrapping to a huge position.
const Document& DocumentList::At(std::ptrdiff_t index) const {
    if (index < 0 || index >= std::ssize(records_)) throw ArgumentOutOfRangeException("index");
    return *records_[static_cast<std::size_t>(index)];
}

// Matches by equality, so a different object with equal fields is found too.
std::int32_t DocumentList::IndexOf(const Document& record, std::int32_t index, std::int32_t count) const {
    return FindIndexIn(index, count, [&](const Document& other) { return other == record; });
}

std::int32_t DocumentList::LastIndexOf(const Document& record, std::int32_t index, std::int32_t count) const {
    // Answers before the range check, so on an empty list no arguments are refused.
    if (empty()) return -1;
    return FindLastIndexIn(index, count, [&](const Document& other) { return other == record; });
}

std::int32_t DocumentList::FindIndexIn(std::int32_t startIndex, std::int32_t count, RecordMatch match) const {
    if (startIndex < 0 || startIndex > Count()) throw ArgumentOutOfRangeException("startIndex");
    // Subtracting instead of adding avoids overflow for a large `count`, which is known here to be
    // non-negative. With 5 records, a start of 3 allows a count of up to 2, and a start of 5
    // allows only 0.
    if (count < 0 || startIndex > Count() - count) throw ArgumentOutOfRangeException("count");
    for (std::int32_t i = startIndex; i < startIndex + count; ++i) {
        if (match(At(i))) return i;
    }
    return -1;
}

std::int32_t DocumentList::FindLastIndexIn(std::int32_t startIndex, std::int32_t count, RecordMatch match) const {
    // An empty list is searched from -1, the position before its first record.
    if (empty() ? startIndex != -1 : startIndex < 0 || startIndex >= Count()) {
        throw ArgumentOutOfRangeException("startIndex");
    }
    // From index 4 a count of 5 reaches position 0 and passes, while 6 would reach -1 and throws.
    // An empty list, starting at -1, allows only a count of 0.
    if (count < 0 || startIndex - count + 1 < 0) throw ArgumentOutOfRangeException("count");
    for (std::int32_t i = startIndex; i > startIndex - count; --i) {
        if (match(At(i))) return i;
    }
    return -1;
}

void DocumentList::AssignReferences(ValueList ids) {
    records_.clear();
    referenceIds_ = std::move(ids);
}

// Rebuilds the list from its ids, one record per id in their order, so a repeated call adds no
// duplicates. A list made directly from records has no ids and would come out empty.
void DocumentList::Resolve(const Schema& schema, ReferenceResolver resolver) {
    records_.clear();
    records_.reserve(referenceIds_.size());
    for (const Value& id : referenceIds_) records_.push_back(&resolver(schema, id));
}

// Unresolved references have no records and hash to 0, so a hash taken before `Resolve` does not
// hold after it.
std::size_t DocumentList::GetHashCode() const {
    // Ids alone, which agrees with both ways of comparing and follows no reference.
    std::size_t sum = 0;
    for (const Document* record : records_) sum += std::hash<RecordKey>()(record->GetSchema().IdOf(*record));
    return sum;
}

bool operator==(const DocumentList& a, const DocumentList& b) {
    // When only one side has ids the records decide, so a resolved list of references can equal a
    // list made by hand.
    if (!a.referenceIds_.empty() && !b.referenceIds_.empty()) return a.referenceIds_ == b.referenceIds_;
    return std::ranges::equal(a.records_, b.records_, [](const Document* x, const Document* y) { return *x == *y; });
}

}  // namespace scorvex
