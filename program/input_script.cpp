/*
 * Replays timed input from a text file. `readInputScript` loads the file within a size bound,
 * `parseInputScript` turns its lines into events sorted by time, and the `InputScript` node hands
 * them out as physics steps start. `next_` marks the first event not yet delivered and only moves
 * forward, which works because the list is sorted. Presses and releases go to the input server as
 * actions, taps and focus changes to the tree as input events.
 */
#include "program/input_script.h"

#include "engine/core/input_event.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/servers.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tumblepaw {

namespace {

// Indexed by `ScriptedInput::lane`, which `readLine` sets to 0 for left and 1 for right.
constexpr const char* LANE_ACTIONS[2] = {"player_left", "player_right"};

bool readLine(const std::string& line, ScriptedInput& out) {
    std::istringstream in(line);
    std::string verb;
    // A NaN time would break the ordering that the later sort relies on.
    if (!(in >> out.at >> verb) || !std::isfinite(out.at) || out.at < 0) {
        return false;
    }
    if (verb == "press" || verb == "release") {
        std::string lane;
        if (!(in >> lane) || (lane != "left" && lane != "right")) {
            return false;
        }
        out.kind = verb == "press" ? ScriptedInput::Kind::PRESS : ScriptedInput::Kind::RELEASE;
        out.lane = lane == "left" ? 0 : 1;
    } else if (verb == "tap") {
        if (!(in >> out.point.x >> out.point.y)) {
            return false;
        }
        out.kind = ScriptedInput::Kind::TAP;
    } else if (verb == "focus") {
        std::string what;
        if (!(in >> what) || (what != "lost" && what != "gained")) {
            return false;
        }
        out.kind = what == "lost" ? ScriptedInput::Kind::FOCUS_LOST : ScriptedInput::Kind::FOCUS_GAINED;
    } else {
        return false;
    }
    // A further word refuses the line, so a comment needs a line of its own: "1.5 press left # go"
    // is not accepted.
    std::string rest;
    return !(in >> rest);
}

} // namespace

std::optional<std::string> readInputScript(const std::string& path, std::string& error, size_t maxBytes) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        error = "the input script " + path + " cannot be read: there is no such file";
        return std::nullopt;
    }
    // Checked before opening, since opening a pipe could wait for a writer and a directory has no
    // text to read.
    if (!std::filesystem::is_regular_file(status)) {
        error = "the input script " + path + " is not a regular file";
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "the input script " + path + " cannot be read";
        return std::nullopt;
    }
    // One byte past the bound tells a file that is too large.
    std::string text(maxBytes + 1, '\0');
    // A file shorter than the buffer sets the fail and end flags here, so only `bad` counts as an
    // error and `gcount` gives the real length. With a bound of 10, a 10-byte file gives 10 and
    // passes; a longer one gives 11 and is refused.
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (file.bad()) {
        error = "the input script " + path + " cannot be read";
        return std::nullopt;
    }
    text.resize(static_cast<size_t>(file.gcount()));
    if (text.size() > maxBytes) {
        error = "the input script " + path + " is larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    return text;
}

std::optional<std::vector<ScriptedInput>> parseInputScript(std::string_view text, std::string& error) {
    std::vector<ScriptedInput> events;
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Blank lines and comments count too, so the number in the error matches the file.
        ++number;
        // Without this, an empty line ending in CR LF would not count as blank and would refuse
        // the script.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        ScriptedInput event;
        if (!readLine(line, event)) {
            error = "line " + std::to_string(number) +
                    " of the input script is not \"<seconds> press|release left|right\", \"<seconds> tap <x> "
                    "<y>\" or \"<seconds> focus lost|gained\": " +
                    line;
            return std::nullopt;
        }
        events.push_back(event);
    }
    // Stable, so events with the same time keep the order of their lines, such as a press and its
    // release both at 2.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptedInput& a, const ScriptedInput& b) { return a.at < b.at; });
    return events;
}

InputScript::InputScript(std::vector<ScriptedInput> events)
    : engine::Node("InputScript"), events_(std::move(events)) {}

void InputScript::enterTree() {
    engine::Node::enterTree();
    if (engine::SceneTree* tree = getTree()) {
        (void)tree->physicsStepStarting.connect(
            this, [this] { deliver(); }, "deliver");
    }
}

void InputScript::deliver() {
    engine::SceneTree* tree = getTree();
    if (tree == nullptr) {
        return;
    }
    // A microsecond of slack: a time written with six decimals may lie just
    // after the end of the step it names.
    constexpr double SLACK = 1e-6;
    const double end = tree->physicsStepEnd();
    engine::InputServer& input = engine::servers().input;
    // Several events may fall in one step. With a step ending at 1/60 s, 0.016667 lies about 0.33
    // microseconds after it and is still taken; without the slack it would wait for the next step.
    while (next_ < events_.size() && events_[next_].at <= end + SLACK) {
        const ScriptedInput& e = events_[next_++];
        // Within the step, so that the input server hands it to this one.
        const double at = std::min(e.at, end);
        switch (e.kind) {
        case ScriptedInput::Kind::PRESS:
            input.actionPress(LANE_ACTIONS[e.lane], at);
            break;
        case ScriptedInput::Kind::RELEASE:
            input.actionRelease(LANE_ACTIONS[e.lane], at);
            break;
        case ScriptedInput::Kind::TAP:
            // A finger of its own, so a tap never takes over the mouse's press.
            {
                engine::InputEvent down = engine::InputEvent::pointerDown(e.point, 9);
                engine::InputEvent up = engine::InputEvent::pointerUp(e.point, 9);
                down.time = up.time = e.at;
                tree->pushInputEvent(down);
                tree->pushInputEvent(up);
            }
            break;
        case ScriptedInput::Kind::FOCUS_LOST:
            tree->pushInputEvent(engine::InputEvent::focusLost());
            break;
        case ScriptedInput::Kind::FOCUS_GAINED:
            tree->pushInputEvent(engine::InputEvent::focusGained());
            break;
        }
    }
}

} // namespace tumblepaw
