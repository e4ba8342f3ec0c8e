#pragma once
// InputScript: the presses of `--input FILE`, played into the game by game
// time, for end-to-end runs. The file is text, one event a line:
//
//   <seconds> press left|right      the lane's action goes down
//   <seconds> release left|right    ... and up again
//   <seconds> tap <x> <y>           a finger touches and leaves the screen
//                                   at (x, y) in viewport pixels (buttons)
//
// Blank lines and lines starting with '#' are skipped. Seconds are game time
// since the program started: the event is given to the input server (or,
// for a tap, to the tree as pointer events) in the first fixed step at or
// after that time, so the level sees a press in the fixed step after it.
// Events run in the order of their times; equal times keep the file's order.

#include "engine/core/math.h"
#include "engine/core/node.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tumblepaw {

struct ScriptedInput {
    // FOCUS_LOST / FOCUS_GAINED: the window losing and regaining the focus,
    // as a phone putting the game away and bringing it back.
    enum class Kind { PRESS, RELEASE, TAP, FOCUS_LOST, FOCUS_GAINED };
    double at = 0;
    Kind kind = Kind::PRESS;
    // PRESS and RELEASE: 0 left, 1 right.
    int lane = 0;
    // TAP: where, in viewport pixels.
    engine::Vector2 point;
};

// The events of a script's text, sorted by time; nothing and a sentence
// naming the first bad line in `error` when a line does not read.
std::optional<std::vector<ScriptedInput>> parseInputScript(std::string_view text, std::string& error);

class InputScript : public engine::Node {
public:
    explicit InputScript(std::vector<ScriptedInput> events);

    size_t pendingCount() const { return events_.size() - next_; }

    void physicsProcess(double delta) override;

private:
    std::vector<ScriptedInput> events_;
    size_t next_ = 0;
};

} // namespace tumblepaw
