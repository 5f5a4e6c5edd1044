#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "base/text.h"

namespace scorvex {

/// HTTP headers in the order of their first mention. Names ignore case.
class HttpHeaders {
public:
    struct Header {
        std::string Name;
        std::string Value;
    };

    HttpHeaders() = default;
    HttpHeaders(std::initializer_list<Header> headers);

    /// A second value for a name is joined to the first with a comma.
    void Add(std::string_view name, std::string_view value);
    void Set(std::string_view name, std::string_view value);
    void Remove(std::string_view name);
    Text Get(std::string_view name) const;

    auto begin() const { return headers_.begin(); }
    auto end() const { return headers_.end(); }

private:
    std::vector<Header> headers_;
};

}  // namespace scorvex
