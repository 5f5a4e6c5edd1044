#pragma once

#include <cstddef>
#include <functional>
#include <unordered_set>
#include <utility>

namespace scorvex {

class Document;

/// Finds loops in the links between records. It follows each link once, however often it is asked, and keeps its own
/// stack, since the data decides how long a chain is.
class LoopFinder {
public:
    /// The `index`th record that `record` links to, or null past the last.
    using Link = std::function<const Document*(const Document& record, std::size_t index)>;

    explicit LoopFinder(Link link) : link_(std::move(link)) {}

    /// The record at which the first chain from `start` runs into itself, or null when every chain ends.
    const Document* FindFrom(const Document& start);

private:
    Link link_;
    std::unordered_set<const Document*> cleared_;
};

}  // namespace scorvex
