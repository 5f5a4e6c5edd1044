#pragma once

#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace scorvex::test {

/// Whether the program's filter may choose a case of `suite` (the instantiation's name, as "GameData/UsedAbility").
/// The cases of a table that reads the shipped game data are listed before any case runs; a process whose filter
/// names only other suites lists none of them and is spared the reading. Anything but plain names may choose it.
inline bool MayChoose(std::string_view suite) {
    const std::string filter = GTEST_FLAG_GET(filter);
    const std::string_view chosen = std::string_view(filter).substr(0, filter.find('-'));
    for (std::size_t start = 0; start <= chosen.size();) {
        const std::size_t end = std::min(chosen.find(':', start), chosen.size());
        const std::string_view pattern = chosen.substr(start, end - start);
        start = end + 1;
        const std::size_t dot = pattern.find('.');
        const std::string_view named = pattern.substr(0, dot);
        if (dot == std::string_view::npos || named.find_first_of("*?") != std::string_view::npos || named == suite) {
            return true;
        }
    }
    return false;
}

}  // namespace scorvex::test
