#pragma once

#include "shared/data/model/document.h"

namespace scorvex {

/// A named text of the user interface.
struct LocalizationString final : Document {
    std::string Id;
    LocalizedString Text;
    std::string Comment;  ///< An editor's note.
    bool Precompiled = false;
};

}  // namespace scorvex
