/*
 * Fills the hub screen from the game world: profile, locks, progress towards the next district or
 * league, and one running special offer at a time. EnterToState refreshes all of it and restarts a
 * routine that moves to the next offer every ten seconds, while EachSecondUpdate counts down the
 * offer on show. Offers go through UpdateSpecialOffer, which picks one, then takes its picture
 * from the saved images or downloads it. currentSpecialOffer_ and promoRequest_ tie these steps
 * together, so that a download which ends late cannot replace a newer offer. Presses are handled
 * outside this class, through the buttons it exposes.
 */
#include "client/screens/hub/hub_canvas.h"

#include <algorithm>

#include "base/encoding.h"
#include "base/failures.h"
#include "base/text.h"
#include "client/core/core_service.h"
#include "client/core/platform.h"
#include "client/core/services/ads/ads_helper.h"
#include "client/core/url_utils.h"
#include "client/net/bus/message_broker.h"
#include "client/ui/helpers/single_campaign_helper.h"
#include "client/ui/helpers/special_offers_helper.h"
#include "client/ui/helpers/tournament_helper.h"
#include "client/ui/resources/colors.h"
#include "client/ui/resources/icons.h"
#include "client/ui/resources/language_helper.h"
#include "client/ui/resources/time_formats.h"
#include "engine/scene/fields.h"
#include "engine/tasks/waits.h"
#include "engine/text/markup.h"
#include "shared/commands/strategy/checks/checks.h"
#include "shared/data/battle/maps.h"
#include "shared/data/game_data.h"
#include "shared/data/model/localization_string.h"
#include "shared/data/strategy/campaign.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/leagues.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/purchases.h"
#include "shared/data/strategy/raids.h"
#include "shared/data/strategy/training.h"
#include "shared/events/shop_events.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_components.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

/// The district gang whose tribe stands for the end of the campaign.
constexpr std::string_view LastLocationGang = "Gang10";
constexpr std::string_view TopLeague = "Diamond";
constexpr float OfferSeconds = 10;

void Tint(engine::Graphic& graphic, engine::Color color) { graphic.Color = color; }

// Greys the icon and shows the lock together, so that the two cannot disagree.
void SetLocked(engine::Graphic& icon, engine::Node& lock, bool locked) {
    icon.Color = locked ? UiColor::MainScreenGrey : engine::Color::White();
    lock.SetActive(locked);
}

}  // namespace

// Key and Value are inherited from SerializedKeyValuePair.
SCORVEX_COMPONENT(LeaguePicture, engine::Component, Key, Value)

SCORVEX_COMPONENT(UiMainCanvas, UiCanvas, profileNameLabel_, gangRatingLabel_, profileButton_, nextLocationIcon_,
                  nextLocationBackGround_, nextLocationProgress_, bankButton_, armoryButton_, casinoButton_,
                  socialButton_, promoButton_, settingsButton_, leaguesButton_, tournamentsButton_, clanButton_,
                  questsButton_, globalMapButton_, openLeftPanelButton_, openAchievementsButton_, trainingButton_,
                  promoImage_, specialOfferTimer_, leftPanelAnimator_, pairs_, tournamentLock_, clansLock_, leagueLock_,
                  tournamentIcon_, clansIcon_, leagueIcon_)

void UiMainCanvas::Initialize() {
    UiCanvas::Initialize();
    CloseLeftPanel();
    // A newly unlocked offer does not have to wait for the ten-second routine. The call moves the
    // rotation on by one, so the offer that appears need not be the unlocked one.
    MessageBroker::Strategy.Receive<SpecialOfferUnlockedEvent>().Subscribe(
        *this, [this](const auto&) { UpdateSpecialOffer(); });
    // The platform's name is looked for anywhere inside the setting's text, and an absent setting
    // counts as empty text. A name that is part of a longer one in that text matches too.
    trainingButton_->GetNode().SetActive(
        OrEmpty(GameData().TrainingSettings().Platforms).find(Platform::CurrentPlatform) != std::string::npos);
    try {
        AdsHelper::Init();
    } catch (const std::exception&) {
        // Adverts are optional: the hub works without them.
    }
}

void UiMainCanvas::EnterToState(UiState&) {
    UpdateLockStatuses();
    UpdateSpecialOffer();
    UpdateProfile();
    UpdateNextLocation();
    // The routine never ends by itself. Without the stop, each entry would add another one and the
    // offers would change faster and faster.
    timer_.Stop();
    timer_ = StartRoutine(ShowNextOfferEveryTenSeconds());
}

engine::Task<> UiMainCanvas::ShowNextOfferEveryTenSeconds() {
    for (;;) {
        co_await engine::WaitSeconds(OfferSeconds);
        UpdateSpecialOffer();
    }
}

void UiMainCanvas::EachSecondUpdate() {
    UiCanvas::EachSecondUpdate();
    UpdateTimer();
}

void UiMainCanvas::CloseLeftPanel() { leftPanelAnimator_->Play("DefaultOut"); }

void UiMainCanvas::OpenLeftPanel() { leftPanelAnimator_->Play("DefaultIn"); }

// The tournament and league tests are the same ones that UiMainState makes when those buttons are
// pressed, so change both places together. Clans are locked without any test, and their button
// there does nothing but explain the lock.
void UiMainCanvas::UpdateLockStatuses() {
    SetLocked(*tournamentIcon_, *tournamentLock_, !UiHelper<TournamentHelper>().GetCurrentTournamentWithShopOpened());
    SetLocked(*leagueIcon_, *leagueLock_, !strategy::Check::IsSeasonsUnlocked(StrategyGameService()));
    SetLocked(*clansIcon_, *clansLock_, true);
}

void UiMainCanvas::UpdateProfile() {
    // The label reads markup, so the name is escaped to show its characters as they are and not as
    // tags.
    profileNameLabel_->Text = engine::EscapeMarkup(CoreService().CustomState.GetString(CustomStateKey::ProfileName));
    gangRatingLabel_->Text = std::to_string(GameWorld().Strategy().Player.GangLevel());
}

// The width is in design units and not a fraction: ProgressWidth, 405, is a full bar.
void UiMainCanvas::SetProgressWidth(float width) { nextLocationProgress_->GetBox().SetWidth(width); }

void UiMainCanvas::ShowTribeIcon(const PlaycardSkinSet& tribe, bool big) {
    const Icon* icon = UiIconHelper::Find(tribe.IconSet.Get(), big ? &ItemIconSet::Big : &ItemIconSet::Small);
    AddLoadingCoroutine(
        ShowWhenLoaded(*nextLocationIcon_, UiIconHelper::LoadOrTransparentAsync(icon, CacheType::AllTime)));
}

// While a chapter lies ahead, the bar measures gang level against it. After that it measures score
// against the next league, under the colours of the last gang's tribe.
void UiMainCanvas::UpdateNextLocation() {
    auto& campaign = UiHelper<SingleCampaignHelper>();
    const std::int32_t gangLevel = GameWorld().Strategy().Player.GangLevel();
    const auto requiredLevel = [&](const CampaignChapter& chapter) {
        const auto* first = campaign.GetFirstMissionForChapter(chapter.Id);
        if (!first) throw NullReferenceException("The campaign chapter " + chapter.Id + " has no first mission");
        return first->RequiredGangLevel;
    };
    std::vector<const CampaignChapter*> chapters;
    for (const auto& chapter : GameData().GetCampaignChapters()) chapters.push_back(&chapter);
    // The chapters are put in order of the gang level that their first mission requires, whatever
    // their order in the game data. A chapter without a first mission throws.
    std::ranges::stable_sort(chapters, {}, [&](const CampaignChapter* chapter) { return requiredLevel(*chapter); });

    // Black hides the colours of a tribe still to be won. The league branch below turns the icon
    // white, so that a league's picture keeps its own.
    Tint(*nextLocationIcon_, engine::Color::Black());
    const PlaycardSkinSet* tribe = nullptr;
    std::int32_t targetLevel = 0;
    // Finds the first chapter above the gang's level, and stops one short of the end because the
    // tribe comes from the chapter after it. With required levels 1, 5 and 9 and a gang level of
    // 3, the target is 5 and the tribe is that of the third chapter. At level 5 nothing is found
    // and the league part takes over. Writing i + 1 also keeps an empty list from wrapping below
    // zero.
    for (std::size_t i = 0; i + 1 < chapters.size(); ++i) {
        if (requiredLevel(*chapters[i]) <= gangLevel) continue;
        // The district that the chapter after it leads to, whose gang must be beaten there.
        tribe = &*chapters[i + 1]->LocationMap->RaidRequiredGang->LinkiedDefaultTribe;
        targetLevel = requiredLevel(*chapters[i]);
        break;
    }
    const auto tintBar = [&](const PlaycardSkinSet& set) {
        Tint(*nextLocationProgress_, UiColorHelper::GetColorByHexCode(OrEmpty(set.UiColor)));
        Tint(*nextLocationBackGround_, nextLocationProgress_->Color);
    };
    if (tribe) {
        ShowTribeIcon(*tribe, false);
        // The target is above the gang's level, so the bar stays short of full: level 3 of 5 gives
        // 0.6 * 405 = 243.
        SetProgressWidth(static_cast<float>(gangLevel) / static_cast<float>(targetLevel) * ProgressWidth);
        tintBar(*tribe);
        return;
    }

    const auto* gang = GameData().FindLocationGang(LastLocationGang);
    if (!gang) throw NullReferenceException("The location gang " + std::string(LastLocationGang) + " is not found");
    const PlaycardSkinSet& lastTribe = *gang->LinkiedDefaultTribe;
    const Text& league = GameWorld().Strategy().Player.GetPlayer().League;
    tintBar(lastTribe);
    // A player without a league still sees the last gang's tribe, in the black set above.
    if (!league || league->empty()) {
        SetProgressWidth(1);
        ShowTribeIcon(lastTribe, false);
        return;
    }
    Tint(*nextLocationIcon_, engine::Color::White());
    // Nothing lies beyond the top league, so the icon is blanked.
    if (*league == TopLeague) {
        SetProgressWidth(1);
        ShowPicture(*nextLocationIcon_, UiResourcesHelper::TransparentSprite());
        return;
    }
    const auto score = GameWorld().Strategy().Items.GetQuantity("Score");
    std::vector<const League*> leagues;
    for (const auto& each : GameData().GetLeagues()) leagues.push_back(&each);
    // Sorted by score needed, so that the entry after the player's league is the next one up.
    std::ranges::stable_sort(leagues, {}, &League::MinScore);
    const auto current = std::ranges::find(leagues, *league, &League::Id);
    if (current != leagues.end() && current + 1 != leagues.end()) {
        const League& next = **(current + 1);
        // A next league that needs less than 1 counts as reached, which also avoids dividing by
        // zero. Otherwise a score of 900 towards 1200 gives 0.75 * 405 = 303.75.
        SetProgressWidth(next.MinScore < 1
                             ? ProgressWidth
                             : static_cast<float>(score) / static_cast<float>(next.MinScore) * ProgressWidth);
        for (const auto& pair : pairs_) {
            if (pair->Key == next.Id) ShowPicture(*nextLocationIcon_, pair->Value);
        }
        return;
    }
    // Reached when the player's league is the last in the list or not in it at all. The icon was
    // turned white above, so it has to be made black again for the tribe.
    SetProgressWidth(0);
    ShowTribeIcon(lastTribe, true);
    Tint(*nextLocationIcon_, engine::Color::Black());
}

// Each call moves the rotation on by one, so call it to change offers and not just to look at one.
// specialOfferOrder_ keeps the turn order between calls, whatever order the active offers come in.
const SpecialOffer* UiMainCanvas::GetNextActiveSpecialOffer() {
    const auto player = GameWorld().Strategy().Shop.Get().GetComponent<ShopComponent>();
    if (!player) return nullptr;
    const auto& active = player->ActiveSpecialOffers;
    const auto isActive = [&](const std::string& id) { return active.Contains(id); };
    const auto isOrdered = [&](const std::string& id) { return std::ranges::count(specialOfferOrder_, id) > 0; };

    if (specialOfferOrder_.empty()) {
        for (const auto& id : active.Keys()) {
            if (!isOrdered(id)) specialOfferOrder_.push_back(id);
        }
    }
    // New ids are collected before the order may be rebuilt, and go to the end of it.
    std::vector<std::string> added;
    for (const auto& id : active.Keys()) {
        if (!isOrdered(id)) added.push_back(id);
    }
    // One ended offer is enough to rebuild the whole order from the active ones. With order a, b
    // and active a, c, the order becomes a and c; c was also collected as new, and the test below
    // keeps it from being added twice.
    if (!std::ranges::all_of(specialOfferOrder_, isActive)) {
        specialOfferOrder_.clear();
        for (const auto& id : active.Keys()) specialOfferOrder_.push_back(id);
    }
    for (const auto& id : added) {
        if (!isOrdered(id)) specialOfferOrder_.push_back(id);
    }
    // The index starts at -1, so the first call gives position 0. After the last position it wraps
    // to 0, and it does so too when the order has become shorter than the index.
    if (++lastUserSpecialIndex_ >= static_cast<int>(specialOfferOrder_.size())) lastUserSpecialIndex_ = 0;
    if (specialOfferOrder_.empty()) return nullptr;
    return GameData().FindSpecialOffer(specialOfferOrder_[lastUserSpecialIndex_]);
}

void UiMainCanvas::UpdateSpecialOffer() {
    const SpecialOffer* offer = GetNextActiveSpecialOffer();
    const std::string language = LanguageHelper::GetSavedLanguage();
    // With a single running offer the rotation returns the same one each time, and its picture is
    // not loaded again.
    if (offer == currentSpecialOffer_) return;
    currentSpecialOffer_ = offer;
    // Counted up before the test for no offer, so that a download still running is dropped in that
    // case too.
    ++promoRequest_;
    if (!offer) {
        HideSpecialOffer();
        return;
    }
    // The id is put in lower case and then escaped: an offer Sale1 with language en ends in
    // sale1/mini.en.png.
    const std::string url =
        UrlUtils::PromoResourcesUrl() + EscapeUriData(ToLower(offer->Id)) + "/mini." + EscapeUriData(language) + ".png";
    auto& offers = UiHelper<UiSpecialOffersHelper>();
    if (auto saved = offers.GetSavedImage(url)) {
        UpdatePromoImage(std::move(saved));
        return;
    }
    AddLoadingCoroutine(DownloadPromoImage(url, offer));
}

// The address is taken by value, because the caller's own string is gone by the time the download
// ends.
engine::Task<> UiMainCanvas::DownloadPromoImage(std::string url, const SpecialOffer* offer) {
    // Remembered before the wait and compared after it, to tell whether another offer has been
    // chosen meanwhile.
    const int request = promoRequest_;
    const auto download = UrlUtils::LoadTexture(url);
    co_await download.IgnoreFault();
    // Kept for the rest of the run, even when a newer offer has taken the button meanwhile.
    if (!download.HasErrors()) UiHelper<UiSpecialOffersHelper>().SaveImage(url, download.GetResult());
    // A newer offer holds the button: this picture on it would show one offer and sell another.
    if (request != promoRequest_) co_return;
    promoImage_->SetEnabled(false);
    if (!download.HasErrors()) {
        auto picture = download.GetResult();
        Log().Info("OnSpecialOfferPictureLoaded");
        UpdatePromoImage(std::move(picture));
        co_return;
    }
    Log().Error("Special offer is not loaded: " + FailureMessage(download.UnwrappedError()));
    HideSpecialOffer();
    // Forgetting the offer lets the next turn that picks it count as a change, and so try the
    // download again.
    if (currentSpecialOffer_ == offer) currentSpecialOffer_ = nullptr;
}

// The promo button takes over from the social button here, and HideSpecialOffer gives it back, so
// one of the two is shown at a time.
void UiMainCanvas::UpdatePromoImage(engine::AssetRef<engine::Picture> picture) {
    ShowPicture(*promoImage_, std::move(picture));
    promoImage_->SetEnabled(true);
    promoButton_->GetNode().SetActive(true);
    socialButton_->GetNode().SetActive(false);
}

void UiMainCanvas::HideSpecialOffer() {
    promoButton_->GetNode().SetActive(false);
    socialButton_->GetNode().SetActive(true);
}

TimeSpan UiMainCanvas::GetSpecialOfferTimeLeft() const {
    if (!currentSpecialOffer_) return {};
    const auto shop = GameWorld().Strategy().Shop.Get().GetComponent<ShopComponent>();
    // The shown offer's own end; one that is no longer active has ended.
    const auto* expiry = shop ? shop->ActiveSpecialOffers.Find(currentSpecialOffer_->Id) : nullptr;
    if (!expiry) return {};
    return TimeSpan::FromTicks(*expiry - GameWorld().Time.Ticks());
}

void UiMainCanvas::UpdateTimer() {
    if (!currentSpecialOffer_) {
        specialOfferTimer_->Text.clear();
        return;
    }
    const TimeSpan left = GetSpecialOfferTimeLeft();
    // An ended offer clears the text, so no negative time is shown, and asks for the next offer at
    // once without waiting for the routine.
    if (left.Ticks <= 0) {
        specialOfferTimer_->Text.clear();
        UiHelper<UiSpecialOffersHelper>().CheckForSpecialOffer();
        UpdateSpecialOffer();
        return;
    }
    specialOfferTimer_->Text = UiTimeHelper::ParseTimeToRefresh(left);
}

}  // namespace scorvex
