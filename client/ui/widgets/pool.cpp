/*
 * Hands out list elements from a growing store of clones. Taking an element reuses the next stored
 * one, or clones the pattern when none is left, then places and shows it. Resetting moves the
 * counter back, so the same elements are handed out again.
 */
#include "client/ui/widgets/pool.h"

#include "client/ui/widgets/ui_extensions.h"

namespace scorvex {

UiPoolBase::UiPoolBase(engine::Component& pattern, bool useFirstElementAsPatternOnly, bool enumerateNames)
    : list_{pattern}, firstElementIndex_(useFirstElementAsPatternOnly ? 1 : 0), enumerateNames_(enumerateNames) {
    DisableAll();
    if (useFirstElementAsPatternOnly) AddClone().GetNode().SetSiblingIndex(pattern.GetNode().SiblingIndex() + 1);
    ResetEnumerator();
}

void UiPoolBase::Reset() {
    DisableAll();
    ResetEnumerator();
}

engine::Component& UiPoolBase::TakeNext() {
    if (elementsCount_ >= list_.size()) AddClone();
    auto& element = *list_[elementsCount_];
    // Counts from the first element's place in the parent, so that the elements in use stay in
    // order: the third goes two places after the first.
    element.GetNode().SetSiblingIndex(list_[firstElementIndex_]->GetNode().SiblingIndex() + ActiveElementsCount());
    ++elementsCount_;
    element.GetNode().SetActive(true);
    return element;
}

engine::Component& UiPoolBase::At(std::int32_t index) const {
    const auto place = static_cast<std::int64_t>(firstElementIndex_) + index;
    // The index skips a pattern that is not handed out: index 0 is then place 1.
    if (place < 0 || place >= std::ssize(list_) || std::cmp_greater(place, elementsCount_)) {
        throw ArgumentOutOfRangeException("index");
    }
    return *list_[static_cast<std::size_t>(place)];
}

engine::Component& UiPoolBase::AddClone() {
    const auto& pattern = *list_.front();
    auto& clone = engine::Instantiate(pattern, pattern.GetNode().Parent());
    auto& node = clone.GetNode();
    node.SetLocalScale(engine::Vec3::One());
    if (enumerateNames_) node.SetName(node.Name() + std::to_string(elementsCount_));
    list_.emplace_back(clone);
    return clone;
}

void UiPoolBase::DisableFrom(std::size_t index) const {
    for (; index < list_.size(); ++index) UiExtensions::Disable(list_[index]);
}

}  // namespace scorvex
