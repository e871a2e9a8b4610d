#pragma once
// The share button: offers a subject and a text to the system share sheet through the bridge to
// the phone's runtime. Nothing is reported back; where the text went is the share sheet's business.
// Addressed by name from scenes and scenarios: keep the spellings.

#include "platform/engine/behaviour.h"

#include <string>

class ShareAppLink : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    std::string subject = "eg. subject";  // the share's subject line (scene configuration)
    std::string body = "eg. body text";   // the shared text (scene configuration)

    static constexpr const char* ChooserTitle = "Share Via";

    // Builds a new text/plain send intent with subject and body and starts it in a chooser on the
    // host activity. Without a share bridge it logs an error and does nothing.
    void shareText();
};
