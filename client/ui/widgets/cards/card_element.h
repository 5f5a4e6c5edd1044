#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "client/ui/framework/canvas_element.h"
#include "client/ui/models/view_records.h"
#include "client/ui/widgets/cards/card_modes.h"
#include "client/ui/widgets/pool.h"
#include "engine/animation/animator.h"
#include "engine/ui/box.h"
#include "engine/ui/controls.h"
#include "engine/ui/label.h"
#include "shared/data/strategy/strategy_enums.h"

namespace scorvex {

class PlaycardData;
class UiItemDataOwner;
struct PlaycardSkinTemplate;
struct PlaycardTemplate;

/// A card in a list or a slot: it can be tapped, and shows its selection by a glow.
///
/// To collapse a part is to scale it to nothing, so that it keeps its place; to deactivate it is to switch it off.
class UiCardElement : public UiCanvasElement {
public:
    enum class SizeType : std::int32_t { Small, Middle, Big };
    enum class GlowColor : std::int32_t { Green, Blue, Yellow, Red, Cyan, Purple };

    static const RecordType& Table();
    /// Fails for a value outside the six.
    static engine::Color ColorOf(GlowColor color);
    /// Whether a picture or an effect that game data names is a key inside the interface's assets: not empty,
    /// relative, and with no part that climbs out.
    static bool IsAssetKey(std::string_view path);
    /// Where a card taken out of its layout is parked.
    static constexpr engine::Vec2 FarAway{10000, 1000};

    virtual std::string GetTemplateId() const { return {}; }
    void ChangeSelectionAvailability(bool state);
    virtual void SetSingleMissionSelectableMode(bool state);
    virtual void Select();
    virtual void UnSelect();
    void ChangeGlowState(bool state);
    /// Lights the glow but counts as unselected, so that the next tap selects.
    virtual void Reset();
    virtual void UpdateUi();
    virtual void UpdateData() {}
    virtual void SetGlowColor(GlowColor color, bool force);
    virtual void ChangeImageColor(bool state);
    /// Off takes the card out of its layout and parks it far away.
    void ChangeActiveState(bool state);

    bool IsSelected() const { return selected_; }
    bool CanBeSelected() const { return canBeSelected_; }
    SizeType Size() const { return sizeType_; }
    GlowColor CurrentGlowColor() const { return glowColor_; }

    /// Raised by `Select`. One listener, as a host sets it.
    std::function<void(UiCardElement&)> OnSelected;

protected:
    void OnCreated() override;
    static void Collapse(engine::Node& node, bool collapsed);
    /// Lays the animated effect of `skin`'s tribe over the card in `effect`, or takes it away when the skin is null or
    /// its tribe has none. A card without an effect picture ignores it.
    void ShowSkinEffect(engine::Image* effect, const PlaycardSkinTemplate* skin);
    static void SetGrey(engine::Graphic& graphic, bool grey);

    SizeType sizeType_ = SizeType::Small;
    engine::Handle<engine::Button> selectButton_;
    engine::Handle<engine::Graphic> glow_;
    engine::OptionalHandle<engine::Graphic> line_;
    engine::Handle<engine::Graphic> itemIcon_;
    GlowColor glowColor_ = GlowColor::Green;
    bool selected_ = false;
    bool canBeSelected_ = true;
};
SCORVEX_ENUM(UiCardElement::SizeType, Small, Middle, Big)
SCORVEX_ENUM(UiCardElement::GlowColor, Green, Blue, Yellow, Red, Cyan, Purple)

/// The card of a playcard, in one of seven modes that its host chooses before it gives the data.
class PlaycardCardElement : public UiCardElement {
public:
    static const RecordType& Table();

    /// Null does nothing.
    void SetPlaycardData(const Shared<PlaycardData>& data);
    void SetPlaycardMode(PlaycardCardMode mode);
    void SetEmpty();
    void SetOpponentModeMode();
    void SetSingleMissionSelectableMode(bool state) override;
    void UpdateUi() override;
    void UpdateSkin() { CheckForSkinEffect(); }

    std::string GetTemplateId() const override;
    const PlaycardTemplate* GetTemplate() const;
    /// The held playcard's entity; none for a playcard that is not owned, or without data.
    Entity* GetEntity() const;
    const Shared<PlaycardData>& GetData() const { return currentPlayCardData_; }
    const Shared<PlaycardData>& CurrentPlayCardData() const { return currentPlayCardData_; }
    PlaycardCardMode GetCurrentMode() const { return currentPlaycardMode_; }
    bool IsEmpty() const { return isEmpty_; }
    engine::Button& SelectButton() const { return *selectButton_; }
    engine::Button& ChangeButton() const { return *changeButton_; }
    engine::Button& UtilityButton() const { return *utilityButton_; }

    void SetGlowColor(GlowColor color, bool force) override;
    void ChangeImageColor(bool state) override;

    std::function<void(PlaycardCardElement&)> OnChange;

protected:
    void OnCreated() override;

private:
    bool IsOwned() const;
    void UpdatePlayCardData();
    void ChangeEmptyMode(bool empty);
    void UpdateTalents();
    void UpdateUtilityItemData();
    void UpdateUiMode();
    void UpdateLevel();
    void UpdateTribe();
    void UpdateIcon();
    void UpdateWeaponTypeIcon();
    void UpdateSelectButton();
    void UpdatePlaycardName();
    void UpdateOccupationLabel();
    void UpdateNewCardLabel(const std::string& templateId);
    void CheckAvailableUpgrade(const std::string& templateId);
    void CheckForSkinEffect();

    engine::OptionalHandle<UiItemDataOwner> talentDataOwner_;
    engine::OptionalHandle<engine::Graphic> glowBottom_;
    engine::Handle<engine::Node> utilityItemPlus_;
    engine::Handle<engine::Button> changeButton_;
    engine::Handle<engine::Node> utilityContainer_;
    engine::Handle<engine::Button> utilityButton_;
    engine::Handle<engine::Image> utilityImage_;
    engine::Handle<engine::Node> levelContainer_;
    engine::Handle<engine::Label> levelLabel_;
    engine::Handle<engine::Node> playcardBackGround_;
    engine::Handle<engine::Node> emptyContainer_;
    engine::Handle<engine::Node> tribeContainer_;
    engine::Handle<engine::Image> tribeIcon_;
    engine::Handle<engine::Graphic> tribeBack_;
    engine::OptionalHandle<engine::Image> skinIcon_;
    engine::Handle<engine::Image> weaponTypeIcon_;
    engine::Handle<engine::Animator> newCardLabel_;
    engine::OptionalHandle<engine::Animator> upgradeAvailable_;
    engine::OptionalHandle<engine::Image> skinEffect_;
    engine::Handle<engine::Node> levelUpAlert_;
    engine::Handle<engine::Graphic> levelProgressRect_;
    engine::OptionalHandle<engine::Label> playcardName_;
    engine::OptionalHandle<engine::Label> occupationLabel_;

    bool isEmpty_ = true;
    ChangeStamp dataTimeOfLastChange_ = 0;
    /// The language switches counted when the texts were drawn.
    std::uint32_t drawnLanguageChanges_ = 0;
    WeaponType lastUsedWeaponType_ = WeaponType::None;
    Shared<PlaycardData> currentPlayCardData_;
    PlaycardCardMode currentPlaycardMode_ = PlaycardCardMode::BattlePrepare;
    std::optional<UiPool<UiItemDataOwner>> talentsPool_;
};

/// One playcard of the screen that lists the cards just received: its pictures, and a bar of what it had before and
/// what it has now.
class PlaycardExperienceElement final : public UiCanvasElement {
public:
    static const RecordType& Table();
    /// The full width of a bar.
    static constexpr float MaxWidth = 240;

    struct Widths {
        float Progress = MaxWidth;
        float ProgressAdd = MaxWidth;
    };
    /// Not clamped: a playcard that has more than its next level takes is drawn beyond the bar.
    static Widths BarWidths(bool isMaxed, std::int32_t spare, std::int32_t needed, std::int32_t expGained);

    void SetData(const PlaycardData& data, std::int32_t expGained, scorvex::CoreService& coreService);

private:
    engine::Handle<engine::Image> playcardIcon_;
    engine::Handle<engine::Image> tribeIcon_;
    engine::Handle<engine::Image> weaponTypeIcon_;
    engine::Handle<engine::Graphic> tribeContainer_;
    engine::Handle<engine::Box> progress_;
    engine::Handle<engine::Box> progressAdd_;
    engine::Handle<engine::Label> levelLabel_;
    engine::Handle<engine::Label> upgradeAvailableLabel_;
    /// Whose cards they are, and how many there are of those the next level takes.
    engine::Handle<engine::Label> nameLabel_;
    engine::Handle<engine::Label> countLabel_;
};

}  // namespace scorvex
