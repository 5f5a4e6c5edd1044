#pragma once

#include <vector>

#include "client/ui/framework/canvas_element.h"
#include "client/ui/resources/resources.h"
#include "engine/ui/graphic.h"

// An element that shows one piece of the game is a data owner with components below it. A screen fills the owner, and
// each component redraws its own aspect: the icon, the name, the level.
namespace scorvex {

class UiDataOwnerComponent;

/// Holds the state of an element, and tells its components when it changes.
class UiDataOwner : public UiCanvasElement {
public:
    /// Lasts as long as the component, which redraws at once if there is something to show already.
    void Subscribe(UiDataOwnerComponent& component);
    void OnDataUpdated();

private:
    std::vector<engine::Handle<UiDataOwnerComponent>> subscribers_;
    bool dataIsSetted_ = false;
};

/// Shows one aspect of its owner's state. Unless the layout names an owner, it is the nearest at or above the node.
class UiDataOwnerComponent : public engine::Component {
public:
    static const RecordType& Table();

    void ManualSetDataOwner(UiDataOwner& owner) { DataOwner = owner; }
    /// Redraws.
    virtual void OnDataUpdated() { ActivateLoadingProcessAnimation(); }
    /// How the owner reaches its components: with `updateBase` a redraw, without it nothing.
    virtual void ManualUpdateData(bool updateBase) {
        if (updateBase) OnDataUpdated();
    }

    engine::OptionalHandle<UiDataOwner> DataOwner;

protected:
    void OnFirstFrame() override;

    /// Fails when there is none.
    UiDataOwner& RequireOwner();
    /// Null when there is none.
    UiDataOwner* FindOwner();
    /// Null when the owner is of another class.
    template <class T>
    T* OwnerAs() {
        return dynamic_cast<T*>(&RequireOwner());
    }
    // Both fail with "DataOwner" when there is none.
    scorvex::GameWorld& GameWorld() { return OwnerForData().GameWorld(); }
    const scorvex::GameData& GameData() { return OwnerForData().GameData(); }
    LocalizationStringsGetter Localization() { return OwnerForData().Localization(); }

    /// The image on this node, if any.
    engine::Image* ImageToSet() const { return GetComponent<engine::Image>(); }
    /// Shows the picture when it arrives, unless a newer one has been asked for, and ends the loading animation.
    engine::Task<> ShowSprite(PictureLoad load, std::function<void()> shown = {});
    /// The same for a picture that is at hand.
    void LoadingSpriteProcessFinished(PictureRef picture);
    /// Makes the canvas wait for `routine`.
    void AddLoadingCoroutine(engine::Task<> routine) { RequireOwner().AddLoadingCoroutine(std::move(routine)); }

    /// With `usePreloader`, empties the image and shows a spinner until the next picture.
    void ActivateLoadingProcessAnimation();
    void DeActivateLoadingProcessAnimation();

private:
    void ActivateLoadingAnimation();
    UiDataOwner& OwnerForData();

    bool usePreloader_ = false;
    /// In the table, so that a clone takes over the spinner that it has copied.
    engine::OptionalHandle<engine::Node> preloadAnimation_;
};

}  // namespace scorvex
