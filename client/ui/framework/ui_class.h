#pragma once

#include <string>
#include <typeinfo>
#include <vector>

namespace scorvex {

namespace detail {
std::string PointeeName(const std::type_info& pointerType);
}

/// States and canvases go by their class names, so a screen can name its neighbours without including them: a forward
/// declaration is enough.
template <class T>
const std::string& NameOfClass() {
    static const std::string name = detail::PointeeName(typeid(T*));
    return name;
}

using UiClasses = std::vector<std::string>;

template <class... T>
UiClasses Classes() {
    return {NameOfClass<T>()...};
}

}  // namespace scorvex
