// Four more-games link buttons, each opening one of the maker's other games' store pages.
#pragma once

#include "platform/engine/component.h"

class scripttt : public engine::Component {
public:
    void ads1();
    void ads2();
    void ads3();
    void ads4();

private:
    void openGame(int slot);
};
