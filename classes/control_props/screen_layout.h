#pragma once
// ScreenLayout: how the game's screens follow the width of the viewport.
//
// The viewport is always 1920 tall; its width runs from 864 (a 20:9 phone)
// through 1080 (the 9:16 window) to 1440 (a 3:4 tablet) and beyond. The
// screens are drawn at their design widths; a panel or a row of controls
// keeps its design width where there is room and shrinks to the room less
// a margin at each side where there is not, so it is never cut off at the
// edges. All of it is anchors and margins (Control::setMaxLayoutSize), so a
// resize or a new safe area lays it out again by itself. Screens measure
// their anchors against the safe area, clear of cut-outs and rounded
// corners.

#include "engine/gui/control.h"

namespace tumblepaw {

struct ScreenLayout {
    // The least room kept between a panel and the edge of the screen (or of
    // the safe area).
    static constexpr float SCREEN_MARGIN = 40;

    // Anchors `control` across its parent from `y` down, `height` tall, at
    // most `width` wide and centred, with at least `margin` free at each side.
    template <class T> static T* across(T* control, float y, float width, float height, float margin) {
        control->setAnchors(0, 0, 1, 0);
        control->setOffsets(margin, y, -margin, y + height);
        control->setMaxLayoutSize({width, 0});
        return control;
    }
    // On a screen: at most `width`, with the screen margin at each side.
    template <class T> static T* acrossScreen(T* control, float y, float width, float height) {
        return across(control, y, width, height, SCREEN_MARGIN);
    }
    // The same, but held at its design distance from the foot of the screen
    // (of the 1920-tall design): a column of controls at the bottom stays
    // clear of a home bar, and a notch at the top does not push it off.
    template <class T> static T* acrossScreenFromFoot(T* control, float y, float width, float height) {
        constexpr float DESIGN_HEIGHT = 1920;
        control->setAnchors(0, 1, 1, 1);
        control->setOffsets(SCREEN_MARGIN, y - DESIGN_HEIGHT, -SCREEN_MARGIN, y + height - DESIGN_HEIGHT);
        control->setMaxLayoutSize({width, 0});
        return control;
    }
    // Inside a panel drawn `parentWidth` wide: `width` wide there, and the
    // same margins at each side as there when the panel is narrower.
    template <class T>
    static T* acrossPanel(T* control, float parentWidth, float y, float width, float height) {
        return across(control, y, width, height, (parentWidth - width) / 2);
    }
    // A control whose parent covers the viewport, measured against the safe area.
    template <class T> static T* inSafeArea(T* control) {
        control->setAnchorArea(engine::Control::AnchorArea::SAFE_AREA);
        return control;
    }
};

} // namespace tumblepaw
