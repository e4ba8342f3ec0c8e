// The consent screen's handlers: the legal text, the age label, the links,
// the confirmation and the fades that free the screen.

#include "classes/consent_screen/consent_screen.h"

#include "apps/pux-font-manager/pux_font_manager.h"
#include "apps/pux-vcsaves/pux_vcsaves.h"
#include "classes/global/resource_loader.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/servers.h"

#include <cmath>
#include <cstdio>

#ifndef TUMBLEPAW_PRIVACY_URL
#error "TUMBLEPAW_PRIVACY_URL must be given by the build"
#endif
#ifndef TUMBLEPAW_TERMS_URL
#error "TUMBLEPAW_TERMS_URL must be given by the build"
#endif

namespace tumblepaw {

namespace {

void replaceAll(std::string& text, std::string_view placeholder, std::string_view with) {
    for (size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + with.size())) {
        text.replace(at, placeholder.size(), with);
    }
}

} // namespace

std::string_view ConsentScreen::privacyUrl() {
    return TUMBLEPAW_PRIVACY_URL;
}

std::string_view ConsentScreen::termsUrl() {
    return TUMBLEPAW_TERMS_URL;
}

std::string ConsentScreen::fillLinks(std::string text) {
    replaceAll(text, "{privacy_url}", privacyUrl());
    replaceAll(text, "{terms_url}", termsUrl());
    return text;
}

std::string ConsentScreen::numberText(double value) {
    if (!std::isfinite(value)) {
        value = 0;
    }
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.6f", value);
    std::string text(buffer);
    while (text.back() == '0') {
        text.pop_back();
    }
    if (text.back() == '.') {
        text.pop_back();
    }
    // A tiny negative value rounds to "-0.000000"; it is no age below zero.
    return text == "-0" ? "0" : text;
}

void ConsentScreen::ready() {
    engine::Panel::ready();
    boilerplate()->setBbcode(fillLinks(engine::servers().translation.tr("CONSENT_BOILERPLATE")));
    // The unit agrees with the age the label starts with.
    showAgeUnit(ageSlider()->getValue());
    if (auto* fonts = getTree()->root()->getNodeOrNull<PUXFontManager>(PUXFontManager::NODE_NAME)) {
        fonts->pushFontToGroup("pux-font");
    }
}

void ConsentScreen::_SliderValueChanged(double value) {
    ageLabel()->setText(numberText(value));
    showAgeUnit(value);
}

void ConsentScreen::showAgeUnit(double age) {
    // "1 год", "3 года", "21 год", "25 лет": the word follows the language's
    // plural rules for the number shown.
    if (auto* unit = ageUnitLabel()) {
        unit->setText(engine::servers().translation.trPlural("CONSENT_AGE_UNIT", age));
    }
}

void ConsentScreen::_BoilerplateMetaClicked(const std::string& meta) {
    // Only web addresses go to the system's handler: a link target is text
    // from the translations, and anything else (a file, a custom scheme)
    // could make the handler do more than show a page.
    if (engine::OsServer::isOpenableUrl(meta)) {
        engine::servers().os.openUrl(meta);
    }
}

void ConsentScreen::_BtnConfirmPressed() {
    if (confirmed_) {
        return;
    }
    confirmed_ = true;
    // From here on nothing on the screen or under it takes a touch.
    inputBlocker()->visible = true;

    engine::Node* root = getTree()->root();
    if (auto* saves = root->getNodeOrNull<pux::PUXVCSaves>(pux::PUXVCSaves::NODE_NAME)) {
        saves->setKeyValue("age_consent_asked", true);
        saves->setKeyValue("data_consent", true);
        saves->setKeyValue("user_age", ageSlider()->getValue());
    }
    // Saved before the fades: a game closed during them does not ask again.
    if (auto* director = findDirector(root)) {
        director->saveNow();
        director->applyLegalFrameworks();
    }

    engine::Tween* tween = fadeTween();
    tween->removeAll();
    tween->interpolateProperty(innerPanel(), "modulate:a", 1.0, 0.0, PANEL_FADE_TIME,
                               engine::Tween::Trans::LINEAR, engine::Tween::Ease::IN_OUT);
    tween->interpolateProperty(this, "modulate:a", 1.0, 0.0, SCREEN_FADE_TIME, engine::Tween::Trans::LINEAR,
                               engine::Tween::Ease::IN_OUT, SCREEN_FADE_DELAY);
    tween->start();
}

void ConsentScreen::_FadeTweenAllCompleted() {
    queueFree();
}

} // namespace tumblepaw
