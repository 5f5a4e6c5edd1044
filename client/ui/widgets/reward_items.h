#pragma once

#include <string>
#include <vector>

#include "client/ui/framework/canvas_element.h"
#include "client/ui/resources/resources.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "shared/data/strategy/strategy_enums.h"

// Small parts of the reward screens: a received item, the picture of a possible drop, an object that
// several requesters may want shown, and an object that grows on narrow screens.
namespace scorvex {

class CoreService;
struct ItemIconSet;

/// One received item: its picture, its name or count, and a background in the colour of its rarity.
class RewardItemElement final : public engine::Component {
public:
    static const RecordType& Table();

    /// Fails on an empty path. A picture that is not found shows as the invalid image.
    void SetData(const std::string& iconToSetPath, const std::string& nameToSet, engine::Color color);

private:
    engine::Handle<engine::Image> icon_;
    engine::Handle<engine::Label> nameLabel_;
    engine::Handle<engine::Graphic> backGround_;
};

/// The picture of one possible drop, chosen by the kind of goods.
class UiRewardItemElement final : public UiCanvasElement {
public:
    static const RecordType& Table();

    /// Cars and playcards show their own small picture; other goods that of `itemIconSet`, and nothing without one.
    void SetItemDrop(ItemType itemType, const std::string& itemTemplateId, const ItemIconSet* itemIconSet,
                     scorvex::CoreService& coreService);

private:
    engine::Handle<engine::Image> icon_;
    engine::Task<> load_;
};

/// Keeps its node shown while at least one requester wants it.
class UiObjectMultiActivator final : public engine::Component {
public:
    static const RecordType& Table();

    void Enable(const engine::Component& requester) { Set(requester, true); }
    void Disable(const engine::Component& requester) { Set(requester, false); }
    void SetActiveFast(bool state, const engine::Component& requester) { Set(requester, state); }

private:
    void Set(const engine::Component& requester, bool wanted);

    struct Request {
        engine::Handle<const engine::Component> Requester;
        bool Wanted = false;
    };
    std::vector<Request> states_;
};

/// Scales its node by the shape of the screen, taking 16:10 as the shape that needs no scaling.
class UiScalerComponent final : public engine::Component {
public:
    static const RecordType& Table();

    void ReScale();
    /// The factor for a screen of that size.
    float Factor(int width, int height) const;

private:
    std::int32_t savedHeight_ = 0;
    std::int32_t savedWidth_ = 0;
    float baseScaleValue_ = 1;
    float scaleFactorMin_ = 1;
    float scaleFactorMax_ = 10;
    bool invert_ = false;
};

}  // namespace scorvex
