/*
 * Fills in the dialog's text, reports its confirmation to the tutorial and then fades the dialog
 * away. ready connects ok_pressed to the controller, _ButtonPressed emits it and sets fadedfor to
 * 0, and process counts from there. A fadedfor below 0 means not yet confirmed.
 */
#include "classes/tutorial_controller/tutorial_dialog.h"

#include "apps/pux-font-manager/pux_font_manager.h"
#include "classes/tutorial_controller/tutorial_controller.h"
#include "engine/core/log.h"
#include "engine/gui/button.h"
#include "engine/gui/label.h"
#include "engine/servers/servers.h"

namespace tumblepaw {

void TutorialDialog::ready() {
    engine::Panel::ready();
    if (auto* label = getNodeOrNull<engine::Label>("Label")) {
        label->setText(engine::servers().translation.tr(translation_str));
        if (auto* fonts = getNodeOrNull<PUXFontManager>(std::string("/root/") + PUXFontManager::NODE_NAME)) {
            fonts->pushFont(label);
        }
    }
    // The three steps lead from the container to GUI to the controller. With another nesting the
    // cast fails and confirming no longer moves the script on.
    engine::Node* up = this;
    for (int i = 0; i < 3 && up != nullptr; ++i) {
        up = up->getParent();
    }
    if (auto* tutorial = dynamic_cast<TutorialController*>(up)) {
        ok_pressed.connect(tutorial, [tutorial] { tutorial->_DialogConfirmed(); });
    }
}

void TutorialDialog::_ButtonPressed() {
    // Confirmed once: the fading dialog no longer takes presses.
    if (fadedfor >= 0) {
        return;
    }
    ok_pressed.emit();
    if (auto* button = getNodeOrNull<engine::Button>("Button")) {
        button->setDisabled(true);
    }
    fadedfor = 0;
}

void TutorialDialog::process(double delta) {
    engine::Panel::process(delta);
    if (fadedfor < 0) {
        return;
    }
    fadedfor += delta;
    // With FADE_T 0.5, alpha is 0.5 after 0.25 s and reaches 0 at 0.5 s, when the dialog is freed.
    modulate.a = static_cast<float>(1 - fadedfor / FADE_T);
    if (modulate.a <= 0 && !isQueuedForDeletion()) {
        queueFree();
    }
}

} // namespace tumblepaw
