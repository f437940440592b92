// Removes the panel that carries this component.
#include "menu/destruct.h"

#include "platform/engine/engine.h"

void Destruct::DestroyCurrentPanel() {
    engine().destroy(gameObject());
}
