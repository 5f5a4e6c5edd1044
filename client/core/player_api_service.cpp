/*
 * Sends account requests to the server through two links of the current session, PlayerApi and
 * playerRoom_, which UpdateServiceProvider sets together. Promo code and renaming are coroutines
 * that wait for a live PlayerApi and reduce the outcome to a bool through Succeeds. Rating and
 * account deletion don't wait: without their link they return an already failed promise.
 */
#include "client/core/player_api_service.h"

#include "base/class_name.h"
#include "base/text.h"
#include "client/core/session/strategy_game_instance.h"
#include "client/net/logging/game_log.h"
#include "client/net/rooms/player_room_client.h"
#include "client/net/session/player_api.h"
#include "engine/tasks/waits.h"

namespace scorvex {
namespace {

ILog& Log() { return GameLogManager::Default().GetLogger<PlayerApiService>(LogGroup::Network); }

// IgnoreFault keeps a failed request from throwing at the co_await, so the failure is read from
// HasErrors. That test comes first because GetResult is meaningful only without errors.
engine::Task<bool> Succeeds(Promise<api::SuccessResponse> request) {
    co_await request.LogErrors().IgnoreFault();
    co_return !request.HasErrors() && request.GetResult().Success;
}

// Hands the failure back inside the promise, so callers handle it in the same place as a server
// error.
template <class T>
Promise<T> WithoutSession() {
    return Promise<T>::FromError(
        std::make_exception_ptr(InvalidOperationException("User is not authenticated on server.")));
}

}  // namespace

void PlayerApiService::UpdateServiceProvider(StrategyGameInstance& service) {
    PlayerApi = service.FindPlayerApi();
    playerRoom_ = service.Player;
}

// The condition reads PlayerApi afresh at each check, so a session set during the wait ends it. It
// has no time limit.
engine::Task<> PlayerApiService::WaitForSession() const {
    co_await engine::WaitUntil([this] { return PlayerApi && !PlayerApi->IsDisposed(); });
}

// The code is taken by value because the coroutine may be suspended long after the caller's string
// is gone.
engine::Task<bool> PlayerApiService::ActivatePromoCode(std::string promoCodeValue) {
    co_await WaitForSession();
    Log().Info("UiPromoCodeHelper: ActivatePromoCode");  // without the code, since logs go out with problem reports
    co_return co_await Succeeds(PlayerApi->ActivatePromoCode(promoCodeValue));
}

engine::Task<bool> PlayerApiService::ChangeProfileName(std::string newName) {
    co_await WaitForSession();
    Log().Info("ChangeProfileName: new name is " + newName);
    co_return co_await Succeeds(PlayerApi->ChangeProfileName(newName));
}

Promise<api::TournamentRatingResponse> PlayerApiService::RequestTournamentRating(TimeSpan timeout) {
    if (!playerRoom_) return WithoutSession<api::TournamentRatingResponse>();
    return playerRoom_->RequestTournamentRating(timeout);
}

Promise<api::AccountResponse> PlayerApiService::DeleteAccount() {
    if (!PlayerApi) return WithoutSession<api::AccountResponse>();
    return PlayerApi->DeleteAccount();
}

// Throws rather than returning false; the message names the requested type, without the pointer's
// trailing "*".
bool PlayerApiService::GetService(ServiceRequest& request) const {
    throw NotImplementedException(TrimEnd(ClassName(request.Type().PointerType()), "*"));
}

}  // namespace scorvex
