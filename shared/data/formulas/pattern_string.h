#pragma once

#include <list>
#include <string>
#include <string_view>
#include <vector>

#include "expression/bound_expression.h"
#include "expression/type_registry.h"

namespace scorvex {

/// What `PatternString<T>` is, whatever its `T`.
class PatternStringBase {
public:
    enum PartKind { PART_TEXT = 0, PART_EXPR = 1 };

    struct Part {
        PartKind Kind;
        std::string_view Content;

        bool operator==(const Part&) const = default;
    };

    /// The literal texts and the formulas of a pattern, in order. Braces nest inside a formula, an empty pair gives
    /// nothing, and a "}" outside a formula is text. Throws `InvalidOperationException` when a brace stays open.
    static std::vector<Part> Split(std::string_view pattern);

    const std::string& ToString() const { return pattern_; }

protected:
    PatternStringBase(std::string pattern, const expression::Type& instance, const expression::TypeRegistry& types);

    std::string Fill(expression::Slot instance) const;

private:
    struct Placeholder {
        std::string TextBefore;
        expression::BoundExpression Formula;
    };

    std::string pattern_;
    std::list<Placeholder> placeholders_;
    std::string lastText_;
};

/// A text with formulas in braces, such as "Hi {p.Name}!", in which `p` is the instance that it is rendered for.
template <class Instance>
class PatternString : public PatternStringBase {
public:
    /// Throws when a formula does not parse or bind. `types` must outlive the pattern.
    PatternString(std::string pattern, expression::TypeRegistry& types)
        : PatternStringBase(std::move(pattern), types.Describe<Instance>(), types) {}

    /// A formula that gives null adds nothing.
    std::string Tranform(const Instance& instance) const { return Fill(expression::ToSlot(instance)); }
};

/// Builds a pattern and renders it once.
template <class Instance>
std::string TransformPattern(std::string pattern, const Instance& instance, expression::TypeRegistry& types) {
    return PatternString<Instance>(std::move(pattern), types).Tranform(instance);
}

}  // namespace scorvex
