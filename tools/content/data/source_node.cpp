/*
 * Turns the text of one YAML file into a tree of nodes that remember their lines, and offers
 * lookup and merging on that tree. Parse loads the text and hands its single document to the
 * converter, which walks it recursively and settles merges and repeated keys on the way. Errors in
 * the content go to the shared list of mistakes and the walk goes on, while a YAML exception ends
 * it and leaves an empty node.
 */
#include "tools/content/data/source_node.h"

#include <algorithm>
#include <span>
#include <utility>

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

namespace scorvex::content {
namespace {

/// Far deeper than any record nests; only an alias that stands inside its own anchor gets there.
constexpr int MaxDepth = 64;

class YamlConverter {
public:
    YamlConverter(const SourceFile& file, Mistakes& mistakes) : file_(file), mistakes_(mistakes) {}

    SourceNode Convert(const YAML::Node& yaml, int depth = 0) {
        // The exception unwinds the whole recursion up to Parse, so one alias that contains itself
        // costs the entire file, not just its branch.
        if (depth > MaxDepth) throw YAML::Exception(yaml.Mark(), "this contains itself");
        SourceNode node{.Position = {file_.Path, yaml.Mark().line + 1}};
        if (yaml.IsScalar()) {
            node.Kind = SourceNode::Shape::Scalar;
            node.Text = yaml.Scalar();
            RefuseTag(yaml, node);
        } else if (yaml.IsSequence()) {
            node.Kind = SourceNode::Shape::List;
            for (const auto& element : yaml) node.Children.push_back(Convert(element, depth + 1));
        } else if (yaml.IsMap()) {
            node.Kind = SourceNode::Shape::Mapping;
            ConvertMembers(yaml, node, depth + 1);
        }
        return node;
    }

private:
    /// YAML would take the start of the formula `!target.IsDead` for a tag, and silently drop it.
    void RefuseTag(const YAML::Node& yaml, const SourceNode& node) {
        // The parser gives plain scalars the tag "?" and quoted ones "!", but an unquoted `! text`
        // gets "!" too. Only the source character at which the node starts tells those two apart.
        const bool isQuoted = yaml.Tag() == "!" && StartsQuoted(yaml);
        if (yaml.Tag() != "?" && !isQuoted) {
            mistakes_.push_back({node.Position, "Put quotes around a value that begins with '!'."});
        }
    }

    bool StartsQuoted(const YAML::Node& yaml) const {
        // The parser's positions start behind a byte order mark, while file_.Text still holds its
        // three bytes, so position 0 is index 3 in such a file.
        const std::size_t byteOrderMark = file_.Text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
        const auto start = static_cast<std::size_t>(yaml.Mark().pos) + byteOrderMark;
        return start >= file_.Text.size() || file_.Text[start] != '!';
    }

    void ConvertMembers(const YAML::Node& yaml, SourceNode& mapping, int depth) {
        std::vector<SourceNode> merged;
        for (const auto& entry : yaml) {
            auto member = Convert(entry.second, depth);
            member.Name = entry.first.Scalar();
            member.Position.Line = entry.first.Mark().line + 1;
            if (member.Name == "<<") {
                // A single base is treated as a list of one. The bases are copied out because
                // `member` lives only for this turn of the loop.
                const auto bases = member.IsList() ? std::span(member.Children) : std::span(&member, 1);
                merged.insert(merged.end(), bases.begin(), bases.end());
            } else if (const auto* earlier = mapping.Find(member.Name)) {
                mistakes_.push_back({member.Position, fmt::format("'{}' is already given on line {}.", member.Name,
                                                                  earlier->Position.Line)});
            } else {
                mapping.Children.push_back(std::move(member));
            }
        }
        // Merging waits until the mapping's own members are all in, so they win even when '<<'
        // stands above them. Among several bases the first one with a name wins, since later ones
        // only fill gaps.
        for (const auto& base : merged) {
            if (base.IsMapping()) {
                mapping.TakeDefaultsFrom(base);
            } else {
                mistakes_.push_back({base.Position, "Only a mapping can be merged with '<<'."});
            }
        }
    }

    const SourceFile& file_;
    Mistakes& mistakes_;
};

}  // namespace

SourceNode SourceNode::Parse(const SourceFile& file, Mistakes& mistakes) {
    try {
        const auto documents = YAML::LoadAll(file.Text);
        if (documents.size() > 1) throw YAML::Exception(documents[1].Mark(), "a file holds one document, not several");
        // An empty file has no documents and gives an empty node without a mistake.
        if (!documents.empty()) return YamlConverter(file, mistakes).Convert(documents.front());
    } catch (const YAML::Exception& failure) {
        mistakes.push_back({{file.Path, failure.mark.line + 1}, fmt::format("Bad YAML: {}.", failure.msg)});
    }
    return {};
}

// The pointer leads into Children, so adding a member to this node may invalidate it.
const SourceNode* SourceNode::Find(std::string_view name) const {
    const auto member = std::ranges::find(Children, name, &SourceNode::Name);
    return IsMapping() && member != Children.end() ? &*member : nullptr;
}

SourceNode* SourceNode::Find(std::string_view name) { return const_cast<SourceNode*>(std::as_const(*this).Find(name)); }

// The node has to be a mapping: in any other shape Find sees nothing, and the member would be
// appended where no lookup reaches it. A replaced member keeps its place in the order.
void SourceNode::Set(SourceNode member) {
    if (auto* earlier = Find(member.Name)) {
        *earlier = std::move(member);
    } else {
        Children.push_back(std::move(member));
    }
}

void SourceNode::SetDefault(std::string name, std::string text) {
    if (!Find(name)) Children.push_back({Shape::Scalar, Position, std::move(name), std::move(text)});
}

void SourceNode::TakeDefaultsFrom(const SourceNode& other) {
    for (const auto& member : other.Children) {
        if (!Find(member.Name)) Children.push_back(member);
    }
}

}  // namespace scorvex::content
