/*
 * Keeps headers in a plain vector and finds them by a linear search that ignores case. Add builds
 * on Get and Set, so a name added through it stands in the list once.
 */
#include "client/net/http/http_headers.h"

#include <algorithm>

namespace scorvex {
namespace {

auto Named(std::string_view name) {
    return [name](const HttpHeaders::Header& header) { return EqualsIgnoreCase(header.Name, name); };
}

}  // namespace

HttpHeaders::HttpHeaders(std::initializer_list<Header> headers) {
    for (const auto& header : headers) Add(header.Name, header.Value);
}

void HttpHeaders::Add(std::string_view name, std::string_view value) {
    // Adding "a" and then "b" gives "a,b", in the place and spelling of the first mention.
    const auto earlier = Get(name);
    Set(name, (earlier ? *earlier + "," : "").append(value));
}

void HttpHeaders::Set(std::string_view name, std::string_view value) {
    if (const auto found = std::ranges::find_if(headers_, Named(name)); found != headers_.end()) {
        found->Value = value;
    } else {
        headers_.push_back({std::string(name), std::string(value)});
    }
}

void HttpHeaders::Remove(std::string_view name) { std::erase_if(headers_, Named(name)); }

Text HttpHeaders::Get(std::string_view name) const {
    const auto found = std::ranges::find_if(headers_, Named(name));
    // An empty Text means no such header; a header with an empty value still gives a value.
    return found == headers_.end() ? Text() : found->Value;
}

}  // namespace scorvex
