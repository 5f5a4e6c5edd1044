#pragma once

#include <string>

#include "base/shared.h"

namespace scorvex {

/// The base of the small records that widgets show. Make one with `std::make_shared`.
struct UiData {
    virtual ~UiData() = default;

    std::string Id;
};

using UiDataRef = Shared<UiData>;

/// Null for no record, or one of another kind.
template <class Record>
Record* DataAs(const UiDataRef& data) {
    return dynamic_cast<Record*>(data.get());
}

/// Fails for no record, or one of another kind.
template <class Record>
Record& RequireData(const UiDataRef& data) {
    auto* record = dynamic_cast<Record*>(&*data);
    if (!record) throw InvalidCastException();
    return *record;
}

/// A widget that shows one record.
class IUiDataAccepter {
public:
    const UiDataRef& Data() const { return data_; }
    void SetData(UiDataRef data) {
        data_ = std::move(data);
        OnDataUpdated();
    }

protected:
    ~IUiDataAccepter() = default;
    virtual void OnDataUpdated() {}

private:
    UiDataRef data_;
};

}  // namespace scorvex
