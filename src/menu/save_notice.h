// The notice at the top of every screen while progress is not reaching the saved progress file
// (a full disk, a read-only or unreadable store): the store's own words, shown for as long as they
// hold. The first copy lives through scene loads; later copies remove themselves.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui.h"

class SaveNotice : public engine::Component {
public:
    engine::Handle<engine::GameObject> panel;  // shown only while there is a problem
    engine::Handle<engine::Text> line;

    void awake() override;
    void update() override;

private:
    static engine::Handle<SaveNotice> instance;
};
