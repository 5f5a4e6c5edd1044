/*
 * Turns a text with formulas in braces into literal texts and bound expressions once, then renders
 * it for any number of instances. The constructor splits, parses and binds; Fill only evaluates
 * and joins.
 */
#include "shared/data/formulas/pattern_string.h"

#include <fmt/format.h>

#include "base/failures.h"
#include "base/text.h"
#include "expression/parser.h"

namespace scorvex {

std::vector<PatternStringBase::Part> PatternStringBase::Split(std::string_view pattern) {
    std::vector<Part> parts;
    const auto add = [&](PartKind kind, std::size_t from, std::size_t to) {
        if (to > from) {
            parts.push_back({kind, pattern.substr(from, to - from)});
        }
    };
    std::size_t start = 0;
    std::size_t level = 0;
    for (std::size_t index = 0; index < pattern.size(); ++index) {
        // Only the outermost brace ends a text, so "{a{b}c}" is one formula, `a{b}c`. The level
        // rises on inner braces too, as `level++` runs for each "{".
        if (pattern[index] == '{' && level++ == 0) {
            add(PART_TEXT, start, index);
            start = index;
        } else if (pattern[index] == '}' && level > 0 && --level == 0) {
            add(PART_EXPR, start + 1, index);
            start = index + 1;
        }
    }
    if (level > 0) {
        throw InvalidOperationException(fmt::format("Unterminated expression at position {} in '{}'.",
                                                    Utf16Length(pattern.substr(0, start)), pattern));
    }
    add(PART_TEXT, start, pattern.size());
    return parts;
}

PatternStringBase::PatternStringBase(std::string pattern, const expression::Type& instance,
                                     const expression::TypeRegistry& types)
    : pattern_(std::move(pattern)) {
    for (const auto& [kind, content] : Split(pattern_)) {
        if (kind == PART_TEXT) {
            // Appends because "a{}b" yields two texts in a row.
            lastText_ += content;
        } else {
            const expression::Signature signature{{{&instance, "p"}}};
            // The exchange empties lastText_ for the next run; what remains after the loop is the
            // tail.
            placeholders_.push_back({std::exchange(lastText_, {}), {expression::Parse(content), signature, types}});
        }
    }
}

std::string PatternStringBase::Fill(expression::Slot instance) const {
    if (instance.IsNull()) {
        throw ArgumentNullException("instance");
    }
    std::string text;
    for (const auto& [textBefore, formula] : placeholders_) {
        // The value may point into the scratch, so it must become text before the scratch goes.
        expression::Scratch scratch;
        text += textBefore;
        text += SlotText(*formula.GetSignature().Result, formula.Evaluate(&instance, nullptr, scratch));
    }
    return text + lastText_;
}

}  // namespace scorvex
