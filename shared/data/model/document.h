#pragma once

// The base of every game-data record, and the field types through which records hold one another.
//
// The container owns all records, root and embedded, so the types here are only typed pointers into it and copy freely.
// They work with record types that are only declared.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "base/value.h"
#include "shared/data/model/localized_string.h"
#include "shared/data/schema/schema_list.h"

namespace scorvex {

class Schema;

/// What a field of a record holds, which fixes how it is written in a document and how a patch changes it.
enum class FieldKind {
    Text,
    Integer,
    Number,
    Logical,
    Time,
    Date,
    PickList,
    Flags,
    LocalizedText,
    Formula,
    Reference,
    ReferenceList,
    Document,
    DocumentList,
};

namespace detail {
const RecordType& DescribeRecord(SchemaIndex schema);
const TypeInfo& DescribeLink(FieldKind kind, SchemaIndex target);
}  // namespace detail

template <SchemaRecord T>
struct TypeTraits<T> {
    static constexpr bool IsRecord = true;
    static const TypeInfo& Info() { return detail::DescribeRecord(SchemaIndexOf<T>); }
};

/// A read-only record of the game data. Records point at one another, so they never move.
class Document {
public:
    Document() = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    virtual ~Document() = default;

    const Schema& GetSchema() const;

    /// Records are equal when they are of one schema and all their fields are equal; an absent id equals only another.
    bool Equals(const Document& other) const;
    std::size_t GetHashCode() const;
    /// Orders by id; a record of another schema counts as smaller.
    int CompareTo(const Document& other) const;
    /// "Label: value" for every field.
    std::string ToString() const;

    friend bool operator==(const Document& a, const Document& b) { return &a == &b || a.Equals(b); }

private:
    friend class Schema;
    const Schema* schema_ = nullptr;  // unset in a record made by hand
    bool isIdAbsent_ = false;         // which the empty text of an `Id` member cannot tell
};

/// The record of type `T` that `document` is known to be. Unlike `static_cast`, it needs no definition of `T`.
template <class T>
const T* RecordCast(const Document* document) {
    return static_cast<const T*>(dynamic_cast<const void*>(document));
}

/// What `Embedded<T>` is, whatever its `T`.
class EmbeddedBase {
public:
    explicit EmbeddedBase(const Document* record = nullptr) : record_(record) {}

    explicit operator bool() const { return record_ != nullptr; }
    const Document* Target() const { return record_; }

    std::string ToString() const { return record_ ? record_->ToString() : std::string(); }
    std::size_t GetHashCode() const { return record_ ? record_->GetHashCode() : 0; }
    friend bool operator==(const EmbeddedBase& a, const EmbeddedBase& b);

protected:
    const Document& RequireTarget() const;

private:
    const Document* record_;
};

/// A record that stands inside another. It may be absent, and then `->` and `*` throw.
template <class T>
class Embedded : public EmbeddedBase {
public:
    using Record = T;
    static constexpr FieldKind Kind = FieldKind::Document;
    static const TypeInfo& DescribeType() { return detail::DescribeLink(Kind, SchemaIndexOf<T>); }

    Embedded() = default;
    Embedded(const T* record) : EmbeddedBase(record) {}

    const T* Get() const { return static_cast<const T*>(Target()); }
    const T& operator*() const { return static_cast<const T&>(RequireTarget()); }
    const T* operator->() const { return &**this; }
};

/// Finds the record that a schema has under an id, or throws.
using ReferenceResolver = FunctionRef<const Document&(const Schema& schema, const Value& id)>;

/// What `DocumentReference<T>` is, whatever its `T`.
class DocumentReferenceBase {
public:
    explicit operator bool() const { return schema_ != nullptr; }
    /// The target's id as the data wrote it: the integer 5 and the text "5" find one record, yet differ.
    const scorvex::Value& Id() const { return id_; }
    /// The record referred to, or null for an absent reference. Throws while it is unresolved.
    const Document* Target() const { return target_ || !schema_ ? target_ : &RequireTarget(); }
    std::string ToString() const;

    /// Makes this an unresolved reference to a record of `schema`.
    void Assign(const Schema& schema, scorvex::Value id);
    void Reset() { *this = {}; }
    void Resolve(ReferenceResolver resolver);

    std::size_t GetHashCode() const;
    /// Compares ids only.
    friend bool operator==(const DocumentReferenceBase& a, const DocumentReferenceBase& b);

protected:
    void PointAt(const Document* target);
    const Document& RequireTarget() const;

private:
    const Document* target_ = nullptr;
    const Schema* schema_ = nullptr;
    scorvex::Value id_;
};

/// A reference by id to a record that stands elsewhere. It may be absent, and then `->` and `*` throw.
template <class T>
class DocumentReference : public DocumentReferenceBase {
public:
    using Record = T;
    static constexpr FieldKind Kind = FieldKind::Reference;
    static const TypeInfo& DescribeType() { return detail::DescribeLink(Kind, SchemaIndexOf<T>); }

    DocumentReference() = default;
    DocumentReference(const T* target) { PointAt(target); }

    const T* Get() const { return static_cast<const T*>(Target()); }
    const T& operator*() const { return static_cast<const T&>(RequireTarget()); }
    const T* operator->() const { return &**this; }
};

/// What `ReadOnlyList<T>` is, whatever its `T`.
class DocumentList {
public:
    /// An absent list: the member was never read nor set.
    DocumentList() = default;
    /// A present list, even when `records` is empty.
    explicit DocumentList(std::vector<const Document*> records) : records_(std::move(records)), isPresent_(true) {}

    /// Whether the member was given, as `[]` too; equality and hashing ignore it.
    bool IsPresent() const { return isPresent_; }

    std::size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }
    std::int32_t Count() const { return static_cast<std::int32_t>(records_.size()); }
    const std::vector<const Document*>& Records() const { return records_; }
    /// Throws for an index outside the list.
    const Document& At(std::ptrdiff_t index) const;

    bool IsReadOnly() const { return true; }

    /// The position of the first record equal to `record`, or -1; the search starts at `index` and looks at `count`
    /// records. A range outside the list throws `ArgumentOutOfRangeException`.
    std::int32_t IndexOf(const Document& record) const { return IndexOf(record, 0, Count()); }
    std::int32_t IndexOf(const Document& record, std::int32_t index) const {
        return IndexOf(record, index, Count() - index);
    }
    std::int32_t IndexOf(const Document& record, std::int32_t index, std::int32_t count) const;
    /// The position of the last record equal to `record`, or -1, searching back from `index` over `count` records.
    std::int32_t LastIndexOf(const Document& record) const { return LastIndexOf(record, Count() - 1, Count()); }
    std::int32_t LastIndexOf(const Document& record, std::int32_t index) const {
        return LastIndexOf(record, index, index + 1);
    }
    std::int32_t LastIndexOf(const Document& record, std::int32_t index, std::int32_t count) const;
    bool Contains(const Document& record) const { return IndexOf(record) >= 0; }

    /// Makes this a list of unresolved references, which reads as empty until `Resolve`.
    void AssignReferences(ValueList ids);
    void Resolve(const Schema& schema, ReferenceResolver resolver);

    std::string ToString() const { return std::to_string(size()); }
    std::size_t GetHashCode() const;
    /// Compares records, but only the ids of two lists of references, which may run in circles.
    friend bool operator==(const DocumentList& a, const DocumentList& b);

protected:
    using RecordMatch = FunctionRef<bool(const Document&)>;
    /// The first position from `startIndex` on, within `count` records, that `match` accepts; or -1.
    std::int32_t FindIndexIn(std::int32_t startIndex, std::int32_t count, RecordMatch match) const;
    /// The last such position, searching back from `startIndex` over `count` records; or -1.
    std::int32_t FindLastIndexIn(std::int32_t startIndex, std::int32_t count, RecordMatch match) const;

private:
    std::vector<const Document*> records_;
    ValueList referenceIds_;
    bool isPresent_ = false;
};

/// A list of records: a random-access range of `const T&`, so `<ranges>` and `<algorithm>` apply.
template <class T>
class ReadOnlyList : public DocumentList {
public:
    class Iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        Iterator() = default;
        explicit Iterator(const Document* const* at) : at_(at) {}

        const T& operator*() const { return static_cast<const T&>(**at_); }
        const T* operator->() const { return &**this; }
        const T& operator[](difference_type n) const { return *(*this + n); }

        Iterator& operator+=(difference_type n) { return *this = Iterator(at_ + n); }
        Iterator& operator-=(difference_type n) { return *this += -n; }
        Iterator& operator++() { return *this += 1; }
        Iterator& operator--() { return *this -= 1; }
        Iterator operator++(int) { return Iterator(at_++); }
        Iterator operator--(int) { return Iterator(at_--); }
        friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
        friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
        friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(Iterator a, Iterator b) { return a.at_ - b.at_; }
        friend auto operator<=>(Iterator, Iterator) = default;

    private:
        const Document* const* at_ = nullptr;
    };

    using Record = T;
    static constexpr FieldKind Kind = FieldKind::DocumentList;
    static const TypeInfo& DescribeType() { return detail::DescribeLink(Kind, SchemaIndexOf<T>); }

    ReadOnlyList() = default;
    ReadOnlyList(const std::vector<const T*>& records) : DocumentList({records.begin(), records.end()}) {}
    ReadOnlyList(std::initializer_list<const T*> records) : DocumentList({records.begin(), records.end()}) {}

    static const ReadOnlyList& Empty() {
        static const ReadOnlyList empty;
        return empty;
    }

    Iterator begin() const { return Iterator(Records().data()); }
    Iterator end() const { return Iterator(Records().data() + size()); }
    const T& operator[](std::ptrdiff_t index) const { return static_cast<const T&>(At(index)); }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[Count() - 1]; }

    /// The first record that `match` accepts, or null.
    template <class Match>
    const T* Find(Match match) const {
        for (const T& record : *this) {
            if (std::invoke(match, record)) return &record;
        }
        return nullptr;
    }

    template <class Match>
    const T* FindLast(Match match) const {
        for (auto it = end(); it != begin();) {
            if (std::invoke(match, *--it)) return &*it;
        }
        return nullptr;
    }

    template <class Match>
    std::vector<const T*> FindAll(Match match) const {
        std::vector<const T*> found;
        for (const T& record : *this) {
            if (std::invoke(match, record)) found.push_back(&record);
        }
        return found;
    }

    template <class Match>
    bool Exists(Match match) const {
        return Find(match) != nullptr;
    }

    template <class Match>
    bool TrueForAll(Match match) const {
        return !Exists(std::not_fn(match));
    }

    template <class Match>
    std::int32_t FindIndex(Match match) const {
        return FindIndex(0, Count(), match);
    }
    template <class Match>
    std::int32_t FindIndex(std::int32_t startIndex, Match match) const {
        return FindIndex(startIndex, Count() - startIndex, match);
    }
    template <class Match>
    std::int32_t FindIndex(std::int32_t startIndex, std::int32_t count, Match match) const {
        return this->FindIndexIn(startIndex, count, Typed(match));
    }

    template <class Match>
    std::int32_t FindLastIndex(Match match) const {
        return FindLastIndex(Count() - 1, Count(), match);
    }
    template <class Match>
    std::int32_t FindLastIndex(std::int32_t startIndex, Match match) const {
        return FindLastIndex(startIndex, startIndex + 1, match);
    }
    template <class Match>
    std::int32_t FindLastIndex(std::int32_t startIndex, std::int32_t count, Match match) const {
        return this->FindLastIndexIn(startIndex, count, Typed(match));
    }

    template <class Action>
    void ForEach(Action action) const {
        for (const T& record : *this) std::invoke(action, record);
    }

    /// Copies that the caller owns.
    std::vector<const T*> ToList() const {
        return FindAll([](const T&) { return true; });
    }
    std::vector<const T*> ToArray() const { return ToList(); }
    /// Throws `ArgumentOutOfRangeException` for a range outside the list.
    std::vector<const T*> GetRange(std::int32_t index, std::int32_t count) const {
        std::vector<const T*> range;
        this->FindIndexIn(index, count, [&](const Document& record) {
            range.push_back(&static_cast<const T&>(record));
            return false;
        });
        return range;
    }
    template <class Converter>
    auto ConvertAll(Converter converter) const {
        std::vector<std::decay_t<std::invoke_result_t<Converter, const T&>>> converted;
        converted.reserve(size());
        for (const T& record : *this) converted.push_back(std::invoke(converter, record));
        return converted;
    }
    /// Writes every record from `arrayIndex` on; `array` must have room for them.
    template <class Array>
    void CopyTo(Array& array, std::size_t arrayIndex) const {
        if (arrayIndex > std::size(array) || std::size(array) - arrayIndex < size()) {
            throw ArgumentException("Destination array was not long enough.");
        }
        std::ranges::copy(ToList(), std::begin(array) + static_cast<std::ptrdiff_t>(arrayIndex));
    }

private:
    template <class Match>
    static auto Typed(Match& match) {
        return [&match](const Document& record) {
            return static_cast<bool>(std::invoke(match, static_cast<const T&>(record)));
        };
    }
};

/// A list of references: once the game data is loaded, simply the list of their targets.
template <class T>
class ReferenceList : public ReadOnlyList<T> {
public:
    using ReadOnlyList<T>::ReadOnlyList;

    static constexpr FieldKind Kind = FieldKind::ReferenceList;
    static const TypeInfo& DescribeType() { return detail::DescribeLink(Kind, SchemaIndexOf<T>); }
};

}  // namespace scorvex
