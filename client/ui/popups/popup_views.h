/*
 * Components that each draw one part of a UiPopupData page through a single SetData call. They
 * keep no copy of the data, so a changed page has to be passed in again. UiPopupParameters takes
 * the whole page and hands its rows on to UiPopupParameter.
 */
#pragma once

#include <vector>

#include "client/ui/popups/popup_data.h"
#include "engine/ui/label.h"

// The blocks of a popup's page. Each hides itself when it has nothing to show.
namespace scorvex {

class UiPopupTitleItem final : public engine::Component {
public:
    static const RecordType& Table();

    void SetData(const UiPopupTitleItemData& data);

private:
    engine::Handle<engine::Image> iconImage_;
    engine::Handle<engine::Label> titleText_;
    engine::Handle<engine::Label> firstRowText_;
    engine::Handle<engine::Label> secondRowText_;
};

class UiPopupParameter final : public engine::Component {
public:
    static const RecordType& Table();

    void SetData(const UiPopupParameterData& row);

private:
    // Maps the sign to one of the three colours below; the sign is decided when the data is built,
    // not here.
    engine::Color ColorOf(UiPopupParameterData::DifferenceSign difference) const;

    engine::Handle<engine::Image> iconImage_;
    engine::Handle<engine::Label> labelText_;
    engine::Handle<engine::Label> leftText_;
    engine::Handle<engine::Label> rightText_;
    engine::Handle<engine::Label> singleText_;
    engine::Handle<engine::Label> differenceText_;
    // Stands between the left and right values, and is hidden for a row with a single value.
    engine::Handle<engine::Image> separatorImage_;
    engine::Color positiveColor_;
    engine::Color negativeColor_;
    engine::Color zeroColor_;
};

class UiPopupParameters final : public engine::Component {
public:
    static const RecordType& Table();

    void SetData(const UiPopupData& page);

private:
    // Its size comes from the layout and need not match the page's five parameters; surplus rows
    // are hidden.
    std::vector<engine::Handle<UiPopupParameter>> rows_;
    engine::Handle<engine::Label> parametersDescription_;
};

class UiPopupDescription final : public engine::Component {
public:
    static const RecordType& Table();

    void SetData(const UiPopupDescriptionData& data);

private:
    engine::Handle<engine::Image> iconImage_;
    engine::Handle<engine::Label> descriptionText_;
};

}  // namespace scorvex
