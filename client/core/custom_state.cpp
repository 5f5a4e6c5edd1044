/*
 * Keeps an account's small client values in a map, under the enum names of their keys. Each getter
 * goes through TextOrStore, which puts the default in first, so even a read can change the map.
 * Such a read does not save the account, while SetCustomState does.
 */
#include "client/core/custom_state.h"

#include "base/number_text.h"
#include "client/core/accounts/account_info.h"
#include "client/core/game_services.h"

namespace scorvex {

void UiCustomState::UpdateCustomStateObject(AccountInfo& accountInfo) {
    accountInfo.CustomState.Ensure();
    customState_ = accountInfo.CustomState;
}

bool UiCustomState::ContainsKey(CustomStateKey customStateKey) const {
    return customState_->Contains(EnumName(customStateKey));
}

std::string UiCustomState::TextOrStore(CustomStateKey customStateKey, Value defaultValue) {
    const auto key = EnumName(customStateKey);
    // TryAdd leaves an existing entry alone, so At finds one either way.
    customState_->TryAdd(key, std::move(defaultValue));
    return customState_->At(key).ToString();
}

std::string UiCustomState::GetString(CustomStateKey customStateKey, std::string defaultValue) {
    return TextOrStore(customStateKey, std::move(defaultValue));
}

std::int64_t UiCustomState::GetLong(CustomStateKey customStateKey, std::int64_t defaultValue) {
    // Stored text that is no number, such as "abc", answers the default but stays in the map.
    return TryParseNumber<std::int64_t>(TextOrStore(customStateKey, defaultValue)).value_or(defaultValue);
}

bool UiCustomState::GetBool(CustomStateKey customStateKey, bool defaultValue) {
    return TryParseBoolean(TextOrStore(customStateKey, defaultValue)).value_or(defaultValue);
}

void UiCustomState::SetCustomState(CustomStateKey customStateKey, Value value, bool instantSync) {
    customState_->Set(EnumName(customStateKey), std::move(value));
    strategyGameService_.SaveAccount();
    if (instantSync) strategyGameService_.Sync();
}

}  // namespace scorvex
