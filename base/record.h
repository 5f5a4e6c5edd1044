#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/for_each.h"
#include "base/type_info.h"

// A record is a plain struct with one table of its fields. Equality, hash, text form, copying, the wire form and
// access by name all come from walking that table.
//
//     struct PremiumActivatedEvent : IEvent {                       // in the header
//         std::int32_t DaysAdded = 0;
//         std::int32_t TotalDaysRemaining = 0;
//         static const RecordType& Table();
//     };
//     SCORVEX_RECORD(PremiumActivatedEvent, DaysAdded, TotalDaysRemaining)   // in the source file
//
// A class or marker that records derive from has a table too, and says `using Family = ItsOwnName;`. Its fields then
// come first in theirs, and they fit wherever it is declared. A class with virtual functions says
// SCORVEX_POLYMORPHIC_RECORD in place of declaring `Table()`, and its root declares `GetTable()` pure.

namespace scorvex {

struct FieldInfo {
    std::string_view Name;
    std::size_t Offset = 0;
    const TypeInfo& (*Type)() = nullptr;  // found late, since a record may hold its own kind
    std::string_view WireKey = Name;      // empty for a field that does not travel

    FieldInfo OnWire(std::string_view key) const { return {Name, Offset, Type, key}; }
    FieldInfo OffWire() const { return OnWire({}); }

    ConstRef In(const void* record) const { return {&Type(), static_cast<const char*>(record) + Offset}; }
    Ref In(void* record) const { return {&Type(), static_cast<char*>(record) + Offset}; }
};

class RecordType final : public TypeInfo {
public:
    explicit RecordType(std::string_view qualifiedName);

    /// The class name without its namespace.
    std::string_view Name() const { return name_; }

    /// The dotted name by which the server knows the class.
    const std::string& FullName() const { return fullName_; }

    /// The fields in order, those of the base first.
    std::span<const FieldInfo> Fields() const { return fields_; }
    const FieldInfo* FindField(std::string_view name) const;

    const RecordType* Base() const { return base_; }
    bool IsA(const RecordType& other) const;

    /// The part of class `target` of a record of this class, or null when it has none.
    void* Upcast(void* record, const RecordType& target) const;

    bool CanCreate() const { return create_ != nullptr; }

    /// A default record. Throws `InvalidOperationException` when the class is abstract or needs arguments.
    AnyRecord Create() const;

    /// Calls the record's `OnRead()`, if it has one, after a reader has filled in its fields.
    void NotifyRead(void* record) const {
        if (onRead_) onRead_(record);
    }

    /// What walking the table gives, for use by a record's own `ToString`, `==` and `GetHashCode`.
    std::string FieldsText(const void* record) const;
    bool FieldsEqual(const void* a, const void* b) const;
    std::int32_t FieldsHash(const void* record) const;

    /// The text form with a choice of fields.
    std::string FieldsText(const void* record, std::string_view title,
                           std::initializer_list<std::string_view> fields) const;

    bool IsComparedByIdentity() const { return comparedByIdentity_; }

    // Building the table. The last two are inherited.

    template <class T>
    static RecordType Of(std::string_view qualifiedName);

    template <class T, class Parent>
    RecordType&& DerivedFrom() && {
        // Only the distance between two addresses is taken; nothing is read.
        auto* derived = reinterpret_cast<T*>(alignof(T) << 12);
        const auto offset = reinterpret_cast<char*>(static_cast<Parent*>(derived)) - reinterpret_cast<char*>(derived);
        SetBase(Parent::Table(), static_cast<std::size_t>(offset));
        return std::move(*this);
    }

    RecordType&& With(std::initializer_list<FieldInfo> fields) &&;
    RecordType&& With(std::span<const FieldInfo> fields) &&;
    RecordType&& InNamespace(std::string_view wireNamespace) &&;

    /// A record equals only itself.
    RecordType&& ComparedByIdentity() &&;

    /// The text form names the type of a list or map in place of its elements.
    RecordType&& HidingElements() &&;

private:
    std::string FieldText(const void* record, const FieldInfo& field) const;
    void SetBase(const RecordType& base, std::size_t offset);

    std::string fullName_;
    std::vector<FieldInfo> fields_;
    const RecordType* base_ = nullptr;
    std::size_t baseOffset_ = 0;
    std::shared_ptr<void> (*create_)() = nullptr;
    void (*onRead_)(void*) = nullptr;
    bool comparedByIdentity_ = false;
    bool hidesElements_ = false;
};

namespace detail {

/// Keeps the machinery of a shared pointer from being instantiated once per record.
std::shared_ptr<void> Own(void* object, void (*destroy)(void*));

template <class T>
void Destroy(void* object) {
    delete static_cast<T*>(object);
}

[[noreturn]] void FailCast(const RecordType* actual, const TypeInfo& wanted);

}  // namespace detail

template <class T>
RecordType RecordType::Of(std::string_view qualifiedName) {
    RecordType type(qualifiedName);
    type.AdoptOperationsOf<T>();
    if constexpr (std::is_default_constructible_v<T>) {
        if constexpr (requires(T& record) { record.weak_from_this(); }) {
            type.create_ = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
        } else {
            type.create_ = [] { return detail::Own(new T(), detail::Destroy<T>); };
        }
    }
    if constexpr (requires(T& record) { record.OnRead(); }) {
        type.onRead_ = [](void* record) { static_cast<T*>(record)->OnRead(); };
    }
    if constexpr (requires { requires !std::is_same_v<typename T::Family, T>; }) {
        std::move(type).template DerivedFrom<T, typename T::Family>();
    }
    return type;
}

/// A shared record of any class, or none.
class AnyRecord {
public:
    AnyRecord() = default;
    AnyRecord(std::nullptr_t) {}
    AnyRecord(std::shared_ptr<void> record, const RecordType& table) : record_(std::move(record)), table_(&table) {}

    /// Holds a new record made from `record`.
    template <class T, class Plain = std::remove_cvref_t<T>>
        requires HasTable<Plain>
    AnyRecord(T&& record)
        : AnyRecord(detail::Own(new Plain(std::forward<T>(record)), detail::Destroy<Plain>), Plain::Table()) {}

    /// Shares what `record` holds.
    template <HasTable T>
    AnyRecord(const std::shared_ptr<T>& record) {
        if (record) Share(record, RefTo(*record));
    }

    template <HasTable T>
    AnyRecord(const Shared<T>& record) : AnyRecord(record.Pointer()) {}

    explicit operator bool() const { return record_ != nullptr; }

    /// The table of the record's actual class. Throws when there is no record.
    const RecordType& GetTable() const { return Dereference(table_); }
    Ref View() const { return {table_, record_.get()}; }

    /// The record as a `T`, which may be one of its bases; null when it is none.
    template <class T>
    T* As() const {
        return static_cast<T*>(As(T::Table()));
    }
    void* As(const RecordType& type) const { return table_ ? table_->Upcast(record_.get(), type) : nullptr; }

    template <class T>
    bool Is() const {
        return As<T>() != nullptr;
    }

    /// Throws `InvalidCastException` when the record is no `T`.
    template <class T>
    T& Get() const {
        if (auto* record = As<T>()) return *record;
        detail::FailCast(table_, T::Table());
    }

    /// Null when the record is no `T`.
    template <class T>
    std::shared_ptr<T> Share() const {
        auto* record = As<T>();
        return record ? std::shared_ptr<T>(record_, record) : nullptr;
    }
    const std::shared_ptr<void>& Pointer() const { return record_; }

    /// A record of the same class that shares nothing with this one.
    AnyRecord Clone() const;

    std::string ToString() const;
    std::int32_t GetHashCode() const;
    bool operator==(const AnyRecord& other) const;

    static const TypeInfo& DescribeType();

private:
    void Share(const std::shared_ptr<const void>& owner, ConstRef record);

    std::shared_ptr<void> record_;
    const RecordType* table_ = nullptr;
};

namespace detail {

class AnyRecordInfo final : public NullableInfo {
public:
    explicit AnyRecordInfo(const RecordType* family);
    const TypeInfo& Content() const override;
    ConstRef Peek(const void* holder) const override;
    void Reset(void* holder) const override;
    void Adopt(void* holder, const AnyRecord& record) const override;

private:
    const RecordType* family_;
};

}  // namespace detail

/// A shared record of any class that derives from the marker `Family`, or none.
template <class Family>
class AnyOf : public AnyRecord {
public:
    AnyOf() = default;
    AnyOf(std::nullptr_t) {}

    template <class T>
        requires std::is_base_of_v<Family, std::remove_cvref_t<T>>
    AnyOf(T&& record) : AnyRecord(std::forward<T>(record)) {}

    template <std::derived_from<Family> T>
    AnyOf(const std::shared_ptr<T>& record) : AnyRecord(record) {}

    template <std::derived_from<Family> T>
    AnyOf(const AnyOf<T>& record) : AnyRecord(record) {}

    /// Throws `InvalidCastException` for a record of another family.
    explicit AnyOf(const AnyRecord& record) : AnyRecord(record) {
        if (record) Get<Family>();
    }

    static const TypeInfo& DescribeType() {
        static const detail::AnyRecordInfo info(&Family::Table());
        return info;
    }
};

/// A copy that shares nothing with `record`, made through its table.
template <class T>
T DeepCopy(const T& record) {
    T copy{};
    DeepCopy(MutableRefTo(copy), RefTo(record));
    return copy;
}

}  // namespace scorvex

/// The table of a record with these fields.
#define SCORVEX_RECORD(T, ...) SCORVEX_TABLE(T, .With({SCORVEX_FIELDS(__VA_ARGS__)}))

/// The same for a record that travels, and that the server knows under `wireNamespace`.
#define SCORVEX_WIRE_RECORD(wireNamespace, T, ...) \
    SCORVEX_TABLE(T, .InNamespace(wireNamespace).With({SCORVEX_FIELDS(__VA_ARGS__)}))

/// A table spelled out with the building calls of `RecordType`; `Self` names the record:
///     SCORVEX_TABLE(Squad, .DerivedFrom<Self, Group>().With({SCORVEX_FIELD(Size).OnWire("n"), SCORVEX_FIELDS(A, B)}))
#define SCORVEX_TABLE(T, ...)                                                                       \
    const ::scorvex::RecordType& T::Table() {                                                       \
        using Self = T;                                                                             \
        static const ::scorvex::RecordType table = ::scorvex::RecordType::Of<Self>(#T) __VA_ARGS__; \
        return table;                                                                               \
    }

#define SCORVEX_FIELDS(...) SCORVEX_FOR_EACH(SCORVEX_FIELD, __VA_ARGS__)
#define SCORVEX_FIELD(name) \
    (::scorvex::FieldInfo{#name, offsetof(Self, name), &::scorvex::TypeOf<decltype(Self::name)>})

/// Declares the table inside a class with virtual functions.
#define SCORVEX_POLYMORPHIC_RECORD               \
    static const ::scorvex::RecordType& Table(); \
    const ::scorvex::RecordType& GetTable() const override { return Table(); }
