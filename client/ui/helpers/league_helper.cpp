/*
 * Turns news of leagues and seasons into either the league change screen or a list kept for later.
 * UiLeagueHelper::OnEvent sorts each event by its kind and by the current UI state. Opening the
 * screen stores the event in lastEvent_, which LeagueChangedStateLoaded then hands to
 * LeagueAnimationHelper. That class loads the animation in a coroutine, plays it and raises
 * OnAnimationEnded on closing, which brings the state machine back to the main state. The
 * remaining queries compare the player's leagues and collect what a league unlocks.
 */
#include "client/ui/helpers/league_helper.h"

#include <algorithm>

#include "client/core/core_service.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/resources/resources.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/leagues.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

// The index is compared first because std::get<Event>(b) throws when b holds another alternative
// than a.
bool AreEqual(const UiLeagueHelper::LeagueEvent& a, const UiLeagueHelper::LeagueEvent& b) {
    return a.index() == b.index() &&
           std::visit([&]<class Event>(const Event& event) { return ValuesEqual(event, std::get<Event>(b)); }, a);
}

}  // namespace

// An animation that is still up is merely shown again, without another ChangeLeague. Otherwise any
// load under way is stopped first, so that two loads can't each bring up an animation.
void LeagueAnimationHelper::ActivateAnimation(const UiLeagueChangedEvent& event, bool haveUnlockedItems) {
    closed_ = false;
    if (leagueAnimation_) return leagueAnimation_->SetActive(true);
    loading_.Stop();
    loading_ = LoadAndPlay(event, haveUnlockedItems);
    loading_.Forget();
}

// The event is taken by value because the coroutine suspends while the template loads, and the
// caller's object may change or go before it resumes.
engine::Task<> LeagueAnimationHelper::LoadAndPlay(UiLeagueChangedEvent event, bool haveUnlockedItems) {
    const auto prefab = co_await UiResourcesHelper::LoadTemplateAsync("3DObjects/UiAnimations/LeagueAnimation");
    if (!prefab) throw NullReferenceException("LeagueAnimationHelper ActivateAnimation leagueAnimationObject == null");

    // The canvases draw without a camera object of their own; the client's services' node, which outlives the city
    // scene as the UI does, carries the animation in its place.
    engine::Node& node = engine::Instantiate(*prefab, &uiService_.CoreService.GetNode());
    // Kept before the component is looked up, so that Close can still destroy the node if the
    // check below throws.
    leagueAnimation_ = node;
    auto* animation = node.GetComponent<ILeagueAnimation>();
    if (!animation)
        throw NullReferenceException("LeagueAnimationHelper ActivateAnimation leagueAnimationObject == null");

    // Both signals are connected before ChangeLeague starts the show, so nothing raised during
    // that call is missed. A repeated end stops the running timer and starts the full wait of 120
    // again.
    animation->OnAnimationEnded.Connect(*this, [this] {
        autoClose_.Stop();
        autoClose_ = engine::After(*this, AutoCloseTimer, [this] {
            autoClose_ = {};  // or closing would stop the very timer that is calling
            Close();
        });
    });
    animation->OnShowUnlocked.Connect(*this,
                                      [] { MessageBroker::Ui.Publish(UiLeagueChangedNeedToShowUnlockedItemEvent{}); });
    animation->ChangeLeague(event, haveUnlockedItems);
    MessageBroker::Ui.Publish(UiLeagueAnimationLoadedEvent{});
}

// The handle is emptied before the signal is raised, so a listener that activates anew starts a
// fresh load instead of showing the node about to be destroyed. It is already empty when the load
// had not finished.
void LeagueAnimationHelper::Close() {
    if (std::exchange(closed_, true)) return;
    // A load still under way would otherwise bring up an animation that nothing closes any more.
    loading_.Stop();
    autoClose_.Stop();
    const auto animation = std::exchange(leagueAnimation_, {});
    OnAnimationEnded.Raise();
    if (animation) animation->DestroyNow();
}

UiLeagueHelper::UiLeagueHelper(scorvex::UiService& uiService) : UiHelper(uiService), leagueAnimationHelper_(uiService) {
    // The generic lambda takes each concrete event type and lets it convert to the LeagueEvent
    // variant.
    const auto takeIn = [this](const auto& event) { OnEvent(event); };
    MessageBroker::Ui.Receive<UiLeagueChangedEvent>().Subscribe(*this, takeIn);
    MessageBroker::Ui.Receive<UiSeasonFinishedEvent>().Subscribe(*this, takeIn);
    MessageBroker::Ui.Receive<UiSeasonCanceledEvent>().Subscribe(*this, takeIn);

    leagueAnimationHelper_.OnAnimationEnded.Connect(*this, [this] {
        auto& machine = *UiService.UiStateMachine;
        // Closing while another state is current must not pull the player out of it.
        if (machine.IsCurrentState<UiLeagueChangedState>()) machine.MoveToUiMainState();
    });
}

// A league change opens the screen at once from the main or cheats state and is held in any other.
// Season news is held during a battle and dropped elsewhere.
void UiLeagueHelper::OnEvent(const LeagueEvent& event) {
    auto& machine = *UiService.UiStateMachine;
    const auto* change = std::get_if<UiLeagueChangedEvent>(&event);
    if (change && (machine.IsCurrentState<UiMainState>() || machine.IsCurrentState<UiCheatsState>())) {
        // Stored before the move, since the screen's animation is started from lastEvent_.
        lastEvent_ = *change;
        return machine.MoveToUiLeagueChangedState();
    }
    // Outside a battle the hub presents the news of a season itself.
    if (!change && !machine.IsCurrentState<UiBattleState>()) return;
    // An event equal to one already held is skipped, so the same news isn't taken in twice later.
    if (std::ranges::none_of(eventsInBattleModes_, [&](const LeagueEvent& held) { return AreEqual(held, event); })) {
        eventsInBattleModes_.push_back(event);
    }
}

// The list is moved out first because OnEvent may push into eventsInBattleModes_ again, which
// would invalidate the loop's iterators. The result is true even if every event was dropped or
// held once more.
bool UiLeagueHelper::CheckEventsOnMainStateOpen() {
    const auto held = std::exchange(eventsInBattleModes_, {});
    for (const auto& event : held) OnEvent(event);
    return !held.empty();
}

// With a best league before the battle that starts at 400 points, a passed league starting at 300
// counts as already unlocked, and one starting at 500 does not.
bool UiLeagueHelper::LeagueAlreadyUnlocked(std::string_view leagueId) const {
    const League& league = GameData().GetLeague(leagueId);
    return GameWorld().Strategy().Player.HasPassedLeague(league.Id) && BestLeagueBeforeBattle &&
           BestLeagueBeforeBattle->MinScore >= league.MinScore;
}

std::vector<LeagueUnlockData> UiLeagueHelper::GetUnlockedData(std::string_view leagueUnlockedId) const {
    const Text& bestLeagueId = GameWorld().Strategy().Player.BestLeagueId();
    // While the player has no best league id, any non-empty league id gets through here.
    if (leagueUnlockedId.empty() || (!IsNullOrEmpty(bestLeagueId) && *bestLeagueId != leagueUnlockedId)) return {};

    const auto isUnlocked = [&](const ItemTemplate& item) {
        return item.UnlockLeague && item.UnlockLeague->Id == leagueUnlockedId;
    };
    const ItemsCache& cache = *CoreService.ItemsCache;
    std::vector<LeagueUnlockData> unlocked;
    for (const auto& [id, playcard] : cache.PlaycardCardsData) {
        if (isUnlocked(*playcard->PlaycardTemplate->Item)) unlocked.push_back({.PlaycardData = playcard});
    }
    for (const auto& [id, car] : cache.CarCardsData) {
        if (isUnlocked(*car->CarTemplate->Item)) unlocked.push_back({.CarData = car});
    }
    for (const auto& [id, item] : cache.ItemCardsData) {
        // Playcard skins are left out even when this league unlocks them.
        if (item->ItemTemplate->Type == ItemType::PlaycardSkin) continue;
        if (isUnlocked(*item->ItemTemplate)) unlocked.push_back({.ItemData = item});
    }
    return unlocked;
}

}  // namespace scorvex
