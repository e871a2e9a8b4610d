#include "platform/services/https_get.h"

#include <curl/curl.h>
#include <algorithm>
#include <cmath>
#include <mutex>

namespace rl::services {
namespace {

struct Transfer {
    HttpsGetResult* result;
    std::size_t limit;
    bool tooLarge = false;
    const std::atomic<bool>* cancel;
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (n > t->limit - std::min(t->limit, t->result->body.size())) {
        t->tooLarge = true;
        return 0;  // anything but n aborts the transfer
    }
    t->result->body.append(data, n);
    return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->cancel->load() ? 1 : 0;
}

long milliseconds(double seconds) {
    if (!(seconds > 0.001)) return 1;  // also NaN: curl reads 0 as "no limit", which we never want
    return static_cast<long>(std::min(seconds, 3600.0) * 1000.0);
}

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string describe(CURLcode code, const char* detail) {
    std::string text = curl_easy_strerror(code);
    if (detail[0] != '\0') text += std::string(" (") + detail + ")";
    return text;
}

}  // namespace

HttpsGetResult httpsGet(const HttpsGetOptions& options, const std::atomic<bool>& cancel) {
    HttpsGetResult result;
    initCurlOnce();
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "cannot start a transfer";
        return result;
    }
    Transfer transfer{&result, options.maxBodyBytes, false, &cancel};
    char detail[CURL_ERROR_SIZE] = {};
    const bool secure = options.url.size() >= 8 && curl_strnequal(options.url.c_str(), "https://", 8);

    curl_easy_setopt(curl, CURLOPT_URL, options.url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    // Redirects may not leave http(s), and an https address may not be sent on over plain http.
    // Without these limits the request must not run at all.
    if (curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https") != CURLE_OK ||
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https") != CURLE_OK) {
        curl_easy_cleanup(curl);
        result.error = "this libcurl cannot restrict protocols";
        return result;
    }
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caBundlePath.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, options.caBundlePath.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(options.connectTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, milliseconds(options.totalTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "ridgeline/" RL_VERSION);
    curl_slist* headers = curl_slist_append(nullptr, "Accept: application/json");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = "answer is larger than " + std::to_string(options.maxBodyBytes) + " bytes";
        result.body.clear();
    } else if (code == CURLE_ABORTED_BY_CALLBACK && cancel.load()) {
        result.error = "request cancelled";
    } else if (code != CURLE_OK) {
        result.error = describe(code, detail);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}

}  // namespace rl::services
