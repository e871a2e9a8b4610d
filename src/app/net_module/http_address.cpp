/*
 * Splits an http or https address into scheme, host, port and target, and works out where a
 * redirect leads. Both entry points return an error text, empty on success, and fill the output as
 * they go, so it is to be used only after an empty return. Absolute and "//host" redirects go back
 * through parseAddress and meet the same checks as a first address; relative ones keep the base's
 * scheme, host and port and replace the target alone.
 */
#include "app/net_module/http_address.h"

#include <arpa/inet.h>

#include <algorithm>
#include <charconv>
#include <vector>

namespace rl::services {
namespace {

// Changes ASCII letters only, whatever the locale.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = lower(c);
    return out;
}

// "scheme:" at the start of a reference, lowercased; empty if it has none.
std::string schemeOf(std::string_view ref) {
    // The colon counts only if what stands before it could be a scheme: "a/b:c" has none, as '/'
    // is not allowed there, while "mailto:x" gives "mailto".
    const std::size_t colon = ref.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    const auto isAlpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!isAlpha(ref[0])) return {};
    for (std::size_t i = 1; i < colon; ++i) {
        const char c = ref[i];
        if (!isAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return {};
    }
    return lowered(ref.substr(0, colon));
}

// Spaces, control bytes and bytes outside ASCII would go onto the request line as they are.
bool printableAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b > 0x20 && b < 0x7f;
    });
}

// True for an empty text as well; parseAddress tests for an empty host separately.
bool hostNameChars(std::string_view host) {
    return std::all_of(host.begin(), host.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '.' || c == '_';
    });
}

// The path and query of what follows the authority, without a fragment.
std::string targetOf(std::string_view rest) {
    // The fragment is for the client alone and is not sent. A query straight after the host gets
    // its slash here: "?q=1" becomes "/?q=1", and nothing at all becomes "/".
    rest = rest.substr(0, rest.find('#'));
    if (rest.empty() || rest[0] != '/') return "/" + std::string(rest);
    return std::string(rest);
}

// Resolves "." and ".." in an absolute path.
std::string withoutDotSegments(std::string_view path) {
    // The path must begin with '/', since the scan starts at index 1. "/a/b/../c" keeps a and b,
    // drops b at "..", adds c and gives "/a/c". The kept pieces are views into the caller's text,
    // which must stay alive until the result is joined.
    std::vector<std::string_view> kept;
    bool directory = false;
    std::size_t begin = 1;
    while (true) {
        const std::size_t slash = path.find('/', begin);
        const std::string_view segment =
            path.substr(begin, slash == std::string_view::npos ? slash : slash - begin);
        const bool last = slash == std::string_view::npos;
        directory = false;
        if (segment == "..") {
            // A ".." at the root has nothing to remove and is ignored: "/../a" gives "/a".
            if (!kept.empty()) kept.pop_back();
            directory = true;
        } else if (segment == ".") {
            directory = true;
        } else {
            kept.push_back(segment);
        }
        if (last) break;
        begin = slash + 1;
    }
    std::string out;
    for (const auto& s : kept) out += "/" + std::string(s);
    // A path that ends in a dot segment names a directory and keeps its slash: "/a/b/.." gives
    // "/a/". A plain trailing slash needs no help, as its empty last segment is kept and joined.
    if (out.empty() || directory) out += "/";
    return out;
}

}  // namespace

// Empty on success, else why the address cannot be used.
std::string parseAddress(std::string_view url, Address& out) {
    if (url.empty()) return "bad URL: it is empty";
    if (!printableAscii(url)) return "bad URL: it holds a space, a control character or a byte outside ASCII";
    const std::size_t sep = url.find("://");
    const std::string scheme =
        sep == std::string_view::npos ? std::string() : schemeOf(url.substr(0, sep + 1));
    if (scheme.empty()) return "bad URL: it does not start with http:// or https://";
    if (scheme != "http" && scheme != "https")
        return "unsupported protocol \"" + scheme + "\" (only http and https)";
    out.secure = scheme == "https";

    const std::string_view rest = url.substr(sep + 3);
    // Without any of the three marks the search returns npos, and min turns that into the end of
    // the text.
    const std::size_t authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
    const std::string_view authority = rest.substr(0, authorityEnd);
    // Tested before the split at the colon, which would otherwise take "user" in "user:pw@host"
    // for the host.
    if (authority.find('@') != std::string_view::npos)
        return "bad URL: user names in addresses are not supported";

    std::string_view portText;
    bool hasPort = false;
    if (!authority.empty() && authority[0] == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return "bad URL: an IPv6 address without its closing bracket";
        out.host = std::string(authority.substr(1, close - 1));
        // Only the parse result matters: it proves that the text in brackets is an IPv6 address.
        in6_addr unused{};
        if (inet_pton(AF_INET6, out.host.c_str(), &unused) != 1)
            return "bad URL: not an IPv6 address in brackets";
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty() && after[0] != ':') return "bad URL: text after the IPv6 address";
        hasPort = !after.empty();
        if (hasPort) portText = after.substr(1);
    } else {
        const std::size_t colon = authority.find(':');
        out.host = std::string(authority.substr(0, colon));
        hasPort = colon != std::string_view::npos;
        if (hasPort) portText = authority.substr(colon + 1);
        if (!hostNameChars(out.host)) return "bad URL: not a host name";
    }
    if (out.host.empty()) return "bad URL: no host";

    out.port = out.secure ? 443 : 80;
    // A colon with no digits after it, as in "host:/", keeps the scheme's default port.
    if (hasPort && !portText.empty()) {
        int port = 0;
        const auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
        // The end pointer catches trailing text ("80a"), the error code a number too large for
        // int, and the range both 0 and negative numbers, which from_chars accepts.
        if (ec != std::errc() || end != portText.data() + portText.size() || port < 1 || port > 65535)
            return "bad URL: the port is not a number from 1 to 65535";
        out.port = port;
    }
    out.target = targetOf(rest.substr(authorityEnd));
    return {};
}

// A Location header, absolute or relative, against the address that sent it.
std::string resolveLocation(const Address& base, std::string_view location, Address& out) {
    if (location.empty()) return "redirect without an address";
    // The scheme is looked at before the characters, so a redirect to a foreign scheme is reported
    // as such even if the rest of it is malformed.
    const std::string scheme = schemeOf(location);
    if (!scheme.empty() && scheme != "http" && scheme != "https")
        return "redirect to a forbidden scheme \"" + scheme + "\" (only http and https)";
    if (!printableAscii(location)) return "bad redirect address: it holds a space or a control character";
    std::string error;
    if (!scheme.empty()) {
        error = parseAddress(location, out);
    } else if (location.substr(0, 2) == "//") {
        error = parseAddress((base.secure ? "https:" : "http:") + std::string(location), out);
    } else {
        out = base;
        const std::string ref = std::string(location.substr(0, location.find('#')));
        // The base's query is cut off before the last slash is searched for, because a query may
        // hold slashes of its own.
        const std::string basePath = base.target.substr(0, base.target.find('?'));
        if (ref.empty()) {
            // Only a fragment was given: same path and same query.
            out.target = base.target;
        } else if (ref[0] == '?') {
            out.target = basePath + ref;
        } else {
            const std::size_t query = ref.find('?');
            const std::string path = ref.substr(0, query);
            const std::string rest = query == std::string::npos ? std::string() : ref.substr(query);
            // Base "/a/b?x=1" with "c?y=2": the base path up to its last slash is "/a/", the
            // merged path "/a/c" and the target "/a/c?y=2". The path is not empty here, since an
            // empty reference and a lone query were handled above.
            const std::string merged =
                path[0] == '/' ? path : basePath.substr(0, basePath.rfind('/') + 1) + path;
            out.target = withoutDotSegments(merged) + rest;
        }
    }
    if (!error.empty()) return "bad redirect address (" + error + ")";
    return {};
}

// Other 3xx codes, such as 304, are not followed.
bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Takes full dotted IPv4 only: a short form such as "127.1" is no literal to inet_pton and goes to
// the name look-up.
bool ipLiteral(const std::string& host) {
    in6_addr ipv6{};
    in_addr ipv4{};
    return inet_pton(AF_INET6, host.c_str(), &ipv6) == 1 || inet_pton(AF_INET, host.c_str(), &ipv4) == 1;
}

}  // namespace rl::services
