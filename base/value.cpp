#include "base/value.h"

#include <cmath>

#include <fmt/format.h>

#include "base/failures.h"
#include "base/number_text.h"
#include "base/wire_walk.h"

namespace scorvex {
namespace {

using ByteList = std::vector<std::uint8_t>;

[[noreturn]] void FailConversion(const Value& value, const TypeInfo& type) {
    const auto* record = value.If<AnyRecord>();
    throw InvalidCastException(fmt::format("Unable to convert a value of type '{}' to type '{}'.",
                                           record ? record->GetTable().TypeName() : EnumName(value.Kind()),
                                           type.TypeName()));
}

[[noreturn]] void FailRange(const TypeInfo& type) {
    throw OverflowException(fmt::format("The value is too large or too small for type '{}'.", type.TypeName()));
}

double ToDouble(const Value& value, const TypeInfo& type) {
    switch (value.Kind()) {
        case ValueKind::Bool: return value.Get<bool>() ? 1 : 0;
        case ValueKind::Int32: return value.Get<std::int32_t>();
        case ValueKind::Int64: return static_cast<double>(value.Get<std::int64_t>());
        case ValueKind::UInt64: return static_cast<double>(value.Get<std::uint64_t>());
        case ValueKind::Float: return value.Get<float>();
        case ValueKind::Double: return value.Get<double>();
        case ValueKind::String: return ParseNumber<double>(value.Get<std::string>());
        default: FailConversion(value, type);
    }
}

float ToFloat(const Value& value, const TypeInfo& type) {
    if (const auto* number = value.If<float>()) return *number;
    if (const auto* text = value.If<std::string>()) return ParseNumber<float>(*text);
    const double number = ToDouble(value, type);
    if (std::isfinite(number) && std::abs(number) > 0x1.fffffefffffffp127) FailRange(type);
    return static_cast<float>(number);
}

std::int64_t ToInt64(const Value& value, const TypeInfo& type) {
    switch (value.Kind()) {
        case ValueKind::Int32: return value.Get<std::int32_t>();
        case ValueKind::Int64: return value.Get<std::int64_t>();
        case ValueKind::UInt64:
            if (!std::in_range<std::int64_t>(value.Get<std::uint64_t>())) FailRange(type);
            return static_cast<std::int64_t>(value.Get<std::uint64_t>());
        case ValueKind::String: return ParseNumber<std::int64_t>(value.Get<std::string>());
        default: {
            const double number = std::nearbyint(ToDouble(value, type));
            if (!(number >= -0x1p63 && number < 0x1p63)) FailRange(type);
            return static_cast<std::int64_t>(number);
        }
    }
}

std::int64_t ToInteger(const Value& value, const IntegerInfo& type) {
    const auto* text = value.If<std::string>();
    const bool isWideUnsigned = type.Size == 8 && !type.IsSigned && !type.Names;
    if (isWideUnsigned && text) return static_cast<std::int64_t>(ParseNumber<std::uint64_t>(*text));
    if (const auto* bits = value.If<std::uint64_t>(); bits && isWideUnsigned) return static_cast<std::int64_t>(*bits);

    const auto number = text && type.Names ? type.Names->Parse(*text, LetterCase::Ignore) : ToInt64(value, type);
    if (!type.Fits(number) || (isWideUnsigned && number < 0)) FailRange(type);
    return number;
}

bool IsInteger(const Value& value) {
    const auto kind = value.Kind();
    return kind == ValueKind::Int32 || kind == ValueKind::Int64 || kind == ValueKind::UInt64;
}

/// What a peer's message may hold where an integer is declared: an integer, or a member's name where `takesNames`.
/// Nothing is rounded from a fraction or read from the text of a number.
std::int64_t ToExactInteger(const Value& value, const IntegerInfo& type, bool takesNames) {
    if (!IsInteger(value) && !(takesNames && type.Names && value.If<std::string>())) FailConversion(value, type);
    return ToInteger(value, type);
}

/// Stores untyped values in typed objects.
class Converter {
public:
    /// `exactness` holds integers to the form of a wire syntax; without it, numbers, texts and names all convert.
    explicit Converter(RecordClassChooser chooseClass, std::optional<wire::Exactness> exactness = {})
        : chooseClass_(chooseClass), exactness_(exactness) {}

    void Store(Ref target, const Value& value) const {
        const TypeInfo& type = *target.Type;
        const auto* text = value.If<std::string>();
        switch (type.Kind) {
            case TypeKind::Bool: target.Cast<bool>() = text ? ParseBoolean(*text) : ToDouble(value, type) != 0; break;
            case TypeKind::Integer:
            case TypeKind::Enum: {
                const auto& integer = type.As<IntegerInfo>();
                integer.Write(target.Address, exactness_ ? ToExactInteger(value, integer, exactness_->TakesNames)
                                                         : ToInteger(value, integer));
                break;
            }
            case TypeKind::Float: target.Cast<float>() = ToFloat(value, type); break;
            case TypeKind::Double: target.Cast<double>() = ToDouble(value, type); break;
            case TypeKind::String:
                if (value.Kind() >= ValueKind::List) FailConversion(value, type);
                target.Cast<std::string>() = value.ToString();
                break;
            case TypeKind::Bytes: target.Cast<ByteList>() = ToBytes(value); break;
            case TypeKind::TimeSpan:
                if (exactness_ && !value.If<TimeSpan>() && !IsInteger(value)) FailConversion(value, type);
                target.Cast<TimeSpan>() = value.If<TimeSpan>() ? value.Get<TimeSpan>()
                                          : text               ? TimeSpan::Parse(*text)
                                                               : TimeSpan{ToInt64(value, type)};
                break;
            case TypeKind::DateTime:
                if (!text && !value.If<DateTime>()) FailConversion(value, type);
                target.Cast<DateTime>() = text ? DateTime::Parse(*text) : value.Get<DateTime>();
                break;
            case TypeKind::Textual:
                if (!text) FailConversion(value, type);
                type.As<TextualInfo>().Parse(target.Address, *text);
                break;
            case TypeKind::Nullable: StoreContent(type.As<NullableInfo>(), target.Address, value); break;
            case TypeKind::List: StoreElements(type.As<ListInfo>(), target.Address, value); break;
            case TypeKind::Map: StoreEntries(type.As<MapInfo>(), target.Address, value); break;
            case TypeKind::Record: StoreRecord(target, value); break;
            case TypeKind::Untyped: target.Cast<Value>() = WithRecords(value); break;
            case TypeKind::Opaque: FailConversion(value, type);
        }
    }

private:
    static ByteList ToBytes(const Value& value) {
        if (const auto* bytes = value.If<ByteList>()) return *bytes;
        ByteList bytes;
        if (value.IsNull()) return bytes;
        for (const auto& element : value.Get<ValueList>()) bytes.push_back(element.To<std::uint8_t>());
        return bytes;
    }

    void StoreContent(const NullableInfo& type, void* holder, const Value& value) const {
        if (value.IsNull()) return type.Reset(holder);
        if (!type.IsPolymorphic) return Store(type.Emplace(holder), value);
        if (const auto* record = value.If<AnyRecord>()) return type.Adopt(holder, *record);

        const auto* members = value.If<ValueMap>();
        if (!members) FailConversion(value, type);
        const auto* declared = type.Content().Kind == TypeKind::Record ? &type.Content().As<RecordType>() : nullptr;
        const auto* chosen = ChooseClass(*members, declared);
        if (!chosen) FailConversion(value, type);
        type.Adopt(holder, MakeRecord(*chosen, *members));
    }

    void StoreElements(const ListInfo& type, void* list, const Value& value) const {
        const auto* elements = value.If<ValueList>();
        if (!elements && !value.IsNull()) FailConversion(value, type);
        type.Clear(list);
        if (!elements) return;
        for (const auto& element : *elements) type.Append(list, [&](Ref slot) { Store(slot, element); });
    }

    void StoreEntries(const MapInfo& type, void* map, const Value& value) const {
        const auto* entries = value.If<ValueMap>();
        if (!entries && !value.IsNull()) FailConversion(value, type);
        type.Clear(map);
        if (!entries) return;
        for (const auto& entry : *entries) {
            type.Insert(map, [&](Ref key, Ref slot) {
                // Every key has become a text, whatever it was.
                Converter(chooseClass_).Store(key, entry.first);
                Store(slot, entry.second);
            });
        }
    }

    void StoreRecord(Ref target, const Value& value) const {
        const auto& type = target.Type->As<RecordType>();
        if (const auto* record = value.If<AnyRecord>()) return DeepCopy(target, record->View());

        const auto* members = value.If<ValueMap>();
        if (!members) FailConversion(value, type);
        ChooseClass(*members, &type);  // only as a check: a record held by value is of its declared class
        Fill(type, target.Address, *members);
    }

    /// The class is checked before anything of it is made.
    const RecordType* ChooseClass(const ValueMap& members, const RecordType* declared) const {
        const auto* chosen = chooseClass_(members);
        if (chosen && declared && !chosen->IsA(*declared)) detail::FailCast(chosen, *declared);
        return chosen ? chosen : declared;
    }

    AnyRecord MakeRecord(const RecordType& type, const ValueMap& members) const {
        auto record = type.Create();
        Fill(type, record.View().Address, members);
        return record;
    }

    void Fill(const RecordType& type, void* record, const ValueMap& members) const {
        for (const auto& field : type.Fields()) {
            const auto* member = field.WireKey.empty() ? nullptr : members.Find(field.WireKey);
            if (member) Store(field.In(record), *member);
        }
        type.NotifyRead(record);
    }

    /// The value with each map that names a class turned into a record.
    Value WithRecords(const Value& value) const {
        if (const auto* members = value.If<ValueMap>()) {
            if (const auto* type = chooseClass_(*members)) return MakeRecord(*type, *members);
            ValueMap map;
            for (const auto& [key, member] : *members) map.Add(key, WithRecords(member));
            return map;
        }
        if (const auto* elements = value.If<ValueList>()) {
            ValueList list;
            for (const auto& element : *elements) list.push_back(WithRecords(element));
            return list;
        }
        return value;
    }

    RecordClassChooser chooseClass_;
    std::optional<wire::Exactness> exactness_;
};

const FieldInfo& FieldNamed(const TypeInfo& type, std::string_view name) {
    const auto* field = type.Kind == TypeKind::Record ? type.As<RecordType>().FindField(name) : nullptr;
    if (!field) throw KeyNotFoundException(fmt::format("Type '{}' has no field '{}'.", type.TypeName(), name));
    return *field;
}

}  // namespace

Value::Value(ValueList value) : content_(Shared<ValueList>(std::move(value))) {}

Value::Value(ValueMap value) : content_(Shared<ValueMap>(std::move(value))) {}

Value::Value(Shared<ValueList> value) {
    if (value) content_.emplace<Shared<ValueList>>(std::move(value));
}

Value::Value(Shared<ValueMap> value) {
    if (value) content_.emplace<Shared<ValueMap>>(std::move(value));
}

Value::Value(AnyRecord value) {
    if (value) content_.emplace<AnyRecord>(std::move(value));
}

Value Value::Of(ConstRef object) {
    if (!object) return {};

    const TypeInfo& type = *object.Type;
    switch (type.Kind) {
        case TypeKind::Bool: return object.Cast<bool>();
        case TypeKind::Integer:
        case TypeKind::Enum: {
            const auto& integer = type.As<IntegerInfo>();
            const auto number = integer.Read(object.Address);
            if (integer.Size == 8 && !integer.IsSigned && !integer.Names) return static_cast<std::uint64_t>(number);
            if (integer.Size < 8 && std::in_range<std::int32_t>(number)) return static_cast<std::int32_t>(number);
            return number;
        }
        case TypeKind::Float: return object.Cast<float>();
        case TypeKind::Double: return object.Cast<double>();
        case TypeKind::Bytes: return object.Cast<ByteList>();
        case TypeKind::TimeSpan: return object.Cast<TimeSpan>();
        case TypeKind::DateTime: return object.Cast<DateTime>();
        case TypeKind::Nullable: return Of(type.As<NullableInfo>().Peek(object.Address));
        case TypeKind::List: {
            ValueList list;
            type.As<ListInfo>().ForEach(object.Address, [&](ConstRef element) { list.push_back(Of(element)); });
            return list;
        }
        case TypeKind::Map: {
            ValueMap map;
            type.As<MapInfo>().ForEach(object.Address,
                                       [&](ConstRef key, ConstRef value) { map.Set(TextOf(key), Of(value)); });
            return map;
        }
        case TypeKind::Record: {
            auto copy = type.As<RecordType>().Create();
            DeepCopy(copy.View(), object);
            return copy;
        }
        case TypeKind::Untyped: return object.Cast<Value>().Clone();
        case TypeKind::String:
        case TypeKind::Textual:
        case TypeKind::Opaque: break;
    }
    return TextOf(object);
}

const Value* Value::Find(std::string_view key) const {
    const auto* map = If<ValueMap>();
    return map ? map->Find(key) : nullptr;
}

ConstRef Value::View() const {
    return std::visit(
        []<class T>(const T& content) -> ConstRef {
            if constexpr (std::is_same_v<T, std::monostate>) {
                return {};
            } else if constexpr (std::is_same_v<T, AnyRecord>) {
                return content.View();
            } else if constexpr (requires { typename T::element_type; }) {
                return RefTo(*content);
            } else {
                return RefTo(content);
            }
        },
        content_);
}

Value Value::Clone() const { return Of(View()); }

std::string Value::ToString() const { return TextOf(View()); }

bool Value::operator==(const Value& other) const { return ValuesEqual(View(), other.View()); }

void Value::FailCast() const {
    throw InvalidCastException(fmt::format("A value of type '{}' is not of the expected type.", EnumName(Kind())));
}

void Assign(Ref target, const Value& value) {
    Assign(target, value, [](const ValueMap&) -> const RecordType* { return nullptr; });
}

void Assign(Ref target, const Value& value, RecordClassChooser chooseClass) {
    Converter(chooseClass).Store(target, value);
}

void wire::AssignExactly(Ref target, const Value& value, RecordClassChooser chooseClass, Exactness exactness) {
    Converter(chooseClass, exactness).Store(target, value);
}

Value GetField(ConstRef record, std::string_view name) {
    return Value::Of(FieldNamed(*record.Type, name).In(record.Address));
}

void SetField(Ref record, std::string_view name, const Value& value) {
    Assign(FieldNamed(*record.Type, name).In(record.Address), value);
}

}  // namespace scorvex
