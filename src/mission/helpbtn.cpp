// Shows and hides the help overlay.
#include "mission/helpbtn.h"

namespace {
// Switches one overlay object on and off through a helper that skips an empty handle; start()
// hides it first.
void setActive(const engine::Handle<engine::GameObject>& o, bool on) {
    if (engine::GameObject* obj = o.get()) obj->setActive(on);
}
}  // namespace

void HELPBTN::start() {
    setActive(openclose, false);
}
void HELPBTN::help_open() {
    setActive(openclose, true);
}
void HELPBTN::help_close() {
    setActive(openclose, false);
}
