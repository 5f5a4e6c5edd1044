#pragma once

#include "base/text.h"
#include "shared/data/model/document.h"

namespace scorvex {

/// A picture, which the client loads by its path.
struct Icon final : Document {
    std::string Id;
    Text Path;
    Text Name;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

}  // namespace scorvex
