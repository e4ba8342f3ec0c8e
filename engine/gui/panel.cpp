/*
 * Fills the control's whole rectangle with its "panel" style box, tinted and transformed.
 */
#include "engine/gui/panel.h"

#include "engine/gui/style_box.h"

namespace engine {

void Panel::drawControl(Canvas& canvas) {
    getStyleBox("panel")->draw(canvas, {{0, 0}, getSize()}, drawModulate(), drawTransform());
}

} // namespace engine
