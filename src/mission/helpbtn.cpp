// Shows and hides the help overlay.
#include "mission/helpbtn.h"

void HELPBTN::start() {
    engine::setActive(openclose, false);
}
void HELPBTN::help_open() {
    engine::setActive(openclose, true);
}
void HELPBTN::help_close() {
    engine::setActive(openclose, false);
}
