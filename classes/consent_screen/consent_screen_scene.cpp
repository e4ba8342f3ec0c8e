#include "classes/consent_screen/consent_screen_scene.h"

#include "apps/pux-font-manager/pux_font_manager.h"
#include "classes/control_props/control_props.h"
#include "classes/control_props/screen_layout.h"
#include "classes/global/world_table.h"
#include "classes/main_menu/main_menu.h"
#include "engine/gui/gui.h"

namespace tumblepaw {

namespace {

using engine::Color;
using engine::Control;
using Preset = Control::LayoutPreset;

template <class T, class... Args> T* add(engine::Node* parent, Args&&... args) {
    return parent->addChild(std::make_unique<T>(std::forward<Args>(args)...));
}

// The card's design width: it keeps it where the screen has room.
constexpr float CARD_WIDTH = 940;

// Anchors a control to the horizontal middle of its parent: `y` from the
// top, `width` x `height`, `dx` to the right of the middle.
template <class T> T* centred(T* control, float y, float width, float height, float dx = 0) {
    control->setAnchors(0.5f, 0, 0.5f, 0);
    control->setOffsets(dx - width / 2, y, dx + width / 2, y + height);
    return control;
}

// A text control that takes the language's font of size `preset`.
void fontGroups(Control* control, const char* preset) {
    control->addToGroup("pux-font");
    control->addToGroup(preset);
}

TranslatableLabel* addText(engine::Node* parent, std::string name, std::string code, const char* preset,
                           engine::HAlign align = engine::HAlign::CENTER) {
    auto* label = add<TranslatableLabel>(parent, std::move(name));
    label->translation_code = std::move(code);
    label->font_color = WorldTable::home().worldColor();
    label->align = align;
    label->valign = engine::VAlign::CENTER;
    label->autowrap = true;
    label->mouseFilter = engine::MouseFilter::IGNORE;
    fontGroups(label, preset);
    return label;
}

} // namespace

std::unique_ptr<ConsentScreen> buildConsentScreenScene() {
    auto screen = std::make_unique<ConsentScreen>();
    ConsentScreen* self = screen.get();
    self->setAnchorsPreset(Preset::FULL_RECT);
    // The screen itself takes every touch, so nothing of the menu under it
    // can be pressed while it is there.
    self->mouseFilter = engine::MouseFilter::STOP;
    self->theme = engine::Theme::load("resources/main_menu.json");
    self->addStyleBoxOverride("panel", engine::StyleBox::flat(Color::fromHtml("#2a1f45")));

    // The card sits in the middle of the safe area, whatever its height; on
    // a screen narrower than the card it keeps a margin at each side.
    auto* card = ScreenLayout::inSafeArea(add<engine::Panel>(self, "Panel"));
    card->setAnchors(0, 0.5f, 1, 0.5f);
    card->setOffsets(ScreenLayout::SCREEN_MARGIN, -740, -ScreenLayout::SCREEN_MARGIN, 740);
    card->setMaxLayoutSize({CARD_WIDTH, 0});
    card->mouseFilter = engine::MouseFilter::STOP;

    ScreenLayout::acrossPanel(addText(card, "Title", "CONSENT_TITLE", "UI_LG"), CARD_WIDTH, 50, 820, 100);

    auto* text =
        ScreenLayout::acrossPanel(add<engine::RichTextLabel>(card, "Boilerplate"), CARD_WIDTH, 180, 820, 720);
    text->mouseFilter = engine::MouseFilter::STOP;
    fontGroups(text, "UI_SM");
    text->metaClicked.connect(self, [self](const std::string& meta) { self->_BoilerplateMetaClicked(meta); });

    ScreenLayout::acrossPanel(addText(card, "AgeCaption", "CONSENT_AGE", "UI_MD"), CARD_WIDTH, 930, 820, 80);

    auto* age = centred(add<engine::Label>(card, "AgeLabel"), 995, 220, 150, -60);
    age->setText(ConsentScreen::numberText(AGE_SLIDER_INITIAL));
    age->align = engine::HAlign::RIGHT;
    // The number and its unit stand on one line at the bottom of their boxes.
    age->valign = engine::VAlign::BOTTOM;
    age->mouseFilter = engine::MouseFilter::IGNORE;
    age->addColorOverride("font_color", WorldTable::home().worldColor());
    fontGroups(age, "UI_XL");
    auto* unit = addText(card, "AgeUnit", "CONSENT_AGE_UNIT", "UI_MD", engine::HAlign::LEFT);
    unit->autowrap = false;
    unit->valign = engine::VAlign::BOTTOM;
    centred(unit, 1055, 260, 90, 190);

    auto* slider =
        ScreenLayout::acrossPanel(add<engine::HSlider>(card, "AgeSlider"), CARD_WIDTH, 1150, 760, 72);
    slider->setMin(AGE_SLIDER_MIN);
    slider->setMax(AGE_SLIDER_MAX);
    slider->setStep(1);
    slider->setValueNoSignal(AGE_SLIDER_INITIAL);
    slider->theme = engine::Theme::load("resources/slider.json");
    slider->valueChanged.connect(self, [self](double value) { self->_SliderValueChanged(value); });

    auto* confirm = centred(add<TranslatableButton>(card, "BtnConfirm"), 1280, 560, 150);
    confirm->translation_code = "CONSENT_CONFIRM";
    confirm->font_color = Color{1, 1, 1, 1};
    fontGroups(confirm, "UI_MD");
    confirm->pressed.connect(self, [self] { self->_BtnConfirmPressed(); });

    // Over everything, hidden until the confirmation.
    auto* blocker = add<Control>(self, "InputBlocker");
    blocker->setAnchorsPreset(Preset::FULL_RECT);
    blocker->mouseFilter = engine::MouseFilter::STOP;
    blocker->visible = false;

    auto* tween = add<engine::Tween>(self, "FadeTween");
    tween->tweenAllCompleted.connect(self, [self] { self->_FadeTweenAllCompleted(); });
    PUXFontManager::giveDesignFonts(*screen);
    return screen;
}

} // namespace tumblepaw
