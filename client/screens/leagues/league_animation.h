#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/ui/helpers/league_helper.h"
#include "engine/animation/animator.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"

namespace scorvex {

/// Beside the animated badges: passes on the two events that their clips raise, "OnEndEvent" and
/// "OnShowUnlockedEvent".
class UiLeagueAnimator final : public engine::Component {
public:
    static const RecordType& Table();

    engine::Signal<> OnEnd;
    engine::Signal<> ShowUnlocked;
    engine::Animator& Animator() const;

    void OnEndEvent() { OnEnd.Raise(); }
    void OnShowUnlockedEvent() { ShowUnlocked.Raise(); }

protected:
    void OnCreated() override;
};

/// The change of league over the city: the new badge over the one that falls away, rising for a promotion, sinking for
/// a demotion.
class UiLeagueAnimation final : public engine::Component, public ILeagueAnimation {
public:
    static const RecordType& Table();

    /// The badge picture of a league.
    struct Pair {
        static const RecordType& Table();
        std::string Key;
        engine::AssetRef<engine::Picture> Value;
    };

    /// The leagues in their order.
    static constexpr std::string_view LeagueNameId[] = {"Bronze",  "Bronze2",  "Bronze3", "Silver",
                                                        "Silver2", "Silver3",  "Gold",    "Gold2",
                                                        "Gold3",   "Platinum", "Diamond"};
    /// The place of a league, case ignored; -1 for an empty id or one that is no league of the list.
    static std::int32_t LeagueIndex(std::string_view leagueId);

    void ChangeLeague(const UiLeagueChangedEvent& event, bool haveUnlockedItems) override;
    void SetSprite(const UiLeagueChangedEvent& event, bool invert);
    void SetAnimatorParameters();

    std::int32_t Next() const { return next_; }
    std::int32_t Prev() const { return prev_; }

private:
    void UiLeagueAnimatorOnEnd();
    void UiLeagueAnimatorOnShowUnlocked();
    const Pair* FindPair(const Text& leagueId) const;

    engine::Handle<engine::Image> iconLeagueSprite_;
    engine::Handle<engine::Image> iconLeagueFallSprite_;
    engine::Handle<UiLeagueAnimator> uiLeagueAnimator_;
    engine::Handle<engine::Animator> animator_;
    std::vector<Pair> pairs_;
    std::int32_t next_ = -1;
    std::int32_t prev_ = -1;
    bool haveUnlockedItems_ = false;
    /// The handlers of the animator's two events, dropped after their first call.
    engine::Owner onEnd_;
    engine::Owner onShowUnlocked_;
};

}  // namespace scorvex
