// In-mission briefing: target line, typed text, and the hand-over to the mission view.
#include "mission/startcamera.h"

#include "menu/bgsoundscript.h"
#include "menu/mainmenu.h"
#include "mission/briefing_text.h"
#include "platform/engine/engine.h"
#include "state/keys.h"
#include "state/level_catalog.h"

// Fills in the briefing texts, starts the typing and schedules the end. canvass comes at 4
// seconds, or earlier by the skip control, and queues camoff and destroyedd for the next frame;
// the pair set for 5 seconds is a later fallback. If no location matches, message keeps the text
// it had.
void startcamera::start() {
    if (engine::Text* t = startext.get()) t->text = "Target Enemy : " + std::to_string(mainmenu::totalEnemy_);
    if (auto where = state::location(engine().prefs().getInt(state::keys::nextlvl)))
        message = mission::briefingText(where->briefingWord);
    invoke("camoff", 5.0f, &startcamera::camoff);
    invoke("destroyedd", 5.0f, &startcamera::destroyedd);
    invoke("canvass", 4.0f, &startcamera::canvass);
    if (engine::Text* t = textComp.get()) t->text.clear();
    startRoutine("TypeText", TypeText());
}

engine::Routine startcamera::TypeText() {
    return mission::typeBriefing(*this);
}

void startcamera::canvass() {
    // With no delay both run on the next frame, in this order.
    invoke("camoff", 0.0f, &startcamera::camoff);
    // Must stay behind camoff, which switches off startGO and startGOtext; destroyedd itself
    // removes only this object.
    invoke("destroyedd", 0.0f, &startcamera::destroyedd);
    Bgsoundscript::click();
}

void startcamera::camoff() {
    if (engine::GameObject* o = startGO.get()) o->setActive(false);
    if (engine::GameObject* o = startGOtext.get()) o->setActive(false);
    gameObject().setActive(false);
}

void startcamera::destroyedd() {
    engine().destroy(gameObject());
}
