#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace scorvex {

class GameData;

/// The interface's texts in the current language, one function per key: `gameData.LocalizationStrings().OkButton()`.
/// A key with placeholders takes one argument for each. A key that the loaded data lacks fails when it is used.
/// Copy a returned reference to keep its text over a language switch.
class LocalizationStringsGetter {
public:
    explicit LocalizationStringsGetter(const GameData& gameData) : gameData_(&gameData) {}

    // clang-format off
#define SCORVEX_TEXT(key) const std::string& key() const { return Lookup(#key); }
#define SCORVEX_TEXT_1(key, a) std::string key(std::string_view a) const { return Fill(#key, {{"{" #a "}", a}}); }
#define SCORVEX_TEXT_2(key, a, b) \
    std::string key(std::string_view a, std::string_view b) const { \
        return Fill(#key, {{"{" #a "}", a}, {"{" #b "}", b}}); \
    }
#include "shared/data/accessors/text_keys.def"
#undef SCORVEX_TEXT
#undef SCORVEX_TEXT_1
#undef SCORVEX_TEXT_2
    // clang-format on

private:
    struct Substitution {
        std::string_view Placeholder;
        std::string_view Argument;
    };

    const std::string& Lookup(std::string_view key) const;
    /// Substitutes in turn, so a placeholder that an earlier argument brings in is filled by a later one.
    std::string Fill(std::string_view key, std::initializer_list<Substitution> substitutions) const;

    const GameData* gameData_;
};

}  // namespace scorvex
