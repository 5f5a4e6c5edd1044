#pragma once

#include <string_view>
#include <typeinfo>

#include "base/record.h"
#include "engine/assets/asset.h"

namespace scorvex::engine {

class Setting;

/// How assets of one class are named and made. The class declares its `Extension` and one of:
/// - `static shared_ptr<T> Decode(string_view bytes, string_view file)`, which may run on any thread;
/// - `static shared_ptr<T> Read(const Setting&, string_view key)`, for YAML, where `key` is that of the file;
/// - `Table()`, for plain data. Its file says `ClassName:` and the fields, as a template does for a component.
struct AssetKind {
    const std::type_info* Type = nullptr;
    std::string_view Extension;
    std::shared_ptr<Asset> (*Decode)(std::string_view bytes, std::string_view file) = nullptr;
    std::shared_ptr<Asset> (*Read)(const Setting& setting, std::string_view key) = nullptr;
};

/// Fills a plain data asset from its file.
void ReadDataAsset(Ref record, const Setting& setting, std::string_view key);

template <class T>
const AssetKind& AssetKindOf() {
    static const AssetKind kind = [] {
        AssetKind made{&typeid(T), T::Extension};
        if constexpr (requires { &T::Decode; }) {
            made.Decode = [](std::string_view bytes, std::string_view file) -> std::shared_ptr<Asset> {
                return T::Decode(bytes, file);
            };
        } else {
            made.Read = [](const Setting& setting, std::string_view key) -> std::shared_ptr<Asset> {
                if constexpr (requires { &T::Read; }) {
                    return T::Read(setting, key);
                } else {
                    auto asset = std::make_shared<T>();
                    ReadDataAsset(MutableRefTo(*asset), setting, key);
                    return asset;
                }
            };
        }
        return made;
    }();
    return kind;
}

}  // namespace scorvex::engine
