#include "app/window/touch_first_device.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace rl::app {

bool touchFirstDevice() {
#ifdef __EMSCRIPTEN__
    // A touch screen and no fine pointer (mouse or trackpad) anywhere: a phone or a tablet.
    // clang-format off
    return EM_ASM_INT({
        const touch = (navigator.maxTouchPoints || 0) > 0;
        const fine = typeof matchMedia === 'function' && matchMedia('(any-pointer: fine)').matches;
        return touch && !fine ? 1 : 0;
    }) != 0;
    // clang-format on
#else
    return false;
#endif
}

}  // namespace rl::app
