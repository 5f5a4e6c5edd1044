#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/screens/battle/battle_state_model.h"
#include "client/ui/resources/resources.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "engine/ui/box.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "shared/data/strategy/strategy_enums.h"

namespace scorvex {

class UiButton;

/// What the selected playcard may still do in this turn, as the action panel reads it.
struct UiPlayCardStatus {
    bool Stunned = false;
    bool Rooted = false;
    bool Disarmed = false;
    bool Broken = false;
    bool Silenced = false;
    std::int32_t AttackCoolDown = 0;
    std::int32_t AbilityCharges = 0;
    std::int32_t AbilityCoolDown = 0;
    std::int32_t UtilityCharges = 0;
    std::int32_t UtilityCoolDown = 0;
    UiBattleStateModel::PlaycardActionState PlaycardActionState;
};

/// One fighter's card in a team's row: portrait, gang and weapon marks, life bar, armour badge, skull, selection glow
/// and target mark. A tap selects a living fighter; holding it down for a second opens its details.
class UiBattlePlaycardCard final : public engine::Component {
public:
    static const RecordType& Table();

    /// How much a bar of no life is shortened.
    static constexpr float FullHpValue = 170.0f;
    /// How long a hold lasts, in seconds.
    static constexpr float LongPressSeconds = 1.0f;

    void SetIndex(std::int32_t n) { index_ = n; }
    std::int32_t Index() const { return index_; }
    bool IsMine() const { return isMine_; }

    void UpdatePlaycardIcon(PictureLoad sprite);
    void UpdatePlaycardTribeIcon(PictureLoad sprite, engine::Color tribeColor);
    void UpdatePlaycardTypeIcon(PictureLoad sprite);
    void UpdateSelectState(bool state, bool isMineTurn);
    void UpdateTargetStatus(bool state);
    void ResetTargetStatus();
    void UpdateMaxHp(std::int32_t maxHealth) { maxHp_ = maxHealth; }
    void UpdateHp(std::int32_t currentHealth);
    void UpdateDamage(std::int32_t damage);
    void UpdateHpProgress(float progress, bool damageMode);
    void UpdateHpLabel(float currentHp);
    void UpdateArmor(std::int32_t armorValue);
    void UpdateSkullIcon(bool state);

    /// Called with the card's index by a tap on a living fighter, and by a hold.
    std::function<void(std::int32_t)> pressed;
    std::function<void(std::int32_t)> longPressed;

    // What it shows, for tests and the tutorial.
    engine::Node& Root() const { return GetNode(); }
    UiButton& Button() const { return *button_; }
    std::int32_t Hp() const { return hp_; }
    std::int32_t MaxHp() const { return maxHp_; }
    /// The life bar's width offset: 0 when full, -170 when empty.
    float HpOffset() const { return hpOffset_; }
    float DamageOffset() const { return damageOffset_; }
    bool IsSkullShown() const { return skullIcon_->GetNode().IsActiveSelf(); }
    bool IsGlowing() const { return glow_->GetNode().IsActiveSelf(); }
    bool IsTargetShown() const { return targetIcon_->GetNode().IsActiveSelf(); }
    bool IsPortraitGrey() const { return playcardIcon_->Grey; }
    bool IsArmorShown() const { return armorContainer_->IsActiveSelf(); }
    const std::string& HpText() const { return hpLabel_->Text; }
    const std::string& ArmorText() const { return armorLabels_.front()->Text; }

protected:
    void OnCreated() override;

private:
    void SetBarOffset(engine::Box& bar, float offset) const;

    bool isMine_ = false;
    engine::Handle<UiButton> button_;
    engine::Handle<engine::Image> playcardIcon_;
    engine::Handle<engine::Image> playcardTribeIcon_;
    engine::Handle<engine::Graphic> playcardTribeBackGround_;
    engine::Handle<engine::Image> playcardTypeIcon_;
    engine::Handle<engine::Image> targetIcon_;
    engine::Handle<engine::Image> skullIcon_;
    engine::Handle<engine::Box> hpProgress_;
    engine::Handle<engine::Box> damageProgress_;
    engine::Handle<engine::Graphic> glow_;
    engine::Color selectionColor_ = engine::Color::White();
    engine::Handle<engine::Label> hpLabel_;
    engine::Handle<engine::Node> armorContainer_;
    std::vector<engine::Handle<engine::Label>> armorLabels_;

    /// The full bar's width, as laid out.
    float fullWidth_ = 0;
    float hpOffset_ = 0;
    float damageOffset_ = 0;
    std::int32_t index_ = 0;
    std::int32_t maxHp_ = 0;
    std::int32_t hp_ = 0;
    engine::Task<> hold_;
    bool held_ = false;
};

/// The four small marks under one of the player's cards: whether it may still move, attack, use its ability and use
/// its utility item.
class UiBattlePlaycardTypes final : public engine::Component {
public:
    static const RecordType& Table();

    void PlaycardActionStateUpdated(const UiPlayCardStatus& actionState);
    void SetAbility(const std::string& iconPath);
    void SetUtility(const std::string& iconPath);
    void HideAll();
    void UpdateMoveState(bool state) { Tint(*moveIcon_, state); }
    void UpdateAttackState(bool state) { Tint(*attackIcon_, state); }
    void UpdateAbilityState(bool state) { Tint(*abilityIcon_, state); }
    void UpdateUtilityState(bool state) { Tint(*utilityIcon_, state); }

    /// Move, attack, ability and utility: whether each is drawn usable.
    std::vector<bool> Usable() const;
    engine::Node& Root() const { return GetNode(); }

private:
    void Tint(engine::Image& icon, bool usable) const { icon.Color = usable ? unlockedColor_ : lockedColor_; }
    void Load(engine::Image& icon, const std::string& path);

    engine::Handle<engine::Image> moveIcon_;
    engine::Handle<engine::Image> attackIcon_;
    engine::Handle<engine::Image> abilityIcon_;
    engine::Handle<engine::Image> utilityIcon_;
    engine::Color unlockedColor_ = engine::Color::White();
    engine::Color lockedColor_{0.35f, 0.33f, 0.42f};
};

/// The status marks of one card: frozen, stunned, pinned, disarmed, broken, silenced, poisoned, burning, bleeding.
class UIBattlePlaycardStatus final : public engine::Component {
public:
    static const RecordType& Table();

    void PlaycardEffectStatusUpdated(const std::vector<EffectStatus>& statuses);
    void UpdateHp(std::int32_t currentHealth);

    /// The flags whose marks are shown.
    EffectStatus Shown() const;
    engine::Node& Root() const { return GetNode(); }

private:
    struct Mark {
        engine::Handle<engine::Node> UIBattlePlaycardStatus::* Icon;
        EffectStatus Flag;
    };
    static const Mark Marks[];

    engine::Handle<engine::Node> frozenIcon_;
    engine::Handle<engine::Node> stunnedIcon_;
    engine::Handle<engine::Node> rootedIcon_;
    engine::Handle<engine::Node> disarmedIcon_;
    engine::Handle<engine::Node> brokenIcon_;
    engine::Handle<engine::Node> silencedIcon_;
    engine::Handle<engine::Node> poisonedIcon_;
    engine::Handle<engine::Node> burningIcon_;
    engine::Handle<engine::Node> bleedingIcon_;
    bool isDead_ = false;
};

}  // namespace scorvex

namespace scorvex {

/// `prefix` followed by `name`, a name that downloaded game data gives: empty unless the name stays a key inside the
/// assets, with no ".." part, no leading "/" and no "\".
std::string AssetPathOf(std::string_view prefix, std::string_view name);

}  // namespace scorvex
