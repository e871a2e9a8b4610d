/*
 * Logs a share's subject and the size of its text in bytes, not the text itself.
 */
#include "platform/services/headless_share_bridge.h"

#include "platform/engine/base/log.h"

namespace rl::services {

void HeadlessShareBridge::onShare(const SharedText& share) {
    Log::info("Share: \"" + share.subject + "\" " + std::to_string(share.text.size()) +
              " characters of text");
}

}  // namespace rl::services
