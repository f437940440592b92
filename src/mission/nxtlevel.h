// The transition scene: counts frames after the scene starts, then loads the scene at build position 1.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/routine.h"

class nxtlevel : public engine::Component {
public:
    void start() override;
    engine::Routine nxtlvlLoad();
};
