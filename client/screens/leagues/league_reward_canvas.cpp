/*
 * Presents the result of a finished season and hands its reward to the reward screens. Entering
 * the state stores the season event, and a routine fills the canvas after the end of that frame.
 * SetCase does the filling: it looks up the league, writes the place and title, and makes a label
 * for each possible drop. The button only passes the reward on to the helper; the return to the
 * hub comes from a separate strategy event. A change of language runs SetCase again, so it has to
 * be repeatable.
 */
#include "client/screens/leagues/league_reward_canvas.h"

#include "client/net/bus/message_broker.h"
#include "client/net/bus/screen_events.h"
#include "client/screens/ratings/ratings_canvas.h"
#include "client/screens/rewards/reward_states.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/helpers/reward_helper.h"
#include "client/ui/models/playcards_helper.h"
#include "client/ui/resources/icons.h"
#include "engine/scene/fields.h"
#include "engine/tasks/waits.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/cases.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/leagues.h"
#include "shared/events/player_events.h"

namespace scorvex {
namespace {

using PlaceText = std::string (LocalizationStringsGetter::*)(std::string_view) const;

/// The tiers in the order they are tested; a tier of divisions names the second and third, and the third wins.
struct Tier {
    // Looked for as a part of the league's id, case included, so "Gold" also matches "Gold2".
    std::string_view Name;
    PlaceText First;
    PlaceText Second = nullptr;
    PlaceText Third = nullptr;
};

// The first tier whose name is found decides. Platinum and Diamond leave the second and third
// texts null, so a digit in their ids changes nothing.
constexpr Tier Tiers[] = {
    {"Bronze", &LocalizationStringsGetter::LeagueRatingPlaceBronze,
     &LocalizationStringsGetter::LeagueRatingPlaceBronze2, &LocalizationStringsGetter::LeagueRatingPlaceBronze3},
    {"Silver", &LocalizationStringsGetter::LeagueRatingPlaceSilver,
     &LocalizationStringsGetter::LeagueRatingPlaceSilver2, &LocalizationStringsGetter::LeagueRatingPlaceSilver3},
    {"Gold", &LocalizationStringsGetter::LeagueRatingPlaceGold, &LocalizationStringsGetter::LeagueRatingPlaceGold2,
     &LocalizationStringsGetter::LeagueRatingPlaceGold3},
    {"Platinum", &LocalizationStringsGetter::LeagueRatingPlacePlatinum},
    {"Diamond", &LocalizationStringsGetter::LeagueRatingPlaceDiamond},
};

/// Kinds of goods that have no content picture of their own.
constexpr std::string_view EquipmentIcon = "Icons/Items/Equipment";
constexpr std::string_view UnknownIcon = "Icons/Items/NonIcon_big";

}  // namespace

SCORVEX_COMPONENT(UiLeagueReward, UiCanvas, rewardItem_, leauguePlace_, leaugueCaseTitle_, button_, caseIcon_,
                  character_)

void UiLeagueReward::Initialize() {
    UiCanvas::Initialize();
    rewardItemsPool_.emplace(*rewardItem_, false);
    // Stays hidden until SetPlayerPos has a league to name.
    leauguePlace_->GetNode().SetActive(false);
    MessageBroker::Strategy.Receive<PlayerSeasonRewardsEvent>().Subscribe(
        *this, [this](const PlayerSeasonRewardsEvent& rewards) {
            // An event without item templates leaves the player on this screen.
            if (rewards.ItemTemplates && !rewards.ItemTemplates->empty()) StateMachine().MoveToUiMainState();
        });
    // The canvas is made anew for each visit of its state, so the button is bound once.
    button_->Clicked.Connect(*this, [this] { GetLeagueReward(); });
}

void UiLeagueReward::EnterToState(UiState& state) {
    // Clears the labels, league and event of an earlier fill before the new event is stored; the
    // other way round, Reset would drop the new event.
    Reset();
    seasonFinishedEvent_ = Dereference(state.As<UiLeagueRewardState>()).UiSeasonFinishedEvent();
    character_->SetActive(false);
    StartRoutine(ShowAfterThisFrame());
}

engine::Task<> UiLeagueReward::ShowAfterThisFrame() {
    co_await engine::EndOfFrame();
    // The figure is drawn inside the canvas; one with its own renderers reorders itself as it is enabled.
    character_->SetActive(true);
    SetCase();
}

void UiLeagueReward::ExitFromState(UiState&) { character_->SetActive(false); }

void UiLeagueReward::UpdateLocalization() {
    UiCanvas::UpdateLocalization();
    // currentLeague_ is set by SetCase alone, so a language change before the first fill is passed
    // over; that fill then reads the texts itself.
    if (IsInCurrentState() && currentLeague_ && seasonFinishedEvent_) SetCase();
}

void UiLeagueReward::Reset() {
    // The pool exists only after Initialize, and this method is public, so it may be called
    // earlier.
    if (rewardItemsPool_) rewardItemsPool_->Reset();
    currentLeague_ = nullptr;
    seasonFinishedEvent_ = nullptr;
}

void UiLeagueReward::SetCase() {
    rewardItemsPool_->Reset();
    if (!seasonFinishedEvent_) throw NullReferenceException("seasonFinishedEvent == null");
    // A missing event is an error that throws, but an event without a league id, or with one not
    // found, is logged and leaves the canvas without drops.
    currentLeague_ = seasonFinishedEvent_->leagueId ? GameData().FindLeague(*seasonFinishedEvent_->leagueId) : nullptr;
    if (!currentLeague_) {
        Log().Error("UiLeagueReward player's league == null");
        return;
    }
    // Needs currentLeague_, so it comes after the lookup.
    SetPlayerPos(seasonFinishedEvent_->place);
    rewardItemsPool_->Reset();
    leaugueCaseTitle_->Text = currentLeague_->RewardCaseName.Value();
    if (caseIcon_ && currentLeague_->RewardCaseIconSet) {
        AddLoadingCoroutine(ShowWhenLoaded(
            *caseIcon_, UiIconHelper::LoadOrTransparentAsync(currentLeague_->RewardCaseIconSet->Big.Get())));
    }
    const bool talents = UiTalentsHelper::IsTalentsAvailable(GameData(), GameWorld());
    for (const auto& drop : currentLeague_->CaseRewards) {
        // While talents are unavailable their drops get no label at all, so the player isn't shown
        // a reward kind that is still closed.
        if (drop.Type == CaseDropType::Talent && !talents) continue;
        auto& label = rewardItemsPool_->GetNextElement();
        label.SetText(UiRatingsCanvas::QuantityText(drop));
        // A label without an image still shows its quantity; only the picture is skipped.
        if (!label.IconImageComponent) continue;
        // Equipment and an unnamed kind have no content picture; each gets a picture that says what it can.
        const auto picture = drop.Type == CaseDropType::PlaycardEquipment ? UiResourcesHelper::LoadAsync(EquipmentIcon)
                             : drop.Type == CaseDropType::None            ? UiResourcesHelper::LoadAsync(UnknownIcon)
                                                                          : UiContentIcons::LoadIcon(drop.Type);
        AddLoadingCoroutine(ShowWhenLoaded(*label.IconImageComponent, picture));
    }
}

void UiLeagueReward::SetPlayerPos(std::int32_t n) {
    Log().Debug(Format("SetPlayerPos {0}", n));
    if (!currentLeague_) return;
    leauguePlace_->GetNode().SetActive(true);
    leauguePlace_->Text = GetLeagueName(n);
}

std::string UiLeagueReward::GetLeagueName(std::int32_t n) const {
    const std::string place = n < 1 ? "100+" : std::to_string(n);
    // The conditional yields a temporary string, and binding it to the reference keeps it alive to
    // the end of the method.
    const std::string& id = currentLeague_ ? currentLeague_->Id : std::string();
    Log().Debug("GetLeagueName " + id + " pos " + place);
    const auto texts = Localization();
    for (const auto& tier : Tiers) {
        if (id.find(tier.Name) == std::string::npos) continue;
        // For "Gold2" and place 7 the Gold tier matches, the '2' replaces the first text with the
        // second, and the result is LeagueRatingPlaceGold2("7"). Place 0 would pass "100+"
        // instead.
        PlaceText chosen = tier.First;
        if (tier.Second && id.find('2') != std::string::npos) chosen = tier.Second;
        if (tier.Third && id.find('3') != std::string::npos) chosen = tier.Third;
        return (texts.*chosen)(place);
    }
    return {};
}

void UiLeagueReward::GetLeagueReward() {
    Log().Debug("UiLeagueReward : GetLeagueReward Pressed");
    // An event without a reward makes the button do nothing.
    if (!seasonFinishedEvent_ || !seasonFinishedEvent_->reward) return;
    // The reward queue takes what it shows out of the map that it is given; the event keeps its own.
    ItemsWithQuantity reward = *seasonFinishedEvent_->reward;
    UiHelper<RewardHelper>().ShowReward(reward);
}

}  // namespace scorvex
