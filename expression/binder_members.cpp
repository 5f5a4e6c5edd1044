/*
 * Resolves names, member accesses, calls and indexing, and emits the steps that perform them. What
 * stands before a dot is bound to a Target first, because a name may prove to be a value, a type
 * or a namespace; BindMember then picks between enumeration names, built-in members and members
 * registered on the type. Registered calls go through BindRegistered, which binds the arguments
 * and lets Choose select an overload and put the arguments in parameter order. Reads from a value
 * go mostly through OnTarget, the place where an absent target either throws or yields null after
 * `?.`. Collection lookups share FindElement, which walks the elements in order.
 */
#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "base/text.h"
#include "expression/binder.h"
#include "expression/type_registry.h"

namespace scorvex::expression {
namespace {

constexpr std::string_view IndexerName = "Item";

/// Room for a target and its arguments.
using CallSlots = std::array<Slot, Member::MaxParameters + 1>;

// Runs the steps in the order of the vector, which for a registered member is parameter order and
// not the order in which named arguments were written. The caller has to provide a slot for each
// step.
void RunAll(const std::vector<const Step*>& arguments, Slot* slots, Frame& frame) {
    for (const Step* argument : arguments) {
        *slots++ = argument->Run(frame);
    }
}

// Looks at the name only, not at parameters. That lets BindRegistered tell an unknown member from
// one whose arguments do not fit, and lets a registered name take precedence over a built-in one.
bool HasMember(const Type& type, std::string_view name, bool isStatic) {
    return std::ranges::any_of(
        type.Members, [&](const Member& member) { return member.IsStatic == isStatic && member.Name == name; });
}

[[noreturn]] void FailAbsentTarget(const std::string& name) {
    throw NullReferenceException(fmt::format("'{}' was asked of an absent value.", name));
}

/// The first element for which `matches(key, element)` holds.
template <class Matches>
std::optional<Slot> FindElement(const Type& type, Slot collection, Frame& frame, Matches matches) {
    // Being optional, it tells a missing element apart from an element that was found and is
    // itself null.
    std::optional<Slot> found;
    type.Walk(type, collection.Object(), frame.Temporaries, [&](Slot key, Slot element) {
        frame.Temporaries.Step();
        if (matches(key, element)) {
            found = element;
        }
        // The walk goes on while the callback returns true, so it ends right after the first
        // match.
        return !found;
    });
    return found;
}

/// What a member is looked up on: past a `?.`, an optional counts as what it holds.
const Type& TypeOfTarget(const Operand& target) { return target.PropagatesNull ? target.Plain() : *target.Of; }

}  // namespace

/// Emits `read(value, frame)` for a target that is there. An absent one fails, or gives null after a `?.`.
template <class Read>
Operand Binder::OnTarget(const Operand& target, std::string_view name, const Type& result, Read read) {
    if (!target.PropagatesNull) {
        // The name is copied because the step can run long after the text behind the view has
        // gone.
        return Emit(result, [code = target.Code, read = std::move(read), what = std::string(name)](Frame& frame) {
            const Slot value = code->Run(frame);
            if (value.IsNull()) {
                FailAbsentTarget(what);
            }
            return read(value, frame);
        });
    }
    // The result becomes nullable and carries the flag on, so one `?.` covers the rest of the
    // chain: in `a?.B.C`, a null `a` makes `B` null, and reading `C` from that gives null too
    // instead of failing.
    Operand operand = Emit(result.OrNull(), [code = target.Code, read = std::move(read)](Frame& frame) {
        const Slot value = code->Run(frame);
        return value.IsNull() ? value : read(value, frame);
    });
    operand.PropagatesNull = true;
    return operand;
}

Binder::Target Binder::BindTarget(const SyntaxNode& node) {
    if (const auto reference = node.AsTypeReference()) {
        return {.Named = &Resolve(node, *reference)};
    }
    // Only a name can turn out to be a type or a namespace; other nodes have to bind to a value.
    return node.IsName() ? BindName(node) : Target{Bind(node)};
}

/// What a member access or a call applies to: the node before the dot or, without one, the type that the member
/// reference under `referenceKey` declares.
std::optional<Binder::Target> Binder::BindQualifier(const SyntaxNode& node, std::string_view referenceKey) {
    if (const auto qualifier = node.FindChild("expression")) {
        Target target = BindTarget(*qualifier);
        // The flag is added to a value only, as a type before the dot cannot be absent.
        if (target.Value && node.UsesNullPropagation()) {
            target.Value->PropagatesNull = true;
        }
        return target;
    }
    const auto declaring = node.DeclaringType(referenceKey);
    // An empty result tells callers that the name stands alone, with nothing before it.
    return declaring ? std::optional(Target{.Named = &Resolve(node, *declaring)}) : std::nullopt;
}

Binder::Target Binder::BindName(const SyntaxNode& node) {
    std::string_view name = node.MemberName();
    // A parameter node is looked up as a bare name at once, without asking for a qualifier.
    const auto target = node.Kind() == NodeKind::Parameter ? std::nullopt : BindQualifier(node, "member");
    if (!target) {
        return BindBareName(node, name);
    }
    if (!target->Value && !target->Named) {
        // After a namespace only the last part of the name is looked up. If it is not a type,
        // Named stays null and the result counts as a namespace again, so nested namespaces can be
        // passed one by one; an unknown name surfaces when a value or member is asked of it.
        return {.Named = types_.Find(name)};
    }
    if (node.Find("member")) {
        const std::string_view referenced = node.ReferencedName("member");
        const Type& type = target->Value ? TypeOfTarget(*target->Value) : *target->Named;
        // The member reference may name the member differently from the node. Its name is used
        // only if the type has such a member, static or not as the target requires; otherwise the
        // node's own name stands.
        name = HasMember(type, referenced, !target->Value) ? referenced : name;
    }
    return {BindMember(node, *target, name, {})};
}

Binder::Target Binder::BindBareName(const SyntaxNode& node, std::string_view name) {
    // The literals come first, then variables, then types, so a variable called `null` or `true`
    // could not be reached by name.
    if (name == "null") {
        return {Literal(Of(Kind::Null), {})};
    }
    if (name == "true" || name == "false") {
        return {Literal(Of(Kind::Bool), Slot::OfBool(name == "true"))};
    }
    // Searching backwards finds the innermost variable when names are nested.
    const auto variable = std::ranges::find(variables_.rbegin(), variables_.rend(), name, &Variable::Name);
    if (variable != variables_.rend()) {
        return {variable->Value};
    }
    const Type* type = types_.Find(name);
    if (!type && !types_.IsNamespace(name)) {
        node.Fail(fmt::format("Unknown name '{}'.", name));
    }
    // Named is null for a namespace, which BindName recognizes by the lack of both value and type.
    return {.Named = type};
}

Operand Binder::RequireValue(const SyntaxNode& node, const Target& target) {
    if (!target.Value) {
        node.Fail(target.Named ? fmt::format("'{}' is a type, not a value.", target.Named->Name)
                               : std::string("The name is neither a value nor a known type."));
    }
    return *target.Value;
}

Operand Binder::BindCall(const SyntaxNode& node) {
    const std::string_view name = node.ReferencedName("method");
    const auto target = BindQualifier(node, "method");
    return BindMember(node, target ? *target : BindTarget(node.Child("expression")), name, node.Arguments());
}

Operand Binder::BindInvoke(const SyntaxNode& node) {
    const SyntaxNode callee = node.Child("expression");
    // A callee with something before its name, as in `a.B(x)`, is a member call. Anything else is
    // an expression that yields a function, such as a variable holding a lambda.
    if (const auto target = callee.IsName() ? BindQualifier(callee, "member") : std::nullopt) {
        return BindMember(callee, *target, callee.MemberName(), node.Arguments());
    }
    // The arguments are bound before the callee, so that their types can be offered to a lambda as
    // its parameter types.
    const auto arguments = BindArguments(node.Arguments());
    Types given;
    for (const Argument& argument : arguments) {
        given.push_back(argument.Value.Of);
    }
    const Operand function = BindFunction(callee, &given, nullptr);
    const Types& parameters = function.Of->Parameters;
    // Must come before the conversions, which index the parameters by argument position.
    if (parameters.size() != arguments.size()) {
        node.Fail(fmt::format("The function takes {} arguments.", parameters.size()));
    }
    std::vector<const Step*> codes;
    for (const Argument& argument : arguments) {
        // The size of `codes` before the push is the index of the current argument, and so picks
        // the matching parameter.
        codes.push_back(Convert(node, argument.Value, *parameters[codes.size()]).Code);
    }
    return CallFunction(function, std::move(codes));
}

Operand Binder::CallFunction(const Operand& function, std::vector<const Step*> arguments) {
    // Built from type and step alone, which drops the `?.` flag: calling an absent function throws
    // and does not quietly give null. For a function type, Element is the result type.
    const Operand callee{function.Of, function.Code};
    return OnTarget(callee, "()", *function.Of->Element, [codes = std::move(arguments)](Slot lambda, Frame& frame) {
        CallSlots slots;
        RunAll(codes, slots.data(), frame);
        return FromSlot<Lambda>(lambda).Call({slots.data(), codes.size()}, frame);
    });
}

Operand Binder::BindIndex(const SyntaxNode& node) {
    Operand target = Bind(node.Child("expression"));
    // Uses `|=` so that a flag set earlier in the chain survives an index without a `?` of its
    // own.
    target.PropagatesNull |= node.UsesNullPropagation();
    const auto indices = node.RequiredArguments();
    // A registered indexer takes precedence over walking the elements. An empty index list also
    // goes this way, where the lookup by argument count reports it if nothing fits.
    if (!target.Of->Walk || HasMember(*target.Of, IndexerName, false) || indices.empty()) {
        return BindRegistered(node, TypeOfTarget(target), &target, IndexerName, indices);
    }
    // Several indices descend one level each: `grid[1, 2]` is bound as `grid[1][2]`, so the
    // element of every step but the last must itself have elements.
    for (const auto& index : indices) {
        target = BindElement(node, target, Bind(index.Node));
    }
    return target;
}

Operand Binder::BindElement(const SyntaxNode& node, const Operand& collection, const Operand& index) {
    const Type& type = *collection.Of;
    if (!type.Walk) {
        node.Fail(fmt::format("'{}' has no elements.", type.Name));
    }
    // A keyed collection wants its key type. Others take a 64-bit position, to which an int index
    // converts without a cast.
    const Step* code = Convert(node, index, type.Key ? *type.Key : Of(Kind::Int64)).Code;
    return OnTarget(collection, "[]", *type.Element, [&type, code](Slot value, Frame& frame) {
        // The index is evaluated once, after the collection and before the walk.
        const Slot wanted = code->Run(frame);
        std::int64_t position = 0;
        const auto found = FindElement(type, value, frame, [&](Slot key, Slot) {
            // Without keys, elements are counted as they pass: for index 2 the comparisons are 0,
            // 1 and 2, and the third element is returned. A negative index equals no position and
            // ends in IndexOutOfRangeException. The time taken grows with the position, as the
            // walk starts from the front.
            return type.Key ? SlotsEqual(*type.Key, key, wanted) : position++ == wanted.Integer();
        });
        if (!found) {
            type.Key ? throw KeyNotFoundException() : throw IndexOutOfRangeException();
        }
        return *found;
    });
}

/// A property is a method without arguments, so either may be written with or without parentheses.
Operand Binder::BindMember(const SyntaxNode& node, const Target& target, std::string_view name,
                           const std::vector<SyntaxArgument>& arguments) {
    if (const Type* type = target.Named) {
        // Enumeration names are tried before static members and become literals, so later
        // conversions can treat them as constants. With arguments present, the name is taken as a
        // method.
        if (const EnumMember* member = type->EnumNames && arguments.empty() ? type->EnumNames->Find(name) : nullptr) {
            return Literal(*type, Slot::OfInteger(member->Number));
        }
        return BindRegistered(node, *type, nullptr, name, arguments);
    }
    const Operand value = RequireValue(node, target);
    const Type& type = TypeOfTarget(value);
    // A registered member hides a built-in one of the same name even when its parameters differ,
    // since only the name is compared. Collection members are tried before the common ones, and
    // whatever neither knows falls through to BindRegistered, which reports it.
    if (!HasMember(type, name, false)) {
        if (const auto member = type.Walk ? TryCollectionMember(node, value, name, arguments) : std::nullopt) {
            return *member;
        }
        if (const auto member = TryCommonMember(node, value, name, arguments)) {
            return *member;
        }
    }
    return BindRegistered(node, type, &value, name, arguments);
}

Operand Binder::BindRegistered(const SyntaxNode& node, const Type& type, const Operand* target, std::string_view name,
                               const std::vector<SyntaxArgument>& arguments) {
    const bool isConstructor = name == Member::ConstructorName;
    const auto values = BindArguments(arguments);
    // With no target, only static members are considered; constructors are found this way too,
    // under ConstructorName.
    auto overload = Choose(type, name, !target, values);
    if (!overload) {
        const std::string what = isConstructor ? "constructor" : fmt::format("member '{}'", name);
        // Separates a name that the type lacks from one that exists but rejects these arguments,
        // in which case the message lists the argument types.
        if (!HasMember(type, name, !target)) {
            node.Fail(fmt::format("'{}' has no {}.", type.Name, what));
        }
        const auto given = Join(", ", values, [](const Argument& argument) { return argument.Value.Of->Name; });
        node.Fail(fmt::format("'{}' has no {} that takes ({}).", type.Name, what, given));
    }

    const Member& member = *overload->Chosen;
    if (!target) {
        return Emit(*member.Result, [&member, codes = std::move(overload->Arguments)](Frame& frame) {
            CallSlots slots;
            RunAll(codes, slots.data(), frame);
            return member.Call(member, slots.data(), frame.Temporaries);
        });
    }
    // Without arguments, the target slot itself serves as the one-element argument array, so no
    // CallSlots are needed.
    if (values.empty()) {
        return OnTarget(*target, name, *member.Result,
                        [&member](Slot value, Frame& frame) { return member.Call(member, &value, frame.Temporaries); });
    }
    return OnTarget(*target, name, *member.Result,
                    [&member, codes = std::move(overload->Arguments)](Slot value, Frame& frame) {
                        // Slot 0 is the target and the arguments follow from slot 1, which is the
                        // room the extra element of CallSlots is for.
                        CallSlots slots{value};
                        RunAll(codes, slots.data() + 1, frame);
                        return member.Call(member, slots.data(), frame.Temporaries);
                    });
}

/// The members that every value, every optional and every enumeration has.
std::optional<Operand> Binder::TryCommonMember(const SyntaxNode& node, const Operand& target, std::string_view name,
                                               const std::vector<SyntaxArgument>& arguments) {
    const Type& type = TypeOfTarget(target);
    const Step* code = target.Code;
    if (arguments.empty()) {
        if (name == "ToString") {
            const auto text = [&type](Slot value, Frame& frame) {
                return frame.Temporaries.KeepText(SlotText(type, value));
            };
            // An absent optional is formatted like any other value, so this avoids OnTarget, which
            // would throw. After a `?.` the type seen here is the plain one, and null is passed on
            // instead.
            if (type.Is == Kind::Optional) {
                return Emit(Of(Kind::Text), [=](Frame& frame) { return text(code->Run(frame), frame); });
            }
            return OnTarget(target, name, Of(Kind::Text), text);
        }
        // Emitted directly because absence is the answer and not an error. The result is a plain
        // bool even after a `?.`.
        if (name == "HasValue" && target.Of->CanBeNull()) {
            return Emit(Of(Kind::Bool), [code](Frame& frame) { return Slot::OfBool(!code->Run(frame).IsNull()); });
        }
        if (name == "Value" && target.Of->CanBeNull()) {
            // After a `?.`, reading `Value` changes nothing, as the flag already makes later reads
            // null when the target is. Otherwise an empty value throws.
            return target.PropagatesNull ? target : RequirePresent(target, target.Plain());
        }
    }
    if (name == "GetValueOrDefault" && target.IsOptional() && arguments.size() <= 1) {
        const Operand given = arguments.empty() ? BindDefault(node, target.Plain()) : Bind(arguments[0].Node);
        // The fallback is run only if the value is absent: an empty `int?` with
        // `GetValueOrDefault(7)` gives 7, and one holding 3 gives 3 without evaluating the
        // argument.
        return Emit(target.Plain(), [code, fallback = Convert(node, given, target.Plain()).Code](Frame& frame) {
            const Slot value = code->Run(frame);
            return value.IsNull() ? fallback->Run(frame) : value;
        });
    }
    if (arguments.size() != 1) {
        return std::nullopt;
    }
    if (name == "Equals") {
        // Converting to the nullable form allows a comparison with null, while an argument of an
        // unrelated type is rejected during binding.
        const Step* other = Convert(node, Bind(arguments[0].Node), type.OrNull()).Code;
        return OnTarget(target, name, Of(Kind::Bool), [&type, other](Slot value, Frame& frame) {
            return Slot::OfBool(SlotsEqual(type, value, other->Run(frame)));
        });
    }
    if (name == "HasFlag" && type.Is == Kind::Enum) {
        const Step* flags = Convert(node, Bind(arguments[0].Node), type).Code;
        return OnTarget(target, name, Of(Kind::Bool), [flags](Slot value, Frame& frame) {
            const std::int64_t wanted = flags->Run(frame).Integer();
            // Every wanted bit must be set: 7 has flag 6 because 7 & 6 is 6, but 5 does not
            // because 5 & 6 is 4. A wanted value of 0 is contained in any value.
            return Slot::OfBool((value.Integer() & wanted) == wanted);
        });
    }
    return std::nullopt;
}

std::optional<Operand> Binder::TryCollectionMember(const SyntaxNode& node, const Operand& target, std::string_view name,
                                                   const std::vector<SyntaxArgument>& arguments) {
    const Type& type = *target.Of;
    // Without arguments these need no walk: the count comes from the type, and `Any` merely asks
    // whether it is above zero.
    if (arguments.empty() && (name == "Count" || name == "Length" || name == "Any")) {
        const bool counts = name != "Any";
        return OnTarget(target, name, Of(counts ? Kind::Int32 : Kind::Bool), [&type, counts](Slot value, Frame&) {
            const auto count = static_cast<std::int32_t>(type.Count(type, value.Object()));
            return counts ? Slot::OfInteger(count) : Slot::OfBool(count > 0);
        });
    }
    if (arguments.size() != 1) {
        return std::nullopt;
    }
    // Each sort of collection answers to one name: `ContainsKey` compares keys, `Contains`
    // compares elements. `Contains` on a keyed collection is not handled here.
    if (name == (type.Key ? "ContainsKey" : "Contains")) {
        const Type& sought = type.Key ? *type.Key : *type.Element;
        const Step* code = Convert(node, Bind(arguments[0].Node), sought).Code;
        return OnTarget(target, name, Of(Kind::Bool), [&type, &sought, code](Slot value, Frame& frame) {
            // Run once before the walk, so the sought value is not computed anew for each element.
            const Slot wanted = code->Run(frame);
            const auto matches = [&](Slot key, Slot element) {
                return SlotsEqual(sought, type.Key ? key : element, wanted);
            };
            return Slot::OfBool(FindElement(type, value, frame, matches).has_value());
        });
    }
    // Predicates are limited to collections without keys, since the function takes a single
    // element.
    if (!type.Key && (name == "Any" || name == "All" || name == "Count")) {
        return BindQuantifier(target, name, arguments[0].Node);
    }
    return std::nullopt;
}

Operand Binder::BindQuantifier(const Operand& list, std::string_view name, const SyntaxNode& predicate) {
    const Type& type = *list.Of;
    const Types parameters{type.Element};
    // The expected parameter and result types are passed in, so a lambda that does not declare its
    // parameter type can still be bound.
    const Operand function = BindFunction(predicate, &parameters, &Of(Kind::Bool));
    const Step* code = Convert(predicate, function, FunctionOf(predicate, parameters, Of(Kind::Bool))).Code;

    // "All" looks for an element that fails the test, "Any" for one that passes, and "Count" never stops looking.
    const bool counts = name == "Count";
    const bool sought = name != "All";
    return OnTarget(list, name, Of(counts ? Kind::Int32 : Kind::Bool), [=, &type](Slot value, Frame& frame) {
        // The function value is obtained once and then called for each element visited. It is
        // checked before the walk, so a null predicate throws even for an empty list.
        const Slot test = code->Run(frame);
        if (test.IsNull()) {
            throw ArgumentNullException("predicate");
        }
        std::int32_t found = 0;
        FindElement(type, value, frame, [&](Slot, Slot element) {
            // Adds 1 when the test result is the sought one. The callback returns true, ending the
            // walk, at the first hit unless hits are being counted.
            found += FromSlot<Lambda>(test).Call({&element, 1}, frame).Bool() == sought;
            return found > 0 && !counts;
        });
        // For `All` over 2, 4, 5 with an evenness test, 5 fails, `found` is 1, and (1 > 0) ==
        // false gives false. With no failure, (0 > 0) == false gives true. An empty list therefore
        // gives true for `All`, false for `Any` and 0 for `Count`.
        return counts ? Slot::OfInteger(found) : Slot::OfBool((found > 0) == sought);
    });
}

std::vector<Binder::Argument> Binder::BindArguments(const std::vector<SyntaxArgument>& arguments) {
    std::vector<Argument> bound;
    for (const auto& [name, node] : arguments) {
        // Arguments are bound before an overload is known, so no parameter type can guide them.
        bound.push_back({name, Bind(node)});
    }
    return bound;
}

/// Of the members that the arguments fit, the one that needs the least converting; among equals, the first.
std::optional<Binder::Overload> Binder::Choose(const Type& type, std::string_view name, bool isStatic,
                                               const std::vector<Argument>& arguments) {
    const auto argumentFor = [&](const Member& member, std::size_t index) -> const Operand* {
        // A positional argument belongs to the parameter at its own index. From a named one on,
        // the parameter's name is searched among the arguments: for parameters `(a, b)` and the
        // call `(b: 1, a: 2)`, index 0 looks for `a` and gets 2.
        if (arguments[index].Name.empty()) {
            return &arguments[index].Value;
        }
        const std::string_view wanted = member.Parameters[index].Name;
        const auto named = std::ranges::find(arguments, wanted, &Argument::Name);
        // An unnamed parameter must not match here, because the search for an empty name would
        // find a positional argument. Null rules the member out.
        return named == arguments.end() || wanted.empty() ? nullptr : &named->Value;
    };
    const auto costOf = [&](const Member& member) -> std::optional<int> {
        int total = 0;
        for (std::size_t index = 0; index < arguments.size(); ++index) {
            const Operand* argument = argumentFor(member, index);
            const auto cost = argument ? ConversionCost(*argument, *member.Parameters[index].Of) : std::nullopt;
            if (!cost) {
                return std::nullopt;
            }
            total += *cost;
        }
        return total;
    };

    const Member* best = nullptr;
    int lowestCost = 0;
    for (const Member& member : type.Members) {
        // The counts must be equal, so a parameter cannot be left out, and costOf may index the
        // parameters by argument position.
        if (member.IsStatic == isStatic && member.Parameters.size() == arguments.size() && member.Name == name) {
            // The strict comparison keeps the earlier member when costs are equal, so the order of
            // registration can decide the overload.
            if (const auto cost = costOf(member); cost && (!best || *cost < lowestCost)) {
                best = &member;
                lowestCost = *cost;
            }
        }
    }
    if (!best) {
        return std::nullopt;
    }
    Overload overload{best};
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        // A cost was found for each of these pairs, so the cast is expected to exist and is
        // dereferenced directly. Going by parameter index leaves the steps in the order in which
        // the member takes them.
        overload.Arguments.push_back(TryCast(*argumentFor(*best, index), *best->Parameters[index].Of, false)->Code);
    }
    return overload;
}

}  // namespace scorvex::expression
