#pragma once

#include <concepts>
#include <memory>
#include <string>

namespace scorvex::engine {

/// Content that is loaded once, never changes and is shared by all who use it.
class Asset {
public:
    virtual ~Asset() = default;

    /// The name of its file, without folders and extension.
    std::string Name;
};

/// The part of an asset reference that is the same for every type.
class AnyAssetRef {
public:
    AnyAssetRef() = default;
    explicit AnyAssetRef(std::shared_ptr<const Asset> asset) : asset_(std::move(asset)) {}

    explicit operator bool() const { return asset_ != nullptr; }
    const std::shared_ptr<const Asset>& Pointer() const { return asset_; }

    friend bool operator==(const AnyAssetRef&, const AnyAssetRef&) = default;

protected:
    [[noreturn]] static void FailAbsent();

    std::shared_ptr<const Asset> asset_;
};

/// Shares an asset, or none; equal by identity. Using an absent one throws.
template <class T>
class AssetRef : public AnyAssetRef {
public:
    AssetRef() = default;
    AssetRef(std::nullptr_t) {}
    template <class U>
        requires std::convertible_to<U*, const T*>
    AssetRef(std::shared_ptr<U> asset) : AnyAssetRef(std::move(asset)) {}

    const T* Get() const { return static_cast<const T*>(asset_.get()); }
    const T* operator->() const { return &**this; }
    const T& operator*() const {
        if (!asset_) FailAbsent();
        return *Get();
    }
};

}  // namespace scorvex::engine
