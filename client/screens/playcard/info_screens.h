#pragma once

#include <cstdint>
#include <string>

#include "base/shared.h"
#include "client/screens/bank/info_screens.h"
#include "client/ui/models/kept_entity.h"
#include "engine/ui/box.h"
#include "engine/ui/controls.h"
#include "engine/ui/label.h"
#include "shared/data/values/items_with_quantity.h"

namespace scorvex {

class PlaycardData;
struct PlaycardTemplate;
struct WeaponTemplate;

namespace strategy {
struct PlaycardComponent;
struct WeaponComponent;
}  // namespace strategy

/// Buys a playcard's next level, with its spare cards or with gold for the cards it lacks, as the payment tabs say.
class UiPlaycardInfoScreenCanvas final : public UiInfoScreenCanvas {
public:
    static const RecordType& Table();

    void Initialize() override;
    void EnterToState(UiState& state) override;
    void OnTransitionStarted(const UiStateMoveTransition& transition, CanvasTransitionType type) override;

    void UpdateStateParameter(bool isPremiumPayment);
    void UpdateStateParameter(const PlaycardData& playcardData);
    void UpdateMode(bool forGold);
    void UpdateUi() override;
    void UpdateCost();
    engine::Task<> OnBuyPressed() override;
    void UpdateButtonsState(CycleMode cycleMode, const ShopLot* lot, const InAppPurchase* inAppPurchase,
                            bool state) override;

    /// What the buy button asks, which is what the level-up takes.
    const ItemsWithQuantity& Price() const;

private:
    bool IsMaxed() const;
    std::int32_t NeededCards() const;

    KeptEntity currentEntity_;
    const scorvex::PlaycardTemplate* playcardTemplate_ = nullptr;
    Shared<strategy::PlaycardComponent> playcardComponent_;
    bool isPaid_ = false;
};

/// A playcard's damage, health and cards, now and at the next level, with a tab for each way to pay.
class UiPlaycardParametersScreenCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    /// The width of the card bar, for a full bar's 475.
    static float GetFillAmountForCards(std::int32_t have, std::int32_t need);

    void Initialize() override;
    void EnterToState(UiState& state) override;
    void UpdateLocalization() override;

    void UpdateStateParameter(bool isPremiumPayment);
    void UpdateStateParameter(Shared<PlaycardData> playcard);
    void UpdateUi();
    void OnForCardsPressed();
    void OnForGoldPressed();

private:
    engine::OptionalHandle<engine::Label> playcardNameLabel_;
    engine::Handle<engine::Label> hpCurrent_;
    engine::Handle<engine::Label> hpDelta_;
    engine::Handle<engine::Label> damageCurrent_;
    engine::Handle<engine::Label> damageDelta_;
    engine::Handle<engine::Label> forCardsLabel_;
    engine::Handle<engine::Label> forGoldLabel_;
    engine::Handle<engine::Label> playcardQuatityLabel_;
    engine::Handle<engine::Label> playcardLevelLabel_;
    engine::Handle<engine::Button> forGardButton_;
    engine::Handle<engine::Button> forGoldButton_;
    engine::Handle<engine::Node> forCardsSelected_;
    engine::Handle<engine::Node> forCardsUnSelected_;
    engine::Handle<engine::Node> forGoldSelected_;
    engine::Handle<engine::Node> forGoldUnSelected_;
    engine::Handle<engine::Node> playcardQuatityContainer_;
    engine::Handle<engine::Box> playcardQuatityProgress_;
    engine::Handle<engine::Node> levelUpAlert_;

    Shared<PlaycardData> playcardData_;
    bool isForGold_ = false;
};

/// A weapon's damage now and at its next level, with a tab for each way to pay.
class UiWeaponParametersScreenCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    void Initialize() override;
    void EnterToState(UiState& state) override;
    void UpdateLocalization() override;

    void SetData(KeptEntity entity, const WeaponTemplate& weaponTemplate, bool forGold);
    void UpdateUi();
    void OnForBucksPressed() {}
    void OnForGoldPressed() {}

private:
    engine::Handle<engine::Label> weaponNameLabel_;
    engine::Handle<engine::Label> weaponDamageLabel_;
    engine::Handle<engine::Label> weaponDamageDeltaLabel_;
    engine::Handle<engine::Label> forBucksLabel_;
    engine::Handle<engine::Label> forGoldLabel_;
    engine::Handle<engine::Button> forBucksButton_;
    engine::Handle<engine::Button> forGoldButton_;
    engine::Handle<engine::Node> forBucksSelected_;
    engine::Handle<engine::Node> forBucksUnSelected_;
    engine::Handle<engine::Node> forGoldSelected_;
    engine::Handle<engine::Node> forGoldUnSelected_;

    KeptEntity currentEntity_;
    const scorvex::WeaponTemplate* weaponTemplate_ = nullptr;
    Shared<strategy::WeaponComponent> weaponComponent_;
    /// The level of the playcard that holds it.
    std::int32_t ownerLevel_ = 1;
    bool isPaid_ = false;
};

}  // namespace scorvex
