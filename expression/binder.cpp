/*
 * Compiles the syntax tree of a formula into typed steps that can be run many times without
 * looking at the tree's names or types again. BindRoot declares the owner and parameters as
 * variables, then Bind goes down the tree by node kind, and each node yields an Operand: a type
 * and the step that computes its value. Steps and the types made on the way belong to the
 * BoundExpression, while operands and steps refer to them by bare pointer. The binder carries
 * variables_ and isChecked_ along as scopes open and close. Type errors surface while binding, but
 * computed array lengths are tested when the steps run.
 */
#include "expression/binder.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/number_text.h"
#include "base/text.h"
#include "expression/renderer.h"
#include "expression/type_registry.h"

namespace scorvex::expression {
namespace {

constexpr std::size_t MaxArrayRank = 4;

/// What a value of an array type points at.
using Array = std::span<const Slot>;

const Array& AsArray(const void* object) { return *static_cast<const Array*>(object); }

// The slot points at a span kept in the scratch, not at the elements, so AsArray has to read it
// back as a span. The array is valid only as long as that scratch keeps it.
Slot KeepArray(Array elements, Scratch& scratch) { return Slot::OfObject(&scratch.Keep(elements)); }

Slot ReadScalar(const Type& type, const Value& value) {
    switch (type.Is) {
        case Kind::Bool: return ToSlot(value.To<bool>());
        case Kind::Float: return ToSlot(value.To<float>());
        case Kind::Double: return ToSlot(value.To<double>());
        case Kind::UInt64: return ToSlot(value.To<std::uint64_t>());
        case Kind::Enum: {
            // The name is parsed to a number, which is then brought to the kind that underlies the
            // enumeration. The last argument is off for UInt64, whose upper half arrives as
            // negative Int64: its largest value comes as -1, with the same bits.
            const Slot number = ToSlot(type.EnumNames->Parse(value.ToString()));
            return FindNumberConversion(Kind::Int64, type.Element->Is, type.Element->Is != Kind::UInt64)(number);
        }
        default:
            if (const auto* text = value.If<std::string>(); text && type.Is == Kind::Char) {
                // A char is one UTF-16 unit, so an empty text fails, and so does a single symbol
                // beyond the basic plane, which takes two units.
                const std::u16string units = ToUtf16(*text);
                return units.size() == 1 ? ToSlot(units[0]) : throw FormatException();
            }
            return FindNumberConversion(Kind::Int64, type.Is, true)(ToSlot(value.To<std::int64_t>()));
    }
}

/// The kind that a constant of type `object` has by its stored value.
Kind KindOf(const Value& value) {
    switch (value.Kind()) {
        case ValueKind::Bool: return Kind::Bool;
        case ValueKind::Int32: return Kind::Int32;
        case ValueKind::Int64: return Kind::Int64;
        case ValueKind::UInt64: return Kind::UInt64;
        case ValueKind::Float: return Kind::Float;
        case ValueKind::Double: return Kind::Double;
        default: return Kind::Text;
    }
}

/// A function that was stored or handed on could outlive the parameters it reads, or call itself.
void RefuseFunction(const SyntaxNode& node, const Type& type) {
    if (type.Is == Kind::Function) {
        node.Fail("A function can only be called; it cannot be stored, passed or returned.");
    }
}

}  // namespace

BoundExpression::BoundExpression(Value tree, Signature signature, const TypeRegistry& types)
    : tree_(std::move(tree)), signature_(std::move(signature)) {
    // The tree is read from the member, since the parameter has been moved from. Should binding
    // throw, the constructor does not finish, and no half-bound expression is left.
    Binder(*this, types).BindRoot(SyntaxNode(tree_));
}

std::string BoundExpression::ToString() const { return Render(tree_); }

Slot Binder::Lambda::Call(std::span<const Slot> arguments, Frame& frame) const {
    frame.Temporaries.Step();
    // The arguments go to places fixed when the lambda was bound, so a nested function reads its
    // outer function's parameters straight from the same frame. A function that called itself
    // would overwrite its own, which is one reason why functions cannot be stored or passed as
    // values.
    std::ranges::copy(arguments, frame.Locals + FirstLocal);
    return Body->Run(frame);
}

void Binder::BindRoot(const SyntaxNode& root) {
    Signature& signature = product_.signature_;
    if (signature.Owner) {
        variables_.push_back({"this", Emit(*signature.Owner, [](Frame& frame) { return frame.Owner; })});
    }
    // A tree that was packed from a whole function names the parameters itself.
    const bool isWholeFunction = root.Kind() == NodeKind::Lambda;
    const auto ownNames = isWholeFunction ? root.Arguments() : std::vector<SyntaxArgument>();
    if (isWholeFunction && ownNames.size() != signature.Parameters.size()) {
        throw InvalidCastException(fmt::format("The formula must take {} parameters.", signature.Parameters.size()));
    }
    for (std::size_t index = 0; index < signature.Parameters.size(); ++index) {
        const Parameter& parameter = signature.Parameters[index];
        // Names matter only while binding; the step reads by position, so callers must supply the
        // arguments in the order of the signature.
        variables_.push_back({isWholeFunction ? ownNames[index].Node.MemberName() : parameter.Name,
                              Emit(*parameter.Of, [index](Frame& frame) { return frame.Arguments[index]; })});
    }

    const Operand body = Bind(isWholeFunction ? root.Child("expression") : root);
    signature.Result = signature.Result ? signature.Result : body.Of;
    // TryCast also serves casts written in the formula, so an enumeration is held back here from
    // turning into another type unasked. Comparing the plain types lets it still become its own
    // nullable form. Addresses suffice, as a type is one shared object.
    const bool givesEnumeration = body.Plain().Is == Kind::Enum && &body.Plain() != &signature.Result->Plain();
    const auto result = givesEnumeration ? std::nullopt : TryCast(body, *signature.Result, false);
    if (!result) {
        throw InvalidCastException(
            fmt::format("The formula gives '{}' where '{}' is expected.", body.Of->Name, signature.Result->Name));
    }
    product_.root_ = result->Code;
}

Operand Binder::Bind(const SyntaxNode& node) {
    switch (const NodeKind kind = node.Kind()) {
        case NodeKind::Constant: return BindConstant(node);
        case NodeKind::PropertyOrField:
        case NodeKind::MemberResolve:
        case NodeKind::Parameter: return RequireValue(node, BindName(node));
        case NodeKind::Call: return BindCall(node);
        case NodeKind::Invoke: return BindInvoke(node);
        case NodeKind::Index: return BindIndex(node);
        case NodeKind::Group:
        case NodeKind::Enclose:
        case NodeKind::Quote: return BindScope(node, isChecked_);
        case NodeKind::CheckedScope: return BindScope(node, true);
        case NodeKind::UncheckedScope: return BindScope(node, false);
        case NodeKind::Lambda: return BindLambda(node, nullptr, nullptr);
        case NodeKind::TypeOf: return Literal(*types_.Find("Type"), Slot::OfObject(&Resolve(node, node.Type())));
        case NodeKind::Default: return BindDefault(node, Resolve(node, node.Type()));
        case NodeKind::Convert: return BindCast(node, isChecked_);
        case NodeKind::ConvertChecked: return BindCast(node, true);
        case NodeKind::TypeAs:
        case NodeKind::TypeIs: return BindTypeTest(node);
        case NodeKind::New: return BindNew(node);
        case NodeKind::NewArrayInit: return BindArray(node, Resolve(node, node.Type()), node.RequiredArguments());
        case NodeKind::NewArrayBounds: return BindArrayBounds(node);
        case NodeKind::MemberInit: return BindMemberInit(node);
        case NodeKind::ListInit: return BindListInit(node);
        case NodeKind::Condition: return BindCondition(node);
        case NodeKind::ArrayLength: return BindMember(node, {Bind(node.Child("expression"))}, "Length", {});
        case NodeKind::AndAlso: return BindLogical(node, false);
        case NodeKind::OrElse: return BindLogical(node, true);
        case NodeKind::Coalesce: return BindCoalesce(node);
        default: {
            // Kinds not listed above are taken to be operators, and the result of FindOperator is
            // used as found, so a new kind of another sort needs its own case. An operator is
            // checked if its scope is or if its kind says so itself.
            const OperatorSyntax& syntax = *FindOperator(kind);
            const bool isChecked = isChecked_ || kind == syntax.Checked;
            return syntax.IsUnary() ? BindUnary(node, syntax, isChecked) : BindBinary(node, syntax, isChecked);
        }
    }
}

Operand Binder::BindConstant(const SyntaxNode& node) {
    const Type& declared = Resolve(node, node.Type());
    const Value& value = node.Get("value");
    // A null declared as plain object gets the null kind, which leaves its type open; with another
    // nullable type declared, it keeps that type.
    if (value.IsNull() && declared.CanBeNull()) {
        return Literal(declared.Is == Kind::Any ? Of(Kind::Null) : declared, {});
    }
    const Type& type = declared.Is == Kind::Any ? Of(KindOf(value)) : declared;
    const auto constant = [&](auto content) {
        // The content moves into the step itself, so a slot that refers to it stays good for as
        // long as the step lives, over any number of runs.
        return Emit(type, [kept = std::move(content)](Frame&) { return ToSlot(kept); });
    };
    try {
        // Thrown inside the try, so that values of the wrong shape end in the same message, with
        // the node named, as those that fail to convert.
        if (value.IsNull() || value.If<ValueMap>() || value.If<ValueList>()) {
            throw InvalidCastException();
        }
        if (!type.Plain().CanBeNull()) {
            return Literal(type, ReadScalar(type.Plain(), value));
        }
        if (type.Is == Kind::Text) {
            return constant(value.ToString());
        }
        if (&type == types_.Find("TimeSpan")) {
            return constant(value.To<TimeSpan>());
        }
        if (&type == types_.Find("DateTime")) {
            return constant(value.To<DateTime>());
        }
        throw InvalidCastException();
    } catch (const Exception& failure) {
        node.Fail(fmt::format("'{}' is no value of type '{}': {}", value.ToString(), type.Name, failure.Message()));
    }
}

Operand Binder::BindScope(const SyntaxNode& node, bool isChecked) {
    // The setting holds for the inner expression and is then put back, so an unchecked part inside
    // a checked one does not change what follows it. Clearing PropagatesNull ends a
    // null-conditional chain at the bracket.
    const bool outer = std::exchange(isChecked_, isChecked);
    Operand inner = Bind(node.Child("expression"));
    isChecked_ = outer;
    inner.PropagatesNull = false;
    return inner;
}

Operand Binder::BindDefault(const SyntaxNode& node, const Type& type) {
    // A registered constructor without parameters comes first; types that have none start as null
    // where they allow it, and as zero otherwise.
    if (Choose(type, Member::ConstructorName, true, {})) {
        return BindRegistered(node, type, nullptr, Member::ConstructorName, {});
    }
    // Zero has the same bits in every kind of number.
    return Literal(type, type.CanBeNull() ? Slot() : Slot::OfInteger(0));
}

Operand Binder::BindCast(const SyntaxNode& node, bool isChecked) {
    const Type& type = Resolve(node, node.Type());
    const SyntaxNode inner = node.Child("expression");
    // A cast to a function type hands its parameter types down, so that a lambda inside need not
    // state its own.
    const Operand value = type.Is == Kind::Function ? BindFunction(inner, &type.Parameters, type.Element) : Bind(inner);
    auto cast = TryCast(value, type, isChecked);
    if (!cast) {
        node.Fail(fmt::format("'{}' cannot be converted to '{}'.", value.Of->Name, type.Name));
    }
    cast->PropagatesNull = false;
    return *cast;
}

Operand Binder::BindTypeTest(const SyntaxNode& node) {
    const Operand value = Convert(node, Bind(node.Child("expression")), Of(Kind::Any));
    const Type& wanted = Resolve(node, node.Type()).Plain();
    const auto match = [code = value.Code, &wanted](Frame& frame) {
        const Slot box = code->Run(frame);
        // The value was converted to object, so it is null or a box that names its type. The match
        // is on exactly that type, with no conversion between numbers: a boxed Int32 5 is no
        // Double. A null fails every 'is', even one for object.
        if (box.IsNull() || wanted.Is == Kind::Any) {
            return box;
        }
        const Boxed& boxed = FromSlot<Boxed>(box);
        return boxed.Content == &wanted ? boxed.Value : Slot();
    };
    if (node.Kind() == NodeKind::TypeAs) {
        return Emit(wanted.OrNull(), match);
    }
    return Emit(Of(Kind::Bool), [match](Frame& frame) { return Slot::OfBool(!match(frame).IsNull()); });
}

Operand Binder::BindCondition(const SyntaxNode& node) {
    const Step* test = Convert(node, Bind(node.Child("test")), Of(Kind::Bool)).Code;
    const Operand ifTrue = Bind(node.Child("ifTrue"));
    const Operand ifFalse = Bind(node.Child("ifFalse"));
    const Type* type = CommonType(ifTrue, ifFalse);
    if (!type) {
        node.Fail(fmt::format("'{}' and '{}' have no common type.", ifTrue.Of->Name, ifFalse.Of->Name));
    }
    const Step* yes = Convert(node, ifTrue, *type).Code;
    const Step* no = Convert(node, ifFalse, *type).Code;
    // Both branches were converted to the common type while binding, but a run evaluates just the
    // one chosen, so the other cannot fail.
    return Emit(*type, [=](Frame& frame) { return (test->Run(frame).Bool() ? yes : no)->Run(frame); });
}

const Type& Binder::CreatedType(const SyntaxNode& node) {
    const auto declaring = node.DeclaringType("method");
    return Resolve(node, declaring ? *declaring : node.Type());
}

Operand Binder::BindNew(const SyntaxNode& node) {
    const Type& type = CreatedType(node);
    const auto arguments = node.Arguments();
    // ArrayOf returns the same object for the same element type, so equal addresses mean a list
    // type made here and not a registered one. Such a list has no registered constructor and
    // becomes an empty array.
    if (arguments.empty() && type.Is == Kind::List && &type == &ArrayOf(node, *type.Element)) {
        return BindArray(node, *type.Element, {});
    }
    if (arguments.empty() && !type.Plain().CanBeNull()) {
        return BindDefault(node, type);
    }
    return BindRegistered(node, type, nullptr, Member::ConstructorName, arguments);
}

Operand Binder::BindMemberInit(const SyntaxNode& node) {
    if (const auto bindings = node.RequiredArguments("bindings"); !bindings.empty()) {
        node.Fail(fmt::format("Formulas only read; they cannot set '{}'.", bindings[0].Node.ReferencedName("member")));
    }
    return BindNew(node.Child("new"));
}

Operand Binder::BindListInit(const SyntaxNode& node) {
    const SyntaxNode creation = node.Child("new");
    const Type& type = CreatedType(creation);
    // Elements are laid out as an array, with no list object to call, so 'Add' is matched by name
    // and other ways to fill a list are refused.
    if (type.Is != Kind::List || !creation.Arguments().empty()) {
        node.Fail(fmt::format("Only a new, empty list takes elements; this is '{}'.", type.Name));
    }
    std::vector<SyntaxArgument> items;
    for (const auto& initializer : node.RequiredArguments("initializers")) {
        const auto arguments = initializer.Node.Arguments();
        if (initializer.Node.ReferencedName("method") != "Add" || arguments.size() != 1) {
            node.Fail("A list is filled through 'Add', one element at a time.");
        }
        items.push_back(arguments.front());
    }
    return BindArray(node, *type.Element, items);
}

Operand Binder::BindArray(const SyntaxNode& node, const Type& element, const std::vector<SyntaxArgument>& items) {
    if (std::ssize(items) > MaxArrayLength) {
        node.Fail(fmt::format("An array has at most {} elements.", MaxArrayLength));
    }
    const Type& type = ArrayOf(node, element);
    std::vector<const Step*> codes;
    for (const auto& item : items) {
        codes.push_back(Convert(item.Node, Bind(item.Node), element).Code);
    }
    return Emit(type, [codes = std::move(codes)](Frame& frame) {
        // The slots are taken before the elements are computed, and those may take slots of their
        // own, so NewSlots must leave earlier ones in place. Each run makes a new array.
        const auto elements = frame.Temporaries.NewSlots(codes.size());
        std::ranges::transform(codes, elements.begin(), [&](const Step* code) { return code->Run(frame); });
        return KeepArray(elements, frame.Temporaries);
    });
}

/// Several lengths give arrays of arrays. Nothing can change an element, so the rows are all one row.
Operand Binder::BindArrayBounds(const SyntaxNode& node) {
    const auto lengths = node.Arguments();
    if (lengths.empty() || lengths.size() > MaxArrayRank) {
        node.Fail(fmt::format("The 'arguments' of a new array are 1 to {} lengths.", MaxArrayRank));
    }
    // Built from the inside out, starting with the default element. For lengths 2 and 3 of an
    // integer type, the 3 first gives a row of three zeros, then the 2 gives an array whose two
    // slots both point at that row. The row is computed once per array, even when the outer length
    // is 0.
    Operand array = BindDefault(node, Resolve(node, node.Type()));
    for (auto bound = lengths.rbegin(); bound != lengths.rend(); ++bound) {
        const Step* length = Convert(bound->Node, Bind(bound->Node), Of(Kind::Int64)).Code;
        array = Emit(ArrayOf(node, *array.Of), [length, element = array.Code](Frame& frame) {
            const std::int64_t count = length->Run(frame).Integer();
            // A length can be computed, so it is tested on each run, before the cast would turn a
            // negative count into a huge one.
            if (count < 0 || count > MaxArrayLength) {
                throw ArgumentOutOfRangeException("length",
                                                  fmt::format("An array has 0 to {} elements.", MaxArrayLength));
            }
            const auto elements = frame.Temporaries.NewSlots(static_cast<std::size_t>(count));
            std::ranges::fill(elements, element->Run(frame));
            return KeepArray(elements, frame.Temporaries);
        });
    }
    return array;
}

/// Binds something that must be a function. A lambda takes the types that it does not state from where it stands.
Operand Binder::BindFunction(const SyntaxNode& node, const Types* parameters, const Type* result) {
    const NodeKind kind = node.Kind();
    if (kind == NodeKind::Group || kind == NodeKind::Enclose || kind == NodeKind::Quote) {
        // Brackets are looked through here, as Bind would reach the lambda without the expected
        // types and its untyped parameters would fail.
        return BindFunction(node.Child("expression"), parameters, result);
    }
    const Operand function = kind == NodeKind::Lambda ? BindLambda(node, parameters, result) : Bind(node);
    if (function.Of->Is != Kind::Function) {
        node.Fail(fmt::format("'{}' is not a function.", function.Of->Name));
    }
    return function;
}

Operand Binder::BindLambda(const SyntaxNode& node, const Types* parameters, const Type* result) {
    if (node.Find("type")) {
        const Type& declared = Resolve(node, node.Type());
        if (declared.Is != Kind::Function) {
            node.Fail(fmt::format("'{}' is not a function type.", declared.Name));
        }
        parameters = &declared.Parameters;
        result = declared.Element;
    }
    const auto names = node.Arguments();
    if (parameters && parameters->size() != names.size()) {
        node.Fail(fmt::format("The function must take {} parameters.", parameters->size()));
    }

    // Each lambda gets a range of locals of its own, which is not given back. If an outer one with
    // two parameters takes 0 and 1, one nested in it takes 2. The count must grow before the body
    // is bound, or both would start at the same place.
    const std::size_t firstLocal = product_.localCount_;
    product_.localCount_ += names.size();
    Types types;
    for (const auto& [key, name] : names) {
        const std::size_t index = types.size();
        if (!parameters && !name.Find("type")) {
            name.Fail(fmt::format("The type of '{}' cannot be told from here.", name.MemberName()));
        }
        types.push_back(name.Find("type") ? &Resolve(name, name.Type()) : (*parameters)[index]);
        const auto read = [local = firstLocal + index](Frame& frame) { return frame.Locals[local]; };
        variables_.push_back({name.MemberName(), Emit(*types.back(), read)});
    }
    Operand body = Bind(node.Child("expression"));
    // Nested lambdas have removed their names by now, so the last ones are this lambda's, and they
    // go out of scope here.
    variables_.resize(variables_.size() - names.size());

    body = result ? Convert(node, body, *result) : body;
    // The slot points at the Lambda inside the step, so a function value is valid as long as the
    // bound expression that owns the step.
    return Emit(FunctionOf(node, types, *body.Of),
                [lambda = Lambda{firstLocal, body.Code}](Frame&) { return Slot::OfObject(&lambda); });
}

// Type arguments are resolved first, from the inside out, and a registered type is found only by a
// name without any. In Func the last argument is the result: Func<int, bool> takes one parameter,
// and Func<bool> takes none.
const Type& Binder::Resolve(const SyntaxNode& node, const TypeReference& reference) {
    const std::string_view name = reference.Name;
    Types arguments;
    for (const TypeReference& argument : reference.Arguments) {
        arguments.push_back(&Resolve(node, argument));
    }
    if (const Type* named = arguments.empty() ? types_.Find(name) : nullptr) {
        return *named;
    }
    if (name == "Func" && !arguments.empty()) {
        return FunctionOf(node, {arguments.begin(), arguments.end() - 1}, *arguments.back());
    }
    if (arguments.size() == 1) {
        if (name == "Array" || name == "List") {
            return ArrayOf(node, *arguments[0]);
        }
        if (name == "Nullable" || (name == "Expression" && arguments[0]->Is == Kind::Function)) {
            return arguments[0]->OrNull();
        }
    }
    node.Fail(fmt::format("Unknown type '{}'.", name));
}

const Type& Binder::ArrayOf(const SyntaxNode& node, const Type& element) {
    RefuseFunction(node, element);
    Type array{.Is = Kind::List, .Name = element.Name + "[]", .Element = &element};
    array.Count = [](const Type&, const void* list) { return AsArray(list).size(); };
    array.Walk = [](const Type&, const void* list, Scratch&, Type::Visitor visit) {
        // The walk ends as soon as the visitor returns false, so a search need not go through the
        // whole list.
        for (const Slot item : AsArray(list)) {
            if (!visit({}, item)) {
                return;
            }
        }
    };
    return Intern(std::move(array));
}

const Type& Binder::FunctionOf(const SyntaxNode& node, const Types& parameters, const Type& result) {
    if (parameters.size() > Member::MaxParameters) {
        node.Fail(fmt::format("A function takes at most {} parameters.", Member::MaxParameters));
    }
    std::string name = "Func<";
    for (const Type* parameter : parameters) {
        RefuseFunction(node, *parameter);
        name += parameter->Name + ", ";
    }
    RefuseFunction(node, result);
    return Intern(
        {.Is = Kind::Function, .Name = name + result.Name + ">", .Element = &result, .Parameters = parameters});
}

// Hands back the known type when kind, element and parameters are the same, so types can be
// compared by address throughout the binder. Elements and parameters are compared by address too,
// which works because they have been through here or the registry. References to these types are
// kept, so ownTypes_ must not move its elements as it grows.
const Type& Binder::Intern(Type type) {
    for (const Type& known : product_.ownTypes_) {
        if (known.Is == type.Is && known.Element == type.Element && known.Parameters == type.Parameters) {
            return known;
        }
    }
    return product_.ownTypes_.emplace_back(std::move(type));
}

const Type& Binder::Of(Kind kind) const { return types_.Of(kind); }

Operand Binder::Literal(const Type& type, Slot value) {
    Operand literal = Emit(type, [value](Frame&) { return value; });
    // Stored beside the step as well, so that code which binds a parent node can see the value
    // without running anything.
    literal.Constant = value;
    return literal;
}

Operand Binder::Keep(const Type& type, Step* step) {
    // Ownership is taken before the list grows, so the step is freed if that throws. The list may
    // move its pointers, but the step stays where the operand points.
    std::unique_ptr<Step> owned(step);
    product_.steps_.push_back(std::move(owned));
    return {&type, step};
}

}  // namespace scorvex::expression
