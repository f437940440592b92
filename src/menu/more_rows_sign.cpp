// Follows the rows' scroll.
#include "menu/more_rows_sign.h"

#include "platform/engine/game_object.h"

// Shows the sign only while the scroll is more than half a unit short of its end, so a rounding
// remainder there does not keep it lit.
void MoreRowsSign::update() {
    const engine::ScrollView* view = rows.get();
    engine::Image* sign = gameObject().getComponent<engine::Image>();
    if (view && sign) sign->enabledImage = view->offset() < view->maxOffset() - 0.5f;
}
