// The mission briefing's text, the same for every area but for the area's word, and its typing, shared
// by the in-mission briefing and the briefing scene.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui.h"

namespace mission {

std::string briefingText(std::string_view areaWord);

// Appends `letter` to the text and plays the typing sound, when there is one, at the world origin.
void typeLetter(engine::Engine& e, engine::Text* text, char letter, const engine::AudioClip& sound);

// The typing of a briefing as a routine of the typist (a component with the briefing's `message`, its
// `textComp`, `letterPause` and `typeSound1`): a letter at a time, the letters left untyped once `oneb`
// says the briefing was skipped. Unless it was, `then` runs `thenAfter` seconds after the last letter.
template <class Typist>
engine::Routine typeBriefing(Typist& t, std::function<void()> then = {}, float thenAfter = 0) {
    const std::string letters = t.message;
    for (char letter : letters) {
        if (t.oneb) continue;
        typeLetter(t.engine(), t.textComp.get(), letter, t.typeSound1);
        co_await engine::waitSeconds(t.letterPause);
    }
    if (t.oneb || !then) co_return;
    co_await engine::waitSeconds(thenAfter);
    then();
}

}  // namespace mission
