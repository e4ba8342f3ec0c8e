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
// since the program started. A press or release acts in the fixed step that
// covers its time (the step ending at or after it, within a microsecond so
// that times written to six decimals keep their step), stamped with that
// time, before any node's update of that step. A tap goes to the tree as
// pointer events, which reach the buttons at the start of the next frame.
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

// The largest script read (a generous bound: a minute of presses at every
// step is 60 kB).
constexpr size_t MAX_INPUT_SCRIPT_BYTES = 4 * 1024 * 1024;

// The text of the script at `path`; nothing and a sentence in `error` when
// it is not a regular file (a folder, a device, a pipe), cannot be read, or
// is larger than `maxBytes`. An endless stream is never read to its end.
std::optional<std::string> readInputScript(const std::string& path, std::string& error,
                                           size_t maxBytes = MAX_INPUT_SCRIPT_BYTES);

// The events of a script's text, sorted by time; nothing and a sentence
// naming the first bad line in `error` when a line does not read.
std::optional<std::vector<ScriptedInput>> parseInputScript(std::string_view text, std::string& error);

class InputScript : public engine::Node {
public:
    explicit InputScript(std::vector<ScriptedInput> events);

    size_t pendingCount() const { return events_.size() - next_; }

    void enterTree() override;

    // Hands over the events of the fixed step about to run.
    void deliver();

private:
    std::vector<ScriptedInput> events_;
    size_t next_ = 0;
};

} // namespace tumblepaw
