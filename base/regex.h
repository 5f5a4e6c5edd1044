#pragma once

#include <memory>
#include <string_view>

namespace scorvex {

enum class RegexMode {
    Default,
    Singleline,  ///< The dot also matches a line break.
    Multiline,   ///< `^` and `$` also match at every line break.
};

/// A compiled regular expression over UTF-8 text. Copies share the compiled form. Only "\n" is a line break.
class Regex {
public:
    /// Throws `ArgumentException` for a malformed pattern.
    explicit Regex(std::string_view pattern, RegexMode mode = RegexMode::Default);

    /// Whether the pattern matches anywhere in the text.
    bool IsMatch(std::string_view text) const;

private:
    struct Compiled;
    std::shared_ptr<const Compiled> compiled_;
};

}  // namespace scorvex
