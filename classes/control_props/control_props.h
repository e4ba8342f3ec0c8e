#pragma once
// ControlProps: the game's buttons and labels whose text is a translation
// code and whose font colour is a setting of the control itself.
//
// Use it through Translatable<Base>, which makes a control of kind Base
// translatable (TranslatableButton, TranslatableLabel). Set `font_color`
// and `translation_code` where the control is placed; when it is created
// (ready) it runs loadLocale, then applyColor. A class built on it, such as
// the level list's button, overrides ready(), calls Translatable<...>::ready()
// first, and runs its own steps after. Membership of the group
// "translatable" is the placing screen's choice, never added here.
//
// Only the exact kinds Button and Label are touched: a translatable
// CheckBox, OptionButton or Panel keeps its text and colours.

#include "engine/core/color.h"
#include "engine/gui/button.h"
#include "engine/gui/label.h"

#include <concepts>
#include <string>

class ControlProps {
public:
    virtual ~ControlProps() = default;

    engine::Color font_color{1, 1, 1, 1};
    // Empty: the control keeps the text it was placed with.
    std::string translation_code;

    // The text becomes the translation of `translation_code` in the current
    // locale (a plain Button or Label with a code only).
    void loadLocale();
    // Writes `font_color` into the font colour slots of the control's kind:
    // a Button's five looks, a Label's one.
    void applyColor();

    // The control these settings belong to.
    virtual engine::Control& propsControl() = 0;

protected:
    // loadLocale, then applyColor.
    void runCreationSteps();
};

template <class Base>
requires std::derived_from<Base, engine::Control>
class Translatable : public Base, public ControlProps {
public:
    using Base::Base;

    engine::Control& propsControl() override { return *this; }

    void ready() override {
        Base::ready();
        runCreationSteps();
    }
};

using TranslatableButton = Translatable<engine::Button>;
using TranslatableLabel = Translatable<engine::Label>;
