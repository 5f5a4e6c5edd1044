#pragma once

#include <string>

#include "client/ui/framework/canvas_element.h"
#include "client/ui/resources/resources.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"

namespace scorvex {

class GameData;
struct ItemDrop;
struct ItemTemplate;

/// One reward in a row: its picture and a caption beneath.
class SingleRewardItemElement final : public UiCanvasElement {
public:
    static const RecordType& Table();

    /// The picture comes later; a newer call wins over a picture still on its way.
    void SetData(std::string caption, PictureLoad picture, std::string itemId = {});
    const std::string& Caption() const { return caption_->Text; }
    const std::string& ItemId() const { return itemId_; }

    /// The small picture of an item of any type: a car's, a playcard's default skin, a skin's or the item's own.
    static PictureLoad SmallPicture(const scorvex::GameData& data, const ItemTemplate& item);
    /// "X {0}" for one quantity, "X {0}-{1}" for a range.
    static std::string QuantityCaption(const ItemDrop& drop);

private:
    engine::Handle<engine::Image> icon_;
    engine::Handle<engine::Label> caption_;
    std::string itemId_;
};

}  // namespace scorvex
