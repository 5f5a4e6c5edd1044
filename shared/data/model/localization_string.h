#pragma once

#include "shared/data/model/document.h"

namespace scorvex {

/// A named text of the user interface.
struct LocalizationString final : Document {
    std::string Id;
    LocalizedString Text;
    std::optional<std::string> Comment;  ///< An editor's note; absent when the data gives none.
    bool Precompiled = false;
};

}  // namespace scorvex
