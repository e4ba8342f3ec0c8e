#pragma once
// LaneKeys: which keys and game-controller buttons press the two lanes.
//
// Each lane has the player's own keys (at most two, chosen on the Controls
// screen and stored in the save) or, until the player chooses, its default
// keys (A F Left and D J Right). The controller's buttons are fixed: the left
// shoulder and trigger, the d-pad's left and up and X/Y press the left lane;
// the right shoulder and trigger, the d-pad's right and down and B/A the
// right one; Start pauses, as Escape does. A key is on one lane only: a key
// the player gives one lane leaves the other, which falls back to a free
// default key when nothing of its own is left.

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class InputServer;
}
namespace pux {
class PUXVCSaves;
}

namespace tumblepaw {

struct StoredSetting;

class LaneKeys {
public:
    static constexpr int LANES = 2;
    // How many keys the player chooses for a lane.
    static constexpr size_t KEYS_PER_LANE = 2;
    // The key that cancels a choice and pauses a level; never a lane key.
    static constexpr const char* PAUSE_KEY = "Escape";
    static constexpr const char* PAUSE_ACTION = "ui_pause";

    // "player_left" (lane 0) or "player_right" (lane 1).
    static const char* action(int lane);
    // The save entry holding the lane's keys.
    static const StoredSetting& setting(int lane);
    static std::vector<std::string> defaults(int lane);
    // The controller buttons of a lane, by the engine's key names.
    static std::vector<std::string> padButtons(int lane);

    // Whether a key name may press a lane: a name the platform gives a key
    // (letters, digits, a word such as "Left"), not the pause key and not a
    // controller button.
    static bool isBindable(std::string_view keyName);

    // The keys of a lane as stored; a stored value that is not a text of one
    // to three bindable key names (an edited or damaged save) reads as the defaults,
    // and a key the other lane holds too stays with the left lane only.
    static std::vector<std::string> stored(const pux::PUXVCSaves& store, int lane);

    // Puts the stored keys and the controller buttons of both lanes, and the
    // pause key and button, on the input server.
    static void apply(const pux::PUXVCSaves& store, engine::InputServer& input);

    // Stores `keys` (one or two bindable keys) as the keys of `lane`; a key
    // the other lane has leaves it. False, changing nothing, for no usable key.
    static bool rebind(pux::PUXVCSaves& store, int lane, const std::vector<std::string>& keys);
    // Both lanes back to their default keys.
    static void reset(pux::PUXVCSaves& store);
};

} // namespace tumblepaw
