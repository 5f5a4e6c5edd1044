#pragma once

#include "shared/data/model/document.h"

namespace scorvex {

/// A picture, which the client loads by its path.
struct Icon final : Document {
    std::string Id;
    std::string Path;
    std::string Name;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

}  // namespace scorvex
