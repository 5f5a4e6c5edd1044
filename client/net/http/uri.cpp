/*
 * Parses web addresses into parts, resolves relative ones against a base and puts the text
 * together again. The constructor cuts from the outside in: fragment, query, scheme, authority,
 * and what is left is the path. Parts are stored already escaped and, for scheme and host, in
 * lower case, so the methods that build text only join them.
 */
#include "client/net/http/uri.h"

#include <algorithm>

#include "base/encoding.h"
#include "base/failures.h"
#include "base/number_text.h"
#include "base/text.h"

namespace scorvex {
namespace {

constexpr auto Nowhere = std::string_view::npos;

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool ConsistsOf(std::string_view text, std::string_view punctuation) {
    return std::ranges::all_of(text, [&](char c) {
        return IsAsciiLetter(c) || IsAsciiDigit(static_cast<unsigned char>(c)) || punctuation.find(c) != Nowhere;
    });
}

std::string EscapeForbidden(std::string_view text) {
    std::string escaped;
    for (const char& c : text) {
        const std::string_view one(&c, 1);
        // The percent sign is let through, so text that is already escaped is not escaped twice:
        // "%20" stays "%20".
        escaped += ConsistsOf(one, "-._~:/?@!$&'()*+,;=%[]") ? std::string(one) : EscapeUriData(one);
    }
    return escaped;
}

/// Removes what follows the first `mark`, and returns it.
std::optional<std::string> CutTail(std::string_view& text, char mark) {
    const auto position = text.find(mark);
    // No mark and nothing after the mark are different: "/a" has no query, "/a?" has an empty one
    // and keeps its question mark in ToString.
    if (position == Nowhere) return std::nullopt;
    const auto tail = text.substr(position + 1);
    text = text.substr(0, position);
    return EscapeForbidden(tail);
}

std::string RemoveDotSegments(std::string_view path) {
    if (!path.starts_with('/')) return std::string(path);
    const auto segments = Split(path.substr(1), '/');
    std::vector<std::string> kept;
    for (const auto& segment : segments) {
        // A ".." at the root has nothing to remove and is dropped. "/a/b/../c" gives "/a/c". A dot
        // segment in last place leaves an empty one, so "/a/b/.." gives "/a/" with its closing
        // slash.
        if (segment == ".." && !kept.empty()) kept.pop_back();
        if (segment != "." && segment != "..") {
            kept.push_back(segment);
        } else if (&segment == &segments.back()) {
            kept.emplace_back();
        }
    }
    return "/" + Join("/", kept);
}

}  // namespace

Uri::Uri(std::string_view text) {
    text = TrimView(text);
    // The fragment goes first, because a question mark after the hash belongs to it: in "/a#b?c"
    // the fragment is "b?c" and there is no query.
    fragment_ = CutTail(text, '#');
    query_ = CutTail(text, '?');

    const auto colon = text.find(':');
    // A slash before the colon rules out a scheme, so "a/b:c" stays a relative path.
    if (colon != Nowhere && IsAsciiLetter(text.front()) && ConsistsOf(text.substr(0, colon), "+-.")) {
        scheme_ = ToLower(text.substr(0, colon));
        text.remove_prefix(colon + 1);
    }
    if (text.starts_with("//")) {
        const auto end = std::min(text.find('/', 2), text.size());
        ParseAuthority(text.substr(2, end - 2));
        text = end == text.size() ? "/" : text.substr(end);
    }
    path_ = EscapeForbidden(text);
    // A relative path keeps its dot segments, since they mean something only once Resolve has
    // joined them to a base.
    if (IsAbsolute()) path_ = RemoveDotSegments(path_);
}

void Uri::ParseAuthority(std::string_view authority) {
    // The last colon starts the port, unless the text ends with a bracket: "[::1]" has no port,
    // "[::1]:8080" has 8080.
    const auto colon = authority.ends_with(']') ? Nowhere : authority.rfind(':');
    auto host = authority.substr(0, colon);
    const bool isBracketed = host.starts_with('[') && host.ends_with(']');
    if (isBracketed) host = host.substr(1, host.size() - 2);
    if (host.empty() || !ConsistsOf(host, isBracketed ? ":." : "-._")) {
        throw FormatException("The address has no valid host name.");
    }
    host_ = ToLower(host);

    if (colon == Nowhere || colon + 1 == authority.size()) return;
    const auto port = TryParseNumber<std::int32_t>(authority.substr(colon + 1));
    if (!port || *port < 0 || *port > 0xFFFF) throw FormatException("The address has no valid port.");
    port_ = static_cast<std::uint16_t>(*port);
}

Uri Uri::Resolve(const Uri& reference) const {
    if (reference.IsAbsolute()) return reference;
    Uri target = reference;
    target.scheme_ = scheme_;
    if (reference.host_.empty()) {
        target.host_ = host_;
        target.port_ = port_;
        if (reference.path_.empty()) {
            target.path_ = path_;
            if (!reference.query_) target.query_ = query_;
        } else if (!reference.path_.starts_with('/')) {
            // The reference replaces what follows the last slash of the base: "/a/b" with "c"
            // gives "/a/c".
            target.path_ = path_.substr(0, path_.rfind('/') + 1) + reference.path_;
        }
    }
    target.path_ = RemoveDotSegments(target.path_);
    return target;
}

std::uint16_t Uri::Port() const { return port_.value_or(scheme_ == "https" || scheme_ == "wss" ? 443 : 80); }

std::string Uri::Authority() const {
    const auto host = Contains(host_, ":") ? "[" + host_ + "]" : host_;
    return port_ ? host + ":" + std::to_string(*port_) : host;
}

std::string Uri::PathAndQuery() const { return query_ ? path_ + "?" + *query_ : path_; }

std::string Uri::WithoutQuery() const {
    return (IsAbsolute() ? scheme_ + ":" : "") + (host_.empty() ? "" : "//" + Authority()) + path_;
}

std::string Uri::ToString() const {
    return WithoutQuery() + (query_ ? "?" + *query_ : "") + (fragment_ ? "#" + *fragment_ : "");
}

}  // namespace scorvex
