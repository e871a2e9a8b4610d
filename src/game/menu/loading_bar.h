#pragma once
// Fills a progress bar from its minimum to its maximum over a fixed time of game time, from the
// moment its object is shown: the loading screens' bars.

#include "platform/engine/behaviour.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/slider.h"

class LoadingBar : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    rl::Handle<rl::Slider> bar;  // the bar to fill
    float seconds = 5.7f;        // time to fill it, seconds of game time; the loading screen's 5.7

    double elapsed() const { return m_elapsed; }  // seconds since shown

protected:
    void onEnable() override;
    void update() override;

private:
    void show();
    double m_elapsed = 0.0;
};
