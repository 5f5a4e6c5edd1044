/*
 * Links an owner of data to the components that draw it, and lets those components swap a spinner
 * for a picture. A component subscribes on its first frame, finding its owner among its ancestors
 * if none is set, and from then on each update of the owner redraws it. A redraw may start the
 * spinner, and the arrival of the picture ends it.
 */
#include "client/ui/widgets/data_owner.h"

#include "client/ui/widgets/ui_extensions.h"
#include "engine/scene/fields.h"
#include "engine/ui/box.h"

namespace scorvex {

void UiDataOwner::Subscribe(UiDataOwnerComponent& component) {
    // A second subscription adds no second entry, but still redraws when data is there, so a
    // component that arrives after the first update is not left blank.
    if (std::ranges::count(subscribers_, engine::Handle<UiDataOwnerComponent>(component)) == 0) {
        subscribers_.emplace_back(component);
    }
    if (dataIsSetted_) component.ManualUpdateData(true);
}

void UiDataOwner::OnDataUpdated() {
    dataIsSetted_ = true;
    // Subscribers are held by handle, and those that are gone are dropped here.
    std::erase_if(subscribers_, [](const auto& subscriber) { return !subscriber; });
    // Walks a copy, since a redraw may subscribe new components and so reallocate the list. The
    // handle is tested again because one redraw may destroy a later subscriber.
    for (const auto& subscriber : std::vector(subscribers_)) {
        if (subscriber) subscriber->ManualUpdateData(true);
    }
}

SCORVEX_COMPONENT(UiDataOwnerComponent, engine::Component, DataOwner, usePreloader_, preloadAnimation_)

void UiDataOwnerComponent::OnFirstFrame() { RequireOwner().Subscribe(*this); }

UiDataOwner* UiDataOwnerComponent::FindOwner() {
    // The owner found is kept, so a later move of the node under another owner does not change it.
    if (!DataOwner) DataOwner = GetNode().GetComponentInParent<UiDataOwner>();
    return DataOwner.Get();
}

UiDataOwner& UiDataOwnerComponent::RequireOwner() {
    auto* owner = FindOwner();
    if (!owner) throw Exception(" DataOwner  is null in " + TypeName());
    return *owner;
}

UiDataOwner& UiDataOwnerComponent::OwnerForData() {
    auto* owner = FindOwner();
    if (!owner) throw NullReferenceException("DataOwner");
    return *owner;
}

engine::Task<> UiDataOwnerComponent::ShowSprite(PictureLoad load, std::function<void()> shown) {
    auto* image = ImageToSet();
    // With no image on the node the load is dropped, and `shown` is not called.
    if (!image) return {};
    return ShowWhenLoaded(*image, std::move(load), engine::WhileAlive(*this, [this, shown = std::move(shown)] {
        DeActivateLoadingProcessAnimation();
        if (shown) shown();
    }));
}

void UiDataOwnerComponent::LoadingSpriteProcessFinished(PictureRef picture) {
    DeActivateLoadingProcessAnimation();
    if (auto* image = ImageToSet()) ShowPicture(*image, std::move(picture));
}

void UiDataOwnerComponent::ActivateLoadingProcessAnimation() {
    auto* image = ImageToSet();
    if (!usePreloader_ || !image) return;
    if (image->Picture) image->Picture = UiResourcesHelper::TransparentSprite();
    ActivateLoadingAnimation();
}

void UiDataOwnerComponent::ActivateLoadingAnimation() {
    // Made on first need, then kept and only switched on and off.
    if (!preloadAnimation_) {
        const auto pattern = UiResourcesHelper::LoadTemplate("Prefabs/Animations/PreloadLoading");
        if (pattern) {
            // Centred on the picture that it stands in for, whatever the template's own placement.
            auto& spinner = engine::Instantiate(*pattern, &GetNode());
            spinner.SetLocalScale(engine::Vec3::One());
            spinner.SetLocalPosition({});
            if (auto* box = spinner.GetComponent<engine::Box>()) box->Position = {};
            preloadAnimation_ = spinner;
        }
    }
    UiExtensions::Enable(preloadAnimation_);
}

void UiDataOwnerComponent::DeActivateLoadingProcessAnimation() { UiExtensions::Disable(preloadAnimation_); }

}  // namespace scorvex
