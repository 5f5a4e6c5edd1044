/*
 * Compares two formula values and turns one into text, with the static type deciding how a `Slot`
 * is read. Absent values are settled first, so the branches after that read a slot that holds
 * something. A boxed value recurses with the type kept in its box, and other objects go to the
 * operations that their type carries.
 */
#include "expression/type.h"

#include "base/enums.h"
#include "base/number_text.h"
#include "base/text.h"

namespace scorvex::expression {
namespace {

const Boxed& Unbox(Slot value) { return *static_cast<const Boxed*>(value.Object()); }

}  // namespace

bool SlotsEqual(const Type& type, Slot a, Slot b) {
    if (a.IsNull() || b.IsNull()) {
        return a.IsNull() == b.IsNull();
    }
    switch (type.Plain().Is) {
        case Kind::Float: return a.Float() == b.Float();
        case Kind::Double: return a.Double() == b.Double();
        case Kind::Text: return a.Text() == b.Text();
        case Kind::Any:
            // The types are compared first, so that both values are read as the same one. A boxed
            // int 1 and a boxed long 1 are therefore unequal.
            return Unbox(a).Content == Unbox(b).Content &&
                   SlotsEqual(*Unbox(a).Content, Unbox(a).Value, Unbox(b).Value);
        default: return a.Integer() == b.Integer() || (type.Equals && type.Equals(type, a.Object(), b.Object()));
    }
}

std::string SlotText(const Type& type, Slot value) {
    if (value.IsNull()) {
        return {};
    }
    switch (type.Is) {
        case Kind::Bool: return BooleanText(value.Bool());
        case Kind::Char: return ToUtf8(std::u16string(1, static_cast<char16_t>(value.Integer())));
        case Kind::UInt64: return NumberText(static_cast<std::uint64_t>(value.Integer()));
        case Kind::Float: return NumberText(value.Float());
        case Kind::Double: return NumberText(value.Double());
        case Kind::Text: return std::string(value.Text());
        case Kind::Any: return SlotText(*Unbox(value).Content, Unbox(value).Value);
        case Kind::Enum: return type.EnumNames->ToString(value.Integer());
        // A present optional uses the same slot as its plain value.
        case Kind::Optional: return SlotText(*type.Element, value);
        default:
            if (type.IsInteger()) {
                return NumberText(value.Integer());
            }
            return type.ToText ? type.ToText(type, value.Object()) : type.Name;
    }
}

}  // namespace scorvex::expression
