#pragma once

#include <optional>
#include <string>

#include "base/time_span.h"
#include "shared/data/model/document.h"

namespace scorvex {

struct PlaycardIconSet;
struct PlaycardTemplate;

/// One step of a conversation. A side without a message or icons shows no bubble or portrait.
struct CharacterDialoguePhrase final : Document {
    std::string Id;
    LocalizedString LeftMessage;
    DocumentReference<PlaycardTemplate> LeftPlaycardCharacter;
    LocalizedString RightMessage;
    DocumentReference<PlaycardTemplate> RightPlaycardCharacter;
    bool LeftCharacterIsActive = false;
    bool RightCharacterIsActive = false;
    DocumentReference<PlaycardIconSet> LeftCharacterIcons;
    DocumentReference<PlaycardIconSet> RightCharacterIcons;
};

/// A conversation between two characters.
struct CharacterDialogue final : Document {
    std::string Id;
    ReadOnlyList<CharacterDialoguePhrase> Phrases;
    bool ShowBackGround = false;
    bool ShowSkipButton = false;
    std::optional<TimeSpan> CloseTimer;  ///< How long the window lingers after the last phrase.
};

/// A tip for the loading screen.
struct AdviceString final : Document {
    std::string Id;
    LocalizedString Text;
};

}  // namespace scorvex
