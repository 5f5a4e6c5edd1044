// The character dialogue and the story-video screen.

#include <algorithm>
#include <optional>

#include <gmock/gmock.h>

#include "client/app/application.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/screen_events.h"
#include "client/screens/dialogue/character_dialogue.h"
#include "client/screens/dialogue/video_comics.h"
#include "client/ui/helpers/single_campaign_helper.h"
#include "client/ui/resources/icons.h"
#include "client/ui/resources/language_helper.h"
#include "engine/ui/box.h"
#include "engine/ui/label.h"
#include "engine/video/video_player.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/dialogues.h"
#include "shared/data/strategy/playcards.h"
#include "tests/support/client/ui_fixture.h"

namespace scorvex::test {
namespace {

using testing::ElementsAre;

// Plays dialogues of the game data on the dialogue canvas and watches the end of each by two
// routes: the finish callback fills answers, and the closed event of the message broker raises
// closedEvents.
class DialogueTest : public UiFixture {
protected:
    DialogueTest() {
        RegisterComponents(Components());
        Start();
        // The helper is added only when the start has not brought one, so there are never two of
        // them.
        if (!Core().UiService.FindUiHelper<SingleCampaignHelper>())
            Core().UiService.AddUiHelper<SingleCampaignHelper>();
        MessageBroker::Ui.Receive<UiCharacterDialogueClosedEvent>().Subscribe(listener_,
                                                                              [this](const auto&) { ++closedEvents; });
    }

    // The tests count on repeated calls giving the same canvas: they start a second dialogue with
    // Play and go on reading the reference they got from the first.
    UiCharacterDialogue& Dialogue() { return Canvases().CreateCanvas<UiCharacterDialogue>(); }
    const CharacterDialogue& Data(std::string_view id) const { return Player.Data->GetCharacterDialogue(id); }
    /// Plays `dialogue` and records the answers of its finish callback.
    UiCharacterDialogue& Play(const CharacterDialogue& dialogue) {
        auto& canvas = Dialogue();
        canvas.SetDialoguePath(dialogue, [this](bool answer) { answers.push_back(answer); }, false);
        // The path is set before the canvas is shown, so its first frame already has a phrase; the
        // two steps after it let the layout come up before a test looks for nodes.
        canvas.Show();
        Ui.Step(2);
        return canvas;
    }
    /// A copy of a dialogue of the game that lingers after its last phrase.
    const CharacterDialogue& Lingering(std::string_view id, TimeSpan closeTimer) {
        // Each copy lives on the heap, so its address holds when the vector grows and a canvas
        // that still plays it is not left with a dead reference.
        auto& copy = *lingering_.emplace_back(std::make_unique<CharacterDialogue>());
        std::vector<const CharacterDialoguePhrase*> phrases;
        // The phrases themselves are not copied: the new list points at those of the game data,
        // which must outlive the copy.
        for (const auto& phrase : Data(id).Phrases) phrases.push_back(&phrase);
        copy.Id = std::string(id);
        copy.Phrases = ReadOnlyList<CharacterDialoguePhrase>(phrases);
        copy.ShowSkipButton = Data(id).ShowSkipButton;
        // The id, phrases and skip button come over from the game's dialogue; the close timer is
        // the caller's own.
        copy.CloseTimer = closeTimer;
        return copy;
    }

    // One entry for each finish callback that Play's dialogues make, in order, so a missing or
    // doubled call shows as well as a wrong answer.
    std::vector<bool> answers;
    int closedEvents = 0;

private:
    // Declared after the counter that its subscription changes, and members are destroyed in
    // reverse order, so the listener goes first.
    engine::Owner listener_;
    std::vector<std::unique_ptr<CharacterDialogue>> lingering_;
};

TEST_F(DialogueTest, EachTapShowsTheNextPhraseAndThePastLastOneCloses) {
    auto& dialogue = Play(Data("Chapter10Finish"));
    Ui.Screenshot("dialogue-first-phrase");
    EXPECT_FALSE(Ui.TryFind("LeftCharacter")) << "the first phrase has a right speaker only";
    EXPECT_TRUE(Ui.TryFind("RightCharacter"));
    Ui.Click("NextButton");
    Ui.Click("NextButton");
    Ui.Step(2);
    Ui.Screenshot("dialogue-last-phrase");
    // Phrases count from 0, so the two taps have led from phrase 0 to phrase 2, the last. Nothing
    // is answered until the third tap, which closes the dialogue with the answer false.
    EXPECT_EQ(dialogue.CurrentPhrase(), 2);
    EXPECT_TRUE(dialogue.IsShown());
    EXPECT_THAT(answers, ElementsAre());
    Ui.Click("NextButton");
    EXPECT_FALSE(dialogue.IsShown());
    EXPECT_THAT(answers, ElementsAre(false));
    EXPECT_EQ(closedEvents, 1);
    EXPECT_THAT(Ui.CutLabels(), testing::IsEmpty());
}

TEST_F(DialogueTest, ACloseTimerKeepsTheLastPhraseForItsSecondsAndASkipDoesNot) {
    auto& dialogue = Play(Lingering("Chapter01Start", TimeSpan::FromSeconds(3)));
    Ui.Click("NextButton");
    Ui.Click("NextButton");
    EXPECT_TRUE(dialogue.IsWaitingToClose());
    // The ticks are given by hand, so the test needs no real seconds. With a timer of three
    // seconds the dialogue stays through ticks 1 to 4 and goes on tick 5, two more than its
    // seconds.
    for (int tick = 1; tick <= 4; ++tick) {
        dialogue.EachSecondUpdate();
        EXPECT_TRUE(dialogue.IsShown()) << "tick " << tick;
    }
    dialogue.EachSecondUpdate();
    EXPECT_FALSE(dialogue.IsShown()) << "a close time of three seconds closes on the fifth tick";
    EXPECT_THAT(answers, ElementsAre(false));

    // The same timer again, but left by the skip button: the dialogue must be gone without a
    // single tick.
    Play(Lingering("Chapter01Start", TimeSpan::FromSeconds(3)));
    Ui.Click("SkipButton");
    EXPECT_FALSE(Dialogue().IsShown()) << "the skip button does not wait";
}

TEST_F(DialogueTest, ADialogueStartedWhileAnotherLingersWaitsForItsOwnTaps) {
    auto& dialogue = Play(Lingering("Chapter01Start", TimeSpan::FromSeconds(1)));
    Ui.Click("NextButton");
    Ui.Click("NextButton");
    ASSERT_TRUE(dialogue.IsWaitingToClose());
    Play(Data("Chapter01Finish"));
    EXPECT_FALSE(dialogue.IsWaitingToClose());
    // By the count of the test above, a one-second wait would end on the third tick. Four ticks
    // therefore bring to light a countdown that the first dialogue left running in the second.
    for (int tick = 1; tick <= 4; ++tick) dialogue.EachSecondUpdate();
    EXPECT_TRUE(dialogue.IsShown());
    EXPECT_EQ(dialogue.CurrentPhrase(), 0);
    // Neither dialogue has answered: the first was replaced while it waited, and the second is
    // still on its first phrase.
    EXPECT_THAT(answers, ElementsAre());
}

TEST_F(DialogueTest, AfterABattleOnlyTheCallerOrAnAnswerClosesIt) {
    auto& dialogue = Play(Data("Chapter01Start"));
    // In this mode neither the tap nor SkipDialogue moves or closes the dialogue, so phrase 0
    // stays until the caller closes it.
    dialogue.SetCityAfterBattleDialogue(true);
    Ui.Click("NextButton");
    dialogue.SkipDialogue();
    EXPECT_TRUE(dialogue.IsShown());
    EXPECT_EQ(dialogue.CurrentPhrase(), 0);
    dialogue.CloseDialogueFromOutThere();
    EXPECT_FALSE(dialogue.IsShown());

    // Ask mode takes the next button away and leaves the answer to the yes button. The list then
    // holds the false of the caller's close above, followed by this true.
    Play(Data("Chapter01Start")).SetAskMode();
    Ui.Step(2);
    Ui.Screenshot("dialogue-question");
    EXPECT_FALSE(Ui.TryFind("NextButton"));
    Ui.Click("YesButton");
    EXPECT_THAT(answers, ElementsAre(false, true)) << "the caller's close answers false, yes true";
}

TEST_F(DialogueTest, ADialogueThatATapCannotCloseSaysNothingOfTapsUntilItIsOver) {
    // A phrase may have its speaker on either side, and the hint sits in that side's bubble, so
    // either one counts.
    const auto continueHints = [&] {
        return Ui.TryFind("LeftMessage/ContinueLabelLeft") || Ui.TryFind("RightMessage/ContinueLabelRight");
    };
    auto& dialogue = Play(Data("Chapter01Start"));
    ASSERT_TRUE(continueHints());
    dialogue.SetCloseExternalOnly();
    Ui.Step(2);
    EXPECT_FALSE(continueHints()) << "a tap does not go on";
    Ui.Click("NextButton");
    EXPECT_EQ(dialogue.CurrentPhrase(), 0);
    dialogue.CloseDialogueFromOutThere();
    EXPECT_FALSE(dialogue.IsShown());

    // The mode belongs to one dialogue only: started again on the same canvas, the dialogue must
    // show its hint once more.
    Play(Data("Chapter01Start"));
    EXPECT_TRUE(continueHints()) << "the next dialogue goes on by taps again";
}

TEST_F(DialogueTest, TheContinueHintStaysOffTheSpeakersPortrait) {
    // What the label's lines cover, in screen pixels.
    const auto textArea = [](const engine::Label& label) {
        const engine::Vec2 size = label.GetBox().Size();
        const engine::Rect box = label.GetBox().ScreenArea();
        // Turns the label's own units into pixels. A box 200 units wide that covers 100 pixels
        // gives 0.5, so a line from 20 to 120 units runs from pixel 10 to pixel 60 of the box.
        const engine::Vec2 perUnit{box.Width() / size.X, box.Height() / size.Y};
        std::optional<engine::Rect> text;
        for (const auto& line : label.Placed(size).Lines) {
            // A line without glyph area has no place on the screen and must not stretch the union
            // below.
            if (line.Bounds.IsEmpty()) continue;
            const engine::Rect area{
                box.Min + engine::Vec2{line.Bounds.Min.X * perUnit.X, line.Bounds.Min.Y * perUnit.Y},
                box.Min + engine::Vec2{line.Bounds.Max.X * perUnit.X, line.Bounds.Max.Y * perUnit.Y}};
            text = text ? engine::Rect{{std::min(text->Min.X, area.Min.X), std::min(text->Min.Y, area.Min.Y)},
                                       {std::max(text->Max.X, area.Max.X), std::max(text->Max.Y, area.Max.Y)}}
                        : area;
        }
        // A label with no visible line gives an empty rectangle, which the caller rejects before
        // it tests for an overlap.
        return text.value_or(engine::Rect{});
    };
    // The first phrase has a right speaker only, and the second a left one.
    auto& dialogue = Play(Data("Chapter10Finish"));
    // The pairs stand in the order of the phrases: the loop checks one pair, then calls NextPhrase
    // to bring up the speaker of the next.
    const std::pair<const char*, const char*> sides[] = {{"RightMessage/ContinueLabelRight", "RightCharacter"},
                                                         {"LeftMessage/ContinueLabelLeft", "LeftCharacter"}};
    for (const auto& [hint, speaker] : sides) {
        Ui.Step(30);
        engine::Node* label = Ui.TryFind(hint);
        engine::Node* portrait = Ui.TryFind(speaker);
        ASSERT_TRUE(label && portrait) << speaker << " in phrase " << dialogue.CurrentPhrase();
        const engine::Rect text = textArea(*label->GetComponent<engine::Label>());
        // An empty rectangle overlaps nothing, so without this check a missing hint would pass as
        // one that keeps clear of the portrait.
        ASSERT_FALSE(text.IsEmpty()) << hint;
        EXPECT_FALSE(text.Overlaps(engine::Box::Of(*portrait).ScreenArea())) << hint << " lies over " << speaker;
        dialogue.NextPhrase();
    }
}

// A speaker is drawn in the first level's big picture of their outfit, which tells no level here: no level mark may
// stand on it, as one did at the foot of every speaker.
TEST_F(DialogueTest, ASpeakersPortraitCarriesNoLevelMark) {
    // The first phrase has a left speaker, and the second a right one.
    auto& dialogue = Play(Data("TutorialFirstBattle"));
    for (const char* speaker : {"LeftCharacter", "RightCharacter"}) {
        Ui.Step(30);
        const engine::Rect box = engine::Box::Of(Ui.Find(speaker)).ScreenArea();
        // The picture, 400 by 480 units, stands on the box's foot; a level's first mark would lie at (60, 420) in it,
        // from its top. The screen counts up from its foot.
        const float scale = std::min(box.Width() / 400, box.Height() / 480);
        // Picture units count from the top left and screen pixels from the foot. In a box of 200
        // by 480 pixels the scale is min(0.5, 1) = 0.5, so the mark lies 70 pixels left of the
        // centre and 30 above the foot.
        const engine::Vec2 mark{box.Center().X + (60 - 200) * scale, box.Min.Y + (480 - 420) * scale};
        const std::string pixel = PixelAt(*Ui.Capture(), mark);
        const engine::Color color = engine::Color::FromHex(pixel).value();
        // Gold means strong red and green with little blue: (1.0, 0.8, 0.1) fails the test, while
        // white passes because its blue is high.
        EXPECT_FALSE(color.R > 0.7f && color.G > 0.6f && color.B < 0.3f) << speaker << " wears a gold mark: " << pixel;
        Ui.Screenshot(std::string("dialogue-") + speaker);
        dialogue.NextPhrase();
    }
}

TEST_F(DialogueTest, ANewDialogueDropsTheCallbackOfTheOneBefore) {
    auto& dialogue = Dialogue();
    bool firstCalled = false;
    dialogue.SetDialoguePath(Data("Chapter01Start"), [&](bool) { firstCalled = true; }, false);
    dialogue.Show();
    // Play sets a new path on the same canvas while the first dialogue is still on show. The close
    // that follows must answer through the new callback alone.
    Play(Data("Chapter01Finish"));
    dialogue.CloseDialogueFromOutThere();
    EXPECT_FALSE(firstCalled);
    EXPECT_THAT(answers, ElementsAre(false));
}

TEST_F(DialogueTest, ADialogueStartedByTheFinishCallbackStaysWithItsOwnCallback) {
    auto& dialogue = Dialogue();
    dialogue.SetDialoguePath(
        Data("Chapter01Start"),
        [&](bool) {
            // Runs while the first dialogue is still closing. The canvas must neither hide the
            // dialogue that starts here nor overwrite its callback once this call returns.
            dialogue.SetDialoguePath(
                Data("Chapter10Finish"), [this](bool answer) { answers.push_back(answer); }, false);
            dialogue.Show();
        },
        false);
    dialogue.Show();
    // Blocks taps for the first dialogue only. The taps at the end work, so the dialogue started
    // in the callback does not inherit the mode.
    dialogue.SetCityAfterBattleDialogue(true);
    Ui.Step(2);
    dialogue.CloseDialogueFromOutThere();
    EXPECT_TRUE(dialogue.IsShown()) << "the next dialogue is on show";
    EXPECT_EQ(dialogue.CurrentPhrase(), 0);
    EXPECT_EQ(closedEvents, 1) << "the first one did close";
    // This dialogue has three phrases: two taps reach the last and the third closes it.
    for (int tap = 0; tap < 3; ++tap) Ui.Click("NextButton");
    EXPECT_FALSE(dialogue.IsShown());
    EXPECT_THAT(answers, ElementsAre(false)) << "taps close the next one, which answers through its own callback";
    EXPECT_EQ(closedEvents, 2);
}

TEST_F(DialogueTest, APortraitThatArrivesLateDoesNotReplaceTheNewerOne) {
    // The left speaker of the second phrase is the President, and of the third Ivan: both load in the background.
    auto& dialogue = Play(Data("Chapter10Finish"));
    // The two turns follow each other without a frame between them, so the picture asked for by
    // the second phrase can still be on its way when the third asks for its own.
    dialogue.NextPhrase();
    dialogue.NextPhrase();
    Ui.Step(30);
    const auto& phrase = Data("Chapter10Finish").Phrases[2];
    const auto expected = UiIconHelper::Load(*phrase.LeftCharacterIcons->Big1);
    EXPECT_EQ(Ui.Find("LeftCharacter").GetComponent<engine::Image>()->Picture, expected);
}

TEST_F(DialogueTest, ABubbleShowsOneLabelALineAndAppendsBelow) {
    auto& dialogue = Play(Data("Chapter01Start"));
    (void)dialogue;
    // The dialogue is played only to bring up a bubble; the test then speaks to the bubble
    // directly.
    auto& bubble = *Ui.Find("RightMessage").GetComponent<UiCharacterMessage>();
    bubble.ShowMessage("first\nsecond");
    EXPECT_THAT(bubble.Lines(), ElementsAre("first", "second"));
    bubble.AddMessage("third");
    EXPECT_THAT(bubble.Lines(), ElementsAre("first", "second", "third"));
    // ShowMessage replaces what was there, and an empty text still leaves one line, an empty one,
    // rather than none.
    bubble.ShowMessage("");
    EXPECT_THAT(bubble.Lines(), ElementsAre(""));
}

// Story videos

TEST_F(DialogueTest, AVideoThatCannotPlayOffersItsCloseButtonAfterTenSeconds) {
    auto& video = Canvases().CreateCanvas<UiVideoComicsCanvas>();
    video.Show();
    EXPECT_THAT(video.GetVideoUrl("Tutorial"), testing::EndsWith("Tutorial/Tutorial_ld.mp4"));
    const auto first = video.ShowComics("Missing");
    // The second call comes before any frame has passed, so the first wait is cancelled at once
    // and only the second is left to be answered.
    const auto second = video.ShowComics("Missing");
    EXPECT_EQ(first.Status(), engine::TaskStatus::Canceled) << "a later video cancels the earlier wait";
    Ui.Step(2);
    EXPECT_FALSE(Ui.TryFind("CloseButton"));
    // Nine steps of a second stay short of the ten-second limit even with the short frames before
    // them; the two steps further on take it past.
    Engine.Step(9, 1.0f);
    EXPECT_FALSE(Ui.TryFind("CloseButton")) << "not before ten seconds";
    Engine.Step(2, 1.0f);
    Ui.Step(2);
    Ui.Screenshot("video-waiting");
    Ui.Click("CloseButton");
    // Closing by the button counts as a finished showing, not as a cancelled one, though the video
    // never played.
    EXPECT_EQ(second.Status(), engine::TaskStatus::Succeeded);
    EXPECT_FALSE(Ui.TryFind("CloseContainer"));
    EXPECT_THAT(TakeErrors(), testing::Contains(testing::HasSubstr("video player catch error: ")));
}

TEST_F(DialogueTest, AVideoPlaysToItsEndAndASecondOneTakesThePlaceOfTheFirst) {
    auto& video = Canvases().CreateCanvas<UiVideoComicsCanvas>();
    video.Show();
    const auto players = [&] { return video.GetNode().GetComponents<engine::VideoPlayer>().size(); };
    const auto first = video.ShowComics("Tutorial");
    Ui.Step(30);
    // The second call removes the first player with its delay: neither the first video's end nor its close button
    // reaches the second.
    const auto second = video.ShowComics("Tutorial");
    Ui.Step(1);
    EXPECT_EQ(first.Status(), engine::TaskStatus::Canceled);
    EXPECT_EQ(players(), 1u);
    int frames = 0;
    // At 30 frames a second the loop gives up after 900 frames, or 30 seconds, so a video that
    // never ends fails the test instead of hanging it. The picture is checked at frame 90, three
    // seconds in.
    for (; frames < 30 * 30 && second.IsPending(); ++frames) {
        Engine.Step(1, 1.0f / 30);
        if (frames == 30 * 3) {
            EXPECT_TRUE(Ui.TryFind("RenderTargetForComics")) << "the frames show once the video is prepared";
            Ui.Screenshot("video-playing");
        }
    }
    EXPECT_EQ(second.Status(), engine::TaskStatus::Succeeded) << "the video ends by itself";
    // It ends at the second video's end, some seven seconds after it started, not at the first one's.
    EXPECT_GT(frames, 30 * 5);
    Ui.Step(1);
    EXPECT_EQ(players(), 0u);
    EXPECT_FALSE(Ui.TryFind("CloseContainer"));
}

TEST_F(DialogueTest, AComicsNameIsOneSegmentOfTheVideosAddress) {
    auto& video = Canvases().CreateCanvas<UiVideoComicsCanvas>();
    const std::pair<std::string, std::string> cases[] = {
        {"Tutorial", "Comics/Tutorial/Tutorial_ld.mp4"},
        {"../../secret", "Comics/..%2F..%2Fsecret/..%2F..%2Fsecret_ld.mp4"},
        {"..", "Comics/%2E%2E/%2E%2E_ld.mp4"},
        {"a b?c#d", "Comics/a%20b%3Fc%23d/a%20b%3Fc%23d_ld.mp4"},
    };
    for (const auto& [name, url] : cases) EXPECT_EQ(video.GetVideoUrl(name), url) << name;
}

TEST_F(DialogueTest, EveryLanguageWatchesTheVideoAtItsOneAddress) {
    auto& video = Canvases().CreateCanvas<UiVideoComicsCanvas>();
    auto& languages = Core().UiService.UiHelper<LanguageHelper>();
    for (const char* language : {"ru-RU", "en-US", "pt-BR"}) {
        // The language changes between calls on one canvas, so an address that depended on it
        // would differ from one round to the next.
        languages.CurrentLanguage = language;
        EXPECT_EQ(video.GetVideoUrl("Tutorial"), "Comics/Tutorial/Tutorial_ld.mp4") << language;
    }

    // A Russian player's video plays to its end.
    languages.SetCurrentLanguage("ru-RU", false);
    video.Show();
    const auto shown = video.ShowComics("Tutorial");
    for (int frame = 0; frame < 30 * 30 && shown.IsPending(); ++frame) Engine.Step(1, 1.0f / 30);
    EXPECT_EQ(shown.Status(), engine::TaskStatus::Succeeded);
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

}  // namespace
}  // namespace scorvex::test
