#pragma once
// TutorialDialog: one explanation dialog of the tutorial (TUT_1 to TUT_9), a
// panel with a label and a button. It is hidden in the scene until the
// tutorial's script shows it; its button says the player has read it
// (ok_pressed), after which it fades out over FADE_T and frees itself, while
// the script already acts on the next step.
//
// It lives at GUI/<container>/<dialog> of the tutorial, and reports to the
// tutorial controller three parents up.

#include "engine/core/signal.h"
#include "engine/gui/panel.h"

#include <string>

namespace tumblepaw {

class TutorialDialog : public engine::Panel {
public:
    static constexpr double FADE_T = 0.5;

    explicit TutorialDialog(std::string name) : engine::Panel(std::move(name)) {}

    // The translation code of the dialog's text, set in the scene.
    std::string translation_str;
    // -1 while no fade-out runs, else the seconds since it began.
    double fadedfor = -1;

    engine::Signal<> ok_pressed;

    // Run by the dialog's Button.
    void _ButtonPressed();

    void ready() override;
    void process(double delta) override;
};

} // namespace tumblepaw
