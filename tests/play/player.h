#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/client/game.h"

namespace scorvex {
class LanguageHelper;
class StrategyHelpers;
class UiTutorialUi;
}  // namespace scorvex

namespace scorvex::test {

/// A new user at the real client, against the local game server: everything goes by clicks on what is drawn.
class Player {
public:
    struct Size {
        int Width;
        int Height;
    };
    static constexpr Size Sizes[] = {{1280, 720}, {1920, 1080}, {1024, 768}, {900, 1400}};

    /// How much faster than a frame at a time game time runs while the road waits and nobody presses anything.
    static constexpr int WaitPace = 4;

    /// Keeps the pictures reduced to each size for the rest of the process, as every shot draws the screen at each.
    explicit Player(Game& game);

    /// Saves `play-<screen>-<language>-<width>x<height>.png` at each size, and notes the labels that are cut there;
    /// then switches to the other language, shoots the screen again, and switches back. `check`, where given, runs in
    /// each language after its shots, with that language.
    void Shoot(std::string_view screen, const std::function<void(std::string_view language)>& check = {});
    /// Shoots a screen that moves on by itself, such as a search or a wait, in both languages at once: it does not
    /// wait for the screen to come to rest, which it may never do before it is gone.
    void ShootInPassing(std::string_view screen);
    /// Shoots the open popup in the road's language, then closes it and has `open` show it again in the other
    /// language, as the popup composes its texts only as it opens; it is left open again in the road's language.
    void ShootPopup(std::string_view screen, const std::function<void()>& open);
    /// Shoots what shows for a while and is written as it opens, such as a tooltip's bubble: in the road's language as
    /// it is, then in the other language once `open` has shown it again.
    void ShootReopened(std::string_view screen, const std::function<void()>& open);
    /// The labels that `Shoot` has found cut, as "screen at size: path: text".
    std::vector<std::string> TakeCutLabels() { return std::exchange(cut_, {}); }
    /// Runs until nothing of the interface moves any more, and has for `calm` seconds on end: no tween under way, and
    /// every animator that shows loops, or is past the last key of its clip, with no fade to another state. The
    /// battle's scene behind it may go on. Answers
    /// what was still moving when `seconds` had passed, by path; empty once the screen is at rest. `Shoot` waits so
    /// before its shots, and holds scaled time still while it shoots, so that each shot shows the same moment: a
    /// screen that plays a scene through and moves on, as a battle's result does, is shot in its pause.
    static constexpr double DefaultCalm = 0.9;
    std::vector<std::string> WaitUntilAtRest(double seconds = 20, double calm = DefaultCalm);
    /// What never came to rest before a shot, as "screen: path".
    std::vector<std::string> TakeRestless() { return std::exchange(restless_, {}); }
    std::string Language = "en";
    /// Whether a shot is taken in the other language too, switched to as the screen stands. A road that plays in each
    /// language from its start, because what it shoots was written in the language of the moment, shoots only its own.
    bool BothLanguages = true;

    /// Clicks, then lets the transition that it started end.
    void Go(std::string_view path);
    /// Clicks the top panel's back button. Where something else is drawn over it, says what, and goes back by the
    /// device's back key instead, so that the road can go on.
    std::string GoBack();
    /// Clicks the button of the open popup that accepts it: a price or an OK.
    void Accept();
    /// Closes the popups that a start shows on its own, such as a new special offer.
    void CloseWelcomeWindows();
    /// Goes on past the reward screens that a gift or a purchase brings, as a player would; returns how many.
    int CloseRewards();
    /// Opens the left menu of the hub and a row of it.
    void OpenFromMenu(std::string_view row);
    /// The card of the gang list that shows that playcard.
    engine::Node& CardOf(std::string_view playcardTemplateId) const;
    /// Turns the wheel over the gang list until that card is wholly in view, and answers it.
    engine::Node& ScrollToCard(std::string_view playcardTemplateId);
    /// The texts of the labels at and below the node, each followed by a line break.
    static std::string TextsIn(engine::Node& node);
    /// The labels that show and whose lines meet `area` (in screen pixels), but for those at or below one of
    /// `except`, as "path: text".
    static std::vector<std::string> TextsUnder(const engine::Rect& area,
                                               const std::vector<const engine::Node*>& except);
    /// Looks at the tutorial's arrow at each size, and answers where it covers texts of other controls though a place
    /// further along the side of its control, its tip still over that side, would have cleared them, even with room
    /// round the arrow as long as its head; as "<width>x<height>: path: text". Where no such place clears them, it
    /// notes them in `unavoidable` instead.
    std::vector<std::string> ArrowCoversNeedlessly(const UiTutorialUi& overlay, std::vector<std::string>& unavoidable);
    /// The text of the visible label at that path.
    std::string TextAt(std::string_view path) const;
    /// Moves game time on as a player who waits would see it, a second at a time.
    void WaitMinutes(double minutes);

    StrategyHelpers& World() const;

private:
    engine::Node* FindCard(std::string_view playcardTemplateId) const;
    void ShootAtEachSize(std::string_view screen, std::string_view language);
    /// Waits until the screen is at rest, and notes what never came to rest.
    void ComeToRest(std::string_view screen, std::string_view language, double calm = DefaultCalm);
    /// Shoots in the road's language, runs `check` if given, and does the same in the other language where the screen
    /// can switch; `rest` runs before each language's shots.
    void ShootInBothLanguages(std::string_view screen, const std::function<void(std::string_view language)>& check,
                              const std::function<void(std::string_view language)>& rest);
    void SwitchLanguage(LanguageHelper& languages, std::string_view language);
    void ClosePopup();

    Game& game_;
    std::vector<std::string> cut_;
    std::vector<std::string> restless_;
};

}  // namespace scorvex::test
