/*
 * Turns tagged text into UTF-16 characters and a list of style spans. ParseMarkup walks the input
 * once and gathers bytes until OpenTags accepts a tag; it then closes the running span and takes
 * the next style from the tags still open. A span stores just its end, so spans have to be
 * appended in text order.
 */
#include "engine/text/markup.h"

#include <charconv>

#include "base/text.h"

namespace scorvex::engine {
namespace {

/// An invisible word joiner keeps the bracket before it from opening a tag.
constexpr std::string_view EscapedBracket = "<\u2060";
// Counts both brackets. It bounds the search for '>', so a stray '<' does not scan the rest of a
// long text.
constexpr std::size_t LongestTag = 32;
constexpr float LargestSize = 1000;

constexpr std::pair<std::string_view, std::string_view> NamedColors[] = {
    {"black", "000000"}, {"blue", "0000ff"},   {"brown", "a52a2a"}, {"cyan", "00ffff"},    {"green", "008000"},
    {"grey", "808080"},  {"gray", "808080"},   {"lime", "00ff00"},  {"magenta", "ff00ff"}, {"orange", "ffa500"},
    {"red", "ff0000"},   {"purple", "800080"}, {"white", "ffffff"}, {"yellow", "ffff00"},
};

std::optional<Color> ReadColor(std::string_view value) {
    if (value.starts_with('#')) return Color::FromHex(value);
    for (const auto& [name, hex] : NamedColors) {
        if (EqualsIgnoreCase(name, value)) return Color::FromHex(hex);
    }
    return std::nullopt;
}

// The number has to fill the whole value, so "40px" is refused and its tag stays text. A size
// above the limit is lowered to it: 5000 gives 1000.
std::optional<float> ReadSize(std::string_view value) {
    float size = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
    const bool isValid = error == std::errc() && end == value.data() + value.size() && size > 0;
    return isValid ? std::optional(std::min(size, LargestSize)) : std::nullopt;
}

/// The tags that are open at a point in the text.
class OpenTags {
public:
    /// `tag` is what stands between the brackets. Returns whether it is one.
    bool Apply(std::string_view tag) {
        if (EqualsIgnoreCase(tag, "b")) return Push(bolds_, std::optional(true));
        if (EqualsIgnoreCase(tag, "/b")) return Pop(bolds_);
        if (EqualsIgnoreCase(tag, "/color")) return Pop(colors_);
        if (EqualsIgnoreCase(tag, "/size")) return Pop(sizes_);

        const std::size_t equals = tag.find('=');
        if (equals == std::string_view::npos) return false;
        const std::string_view name = tag.substr(0, equals);
        const std::string value = Trim(tag.substr(equals + 1), "\"'");
        if (EqualsIgnoreCase(name, "color")) return Push(colors_, ReadColor(value));
        return EqualsIgnoreCase(name, "size") && Push(sizes_, ReadSize(value));
    }

    // Each kind of tag has its own stack, so `<b><color=red></b>` ends the bold and leaves the red
    // open. End stays 0 until ParseMarkup closes the span.
    TextSpan Style() const { return {0, Top(colors_), Top(sizes_), !bolds_.empty()}; }

private:
    template <class T>
    static bool Push(std::vector<T>& stack, std::optional<T> value) {
        // A value that could not be read pushes nothing, and the false result makes the tag show
        // as text.
        if (value) stack.push_back(*value);
        return value.has_value();
    }
    template <class T>
    static bool Pop(std::vector<T>& stack) {
        if (stack.empty()) return false;
        stack.pop_back();
        return true;
    }
    template <class T>
    static std::optional<T> Top(const std::vector<T>& stack) {
        return stack.empty() ? std::nullopt : std::optional(stack.back());
    }

    std::vector<Color> colors_;
    std::vector<float> sizes_;
    std::vector<bool> bolds_;
};

}  // namespace

StyledText ParseMarkup(std::string_view markup) {
    StyledText text;
    OpenTags tags;
    TextSpan span;
    std::string pending;
    const auto endSpan = [&] {
        // Tags that stand side by side have no text between them and leave no empty span.
        if (pending.empty()) return;
        text.Characters += ToUtf16(std::exchange(pending, {}));
        span.End = text.Characters.size();
        text.Spans.push_back(span);
    };

    while (!markup.empty()) {
        const std::size_t close = markup.front() == '<' ? markup.substr(0, LongestTag).find('>') : markup.npos;
        if (close != markup.npos && tags.Apply(markup.substr(1, close - 1))) {
            // Runs before `span` changes, because the gathered text still belongs to the old
            // style.
            endSpan();
            span = tags.Style();
            markup.remove_prefix(close + 1);
        } else {
            pending += markup.front();
            // Drops the joiner of an escaped bracket along with it, so just the '<' reaches the
            // text.
            markup.remove_prefix(markup.starts_with(EscapedBracket) ? EscapedBracket.size() : 1);
        }
    }
    endSpan();
    return text;
}

StyledText PlainText(std::string_view text) {
    std::u16string characters = ToUtf16(text);
    // Taken before the move on the next line empties `characters`.
    const std::size_t length = characters.size();
    return {std::move(characters), {{.End = length}}};
}

std::string EscapeMarkup(std::string_view text) { return Replace(text, "<", EscapedBracket); }

}  // namespace scorvex::engine
