#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/content/data/source.h"

namespace scorvex::content {

/// A piece of YAML that knows where it was written. Aliases and merges (`<<`) are already resolved.
struct SourceNode {
    enum class Shape { Nothing, Scalar, List, Mapping };

    Shape Kind = Shape::Nothing;
    /// For a member of a mapping, the line of its key.
    SourcePosition Position;
    /// The key under which the node stands in a mapping.
    std::string Name;
    std::string Text;
    /// The elements of a list or the members of a mapping.
    std::vector<SourceNode> Children;

    /// A file that is not YAML adds a mistake and gives nothing.
    static SourceNode Parse(const SourceFile& file, Mistakes& mistakes);

    bool IsNothing() const { return Kind == Shape::Nothing; }
    bool IsScalar() const { return Kind == Shape::Scalar; }
    bool IsList() const { return Kind == Shape::List; }
    bool IsMapping() const { return Kind == Shape::Mapping; }

    /// The member of a mapping, or null.
    const SourceNode* Find(std::string_view name) const;
    SourceNode* Find(std::string_view name);

    /// Adds or replaces a member.
    void Set(SourceNode member);
    /// Adds a scalar member, placed on this node's line, unless there is one of that name.
    void SetDefault(std::string name, std::string text);
    /// Adds the members of `other` that this mapping lacks.
    void TakeDefaultsFrom(const SourceNode& other);

    /// An empty mapping that stands where this node does.
    SourceNode EmptyMapping() const { return {Shape::Mapping, Position, Name}; }
};

}  // namespace scorvex::content
