#pragma once
// The world clock's GET in the browser: the page's fetch, asynchronous, its answer delivered on
// the main thread (the browser build has no worker threads). The same limits as the desktop's
// request: https only, bounded time and size; redirects are the browser's and never leave https.

#include "platform/services/https_get.h"

#include <functional>

namespace rl::services {

using BrowserGetDone = std::function<void(const HttpsGetResult& result)>;

// Starts the request; `done` runs once, from a later browser task, never from inside this call.
void browserHttpsGet(const HttpsGetOptions& options, BrowserGetDone done);

}  // namespace rl::services
