#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "expression/syntax.h"

namespace scorvex::expression {

enum class TokenKind { Word, Symbol, Literal, End };

struct Token {
    TokenKind Kind = TokenKind::End;
    /// As the source writes it.
    std::string_view Text;
    SourcePosition Position;

    // A literal's type and value, as a constant node stores them.
    std::string_view TypeName;
    Value Constant;
};

/// The tokens of a formula, ending in one of kind `End`. A `>>` comes as two tokens, since it may close two lists of
/// type arguments. Throws `ExpressionException`.
std::vector<Token> Tokenize(std::string_view source);

}  // namespace scorvex::expression
