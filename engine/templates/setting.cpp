/*
 * Turns YAML text into a tree of values that remember their file and line, and hands them out with
 * checks. Parsing loads the text with yaml-cpp and copies its nodes recursively, so nothing of
 * yaml-cpp remains in the result. Lookups go through the checks for a map or a list, conversions
 * through the check for a single value, and whatever does not fit ends in one exception that names
 * the place. References and pointers that lookups return point into the tree, so they last only as
 * long as the value they came from.
 */
#include "engine/templates/setting.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

namespace scorvex::engine {
namespace {

// The lookups return references, so an empty result needs an object that outlives the call.
const std::vector<Setting> none;

template <class Number>
bool ParseWhole(std::string_view text, Number& number) {
    // `from_chars` stops at the first character that does not fit, so the end must be checked too:
    // "12px" yields 12 but stops at "p" and is refused. Numbers that overflow the type are refused
    // through `error`.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

// Serves one parse, as its count of values runs over the whole tree.
class SettingBuilder {
public:
    explicit SettingBuilder(std::string file) : file_(std::make_shared<const std::string>(std::move(file))) {}

    // A null node matches none of the branches and keeps the kind `Nothing`, which readers accept
    // as an empty map or list.
    Setting Build(const YAML::Node& node, int line, int depth) {
        Setting setting;
        setting.file_ = file_;
        setting.line_ = line;
        // Aliases can nest a value in itself, or multiply a short text into a huge tree.
        if (depth > MaxDepth || ++count_ > MaxValues) setting.Fail("the file is nested too deeply or too large");

        if (node.IsScalar()) {
            setting.kind_ = Setting::Kind::Scalar;
            setting.text_ = node.Scalar();
        } else if (node.IsSequence()) {
            setting.kind_ = Setting::Kind::List;
            for (const YAML::Node& item : node) setting.children_.push_back(Build(item, LineOf(item), depth + 1));
        } else if (node.IsMap()) {
            setting.kind_ = Setting::Kind::Map;
            for (const auto& entry : node) AddEntry(setting, entry.first, entry.second, depth + 1);
        }
        return setting;
    }

private:
    static constexpr int MaxDepth = 64;
    // An aliased value counts again at each place that uses it, since it is copied there.
    static constexpr int MaxValues = 200'000;

    // Marks count lines from 0, messages from 1.
    static int LineOf(const YAML::Node& node) { return node.Mark().line + 1; }

    void AddEntry(Setting& map, const YAML::Node& key, const YAML::Node& value, int depth) {
        // The key's line is where the entry is used; an aliased value's own mark would lead to its
        // anchor.
        Setting entry = Build(value, LineOf(key), depth);
        if (!key.IsScalar()) entry.Fail("a key must be plain text");
        entry.key_ = key.Scalar();
        // The entry is not in the map yet, so a match is an earlier one, and the failure names the
        // line of the repetition.
        if (map.Find(entry.key_)) entry.Fail(fmt::format("'{}' is given twice", entry.key_));
        map.children_.push_back(std::move(entry));
    }

    std::shared_ptr<const std::string> file_;
    int count_ = 0;
};

Setting Setting::Parse(std::string_view yaml, std::string file) {
    try {
        // The builder gets a copy of `file`, because the handler below still needs the name.
        // Failures from `Build` are no YAML exceptions and pass through unchanged.
        return SettingBuilder(file).Build(YAML::Load(std::string(yaml)), 1, 0);
    } catch (const YAML::Exception& failure) {
        throw ContentException(fmt::format("{}:{}: {}", file, failure.mark.line + 1, failure.msg));
    }
}

const std::vector<Setting>& Setting::Entries() const {
    if (!IsMap() && !IsNothing()) Fail("expected keys with values");
    return children_;
}

const std::vector<Setting>& Setting::Items() const {
    if (!IsList() && !IsNothing()) Fail("expected a list");
    return children_;
}

const Setting* Setting::Find(std::string_view key) const {
    // Searches linearly. On a scalar or a list this fails instead of returning null.
    const auto found = std::ranges::find(Entries(), key, &Setting::key_);
    return found == children_.end() ? nullptr : &*found;
}

const Setting& Setting::Require(std::string_view key) const {
    const Setting* found = Find(key);
    if (!found) Fail(fmt::format("'{}' is missing", key));
    return *found;
}

const std::vector<Setting>& Setting::EntriesOf(std::string_view key) const {
    const Setting* found = Find(key);
    return found ? found->Entries() : none;
}

const std::vector<Setting>& Setting::ItemsOf(std::string_view key) const {
    const Setting* found = Find(key);
    return found ? found->Items() : none;
}

void Setting::AllowOnly(std::initializer_list<std::string_view> keys) const {
    for (const Setting& entry : Entries()) {
        if (std::ranges::find(keys, entry.key_) != keys.end()) continue;
        entry.Fail(fmt::format("unknown key '{}' (expected {})", entry.key_, fmt::join(keys, ", ")));
    }
}

const std::string& Setting::AsText() const {
    // Comes before the check for a scalar to give the better hint: `color: #ffcc00` has no value,
    // as YAML takes the rest for a comment.
    if (IsNothing()) Fail("expected a value (an unquoted # starts a comment)");
    if (!IsScalar()) Fail("expected a single value");
    return text_;
}

bool Setting::AsBool() const {
    // `AsText` has checked the kind by the time `text_` is read directly.
    if (AsText() != "true" && text_ != "false") Fail(fmt::format("expected true or false, not '{}'", text_));
    return text_ == "true";
}

std::int64_t Setting::AsInteger() const {
    std::int64_t number = 0;
    if (!ParseWhole(AsText(), number)) Fail(fmt::format("expected a whole number, not '{}'", text_));
    return number;
}

float Setting::AsFloat() const {
    float number = 0;
    // `from_chars` also accepts "inf" and "nan", which `isfinite` turns away.
    if (!ParseWhole(AsText(), number) || !std::isfinite(number))
        Fail(fmt::format("expected a number, not '{}'", text_));
    return number;
}

float Setting::KeyAsFloat() const { return WithText(key_).AsFloat(); }

std::vector<float> Setting::Numbers() const {
    // An empty list yields no numbers, so callers must check the count before they take `front()`
    // or an index.
    if (!IsList()) return {AsFloat()};
    std::vector<float> numbers;
    for (const Setting& item : children_) numbers.push_back(item.AsFloat());
    return numbers;
}

Vec2 Setting::AsVec2() const {
    const std::vector<float> n = Numbers();
    if (n.size() != 1 && n.size() != 2) Fail("expected [x, y]");
    // With one number, front and back are the same element: 3 becomes (3, 3).
    return {n.front(), n.back()};
}

Vec3 Setting::AsVec3(float z) const {
    const std::vector<float> n = Numbers();
    if (n.size() == 1) return {n[0], n[0], n[0]};
    if (n.size() != 2 && n.size() != 3) Fail("expected [x, y] or [x, y, z]");
    // With `z` 1, `[2, 3]` becomes (2, 3, 1).
    return {n[0], n[1], n.size() == 3 ? n[2] : z};
}

Insets Setting::AsInsets() const {
    const std::vector<float> n = Numbers();
    if (n.size() == 4) return {n[0], n[1], n[2], n[3]};
    if (n.size() != 1 && n.size() != 2) Fail("expected [left, top, right, bottom] or [horizontal, vertical]");
    // `[10, 4]` becomes left 10, top 4, right 10, bottom 4.
    return {n.front(), n.back(), n.front(), n.back()};
}

float Setting::FloatOr(std::string_view key, float fallback) const {
    const Setting* found = Find(key);
    // The fallback stands in for a missing key only; a key without a value still fails.
    return found ? found->AsFloat() : fallback;
}

bool Setting::BoolOr(std::string_view key, bool fallback) const {
    const Setting* found = Find(key);
    return found ? found->AsBool() : fallback;
}

std::string Setting::TextOr(std::string_view key, std::string_view fallback) const {
    const Setting* found = Find(key);
    return found ? found->AsText() : std::string(fallback);
}

Setting Setting::WithText(std::string text) const {
    Setting scalar;
    scalar.kind_ = Kind::Scalar;
    scalar.key_ = key_;
    scalar.text_ = std::move(text);
    scalar.file_ = file_;
    scalar.line_ = line_;
    return scalar;
}

// A value that was not parsed from a file has no `file_`.
std::string Setting::Place() const { return fmt::format("{}:{}", file_ ? *file_ : "", line_); }

void Setting::Fail(std::string_view message) const { throw ContentException(fmt::format("{}: {}", Place(), message)); }

}  // namespace scorvex::engine
