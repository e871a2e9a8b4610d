/*
 * Feeds tables of literal strings to parseAddress, resolveLocation and ipLiteral and compares the
 * outcome, without starting a server. The first two write the address they build into an out
 * parameter and return an error text, and an empty text means success. The tests for redirect
 * locations parse a base address first and stop if that fails, since each row is resolved against
 * it. Error rows compare the whole message, so a reworded message has to be changed in these
 * tables too.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/net_module/http_address.h"

// Address cases the requests through a real server cannot reach or cannot see: the fields a parsed
// address ends up with, and the errors no server answer leads to.
namespace rl::services {
namespace {

TEST(HttpAddressTest, AUsableAddressGetsItsDefaultsAndLosesItsFragment) {
    struct Case {
        std::string url;
        bool secure;
        std::string hostPort;
        std::string target;
    };
    const Case cases[] = {
        {"https://example.org", true, "example.org:443", "/"},
        {"http://example.org", false, "example.org:80", "/"},
        {"http://example.org:/x", false, "example.org:80", "/x"},  // an empty port is the default one
        {"https://example.org?q=1#top", true, "example.org:443", "/?q=1"},
        {"https://example.org#top", true, "example.org:443", "/"},
        {"https://example.org/a/b?c=d#e", true, "example.org:443", "/a/b?c=d"},
        {"HtTpS://Example.org:8443/x", true, "Example.org:8443", "/x"},
        {"https://[::1]", true, "[::1]:443", "/"},
        {"http://[fe80::1]:8080/x", false, "[fe80::1]:8080", "/x"},
        {"https://my_host-1.example:1/", true, "my_host-1.example:1", "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        Address a;
        // The assertion ends the test at the first row that fails to parse, because the fields
        // compared below mean nothing after an error.
        ASSERT_EQ(parseAddress(c.url, a), "");
        EXPECT_EQ(a.secure, c.secure);
        // hostPort() names the port even when it is the scheme's default, and keeps the brackets
        // of an IPv6 host.
        EXPECT_EQ(a.hostPort(), c.hostPort);
        EXPECT_EQ(a.target, c.target);
    }
}

TEST(HttpAddressTest, AnUnusableAddressSaysWhy) {
    // The port 99999999999 does not fit in 32 bits, so it must be refused as out of range instead
    // of wrapping to some valid number. "%6D" is an escaped "m", which is not decoded in a host
    // name. An unsupported scheme is quoted in lower case, so "HTTP2" is reported as "http2".
    const std::pair<std::string, std::string> cases[] = {
        {"https://[::1]x/", "bad URL: text after the IPv6 address"},
        {"https://exa%6Dple.org/", "bad URL: not a host name"},
        {"https://example.org:-1/", "bad URL: the port is not a number from 1 to 65535"},
        {"https://example.org:99999999999/", "bad URL: the port is not a number from 1 to 65535"},
        {"https://caf\xc3\xa9.example/",
         "bad URL: it holds a space, a control character or a byte outside ASCII"},
        {"https://example.org/\t", "bad URL: it holds a space, a control character or a byte outside ASCII"},
        // A scheme is a letter, then letters, digits, '+', '-' or '.'.
        {"1http://example.org/", "bad URL: it does not start with http:// or https://"},
        {"://example.org/", "bad URL: it does not start with http:// or https://"},
        {"https:/example.org/", "bad URL: it does not start with http:// or https://"},
        {"svn+ssh://example.org/", "unsupported protocol \"svn+ssh\" (only http and https)"},
        {"HTTP2://example.org/", "unsupported protocol \"http2\" (only http and https)"},
    };
    for (const auto& [url, error] : cases) {
        SCOPED_TRACE(url);
        Address a;
        EXPECT_EQ(parseAddress(url, a), error);
    }
}

TEST(HttpAddressTest, ALocationResolvesAgainstItsBase) {
    Address base;
    // The base has a port other than the default, two path segments and a query, so a row shows
    // which of them a location keeps or replaces.
    ASSERT_EQ(parseAddress("http://example.org:8080/a/b?x=1", base), "");
    struct Case {
        std::string location;
        std::string hostPort;
        bool secure;
        std::string target;
    };
    // A relative path replaces what follows the last slash, so "c" against "/a/b" gives "/a/c". In
    // "/x/./y/../../" the single dot vanishes, the first ".." removes "y" and the second removes
    // "x", which leaves "/".
    const Case cases[] = {
        {"#top", "example.org:8080", false, "/a/b?x=1"},  // the same resource, query kept
        {"?", "example.org:8080", false, "/a/b?"},
        {"c", "example.org:8080", false, "/a/c"},  // the base's query plays no part
        {".", "example.org:8080", false, "/a/"},
        {"..", "example.org:8080", false, "/"},
        {"c/.", "example.org:8080", false, "/a/c/"},
        {"/x/./y/../../", "example.org:8080", false, "/"},
        {"/x//y", "example.org:8080", false, "/x//y"},
        {"//other.example/z", "other.example:80", false, "/z"},  // keeps the base's scheme
        {"HTTPS://other.example/z", "other.example:443", true, "/z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        Address next;
        ASSERT_EQ(resolveLocation(base, c.location, next), "");
        EXPECT_EQ(next.hostPort(), c.hostPort);
        EXPECT_EQ(next.secure, c.secure);
        EXPECT_EQ(next.target, c.target);
    }
}

TEST(HttpAddressTest, AnUnusableLocationSaysWhy) {
    Address base;
    ASSERT_EQ(parseAddress("https://example.org/a/b", base), "");
    // A line break in a location would end the request line early and let the rest pass as a
    // header, so it is refused. When the location is a whole address that does not parse, the
    // parser's own message follows in brackets.
    const std::pair<std::string, std::string> cases[] = {
        {"", "redirect without an address"},
        {"javascript:alert(1)", "redirect to a forbidden scheme \"javascript\" (only http and https)"},
        {"Mailto:me@example.org", "redirect to a forbidden scheme \"mailto\" (only http and https)"},
        {"/a b", "bad redirect address: it holds a space or a control character"},
        {"/a\r\nSet-Cookie: x=1", "bad redirect address: it holds a space or a control character"},
        {"https:///x", "bad redirect address (bad URL: no host)"},
        {"//me@example.org/", "bad redirect address (bad URL: user names in addresses are not supported)"},
    };
    for (const auto& [location, error] : cases) {
        SCOPED_TRACE(location);
        Address next;
        EXPECT_EQ(resolveLocation(base, location, next), error);
    }
}

TEST(HttpAddressTest, OnlyWrittenOutAddressesSkipTheLookUp) {
    const std::pair<std::string, bool> cases[] = {
        {"127.0.0.1", true}, {"::1", true},        {"fe80::1", true},    {"[::1]", false},
        {"127.1", false},    {"1.2.3.4.5", false}, {"localhost", false}, {"", false},
    };
    for (const auto& [host, literal] : cases) {
        SCOPED_TRACE(host);
        EXPECT_EQ(ipLiteral(host), literal);
    }
}

}  // namespace
}  // namespace rl::services
