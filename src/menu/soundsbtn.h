// The sound on/off toggle of a menu screen: remembers the choice under "soundd" and applies it to the
// master volume.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"

class soundsbtn : public engine::Component {
public:
    engine::Handle<engine::GameObject> so;   // shown while sound is on; pressing it mutes
    engine::Handle<engine::GameObject> sof;  // shown while sound is off; pressing it unmutes

    void start() override;

    void soundon();
    void soudoff();

private:
    void showButtons(bool soundOn);
};
