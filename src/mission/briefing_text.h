// The mission briefing's text, the same for every area but for the area's word, and the typing of one
// letter of it, shared by the in-mission briefing and the briefing scene.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui.h"

namespace mission {

std::string briefingText(std::string_view areaWord);

// Appends `letter` to the text and plays the typing sound, when there is one, at the world origin.
void typeLetter(engine::Engine& e, engine::Text* text, char letter, const engine::AudioClip& sound);

}  // namespace mission
