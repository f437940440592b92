// Builds the briefing text and types its letters.
#include "mission/briefing_text.h"

namespace mission {

// Sets the area's word into a fixed text, and types such a text one letter per call.
std::string briefingText(std::string_view areaWord) {
    return "Hello Commando !\n Your " + std::string(areaWord) +
           " area is in attacked by heavy terrorist force.Area should be cleared in early time otherwise "
           "innocent people of that area will be effected. You are now in operation area\nSTART NOW.. ";
}

void typeLetter(engine::Engine& e, engine::Text* text, char letter, const engine::AudioClip& sound) {
    // Text and sound are checked apart, so a missing text still gets its typing sound.
    if (text) text->text += letter;
    if (!sound.name.empty()) e.audio().playClipAtPoint(sound, {0, 0, 0});
}

}  // namespace mission
