#pragma once

#include <cstdint>
#include <functional>

#include "client/ui/widgets/cards/card_element.h"

namespace scorvex {

struct CarData;
struct CarTemplate;

/// The card of one car with its bonuses, or of an empty car slot, whose tap asks the host for a car.
class CarCardElement : public UiCardElement {
public:
    static const RecordType& Table();

    /// Glows in `color`, lit from the start when `selectedByDefault`.
    void SetCarData(const Shared<CarData>& data, GlowColor color, bool selectedByDefault);
    /// The same car with the same stamp keeps its drawing. In the info look the card cannot be selected but keeps
    /// its colours; a forced colour lights the blue glow.
    void SetCarData(const Shared<CarData>& data, bool showOnlyIcon, bool infoMode, bool showChangeButton,
                    bool forceColor);
    void SetEmpty();
    /// An empty card also asks for a car, whether or not it was selected.
    void Select() override;

    const Shared<CarData>& GetData() const { return currentCarData_; }
    Entity* GetEntity() const;
    const CarTemplate* GetTemplate() const;
    bool IsEmpty() const { return isEmpty_; }
    engine::Button& ChangeButton() const { return *changeButton_; }
    /// How many times the card has drawn a car.
    std::int32_t Redraws() const { return redraws_; }

    /// Two cards are equal when both show the same car entity.
    bool operator==(const CarCardElement& other) const;

    std::function<void(CarCardElement&)> OnChange;

protected:
    void OnCreated() override;

private:
    void RaiseChange();
    void ChangeEmptyMode(bool empty);
    void UpdateNewLabel();
    void UpdateIcon();
    void UpdateTexts();

    engine::Handle<engine::Label> carNameLabel_;
    engine::Handle<engine::Label> carDescriptionLabel_;
    engine::Handle<engine::Label> carQuantity_;
    engine::OptionalHandle<engine::Image> carIcon_;
    engine::Handle<engine::Animator> newCarLabel_;
    engine::Handle<engine::Button> changeButton_;
    engine::Handle<engine::Node> emptyContainer_;
    engine::Handle<engine::Node> cardContainer_;

    Shared<CarData> currentCarData_;
    ChangeStamp dataTimeOfLastChange_ = 0;
    bool showOnlyIcon_ = false;
    bool isSelectedByDefault_ = false;
    bool isEmpty_ = true;
    std::int32_t redraws_ = 0;
    engine::Task<> icon_;
};

}  // namespace scorvex
