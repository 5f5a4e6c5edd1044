#pragma once

#include "client/core/ui_helper.h"

namespace scorvex {

class PlaycardData;
struct PlaycardSkinSet;
struct PlaycardSkinTemplate;
struct PlaycardTemplate;

namespace strategy {
struct PlaycardComponent;
}

/// Finds the skin set, which players know as the tribe, that something belongs to. Null stands for none.
class PlaycardSkinSetHelper final : public UiHelper {
public:
    using UiHelper::UiHelper;

    /// By the skin that it wears.
    const PlaycardSkinSet* GetPlaycardSkinSet(const strategy::PlaycardComponent& playcard) const;
    /// By its default skin.
    const PlaycardSkinSet* GetPlaycardSkinSet(const PlaycardTemplate& playcard) const;
    const PlaycardSkinSet* GetPlaycardSkinSet(const PlaycardSkinTemplate& skin) const;
    /// The first set is that of its skin; a second one counts only for a fully equipped playcard.
    const PlaycardSkinSet* GetPlaycardComponentSkinSet(const PlaycardData& data, bool first) const;
};

}  // namespace scorvex
