// The menu's Timing screen: the player's timing offset on a slider, and the
// calibration that finds it. The calibration plays a click on the effects bus
// every TimingCalibration::CLICK_INTERVAL; the player taps along with either
// lane's keys or a touch anywhere on the screen but Back, and the median of
// the taps' differences from the clicks becomes the offset.

#include "classes/control_props/control_props.h"
#include "classes/global/lane_keys.h"
#include "classes/global/resource_loader.h"
#include "classes/global/setting_table.h"
#include "classes/main_menu/main_menu.h"
#include "engine/core/input_event.h"
#include "engine/gui/button.h"
#include "engine/gui/h_slider.h"
#include "engine/gui/label.h"
#include "engine/scene/audio_stream_player.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/input_server.h"
#include "engine/servers/servers.h"
#include "engine/servers/translation_server.h"

#include <cmath>
#include <string>

namespace tumblepaw {

namespace {

const StoredSetting& timingSetting() {
    return SettingTable::get(SettingTable::TIMING_OFFSET);
}

// "+120 ms", "-35 ms", "0 ms": the sign says late or early at a glance.
std::string millisecondsText(double ms) {
    const long rounded = std::lround(ms);
    return (rounded > 0 ? "+" : "") + std::to_string(rounded) + " ms";
}

std::string filled(std::string text, std::string_view field, const std::string& value) {
    const std::string token = "{" + std::string(field) + "}";
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size())) {
        text.replace(at, token.size(), value);
    }
    return text;
}

} // namespace

void MainMenu::_Settings_BtnTiming() {
    showTiming();
    setScreen("timing");
}

void MainMenu::_Timing_Slider(double value) {
    _Settings_Slider(timingSetting(), std::round(value));
    showTiming();
}

void MainMenu::_Timing_BtnCalibrate() {
    calibration_.start(eventClockNow());
    showTiming();
}

void MainMenu::_Timing_BtnBack() {
    calibration_.stop();
    showTiming();
    setScreen("settings");
}

double MainMenu::eventClockNow() const {
    const engine::SceneTree* tree = getTree();
    return tree != nullptr ? tree->physicsStepEnd() : 0.0;
}

void MainMenu::runCalibration() {
    if (!calibration_.running()) {
        return;
    }
    if (!isVisibleInTree() || currentScreen != "timing") {
        calibration_.stop();
        showTiming();
        return;
    }
    if (calibration_.takeDueClicks(eventClockNow()) > 0) {
        if (auto* click = getNodeOrNull<engine::AudioStreamPlayer>("Timing/Click")) {
            click->play(0);
        }
    }
}

void MainMenu::calibrationPresses() {
    if (!calibration_.running()) {
        return;
    }
    const engine::InputServer& input = engine::servers().input;
    for (int lane = 0; lane < LaneKeys::LANES; ++lane) {
        if (input.isActionJustPressed(LaneKeys::action(lane))) {
            const double when = input.actionEdgeTime(LaneKeys::action(lane));
            // A press without a moment of its own happened in this step.
            calibrationTap(when == engine::InputServer::UNTIMED ? eventClockNow() : when);
        }
    }
}

bool MainMenu::calibrationTouch(const engine::InputEvent& event) {
    if (!calibration_.running() || event.type != engine::InputEvent::Type::POINTER_DOWN) {
        return false;
    }
    // Back stays a way out in the middle of a run.
    if (const auto* back = getNodeOrNull<engine::Control>("Timing/BtnBack");
        back != nullptr && back->getGlobalRect().hasPoint(event.position)) {
        return false;
    }
    calibrationTap(event.time > 0 ? event.time : eventClockNow());
    return true;
}

void MainMenu::calibrationTap(double when) {
    const bool wasRunning = calibration_.running();
    calibration_.tap(when);
    if (wasRunning && !calibration_.running()) {
        if (const auto result = calibration_.result()) {
            _Settings_Slider(timingSetting(), result->offsetMs);
        }
    }
    showTiming();
}

void MainMenu::showTiming() {
    const ResourceLoader* loader = findDirector(this);
    const double offset = loader != nullptr ? SettingTable::number(loader->saves(), timingSetting()) : 0.0;
    if (auto* slider = getNodeOrNull<engine::HSlider>("Timing/Card/TimingSlider")) {
        slider->setValueNoSignal(offset);
    }
    if (auto* value = getNodeOrNull<engine::Label>("Timing/Card/TimingValue")) {
        value->setText(millisecondsText(offset));
    }
    auto* status = getNodeOrNull<engine::Label>("Timing/Card/Status");
    auto* props = dynamic_cast<ControlProps*>(status);
    if (status == nullptr || props == nullptr) {
        return;
    }
    // The instructions follow the language; a count or an outcome is
    // written out in the language it was shown in.
    props->translation_code.clear();
    const engine::TranslationServer& tr = engine::servers().translation;
    if (calibration_.running()) {
        status->setText(
            filled(filled(tr.tr("TIMING_PROGRESS"), "count", std::to_string(calibration_.counted())), "total",
                   std::to_string(TimingCalibration::TAPS)));
    } else if (const auto result = calibration_.result()) {
        status->setText(filled(filled(tr.tr("TIMING_RESULT"), "offset", millisecondsText(result->offsetMs)),
                               "spread", std::to_string(std::lround(result->spreadMs))));
    } else {
        props->translation_code = "TIMING_HOW";
        props->loadLocale();
    }
}

} // namespace tumblepaw
