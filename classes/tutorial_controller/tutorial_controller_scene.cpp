#include "classes/tutorial_controller/tutorial_controller_scene.h"

#include "apps/pux-font-manager/pux_font_manager.h"
#include "classes/control_props/control_props.h"
#include "classes/control_props/screen_layout.h"
#include "classes/level_controller/level_controller_scene.h"
#include "classes/tutorial_controller/tutorial_dialog.h"
#include "engine/gui/label.h"
#include "engine/gui/theme.h"
#include "engine/scene/audio_stream_player.h"
#include "engine/servers/audio_stream.h"

namespace tumblepaw {

namespace {

// The dialog, centred across the screen above the lanes' lower half, where
// the platform it talks about is still in sight above it.
constexpr float DIALOG_WIDTH = 900;
// Room for the longest explanation, wrapped on a 20:9 phone.
constexpr float DIALOG_TOP = 600;
constexpr float DIALOG_HEIGHT = 640;
constexpr float PADDING = 50;
constexpr float BUTTON_HEIGHT = 120;
constexpr float BUTTON_WIDTH = 420;

void addDialog(engine::Node* container, int n) {
    auto dialog = std::make_unique<TutorialDialog>("TUT_" + std::to_string(n));
    // The explanation texts are the catalogues' codes of the same names.
    dialog->translation_str = "TUT_" + std::to_string(n);
    dialog->theme = engine::Theme::load("resources/main_menu.json");
    // Its design width where the screen has room, the screen's margins where not.
    ScreenLayout::acrossScreen(dialog.get(), DIALOG_TOP, DIALOG_WIDTH, DIALOG_HEIGHT);
    dialog->hide();

    // The text fills the dialog above the button, however wide the dialog is.
    auto* label = dialog->addChild(std::make_unique<engine::Label>("Label"));
    label->setAnchorsPreset(engine::Control::LayoutPreset::FULL_RECT);
    label->setOffsets(PADDING, PADDING, -PADDING, -(2 * PADDING + BUTTON_HEIGHT));
    label->autowrap = true;
    label->align = engine::HAlign::CENTER;
    label->valign = engine::VAlign::CENTER;
    label->addColorOverride("font_color", engine::Color::fromHtml("#735bc7"));
    label->addToGroup("UI_MD");

    auto* button = dialog->addChild(std::make_unique<TranslatableButton>("Button"));
    button->translation_code = "BTN_OK";
    button->setMinSize({0, BUTTON_HEIGHT});
    button->setAnchors(0.5f, 1, 0.5f, 1);
    button->setOffsets(-BUTTON_WIDTH / 2, -PADDING - BUTTON_HEIGHT, BUTTON_WIDTH / 2, -PADDING);
    button->addToGroup("pux-font");
    button->addToGroup("translatable");
    button->addToGroup("UI_LG");
    TutorialDialog* owner = dialog.get();
    button->pressed.connect(owner, [owner] { owner->_ButtonPressed(); });

    container->addChild(std::move(dialog));
}

} // namespace

std::unique_ptr<TutorialController> buildTutorialControllerScene() {
    std::unique_ptr<LevelController> built =
        buildLevelControllerScene(std::make_unique<TutorialController>());
    std::unique_ptr<TutorialController> tutorial(static_cast<TutorialController*>(built.release()));

    auto* elevator = tutorial->addChild(std::make_unique<engine::AudioStreamPlayer>());
    elevator->setName(TutorialController::ELEVATOR);
    elevator->setBus("MUS");
    elevator->setStream(engine::AudioStream::fromFile("sounds/elevator.mp3", elevator->name()));
    // The waiting music is written to loop: its end leads into its start, so
    // a long stop hears it again from the top rather than silence.
    elevator->finished.connect(
        elevator, [elevator] { elevator->play(0); }, "_Elevator_Finished");

    // Over the play, under nothing else that can be open at a stop.
    auto* gui = tutorial->getNode(LevelController::Paths::GUI);
    auto* container = gui->addChild(std::make_unique<engine::Control>("TutorialDialogs"));
    container->mouseFilter = engine::MouseFilter::IGNORE;
    ScreenLayout::inSafeArea(container)->setAnchorsPreset(engine::Control::LayoutPreset::FULL_RECT);
    for (int n = 1; n <= 9; ++n) {
        addDialog(container, n);
    }
    PUXFontManager::giveDesignFonts(*tutorial);
    return tutorial;
}

} // namespace tumblepaw
