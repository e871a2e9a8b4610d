#pragma once
// The network module's side of httpsGet (platform/services/https_get.h): the request itself, over
// cpp-httplib and OpenSSL, on the calling thread.

#include "platform/services/https_get.h"

namespace rl::services {

// What httpsGet promises, done here. Never throws.
HttpsGetResult httpsRequest(const HttpsGetOptions& options, const std::atomic<bool>& cancel);

}  // namespace rl::services
