#pragma once

#include "client/ui/widgets/item_owners.h"
#include "engine/ui/label.h"

// The components that draw what a playcard owner holds.
namespace scorvex {

struct PlaycardSkinTemplate;

/// The portrait in the skin that the playcard wears; grey unless the player has it.
class UiPlaycardIconComponent : public UiDataOwnerComponent {
public:
    enum class IconSize { Big, Small, Medium };

    static const RecordType& Table();
    void OnDataUpdated() override;

private:
    const PlaycardSkinTemplate* WornSkin(const PlaycardTemplate& playcard, const strategy::PlaycardComponent* owned);
    PictureLoad LoadPortrait(const PlaycardTemplate& playcard, const strategy::PlaycardComponent* owned);
    void FitToPicture();

    IconSize iconSize_ = IconSize::Small;
};
SCORVEX_ENUM(UiPlaycardIconComponent::IconSize, Big, Small, Medium)

/// The same, faded for a playcard that is not in the gang, and with the effect of its skin's set.
class UiPlaycardGangIconComponent final : public UiPlaycardIconComponent {
public:
    static const RecordType& Table();

    void OnDataUpdated() override;
    void CheckForSkinEffect(const PlaycardSkinTemplate& skin);
    void UpdateSkinEffectTexture(std::shared_ptr<engine::Texture> texture);

private:
    engine::OptionalHandle<engine::Image> skinEffect_;
};

/// Listens to the button on its node. A click has no action of its own.
class UiPlaycardInfoButtonComponent final : public UiDataOwnerComponent {
public:
    void OnClicked() {}

private:
    void OnFirstFrame() override;
};

/// Writes the level to the label on its node.
class UiPlaycardLevelComponent final : public UiDataOwnerComponent {
public:
    void OnDataUpdated() override;
};

/// Shows the spare cards against those that the next level needs, in the `UiLineProgress` on its node.
class UiPlaycardLevelProgressComponent final : public UiDataOwnerComponent {
public:
    static const RecordType& Table();
    void OnDataUpdated() override;

private:
    engine::Handle<engine::Label> cappedLabel_;
};

/// Writes the name to the label on its node.
class UiPlaycardNameComponent final : public UiDataOwnerComponent {
public:
    void OnDataUpdated() override;
};

}  // namespace scorvex
