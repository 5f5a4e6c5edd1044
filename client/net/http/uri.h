#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace scorvex {

/// A web address, absolute or relative. Characters that may not stand in one are percent-encoded.
class Uri {
public:
    /// The empty relative address.
    Uri() = default;
    /// Throws `FormatException` for a bad host or port. User names and passwords are refused.
    Uri(std::string_view text);
    Uri(const std::string& text) : Uri(std::string_view(text)) {}
    Uri(const char* text) : Uri(std::string_view(text)) {}

    /// Where `reference` leads from this address, by the rules of RFC 3986.
    Uri Resolve(const Uri& reference) const;

    bool IsAbsolute() const { return !scheme_.empty(); }
    /// In lower case.
    const std::string& Scheme() const { return scheme_; }
    /// In lower case, and without the brackets of an IPv6 address.
    const std::string& Host() const { return host_; }
    /// The stated port, or else the scheme's.
    std::uint16_t Port() const;
    /// The host, with the port if one is stated.
    std::string Authority() const;
    const std::string& Path() const { return path_; }
    std::string PathAndQuery() const;

    /// The form for logs and failure texts, since queries carry tokens.
    std::string WithoutQuery() const;
    std::string ToString() const;

    friend bool operator==(const Uri&, const Uri&) = default;

private:
    void ParseAuthority(std::string_view authority);

    std::string scheme_;
    std::string host_;
    std::optional<std::uint16_t> port_;
    std::string path_;
    std::optional<std::string> query_;
    std::optional<std::string> fragment_;
};

}  // namespace scorvex
