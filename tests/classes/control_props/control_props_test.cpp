// Translatable controls: the text of a code in the current locale and the
// control's own font colour, for plain buttons and labels only, written when
// the control is created and again when asked.

#include "classes/control_props/control_props.h"
#include "engine/gui/check_box.h"
#include "engine/gui/gui_input.h"
#include "engine/gui/panel.h"
#include "engine/gui/theme.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/servers.h"

#include <gtest/gtest.h>

namespace {

// Places translatable controls under a screen whose theme colours are blue, then checks which text
// and font colour they end up with. Tests fill in the code and colour first and place the control
// afterwards, since placing it is what applies them. Later changes of locale or colour show up
// only after loadLocale or applyColor is called. Red therefore stands for the control's own
// setting and blue for the theme's.
const engine::Color RED{1, 0, 0, 1};

class ControlPropsTest : public ::testing::Test {
protected:
    // Locale and translations live in the global servers, and some tests switch to ja_JP.
    // Resetting them first keeps one test's language out of the next.
    ControlPropsTest() {
        engine::resetServers();
        auto& tr = engine::servers().translation;
        tr.addTranslation("en_US", "MM_PLAY", "Play");
        tr.addTranslation("ja_JP", "MM_PLAY", "プレイ");
        tr.setLocale("en_US");
        // A theme with colours of its own, which the settings must beat.
        auto theme = std::make_shared<engine::Theme>();
        // Every button slot gets blue, so a slot that the control failed to override can't pass
        // for red.
        for (const char* slot : {"font_color", "font_color_hover", "font_color_pressed", "font_color_focus",
                                 "font_color_disabled"}) {
            theme->colors[std::string("Button/") + slot] = engine::Color{0, 0, 1, 1};
        }
        theme->colors["Label/font_color"] = engine::Color{0, 0, 1, 1};
        auto s = std::make_unique<engine::Control>("Screen");
        s->theme = theme;
        s->setAnchorsPreset(engine::Control::LayoutPreset::FULL_RECT);
        screen = tree.root()->addChild(std::move(s));
    }

    // The screen takes ownership, and the returned pointer stays usable for the test. Set the
    // fields before calling this, because the creation steps read them.
    template <class T> T* place(std::unique_ptr<T> c) { return screen->addChild(std::move(c)); }
    // The frame after the event lets the control's state settle before a test reads its look.
    void send(const engine::InputEvent& e) {
        tree.pushInputEvent(e);
        tree.iterate(1.0 / 60.0);
    }

    engine::SceneTree tree;
    engine::Control* screen = nullptr;
};

TEST_F(ControlPropsTest, ARedButtonIsRedInAllFiveLooks) {
    auto b = std::make_unique<TranslatableButton>("BtnPlay");
    b->font_color = RED;
    b->translation_code = "MM_PLAY";
    // The button covers x 100 to 400 and y 100 to 220, so (150, 150) hits it and (900, 900)
    // misses.
    b->position = {100, 100};
    b->setSize({300, 120});
    TranslatableButton* button = place(std::move(b));
    EXPECT_EQ(button->getText(), "Play");

    std::vector<std::string> seen;
    // Records the slot name along with the colour. As all five looks are expected to be red, the
    // colour alone couldn't show that the button really went through five different states.
    auto look = [&] {
        seen.push_back(std::string(button->fontColorName()));
        return button->currentFontColor();
    };
    EXPECT_EQ(look(), RED);
    send(engine::InputEvent::pointerMotion({150, 150}));
    EXPECT_EQ(look(), RED);
    send(engine::InputEvent::pointerDown({150, 150}));
    EXPECT_EQ(look(), RED);
    send(engine::InputEvent::pointerUp({150, 150}));
    // The pointer must leave the button here, so that the look read next is the focused one and
    // not the hovered one.
    send(engine::InputEvent::pointerMotion({900, 900}));
    EXPECT_EQ(look(), RED); // focused by the press
    button->setDisabled(true);
    EXPECT_EQ(look(), RED);
    EXPECT_EQ(seen, (std::vector<std::string>{"font_color", "font_color_hover", "font_color_pressed",
                                              "font_color_focus", "font_color_disabled"}));
}

TEST_F(ControlPropsTest, ALabelShowsItsFontColourAndAnEmptyCodeKeepsItsText) {
    auto l = std::make_unique<TranslatableLabel>("Caption", "Placed text");
    l->font_color = RED;
    // Being in the group means the call below does reach the label, so its text survives because
    // the code is empty and not because it was skipped.
    l->addToGroup("translatable");
    TranslatableLabel* label = place(std::move(l));
    EXPECT_EQ(label->getColor("font_color"), RED);
    EXPECT_EQ(label->getText(), "Placed text");

    engine::servers().translation.setLocale("ja_JP");
    // The cast yields null for anything that isn't a ControlProps, so only such controls may join
    // this group.
    tree.callGroup("translatable", [](engine::Node* n) { dynamic_cast<ControlProps*>(n)->loadLocale(); });
    EXPECT_EQ(label->getText(), "Placed text");
}

TEST_F(ControlPropsTest, AGroupMemberFollowsAChangeOfLanguageAndAnOutsiderDoesNot) {
    auto inGroup = std::make_unique<TranslatableButton>("InGroup");
    inGroup->translation_code = "MM_PLAY";
    // Group membership is the one setting that differs between the two buttons. The outsider's
    // text also shows that setLocale alone rewrites nothing.
    inGroup->addToGroup("translatable");
    TranslatableButton* member = place(std::move(inGroup));
    auto outside = std::make_unique<TranslatableButton>("Outside");
    outside->translation_code = "MM_PLAY";
    TranslatableButton* outsider = place(std::move(outside));

    engine::servers().translation.setLocale("ja_JP");
    tree.callGroup("translatable", [](engine::Node* n) { dynamic_cast<ControlProps*>(n)->loadLocale(); });
    EXPECT_EQ(member->getText(), "プレイ");
    EXPECT_EQ(outsider->getText(), "Play");
}

TEST_F(ControlPropsTest, OtherKindsKeepTheirTextAndColours) {
    auto c = std::make_unique<Translatable<engine::CheckBox>>("Tick", "Placed");
    c->translation_code = "MM_PLAY";
    c->font_color = RED;
    auto* check = place(std::move(c));
    auto p = std::make_unique<Translatable<engine::Panel>>("Box");
    p->font_color = RED;
    auto* panel = place(std::move(p));

    EXPECT_EQ(check->getText(), "Placed");
    EXPECT_FALSE(check->hasColorOverride("font_color"));
    EXPECT_NE(check->getColor("font_color"), RED);
    EXPECT_FALSE(panel->hasColorOverride("font_color"));
    // Placing the check box left it untouched; these direct calls check that asking explicitly has
    // no effect on it either.
    check->applyColor();
    check->loadLocale();
    EXPECT_EQ(check->getText(), "Placed");
    EXPECT_FALSE(check->hasColorOverride("font_color"));
}

TEST_F(ControlPropsTest, ADerivedClassRunsTheCreationStepsBeforeItsOwn) {
    struct LevelLikeButton : TranslatableButton {
        using TranslatableButton::TranslatableButton;
        std::string textAtOwnStep;
        bool colourAtOwnStep = false;
        // Text and colour are captured inside ready, right after the base call, because a check
        // made after placing couldn't tell whether they were there in time for the subclass's own
        // step.
        void ready() override {
            TranslatableButton::ready();
            textAtOwnStep = getText();
            colourAtOwnStep = getColor("font_color") == font_color;
        }
    };
    auto b = std::make_unique<LevelLikeButton>("Level1");
    b->translation_code = "MM_PLAY";
    b->font_color = RED;
    LevelLikeButton* button = place(std::move(b));
    EXPECT_EQ(button->textAtOwnStep, "Play");
    EXPECT_TRUE(button->colourAtOwnStep);
    // The subclass still reports the kind "Button", the same word that prefixes the theme's button
    // colours.
    EXPECT_EQ(button->kind(), "Button");

    // A theme's new colour takes effect at the next applyColor.
    button->font_color = engine::Color{0, 1, 0, 1};
    // Assigning the field changes nothing on screen yet: the slot stays red until applyColor
    // copies the new green into it.
    EXPECT_EQ(button->getColor("font_color"), RED);
    button->applyColor();
    EXPECT_EQ(button->getColor("font_color_pressed"), (engine::Color{0, 1, 0, 1}));
}

} // namespace
