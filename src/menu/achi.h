// A text label on its own object showing the completion score "Completedscore" as a plain number.
#pragma once

#include "platform/engine/component.h"

class ACHI : public engine::Component {
public:
    void start() override;
    void update() override;

private:
    void show();
};
