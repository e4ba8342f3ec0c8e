/*
 * Gives a control its translated text and font colour, working on whatever propsControl() returns.
 * The translation is looked up anew at each loadLocale call, so calling it again after a locale
 * change refreshes the text.
 */
#include "classes/control_props/control_props.h"

#include "engine/servers/servers.h"

namespace {

// The font colour slots of a button, in the order they are written.
constexpr const char* BUTTON_COLOR_SLOTS[] = {"font_color_disabled", "font_color_focus", "font_color",
                                              "font_color_hover", "font_color_pressed"};

} // namespace

void ControlProps::loadLocale() {
    if (translation_code.empty()) {
        return;
    }
    engine::Control& control = propsControl();
    std::string_view kind = control.kind();
    // The kind name selects the cast, since the control is only known as a plain Control here.
    if (kind == "Button") {
        static_cast<engine::Button&>(control).setText(engine::servers().translation.tr(translation_code));
    } else if (kind == "Label") {
        static_cast<engine::Label&>(control).setText(engine::servers().translation.tr(translation_code));
    }
}

void ControlProps::applyColor() {
    engine::Control& control = propsControl();
    std::string_view kind = control.kind();
    if (kind == "Button") {
        // Every slot gets the same colour; a slot left out would not follow font_color in that
        // state.
        for (const char* slot : BUTTON_COLOR_SLOTS) {
            control.addColorOverride(slot, font_color);
        }
    } else if (kind == "Label") {
        control.addColorOverride("font_color", font_color);
    }
}

void ControlProps::runCreationSteps() {
    loadLocale();
    applyColor();
}
