/*
 * Draws the cards of a battle: portrait, health and armor, the marks for usable actions, and the
 * status icons. The code keeps no battle rules beyond what the marks need; callers push in new
 * values and the widgets turn them into colours, bar widths and visible nodes. A card reports taps
 * and long presses through its callbacks with its index. Some state lives in the widgets
 * themselves and is read back from them, such as the skull, the action colours and the status
 * icons. A helper at the end joins asset paths.
 */
#include "client/screens/battle/battle_cards.h"

#include <algorithm>

#include "base/enums.h"
#include "base/failures.h"
#include "client/ui/widgets/buttons.h"
#include "engine/scene/fields.h"
#include "engine/tasks/waits.h"

namespace scorvex {

// A card

SCORVEX_COMPONENT(UiBattlePlaycardCard, engine::Component, isMine_, button_, playcardIcon_, playcardTribeIcon_,
                  playcardTribeBackGround_, playcardTypeIcon_, targetIcon_, skullIcon_, hpProgress_, damageProgress_,
                  glow_, selectionColor_, hpLabel_, armorContainer_, armorLabels_)

void UiBattlePlaycardCard::OnCreated() {
    // Must be read before the first SetBarOffset call, which overwrites this width; otherwise a
    // shortened bar would be taken for the full one.
    fullWidth_ = hpProgress_->SizeDelta.X;
    button_->Clicked.Connect(*this, [this] {
        // The release that ends a hold is no tap.
        if (std::exchange(held_, false)) return;
        // A dead card ignores taps, but a long press on it is still reported.
        if (hp_ > 0 && pressed) pressed(index_);
    });
    button_->OnDown.Connect(*this, [this] {
        // Drops a hold whose click never came, so that it cannot swallow the next tap.
        held_ = false;
        hold_.Stop();
        hold_ = engine::After(*this, LongPressSeconds, [this] {
            held_ = true;
            if (longPressed) longPressed(index_);
        });
    });
    // A release before LongPressSeconds cancels the timer and the click counts as a tap. After
    // that time held_ is already set, and the click is swallowed once.
    button_->OnUp.Connect(*this, [this] { hold_.Stop(); });
    targetIcon_->GetNode().SetActive(false);
    glow_->GetNode().SetActive(false);
}

void UiBattlePlaycardCard::UpdatePlaycardIcon(PictureLoad sprite) { ShowWhenLoaded(*playcardIcon_, sprite).Forget(); }

void UiBattlePlaycardCard::UpdatePlaycardTribeIcon(PictureLoad sprite, engine::Color tribeColor) {
    ShowWhenLoaded(*playcardTribeIcon_, sprite, [this, tribeColor] {
        playcardTribeBackGround_->Color = tribeColor;
    }).Forget();
}

void UiBattlePlaycardCard::UpdatePlaycardTypeIcon(PictureLoad sprite) {
    ShowWhenLoaded(*playcardTypeIcon_, sprite).Forget();
}

void UiBattlePlaycardCard::UpdateSelectState(bool state, bool isMineTurn) {
    // On the player's own turn an enemy card is marked as a target instead of glowing. In all
    // other cases the selection is shown by the glow.
    if (!isMine_ && isMineTurn) {
        glow_->GetNode().SetActive(false);
        targetIcon_->GetNode().SetActive(state);
        return;
    }
    glow_->GetNode().SetActive(state);
    // A ring glows in its border; any other glow in its colour.
    if (auto* ring = dynamic_cast<engine::Plate*>(&*glow_); ring && ring->Border > 0) {
        ring->BorderColor = selectionColor_;
    } else {
        glow_->Color = selectionColor_;
    }
}

// Own cards show a target icon when they can be chosen; enemy cards turn grey when they cannot.
void UiBattlePlaycardCard::UpdateTargetStatus(bool state) {
    if (isMine_) {
        targetIcon_->GetNode().SetActive(state);
    } else {
        playcardIcon_->Grey = !state;
    }
}

void UiBattlePlaycardCard::ResetTargetStatus() {
    if (!isMine_) {
        // Grey serves both targeting and death on enemy cards, so it goes back to what the skull
        // says: the living regain their colour, the dead stay grey.
        playcardIcon_->Grey = IsSkullShown();
        glow_->GetNode().SetActive(false);
    }
    targetIcon_->GetNode().SetActive(false);
}

void UiBattlePlaycardCard::UpdateHp(std::int32_t currentHealth) {
    hp_ = currentHealth;
    // With 30 of 120 health the progress is 0.25. A maximum below 1 avoids the division and gives
    // 0, which draws the card as dead.
    UpdateHpProgress(maxHp_ < 1 ? 0.0f : static_cast<float>(currentHealth) / static_cast<float>(maxHp_), false);
    UpdateHpLabel(static_cast<float>(currentHealth));
}

// Previews a hit without changing hp_. At 80 of 100 health, a damage of 30 moves the health bar to
// 0.5 while the damage bar stays at 0.8, and the gap shows the loss. A damage of 0 ends the
// preview and brings both bars together.
void UiBattlePlaycardCard::UpdateDamage(std::int32_t damage) {
    UpdateHpProgress(maxHp_ < 1 ? 0.0f : static_cast<float>(hp_ - damage) / static_cast<float>(maxHp_), damage > 0);
}

void UiBattlePlaycardCard::UpdateHpProgress(float progress, bool damageMode) {
    // A hit beyond the remaining health would go negative: 20 health less 50 of 100 is -0.3, drawn
    // as 0.
    progress = std::clamp(progress, 0.0f, 1.0f);
    hpOffset_ = -(FullHpValue - FullHpValue * progress);
    SetBarOffset(*hpProgress_, hpOffset_);
    // A preview stops here, so even a deadly one shows no skull and leaves the portrait's grey
    // alone.
    if (damageMode) return;
    damageOffset_ = hpOffset_;
    SetBarOffset(*damageProgress_, damageOffset_);
    skullIcon_->GetNode().SetActive(progress <= 0);
    playcardIcon_->Grey = progress <= 0;
}

// Counts from the stored full width and not from the current one, so repeated calls do not add up.
void UiBattlePlaycardCard::SetBarOffset(engine::Box& bar, float offset) const {
    // The bar's track is as wide as the scale, so the offset shortens it from its full size.
    bar.SizeDelta.X = fullWidth_ + offset;
}

void UiBattlePlaycardCard::UpdateHpLabel(float currentHp) {
    hpLabel_->Text = std::to_string(static_cast<std::int32_t>(currentHp)) + "/" + std::to_string(maxHp_);
}

void UiBattlePlaycardCard::UpdateArmor(std::int32_t armorValue) {
    armorContainer_->SetActive(armorValue > 0);
    for (const auto& label : armorLabels_) label->Text = std::to_string(armorValue);
}

void UiBattlePlaycardCard::UpdateSkullIcon(bool state) {
    // Leaving early keeps the grey of a living enemy that is no valid target; setting it again
    // would wipe that out.
    if (IsSkullShown() == state) return;
    skullIcon_->GetNode().SetActive(state);
    playcardIcon_->Grey = state;
}

// The small marks

SCORVEX_COMPONENT(UiBattlePlaycardTypes, engine::Component, moveIcon_, attackIcon_, abilityIcon_, utilityIcon_,
                  unlockedColor_, lockedColor_)

void UiBattlePlaycardTypes::PlaycardActionStateUpdated(const UiPlayCardStatus& s) {
    // A stun locks all four actions, the other effects just their own. A cooldown below 1 counts
    // as ready, and the utility also needs a charge: with cooldown 0 and 0 charges it stays
    // locked.
    const auto& used = s.PlaycardActionState;
    UpdateMoveState(!used.MoveUsed && !s.Stunned && !s.Rooted);
    UpdateAttackState(!s.Stunned && !s.Disarmed && !s.Broken && !used.AttackUsed && s.AttackCoolDown < 1);
    UpdateAbilityState(!s.Stunned && !s.Silenced && !used.AbilityUsed && s.AbilityCoolDown < 1);
    UpdateUtilityState(!s.Stunned && !used.UtilityUsed && s.UtilityCoolDown < 1 && s.UtilityCharges > 0);
}

void UiBattlePlaycardTypes::SetAbility(const std::string& iconPath) { Load(*abilityIcon_, iconPath); }

void UiBattlePlaycardTypes::SetUtility(const std::string& iconPath) { Load(*utilityIcon_, iconPath); }

void UiBattlePlaycardTypes::Load(engine::Image& icon, const std::string& path) {
    if (path.empty()) {
        ShowPicture(icon, UiResourcesHelper::InvalidImage());
        return;
    }
    ShowWhenLoaded(icon, UiResourcesHelper::LoadAsync(path, CacheType::Battle)).Forget();
}

void UiBattlePlaycardTypes::HideAll() {
    UpdateMoveState(false);
    UpdateAttackState(false);
    UpdateAbilityState(false);
    UpdateUtilityState(false);
}

// Reads the answer back from the icon colours, in the order move, attack, ability, utility. It
// depends on the locked and unlocked colours being different.
std::vector<bool> UiBattlePlaycardTypes::Usable() const {
    std::vector<bool> usable;
    for (const auto* icon : {&*moveIcon_, &*attackIcon_, &*abilityIcon_, &*utilityIcon_}) {
        usable.push_back(icon->Color == unlockedColor_);
    }
    return usable;
}

// The status marks

SCORVEX_COMPONENT(UIBattlePlaycardStatus, engine::Component, frozenIcon_, stunnedIcon_, rootedIcon_, disarmedIcon_,
                  brokenIcon_, silencedIcon_, poisonedIcon_, burningIcon_, bleedingIcon_)

const UIBattlePlaycardStatus::Mark UIBattlePlaycardStatus::Marks[] = {
    {&UIBattlePlaycardStatus::burningIcon_, EffectStatus::Burning},
    {&UIBattlePlaycardStatus::frozenIcon_, EffectStatus::Frozen},
    {&UIBattlePlaycardStatus::stunnedIcon_, EffectStatus::Stunned},
    {&UIBattlePlaycardStatus::bleedingIcon_, EffectStatus::Bleeding},
    {&UIBattlePlaycardStatus::poisonedIcon_, EffectStatus::Poisoned},
    {&UIBattlePlaycardStatus::silencedIcon_, EffectStatus::Silenced},
    {&UIBattlePlaycardStatus::brokenIcon_, EffectStatus::Broken},
    {&UIBattlePlaycardStatus::rootedIcon_, EffectStatus::Rooted},
    {&UIBattlePlaycardStatus::disarmedIcon_, EffectStatus::Disarmed},
};

// The statuses are merged into one set of flags, so repeats and order do not matter, and an empty
// list hides every mark. A dead card shows none, whatever the list holds.
void UIBattlePlaycardStatus::PlaycardEffectStatusUpdated(const std::vector<EffectStatus>& statuses) {
    EffectStatus present = EffectStatus::None;
    for (const EffectStatus status : statuses) present = present | status;
    for (const Mark& mark : Marks) (this->*mark.Icon)->SetActive(HasAnyFlag(present, mark.Flag) && !isDead_);
}

// Death clears the marks at once. Health above zero lifts the block but brings no mark back; that
// waits for the next status update.
void UIBattlePlaycardStatus::UpdateHp(std::int32_t currentHealth) {
    isDead_ = currentHealth < 1;
    if (!isDead_) return;
    for (const Mark& mark : Marks) (this->*mark.Icon)->SetActive(false);
}

EffectStatus UIBattlePlaycardStatus::Shown() const {
    EffectStatus shown = EffectStatus::None;
    for (const Mark& mark : Marks) {
        if ((this->*mark.Icon)->IsActiveSelf()) shown = shown | mark.Flag;
    }
    return shown;
}

}  // namespace scorvex

namespace scorvex {

// Returns an empty string for a name that is empty, starts with a slash, or contains a backslash
// or a segment that is exactly "..". So "a/../b" is refused, while "a..b/c" passes.
std::string AssetPathOf(std::string_view prefix, std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return {};
    // Walks the segments between slashes. For "a/b" it checks 0 to 1, then 2 to 3, and stops at
    // start 4; the min turns a missing slash into the end of the name.
    for (std::size_t start = 0; start <= name.size();) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        if (name.substr(start, end - start) == "..") return {};
        start = end + 1;
    }
    // No separator is added, so the prefix must bring its own.
    return std::string(prefix) + std::string(name);
}

}  // namespace scorvex
