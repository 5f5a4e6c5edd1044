#pragma once

#include <limits>
#include <vector>

#include "client/ui/widgets/ui_data.h"
#include "engine/scene/component.h"

namespace scorvex {

/// The part of a pool that is the same for every class of element.
class UiPoolBase {
public:
    std::size_t ActiveElementsCount() const { return elementsCount_ - firstElementIndex_; }

    /// Hides every element, the pattern too.
    void DisableAll() const { DisableFrom(0); }
    /// Hides what is left over from a longer list.
    void DisableAllNext() const { DisableFrom(elementsCount_); }
    /// Takes the elements back without hiding them, so that those that are used again do not flicker.
    void ResetEnumerator() { elementsCount_ = firstElementIndex_; }
    void Reset();

protected:
    UiPoolBase(engine::Component& pattern, bool useFirstElementAsPatternOnly, bool enumerateNames);

    engine::Component& TakeNext();
    engine::Component& At(std::int32_t index) const;

private:
    engine::Component& AddClone();
    void DisableFrom(std::size_t index) const;

    /// The pattern comes first.
    std::vector<engine::Handle<engine::Component>> list_;
    std::size_t firstElementIndex_;
    /// One past the last element in use.
    std::size_t elementsCount_ = 0;
    bool enumerateNames_;
};

/// A list of like elements beside a pattern in the layout. It clones the pattern only to grow beyond every earlier
/// length, and destroys nothing.
///
///     rows.Reset();
///     for (const auto& quest : quests) rows.GetNextElement().SetQuest(quest);
///     for (auto* row : rows.Elements()) row->UpdateState();
template <class T>
class UiPool : public UiPoolBase {
public:
    /// Unless it is to be a pattern only, `pattern` is itself the first element handed out.
    UiPool(T& pattern, bool useFirstElementAsPatternOnly, bool enumerateNames = true)
        : UiPoolBase(pattern, useFirstElementAsPatternOnly, enumerateNames) {}

    /// Shows one more element, behind the others.
    T& GetNextElement() { return static_cast<T&>(TakeNext()); }
    /// An element in use, or the one that would come next if it exists.
    T& GetElementAt(std::int32_t index) const { return static_cast<T&>(At(index)); }

    /// Those in use, in order.
    std::vector<T*> Elements() const {
        std::vector<T*> elements;
        for (std::size_t i = 0; i < ActiveElementsCount(); ++i) elements.push_back(&GetElementAt(static_cast<int>(i)));
        return elements;
    }
};

/// A pool that gives each element a record, at once or a few in each frame.
template <std::derived_from<IUiDataAccepter> T>
class UiPoolDataAccepter : public UiPool<T> {
public:
    static constexpr std::size_t MaxElementUpdateByFrame = 5;

    UiPoolDataAccepter(T& pattern, bool useFirstElementAsPatternOnly)
        : UiPool<T>(pattern, useFirstElementAsPatternOnly, false) {}

    void Reset() {
        this->DisableAll();
        ForgetData();
    }

    void SetData(const std::vector<UiDataRef>& data, bool appendData = false, bool imediately = true) {
        if (!appendData) ForgetData();
        dataList_.insert(dataList_.end(), data.begin(), data.end());
        dataUpdated_ = true;
        if (imediately) UpdateElementsData(std::numeric_limits<std::size_t>::max());
    }

    /// Binds up to `count` of the records that wait.
    void UpdateElementsData(std::size_t count = MaxElementUpdateByFrame) {
        for (; count > 0 && HasWaitingData(); --count) {
            auto record = dataList_[dataCurrentPosition_++];
            this->GetNextElement().SetData(std::move(record));
        }
        if (HasWaitingData()) return;
        this->DisableAllNext();
        dataUpdated_ = false;
    }

    bool HasWaitingData() const { return dataCurrentPosition_ < dataList_.size(); }
    /// Records were given that are not all bound yet, or the rows beyond them are still to be hidden; an empty list
    /// given to be bound later counts too.
    bool DataUpdated() const { return dataUpdated_; }

private:
    // The position starts again with the list, or records added after a reset would be skipped.
    void ForgetData() {
        this->ResetEnumerator();
        dataList_.clear();
        dataCurrentPosition_ = 0;
    }

    std::vector<UiDataRef> dataList_;
    std::size_t dataCurrentPosition_ = 0;
    bool dataUpdated_ = false;
};

}  // namespace scorvex
