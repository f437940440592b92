// The help overlay toggle of a mission scene; the overlay starts hidden.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"

class HELPBTN : public engine::Component {
public:
    engine::Handle<engine::GameObject> openclose;  // the help overlay

    void start() override;
    void help_open();
    void help_close();
};
