/*
 * Runs one GET through the page's fetch and hands the result to a C++ callback. browserHttpsGet
 * parks the callback in a map under a fresh id and gives the script that id; the script gathers
 * the body under a time and a size limit, then reports through rl_fetch_done, which takes the
 * callback out of the map and runs it.
 */
#include "platform/services/browser/browser_https_get.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace rl::services {
namespace {

std::map<int, BrowserGetDone>& pending() {
    static std::map<int, BrowserGetDone> requests;
    return requests;
}

// clang-format off
EM_JS(void, rl_fetch_start, (int id, const char* url, double timeoutMs, double maxBytes), {
    var address = UTF8ToString(url);
    var finish = function(status, body, error) {
        var length = body ? body.length : 0;
        // The extra byte keeps the request above zero for an empty body; the length is passed on
        // its own.
        var bodyPtr = _malloc(length + 1);
        if (body) HEAPU8.set(body, bodyPtr);
        var errorPtr = allocateUTF8(error || "");
        _rl_fetch_done(id, status, bodyPtr, length, errorPtr);
        // Both buffers go as soon as the call returns, so rl_fetch_done has to copy what it keeps.
        _free(bodyPtr);
        _free(errorPtr);
    };
    if (address.slice(0, 8).toLowerCase() !== "https://" || address.length <= 8 || "/?#".indexOf(address[8]) >= 0) {
        // Even this refusal waits for a later task, so done does not run inside browserHttpsGet.
        setTimeout(function() { finish(0, null, "only https addresses are asked in the browser"); }, 0);
        return;
    }
    var abort = new AbortController();
    var timedOut = false;
    var timer = setTimeout(function() { timedOut = true; abort.abort(); }, timeoutMs);
    fetch(address, {signal: abort.signal, redirect: "follow", credentials: "omit", cache: "no-store"})
        .then(function(response) {
            // After redirects response.url is the final address, so this tests where the answer
            // really came from before reading its body.
            if (response.url.slice(0, 6).toLowerCase() !== "https:")
                throw new Error("redirected away from https");
            var reader = response.body.getReader();
            var parts = [], total = 0;
            // Reads one chunk and calls itself for the next; returning the promise lets a failed
            // read reach the catch below.
            var pump = function() {
                return reader.read().then(function(chunk) {
                    if (chunk.done) {
                        var body = new Uint8Array(total), at = 0;
                        parts.forEach(function(p) { body.set(p, at); at += p.length; });
                        clearTimeout(timer);
                        finish(response.status, body, "");
                        return;
                    }
                    total += chunk.value.length;
                    // Tested before the chunk is kept: with a limit of 65536, exactly 65536 bytes
                    // pass and 65537 stop the transfer.
                    if (total > maxBytes) {
                        abort.abort();
                        clearTimeout(timer);
                        finish(response.status, null, "answer is larger than " + maxBytes + " bytes");
                        return;
                    }
                    parts.push(chunk.value);
                    return pump();
                });
            };
            return pump();
        })
        .catch(function(e) {
            clearTimeout(timer);
            // Our own abort also arrives here as a rejection; the flag tells it from a network
            // failure.
            if (timedOut) finish(0, null, "timeout: the request took longer than " + Math.round(timeoutMs) + " ms");
            else finish(0, null, "cannot reach " + address + " (" + (e && e.message ? e.message : e) + ")");
        });
});
// clang-format on

}  // namespace

void browserHttpsGet(const HttpsGetOptions& options, BrowserGetDone done) {
    static int nextId = 0;
    const int id = ++nextId;
    pending().emplace(id, std::move(done));
    const double timeoutMs = std::max(options.totalTimeoutSeconds, 0.001) * 1000.0;
    rl_fetch_start(id, options.url.c_str(), timeoutMs, static_cast<double>(options.maxBodyBytes));
}

}  // namespace rl::services

// The page's answer to rl_fetch_start.
extern "C" EMSCRIPTEN_KEEPALIVE void rl_fetch_done(int id, int status, const std::uint8_t* body, int length,
                                                   const char* error) {
    auto& requests = rl::services::pending();
    const auto it = requests.find(id);
    if (it == requests.end()) return;
    // Moved out and erased before it runs, so the callback may start another request and a
    // repeated answer for this id finds nothing.
    rl::services::BrowserGetDone done = std::move(it->second);
    requests.erase(it);
    rl::services::HttpsGetResult result;
    result.status = status;
    result.error = error;
    if (result.error.empty())
        result.body.assign(reinterpret_cast<const char*>(body), static_cast<std::size_t>(length));
    if (done) done(result);
}
