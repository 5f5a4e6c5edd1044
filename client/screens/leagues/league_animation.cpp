/*
 * Shows the change from one league badge to another, steered by events that the badges' clips
 * raise. UiLeagueAnimator turns two named clip events into signals, and UiLeagueAnimation listens
 * to them. ChangeLeague has to run first: it stores the places of both leagues, picks the pictures
 * and connects the handlers. The animator's direction flags are set later from those stored
 * values, when one of the signals arrives.
 */
#include "client/screens/leagues/league_animation.h"

#include <algorithm>

#include "base/text.h"
#include "client/net/logging/game_log.h"
#include "engine/scene/fields.h"

namespace scorvex {
namespace {

ILog& Log() {
    static ILog& log = GameLogManager::Default().GetLogger<UiLeagueAnimation>(LogGroup::Animations);
    return log;
}

}  // namespace

SCORVEX_COMPONENT(UiLeagueAnimator, engine::Component)

void UiLeagueAnimator::OnCreated() {
    Animator().AddListener("OnEndEvent", *this, [this] { OnEndEvent(); });
    Animator().AddListener("OnShowUnlockedEvent", *this, [this] { OnShowUnlockedEvent(); });
}

engine::Animator& UiLeagueAnimator::Animator() const { return Dereference(GetNode().GetComponent<engine::Animator>()); }

SCORVEX_RECORD(UiLeagueAnimation::Pair, Key, Value)
SCORVEX_COMPONENT(UiLeagueAnimation, engine::Component, iconLeagueSprite_, iconLeagueFallSprite_, uiLeagueAnimator_,
                  animator_, pairs_)

std::int32_t UiLeagueAnimation::LeagueIndex(std::string_view leagueId) {
    // Both sides are lowered for the comparison, so "gold2" matches "Gold2" and gives 7, counted
    // from 0.
    const auto* found =
        std::ranges::find_if(LeagueNameId, [&](std::string_view name) { return ToLower(name) == ToLower(leagueId); });
    return found == std::end(LeagueNameId) ? -1 : static_cast<std::int32_t>(found - std::begin(LeagueNameId));
}

void UiLeagueAnimation::ChangeLeague(const UiLeagueChangedEvent& event, bool haveUnlockedItems) {
    if (IsNullOrEmpty(event.leagueId))
        throw NullReferenceException("UiLeagueAnimation ChangeLeague uiLeagueChangedEvent.leagueId is null");
    // Each handler removes itself after its first call; a second change connects them anew.
    uiLeagueAnimator_->OnEnd.Disconnect(onEnd_);
    uiLeagueAnimator_->ShowUnlocked.Disconnect(onShowUnlocked_);
    // Disconnecting first keeps a single handler per signal even if the previous change never
    // reached its events.
    uiLeagueAnimator_->OnEnd.Connect(onEnd_, [this] { UiLeagueAnimatorOnEnd(); });
    uiLeagueAnimator_->ShowUnlocked.Connect(onShowUnlocked_, [this] { UiLeagueAnimatorOnShowUnlocked(); });
    haveUnlockedItems_ = haveUnlockedItems;
    // A league that is not in the list counts as none rather than failing: the badges' clip runs on regardless, and
    // its reveal would take the skip button away and bring no close button.
    prev_ = IsNullOrEmpty(event.previousLeagueId) ? -1 : LeagueIndex(*event.previousLeagueId);
    next_ = LeagueIndex(*event.leagueId);
    Log().Debug(Format("ChangeLeague next {0} prev {1}", next_, prev_));
    animator_->SetController(animator_->Controller());
    // From Gold (6) to Silver3 (5) the flag is true and the pictures swap: the old badge goes to
    // iconLeagueSprite_, the new one to iconLeagueFallSprite_.
    SetSprite(event, next_ < prev_);
}

const UiLeagueAnimation::Pair* UiLeagueAnimation::FindPair(const Text& leagueId) const {
    if (IsNullOrEmpty(leagueId)) return nullptr;
    // Keys are compared exactly, case included, unlike in LeagueIndex. The pointer returned leads
    // into pairs_, so it holds only while that vector is unchanged.
    const auto found = std::ranges::find(pairs_, *leagueId, &Pair::Key);
    return found == pairs_.end() ? nullptr : &*found;
}

void UiLeagueAnimation::SetSprite(const UiLeagueChangedEvent& event, bool invert) {
    const auto* previous = FindPair(event.previousLeagueId);
    const auto* next = FindPair(event.leagueId);
    Log().Debug(Format("SetSprite next {0} prev {1}", next ? next->Key : "null", previous ? previous->Key : "null"));
    const auto show = [](engine::Image& image, const Pair* pair) {
        image.Picture = pair ? pair->Value : engine::AssetRef<engine::Picture>();
    };
    show(*iconLeagueSprite_, invert ? previous : next);
    show(*iconLeagueFallSprite_, invert ? next : previous);
}

// Sets exactly one of the three flags. Equal places count as up: with next_ and prev_ both 6, down
// is false and haveUnlockedItems_ chooses between the two upward flags.
void UiLeagueAnimation::SetAnimatorParameters() {
    const bool down = next_ < prev_;
    animator_->SetBool("Up", !down && !haveUnlockedItems_);
    animator_->SetBool("UpWithItems", !down && haveUnlockedItems_);
    animator_->SetBool("Down", down);
}

void UiLeagueAnimation::UiLeagueAnimatorOnEnd() {
    // Listeners are told before the flags change, so they run while the animator still has its
    // earlier parameters.
    OnAnimationEnded.Raise();
    uiLeagueAnimator_->OnEnd.Disconnect(onEnd_);
    SetAnimatorParameters();
}

void UiLeagueAnimation::UiLeagueAnimatorOnShowUnlocked() {
    OnShowUnlocked.Raise();
    uiLeagueAnimator_->ShowUnlocked.Disconnect(onShowUnlocked_);
    SetAnimatorParameters();
}

}  // namespace scorvex
