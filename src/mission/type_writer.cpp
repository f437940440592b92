// Briefing scene: typing, the loading backdrop and the frame-counted hand-over.
#include "mission/type_writer.h"

#include "mission/briefing_text.h"
#include "platform/engine/engine.h"
#include "state/keys.h"

namespace {
// "nextlvl" values of the two further level sets and the build positions of their scenes.
constexpr int kDesertSet = 20;
constexpr int kSnowSet = 30;
constexpr int kDesertScene = 2;
constexpr int kSnowScene = 3;
// This counts frames, not time: at 60 frames a second it is about 2.2 seconds.
constexpr int kLoadingFrames = 131;
}  // namespace

void TypeWriter::start() {
    oneb = false;
    // Only the two further sets choose a text here; with another value the message stays as it
    // was.
    const int set = engine().prefs().getInt(state::keys::nextlvl);
    if (set == kDesertSet) message = mission::briefingText("desert");
    if (set == kSnowSet) message = mission::briefingText("Snow");
    if (engine::Text* t = textComp.get()) t->text.clear();
    startRoutine("TypeText", TypeText());
}

// At the default pause of 0.2 seconds, 50 letters take at least ten seconds, plus one more before
// the backdrop.
engine::Routine TypeWriter::TypeText() {
    const std::string letters = message;
    for (char letter : letters) {
        if (oneb) continue;
        mission::typeLetter(engine(), textComp.get(), letter, typeSound1);
        co_await engine::waitSeconds(letterPause);
    }
    // After a skip during typing, skipbtnn has already started loadingSc; going on would start it
    // again.
    if (oneb) co_return;
    co_await engine::waitSeconds(1.0f);
    if (engine::GameObject* o = loadingbgg.get()) o->setActive(true);
    startRoutine("loadingSc", loadingSc());
}

void TypeWriter::skipbtnn() {
    oneb = true;
    if (engine::GameObject* o = loadingbgg.get()) o->setActive(true);
    startRoutine("loadingSc", loadingSc());
}

engine::Routine TypeWriter::loadingSc() {
    for (int frame = 0; frame < kLoadingFrames; ++frame) co_await engine::nextFrame();
    // The set is read after the wait: 30 loads scene 3, 20 loads scene 2, and other values load
    // nothing.
    const int set = engine().prefs().getInt(state::keys::nextlvl);
    if (set == kSnowSet) engine().loadSceneAsync(kSnowScene);
    if (set == kDesertSet) engine().loadSceneAsync(kDesertScene);
}
