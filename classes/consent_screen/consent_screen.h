#pragma once
// ConsentScreen: the first launch's question for the player's age and data
// consent, laid over the main menu. It shows the legal text with its links,
// an age slider and a confirm button; the confirmation stores the answers,
// saves at once, has the director set the advertising service's privacy
// flags, and fades the screen away (freed 1.5 s later). It has no decline
// and no close: confirming is the only way out, and it runs once.
//
// The scene (consent_screen_scene.h) gives it the inner panel "Panel" with
// "Boilerplate", "AgeSlider", "AgeLabel", "AgeUnit" and "BtnConfirm", the full-screen
// "InputBlocker" and the tween "FadeTween".

#include "engine/core/tween.h"
#include "engine/gui/button.h"
#include "engine/gui/h_slider.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/gui/rich_text_label.h"

#include <string>
#include <string_view>

namespace tumblepaw {

class ConsentScreen : public engine::Panel {
public:
    static constexpr const char* NODE_NAME = "ConsentScreen";
    // The inner panel fades out at once; the bare screen a second later.
    static constexpr double PANEL_FADE_TIME = 0.5;
    static constexpr double SCREEN_FADE_DELAY = 1.0;
    static constexpr double SCREEN_FADE_TIME = 0.5;

    ConsentScreen() : engine::Panel(NODE_NAME) {}

    // The legal text in the current language, the fonts of the language.
    void ready() override;

    // The age slider moved: the age label and its unit follow it.
    void _SliderValueChanged(double value);
    // A link of the legal text was pressed: `meta` opens in the browser when
    // it is a web address; the screen stays as it is.
    void _BoilerplateMetaClicked(const std::string& meta);
    // Stores the answers, saves, sets the privacy flags and fades away.
    void _BtnConfirmPressed();
    // Both fades are over.
    void _FadeTweenAllCompleted();

    // The legal text with the build's privacy and terms addresses in place
    // of "{privacy_url}" and "{terms_url}".
    static std::string fillLinks(std::string text);
    // The build's addresses of the privacy policy and the terms of use.
    static std::string_view privacyUrl();
    static std::string_view termsUrl();
    // A number as the accuracy is written, without its cut: six decimal
    // places, trailing zeros and then a bare point dropped (16 -> "16").
    static std::string numberText(double value);

    engine::Panel* innerPanel() const { return getNode<engine::Panel>("Panel"); }
    engine::RichTextLabel* boilerplate() const { return getNode<engine::RichTextLabel>("Panel/Boilerplate"); }
    engine::HSlider* ageSlider() const { return getNode<engine::HSlider>("Panel/AgeSlider"); }
    engine::Label* ageLabel() const { return getNode<engine::Label>("Panel/AgeLabel"); }
    // The unit after the age, in the plural form of the age shown.
    engine::Label* ageUnitLabel() const { return getNodeOrNull<engine::Label>("Panel/AgeUnit"); }
    engine::Button* confirmButton() const { return getNode<engine::Button>("Panel/BtnConfirm"); }
    engine::Control* inputBlocker() const { return getNode<engine::Control>("InputBlocker"); }
    engine::Tween* fadeTween() const { return getNode<engine::Tween>("FadeTween"); }

    // Whether the confirmation has run.
    bool isConfirmed() const { return confirmed_; }

private:
    void showAgeUnit(double age);

    bool confirmed_ = false;
};

} // namespace tumblepaw
