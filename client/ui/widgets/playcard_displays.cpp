/*
 * Draws a playcard's portrait, level, upgrade progress and name from the owner that holds its
 * data. Each display reads the owner again on a data update, and copes with an owner that has no
 * playcard or whose playcard the player does not have. The gang portrait builds on the plain one:
 * the base loads the picture, then the derived class fades it and attaches the skin's effect. That
 * effect arrives through a subscription to a shared renderer, which is renewed with each update.
 */
#include "client/ui/widgets/playcard_displays.h"

#include "client/core/core_service.h"
#include "client/ui/helpers/skin_set_helper.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/models/playcards_helper.h"
#include "client/ui/resources/icons.h"
#include "client/ui/scene/render_texture_camera_helper.h"
#include "client/ui/widgets/labels.h"
#include "engine/scene/fields.h"
#include "engine/ui/controls.h"
#include "engine/ui/layout.h"
#include "shared/data/battle/presentation.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/strategy_records.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

const PlaycardTemplate* TemplateOf(UiPlaycardDataOwner* owner) { return owner ? owner->PlaycardTemplate() : nullptr; }

Shared<strategy::PlaycardComponent> ComponentOf(UiPlaycardDataOwner* owner) {
    return owner ? owner->PlaycardComponent() : nullptr;
}

}  // namespace

SCORVEX_COMPONENT(UiPlaycardIconComponent, UiDataOwnerComponent, iconSize_)

void UiPlaycardIconComponent::OnDataUpdated() {
    UiDataOwnerComponent::OnDataUpdated();
    auto* owner = OwnerAs<UiPlaycardDataOwner>();
    const auto* playcard = TemplateOf(owner);
    // Ends the loading with no sprite, as there is nothing to load.
    if (!playcard) return LoadingSpriteProcessFinished(nullptr);

    const auto owned = owner->PlaycardComponent();
    const auto& city = GameWorld().Strategy();
    // A playcard that the player has is not locked, whatever its unlock rule says. Grey also
    // covers an unlocked one of which no cards are held.
    const bool isLocked = !owned && !playcard->Item->IsUnloked(city.Player);
    if (auto* image = ImageToSet()) image->Grey = isLocked || city.Items.GetQuantity(playcard->Id) <= 0;
    ShowSprite(LoadPortrait(*playcard, owned.get()), [this] { FitToPicture(); });
}

// Gives the default skin when no skin item is set or the item is not found. The result can be null
// when the worn item has no skin template, and LoadPortrait then falls back to the playcard's own
// icons.
const PlaycardSkinTemplate* UiPlaycardIconComponent::WornSkin(const PlaycardTemplate& playcard,
                                                              const strategy::PlaycardComponent* owned) {
    const auto& items = GameWorld().Strategy().Items;
    if (const auto* skinItem = owned && owned->SkinItemId > 0 ? items.Find(owned->SkinItemId) : nullptr) {
        return GameData().FindPlaycardSkinTemplate(items.GetItem(*skinItem).TemplateId);
    }
    return &UiPlaycardsHelper::GetDefaultSkin(playcard);
}

PictureLoad UiPlaycardIconComponent::LoadPortrait(const PlaycardTemplate& playcard,
                                                  const strategy::PlaycardComponent* owned) {
    using namespace UiIconHelper;
    const auto* skin = WornSkin(playcard, owned);
    // A playcard that the player does not have is drawn as at level 1.
    const auto level = owned ? owned->Level : 1;
    switch (iconSize_) {
        case IconSize::Small: return skin ? LoadSmallIcon(skin) : LoadSmallIcon(&playcard);
        case IconSize::Medium: return skin ? LoadMediumIcon(skin, CacheType::AllTime) : LoadMediumIcon(&playcard);
        case IconSize::Big: return skin ? LoadBigIcon(skin, level) : LoadBigIcon(&playcard, level);
    }
    throw ArgumentOutOfRangeException("iconSize");
}

// Runs once the sprite is shown, because it reads the size of the picture on the image. A picture
// of 300 by 400 gives a ratio of 0.75. Other icon sizes leave the fitter alone.
void UiPlaycardIconComponent::FitToPicture() {
    auto* fitter = GetComponent<engine::AspectFitter>();
    if (iconSize_ != IconSize::Big || !fitter) return;
    const auto size = ImageToSet()->Picture->Size();
    fitter->Ratio = size.X / size.Y;
}

SCORVEX_COMPONENT(UiPlaycardGangIconComponent, UiPlaycardIconComponent, skinEffect_)

void UiPlaycardGangIconComponent::OnDataUpdated() {
    UiPlaycardIconComponent::OnDataUpdated();
    auto* owner = OwnerAs<UiPlaycardDataOwner>();
    const auto* playcard = TemplateOf(owner);
    if (!playcard) return;

    const auto owned = owner->PlaycardComponent();
    Dereference(ImageToSet()).Color = engine::Color::White().WithAlpha(owned ? 1 : 0.37f);
    const auto& card = owner->CoreService().ItemsCache->PlaycardCardsData.At(owned ? owned->TemplateId : playcard->Id);
    if (const auto* skin = card->CurrentSkinTemplate()) CheckForSkinEffect(*skin);
}

void UiPlaycardGangIconComponent::CheckForSkinEffect(const PlaycardSkinTemplate& skin) {
    if (!skinEffect_) return;
    constexpr auto type = RenderType::ValentineMiddleCard;
    auto& renderer = RenderTextureCameraHelper::Instance();
    // Drops the subscription for the earlier skin first; otherwise its texture could still arrive
    // after the node shows another playcard.
    renderer.UnSubscribe(type, *this);

    const auto* set = RequireOwner().UiHelper<PlaycardSkinSetHelper>().GetPlaycardSkinSet(skin);
    // Without a set, a prefab or a medium path there is no effect, and the null texture clears the
    // one shown before.
    if (!set || !set->EffectPrefab || IsNullOrEmpty(set->EffectPrefab->MediumPath)) {
        UpdateSkinEffectTexture(nullptr);
        return;
    }
    auto& effect = UiResourcesHelper::LoadSkinCardEffectMiddle(*set->EffectPrefab->MediumPath);
    renderer.SubscribeOnRenderTexture(type, &effect, *this, [this](auto texture) { UpdateSkinEffectTexture(texture); });
}

void UiPlaycardGangIconComponent::UpdateSkinEffectTexture(std::shared_ptr<engine::Texture> texture) {
    if (!skinEffect_) return;
    // Must come before the move below, which leaves the pointer empty.
    skinEffect_->SetEnabled(texture != nullptr);
    skinEffect_->Texture = std::move(texture);
}

void UiPlaycardInfoButtonComponent::OnFirstFrame() {
    UiDataOwnerComponent::OnFirstFrame();
    Dereference(GetComponent<engine::Button>()).Clicked.Connect(*this, [this] { OnClicked(); });
}

void UiPlaycardLevelComponent::OnDataUpdated() {
    UiDataOwnerComponent::OnDataUpdated();
    const auto owned = ComponentOf(OwnerAs<UiPlaycardDataOwner>());
    GetNode().SetActive(owned != nullptr);
    if (auto* label = GetComponent<engine::Label>(); label && owned) label->Text = std::to_string(owned->Level);
}

SCORVEX_COMPONENT(UiPlaycardLevelProgressComponent, UiDataOwnerComponent, cappedLabel_)

void UiPlaycardLevelProgressComponent::OnDataUpdated() {
    UiDataOwnerComponent::OnDataUpdated();
    const auto owned = ComponentOf(OwnerAs<UiPlaycardDataOwner>());
    // -1 stands for a playcard that the player does not have, and a negative count hides the whole
    // node. Zero is kept apart from it and shows a full bar.
    const auto needed = owned ? UiPlaycardsHelper::GetPlaycardsUpdateCount(*owned, GameData()) : -1;
    GetNode().SetActive(needed >= 0);
    if (needed < 0) return;

    // One card is not counted as spare: with 4 held and 3 needed, the bar reads 3/3 and the capped
    // label appears.
    const auto spare = GameWorld().Strategy().Items.GetQuantity(owned->TemplateId) - 1;
    auto& bar = Dereference(GetComponent<UiLineProgress>());
    bar.SetCurrentValue(static_cast<float>(needed == 0 ? 1 : spare));
    // At least 1, since the bar refuses a maximum of 0. With nothing needed the bar therefore
    // reads 1/1.
    bar.SetMaximumValue(static_cast<float>(std::max(needed, 1)));
    cappedLabel_->Text = spare < needed ? "" : Localization().IsCappedLabel();
}

void UiPlaycardNameComponent::OnDataUpdated() {
    UiDataOwnerComponent::OnDataUpdated();
    if (const auto* playcard = TemplateOf(OwnerAs<UiPlaycardDataOwner>())) {
        // The name is that of the default skin, even while the portrait shows another one.
        const auto& skin = UiPlaycardsHelper::GetDefaultSkin(*playcard);
        Dereference(GetComponent<engine::Label>()).Text = skin.Item->DisplayName.Value();
    }
}

}  // namespace scorvex
