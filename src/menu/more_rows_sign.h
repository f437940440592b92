// The sign under a settings box's rows on a phone that more of them lie below: shown only while some
// do, so that at the end of the list it does not promise rows that are not there.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui.h"

class MoreRowsSign : public engine::Component {
public:
    engine::Handle<engine::ScrollView> rows;

    void update() override;
};
