/*
 * Backs small widgets of the city's screens: a full-screen button, a weapon-type button, a car
 * picture and a skin card. The last three start their pictures loading and return at once, so
 * whatever depends on the loaded picture runs later, in a callback. The car picture reloads when
 * its owner's data changes and at every flip. The skin card also subscribes to a shared camera
 * that renders its effect, and must leave that subscription when its skin has no effect and when
 * it is destroyed.
 */
#include "client/screens/hub/city_widgets.h"

#include <algorithm>

#include "base/composite_format.h"
#include "client/core/platform.h"
#include "client/core/services/sound/sound_manager.h"
#include "client/ui/helpers/skin_set_helper.h"
#include "client/ui/resources/colors.h"
#include "client/ui/resources/icons.h"
#include "client/ui/resources/resources.h"
#include "client/ui/scene/render_texture_camera_helper.h"
#include "client/ui/widgets/item_owners.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "shared/data/battle/presentation.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/playcards.h"
#include "shared/world/store/entity.h"
#include "shared/world/strategy/strategy_components.h"

namespace scorvex {

// The macro takes the class, its base and the fields that a layout fills. State that exists only
// at run time, such as selected_ or baseView_ of the classes below, is left out of these lists.
SCORVEX_COMPONENT(UiFullscreenButton, engine::Component, icon_, toFullscreen_, toExitFullscreen_)

void UiFullscreenButton::OnCreated() {
    engine::Component::OnCreated();
    icon_->Picture = toFullscreen_;
    // Shown in a browser build only, which this client has not: the window is left as the player set it, where
    // forcing it windowed here would take a full-screen game out of full screen at every screen that holds the button.
    GetNode().SetActive(Platform::IsWebGLBrowser);
}

// Weapon-type button

SCORVEX_COMPONENT(UIWeaponTypeButtonElement, UiCanvasElement, weaponTypeIcon_, button_, selectedImage_,
                  unSelectedImage_, currentWeaponType_)

void UIWeaponTypeButtonElement::OnCreated() {
    UiCanvasElement::OnCreated();
    button_->Clicked.Connect(*this, [this] { OnButtonPressed(); });
    UpdateUi();
}

void UIWeaponTypeButtonElement::Select() {
    selected_ = true;
    UpdateUi();
}

void UIWeaponTypeButtonElement::UnSelect() {
    selected_ = false;
    UpdateUi();
}

void UIWeaponTypeButtonElement::UpdateUi() {
    // selected_ is optional, and an empty optional equals neither true nor false. Before the first
    // Select or UnSelect both marks are therefore off.
    selectedImage_->SetActive(selected_ == true);
    unSelectedImage_->SetActive(selected_ == false);
    UiEquipmentType icon = UiEquipmentType::All;
    switch (currentWeaponType_) {
        case WeaponType::None:
        case WeaponType::Unarmed: icon = UiEquipmentType::All; break;
        case WeaponType::Pistol: icon = UiEquipmentType::Pistol; break;
        case WeaponType::MachineGun: icon = UiEquipmentType::MachineGun; break;
        case WeaponType::Shotgun: icon = UiEquipmentType::Shotgun; break;
        case WeaponType::SniperRifle: icon = UiEquipmentType::SniperRifle; break;
        case WeaponType::Melee: icon = UiEquipmentType::Knife; break;
        // A weapon type without a case throws, so a new enum value needs its icon chosen here.
        default:
            throw ArgumentOutOfRangeException("currentWeaponType " +
                                              std::to_string(static_cast<std::uint32_t>(currentWeaponType_)));
    }
    ShowWhenLoaded(*weaponTypeIcon_, UiResourcesHelper::LoadUiEquipmentTypeIcon(icon)).Forget();
    weaponTypeIcon_->Color = selected_ == true ? engine::Color::Black() : UiColor::ActionPointsDisabledBack;
}

// Car picture

SCORVEX_COMPONENT(UiCarIconComponent, UiDataOwnerComponent, iconSize_, view_, maxScale_)

void UiCarIconComponent::OnFirstFrame() {
    UiDataOwnerComponent::OnFirstFrame();
    // Keeps the side that the layout chose, since SwapView overwrites view_. OnDataUpdated and
    // DropView go back to this one.
    baseView_ = view_;
}

void UiCarIconComponent::OnDataUpdated() {
    UiDataOwnerComponent::OnDataUpdated();
    auto* owner = OwnerAs<UiCarDataOwner>();
    if (owner && owner->CarTemplate()) {
        // New data ends a flip: the picture starts again from its base side.
        view_ = baseView_;
        Load();
    } else if (auto* image = ImageToSet()) {
        image->GetNode().SetActive(false);
    }
}

// The owner must already hold a car template, which OnDataUpdated checks before it calls. SwapView
// and DropView come straight here and rely on the same condition.
void UiCarIconComponent::Load() {
    auto* image = ImageToSet();
    if (!image) return;
    image->GetNode().SetActive(true);
    const CarTemplate& car = *OwnerAs<UiCarDataOwner>()->CarTemplate();
    // A car picture that the game data leaves out shows blank, as on every card.
    const bool big = view_ == IconView::Front && iconSize_ == IconSize::Big;
    // The big picture is used for the front at big size alone; the back, or a small icon, takes
    // the small one.
    const Icon* icon = UiIconHelper::Find(car.IconSet.Get(), big ? &CarIconSet::Big : &CarIconSet::Small);
    // Scale needs the width of the loaded picture, so it runs as the callback and not right after
    // this call.
    AddLoadingCoroutine(ShowSprite(UiIconHelper::LoadOrTransparentAsync(icon), [this] { Scale(); }));
}

void UiCarIconComponent::Scale() {
    const auto* image = ImageToSet();
    if (!image || !image->Picture) return;
    // The scale is the picture's width over the nominal width for its size. A big icon 768 wide
    // gets 768 / 512 = 1.5; a small one 1536 wide would get 6 and is held to maxScale_, 5 by
    // default. maxScale_ must not be negative, as std::clamp needs its bounds in order.
    const float unit = iconSize_ == IconSize::Big ? 512.0f : 256.0f;
    const float scale = std::clamp(static_cast<float>(image->Picture->Width) / unit, 0.0f, maxScale_);
    GetNode().SetLocalScale({scale, scale, 1});
}

void UiCarIconComponent::SwapView() {
    NewSoundManager::Instance().PlaySound(sound::SoundEventUi::GarageFlipCarClick);
    view_ = view_ == IconView::Back ? IconView::Front : IconView::Back;
    Load();
}

void UiCarIconComponent::DropView() {
    view_ = baseView_;
    Load();
}

// Skin card

SCORVEX_COMPONENT(PlaycardSkinCardComponent, UiCanvasElement, skinIcon_, skinName_, skinEffect_)

void PlaycardSkinCardComponent::SetEntity(const Entity* entity) {
    if (!entity) throw NullReferenceException("PlaycardSkinCardComponent setted null entity");
    SetTemplate(&GameData().GetPlaycardSkinTemplate(Dereference(entity->GetComponent<ItemComponent>()).TemplateId));
}

void PlaycardSkinCardComponent::SetTemplate(const PlaycardSkinTemplate* skinTemplate) {
    if (!skinTemplate) throw NullReferenceException("PlaycardSkinCardComponent setted null template");
    if (!skinTemplate->Item) throw InvalidOperationException(Format("The skin {0} has no item.", skinTemplate->Id));
    skinName_->Text = skinTemplate->Item->DisplayName.Value();
    AddLoadingCoroutine(ShowWhenLoaded(*skinIcon_, UiIconHelper::LoadMediumIcon(skinTemplate, CacheType::None)));

    constexpr auto type = RenderType::ValentineMiddleCard;
    auto& renderer = RenderTextureCameraHelper::Instance();
    const auto* set = UiHelper<PlaycardSkinSetHelper>().GetPlaycardSkinSet(*skinTemplate);
    if (!set || !set->EffectPrefab || !set->EffectPrefab->MediumPath || set->EffectPrefab->MediumPath->empty()) {
        // The card may have shown a skin with an effect before. Without leaving the subscription,
        // that callback could put the old effect back over the new skin.
        renderer.UnSubscribe(type, *this);
        UpdateTexture(nullptr);
        return;
    }
    auto& effect = UiResourcesHelper::LoadSkinCardEffectMiddle(*set->EffectPrefab->MediumPath);
    // The callback captures this card, which is why OnDestroyed has to unsubscribe.
    renderer.SubscribeOnRenderTexture(type, &effect, *this, [this](auto texture) { UpdateTexture(texture); });
}

void PlaycardSkinCardComponent::UpdateTexture(std::shared_ptr<engine::Texture> texture) {
    if (!skinEffect_) return;
    // The test comes before the move below, which leaves the pointer empty.
    skinEffect_->SetEnabled(texture != nullptr);
    skinEffect_->Texture = std::move(texture);
}

void PlaycardSkinCardComponent::OnDestroyed() {
    RenderTextureCameraHelper::Instance().UnSubscribe(RenderType::ValentineMiddleCard, *this);
    UiCanvasElement::OnDestroyed();
}

}  // namespace scorvex
