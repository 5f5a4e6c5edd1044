#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

#include "base/reactive.h"
#include "base/text.h"

namespace scorvex {

class IServiceProvider;

/// What the tutorial sees of a state parameter.
class IUiStateParameter {
public:
    virtual ~IUiStateParameter() = default;

    virtual const std::type_info& ValueType() const = 0;
    /// Calls `handler` now, and whenever the value is set with notification.
    virtual Subscription Watch(std::function<void()> handler) const = 0;

    /// The name that game actions know it by, such as "BankModeStateParameter".
    std::string TypeName;
    /// The text form of the value last stored, however it was set; none before the first store.
    Text LinkString;
};

/// A value that screens hand to each other, with the text form that the tutorial's rules compare.
template <class T>
class UiStateParameter final : public ReactiveProperty<T>, public IUiStateParameter {
public:
    struct Codec {
        Text (*Encode)(const T& value);
        bool (*Decode)(std::string_view linkString, const IServiceProvider& gameService, T& value);
        bool AcceptsEmptyText = false;
    };

    explicit UiStateParameter(Codec codec) : codec_(codec) {}

    Text Encode() const { return codec_.Encode(this->Value()); }

    /// Finds the value that a link text stands for. The parameter itself stays as it is.
    bool TryDecode(std::string_view linkString, const IServiceProvider& gameService, T& value) const {
        if (linkString.empty() && !codec_.AcceptsEmptyText) throw ArgumentNullException("linkString");
        return codec_.Decode(linkString, gameService, value);
    }

    const std::type_info& ValueType() const override { return typeid(T); }
    Subscription Watch(std::function<void()> handler) const override {
        return this->Subscribe([handler = std::move(handler)](const T&) { handler(); });
    }

private:
    void SetValue(const T& value) override {
        ReactiveProperty<T>::SetValue(value);
        LinkString = Encode();
    }

    Codec codec_;
};

}  // namespace scorvex
