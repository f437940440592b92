// A button handler that removes the panel carrying it.
#pragma once

#include "platform/engine/component.h"

class Destruct : public engine::Component {
public:
    void DestroyCurrentPanel();
};
