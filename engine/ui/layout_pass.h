#pragma once

#include "engine/ui/box.h"

namespace scorvex::engine {

/// One walk down a tree that sizes the boxes that follow their content and places those in rows, columns and grids.
class LayoutPass {
public:
    static void Run(Box& top);

private:
    static void Visit(Node& node, const Rect& parentArea);
    static void ArrangeChildren(Node& node, const Rect& area);
    static void FitToContent(Box& box, const Rect& parentArea);
};

}  // namespace scorvex::engine
