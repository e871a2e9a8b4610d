/*
 * Builds one text from a share, offers it to the clipboard hook and announces the outcome.
 */
#include "platform/services/desktop_share_bridge.h"

#include "platform/engine/base/log.h"

namespace rl::services {

void DesktopShareBridge::onShare(const SharedText& share) {
    m_lastClipboardText = share.subject.empty() ? share.text : share.subject + "\n" + share.text;
    // An unset hook counts as a failed copy.
    const bool copied = m_clipboard && m_clipboard(m_lastClipboardText);
    m_lastToast = std::string(copied ? copiedToast : unavailableToast);
    if (!copied) Log::info("Share: no clipboard to put the text on");
    if (m_toast) m_toast(m_lastToast);
}

}  // namespace rl::services
