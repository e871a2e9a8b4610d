#pragma once
// The share bridge of the desktop: there is no share sheet, so the subject and text go to the
// clipboard (through a hook the window sets) and a toast tells the player.

#include <functional>
#include <string>
#include <utility>

#include "platform/services/intent_share_bridge.h"

namespace rl::services {

class DesktopShareBridge : public IntentShareBridge {
public:
    // Puts text on the system clipboard; false if that failed.
    using ClipboardHook = std::function<bool(const std::string& text)>;
    // Shows a short message to the player.
    using ToastHook = std::function<void(const std::string& text)>;

    void setClipboardHook(ClipboardHook hook) { m_clipboard = std::move(hook); }
    void setToastHook(ToastHook hook) { m_toast = std::move(hook); }

    // The text of the last toast, "" before any share.
    const std::string& lastToast() const { return m_lastToast; }
    // The text the last share put (or would have put) on the clipboard: subject, newline, text.
    const std::string& lastClipboardText() const { return m_lastClipboardText; }

    static constexpr std::string_view copiedToast = "Copied to the clipboard: paste it to share";
    static constexpr std::string_view unavailableToast = "Sharing is not available here";

protected:
    void onShare(const SharedText& share) override;

private:
    ClipboardHook m_clipboard;
    ToastHook m_toast;
    std::string m_lastToast;
    std::string m_lastClipboardText;
};

}  // namespace rl::services
