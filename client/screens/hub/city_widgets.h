#pragma once

#include <optional>

#include "base/enums.h"
#include "client/ui/framework/canvas_element.h"
#include "client/ui/widgets/data_owner.h"
#include "engine/assets/picture.h"
#include "engine/scene/component.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "shared/data/strategy/strategy_enums.h"

namespace scorvex {

/// A pair that a layout fills, from which screens derive tables to look a value up by its key, such as a picture by a
/// league's id.
template <class K, class V>
struct SerializedKeyValuePair {
    K Key{};
    V Value{};
};

/// The full-screen switch of a build that runs in a browser. Any other build hides it.
class UiFullscreenButton final : public engine::Component {
public:
    static const RecordType& Table();

protected:
    void OnCreated() override;

private:
    engine::Handle<engine::Image> icon_;
    engine::AssetRef<engine::Picture> toFullscreen_;
    engine::AssetRef<engine::Picture> toExitFullscreen_;
};

class Entity;
struct PlaycardSkinTemplate;

/// A weapon type to filter by, with a mark that is on, off, or neither before the first choice.
class UIWeaponTypeButtonElement final : public UiCanvasElement {
public:
    static const RecordType& Table();

    WeaponType GetWeaponType() const { return currentWeaponType_; }
    void Select();
    void UnSelect();
    std::optional<bool> IsSelected() const { return selected_; }
    /// The filter that holds the button chooses by it; the button asks for nothing itself.
    void SendNeedToSelectWeaponType() {}

protected:
    void OnCreated() override;

private:
    void UpdateUi();
    void OnButtonPressed() {}

    engine::Handle<engine::Image> weaponTypeIcon_;
    engine::Handle<engine::Button> button_;
    engine::Handle<engine::Node> selectedImage_;
    engine::Handle<engine::Node> unSelectedImage_;
    WeaponType currentWeaponType_ = WeaponType::None;
    std::optional<bool> selected_;
};

enum class IconSize : std::int32_t { Big = 0, Small = 1 };
SCORVEX_ENUM(IconSize, Big, Small)
enum class IconView : std::int32_t { Front = 0, Back = 1 };
SCORVEX_ENUM(IconView, Front, Back)

/// The picture of its owner's car, which flips between front and back, and grows with the picture's size.
class UiCarIconComponent final : public UiDataOwnerComponent {
public:
    static const RecordType& Table();

    void OnDataUpdated() override;
    void SwapView();
    void DropView();
    IconView View() const { return view_; }

protected:
    void OnFirstFrame() override;

private:
    void Load();
    void Scale();

    IconSize iconSize_ = IconSize::Small;
    IconView view_ = IconView::Front;
    IconView baseView_ = IconView::Front;
    float maxScale_ = 5;
};

/// A playcard's skin with its name, and the skin set's animated effect over it.
class PlaycardSkinCardComponent final : public UiCanvasElement {
public:
    static const RecordType& Table();

    void SetEntity(const Entity* entity);
    void SetTemplate(const PlaycardSkinTemplate* skinTemplate);

protected:
    void OnDestroyed() override;

private:
    void UpdateTexture(std::shared_ptr<engine::Texture> texture);

    engine::Handle<engine::Image> skinIcon_;
    engine::Handle<engine::Label> skinName_;
    engine::OptionalHandle<engine::Image> skinEffect_;
};

}  // namespace scorvex
