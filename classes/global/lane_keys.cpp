#include "classes/global/lane_keys.h"

#include "apps/pux-vcsaves/pux_vcsaves.h"
#include "classes/global/setting_table.h"
#include "engine/core/assert.h"
#include "engine/servers/input_server.h"

#include <algorithm>

namespace tumblepaw {

namespace {

// Controller buttons are named "Pad" and SDL's name of the button.
constexpr std::string_view PAD_PREFIX = "Pad";

bool contains(const std::vector<std::string>& keys, std::string_view key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// A lane's keys as the save holds them: their names, separated by spaces
// (key names have none). The store keeps text whole, where a list would be
// laid over the default's length.
std::vector<std::string> split(std::string_view text) {
    std::vector<std::string> keys;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find(' ', at), text.size());
        if (end > at) {
            keys.emplace_back(text.substr(at, end - at));
        }
        at = end + 1;
    }
    return keys;
}

// The usable keys of a stored value, in order, without repeats; empty when
// the value is no text of one to three bindable key names (the defaults
// have three, a choice two).
std::vector<std::string> usableKeys(const nlohmann::json& value) {
    if (!value.is_string()) {
        return {};
    }
    std::vector<std::string> keys;
    for (const std::string& key : split(value.get<std::string>())) {
        if (!LaneKeys::isBindable(key)) {
            return {};
        }
        if (!contains(keys, key)) {
            keys.push_back(key);
        }
    }
    if (keys.size() > LaneKeys::KEYS_PER_LANE + 1) {
        return {};
    }
    return keys;
}

void store(pux::PUXVCSaves& saves, int lane, const std::vector<std::string>& keys) {
    std::string text;
    for (const std::string& key : keys) {
        text += (text.empty() ? "" : " ") + key;
    }
    saves.setKeyValue(LaneKeys::setting(lane).key, text);
}

} // namespace

const char* LaneKeys::action(int lane) {
    ENGINE_ASSERT(lane == 0 || lane == 1, "no lane " + std::to_string(lane));
    return lane == 0 ? "player_left" : "player_right";
}

const StoredSetting& LaneKeys::setting(int lane) {
    return SettingTable::get(lane == 0 ? SettingTable::KEYS_LEFT : SettingTable::KEYS_RIGHT);
}

std::vector<std::string> LaneKeys::defaults(int lane) {
    return split(setting(lane).defaultValue.get<std::string>());
}

std::vector<std::string> LaneKeys::padButtons(int lane) {
    if (lane == 0) {
        return {"PadLeftShoulder", "PadLeftTrigger", "PadDpadLeft", "PadDpadUp", "PadX", "PadY"};
    }
    return {"PadRightShoulder", "PadRightTrigger", "PadDpadRight", "PadDpadDown", "PadB", "PadA"};
}

bool LaneKeys::isBindable(std::string_view keyName) {
    if (keyName.empty() || keyName.size() > 24 || keyName == PAUSE_KEY || keyName.starts_with(PAD_PREFIX)) {
        return false;
    }
    // The platform's key names are printable ASCII without spaces ("A",
    // "Left", "Keypad 4" is "Keypad4"); anything else came from an edited save.
    return std::all_of(keyName.begin(), keyName.end(), [](char c) { return c > ' ' && c < 127; });
}

std::vector<std::string> LaneKeys::stored(const pux::PUXVCSaves& saves, int lane) {
    std::vector<std::string> keys = usableKeys(saves.getKeyValue(setting(lane).key));
    if (keys.empty()) {
        keys = defaults(lane);
    }
    if (lane == 1) {
        // A key on both lanes (an edited save) stays on the left one.
        const std::vector<std::string> left = stored(saves, 0);
        std::erase_if(keys, [&](const std::string& key) { return contains(left, key); });
        if (keys.empty()) {
            for (const std::string& key : defaults(1)) {
                if (!contains(left, key)) {
                    keys.push_back(key);
                }
            }
        }
    }
    return keys;
}

void LaneKeys::apply(const pux::PUXVCSaves& saves, engine::InputServer& input) {
    for (int lane = 0; lane < LANES; ++lane) {
        std::vector<std::string> keys = stored(saves, lane);
        for (const std::string& button : padButtons(lane)) {
            keys.push_back(button);
        }
        input.setActionKeys(action(lane), keys);
    }
    input.setActionKeys(PAUSE_ACTION, {PAUSE_KEY, "PadStart"});
}

bool LaneKeys::rebind(pux::PUXVCSaves& saves, int lane, const std::vector<std::string>& keys) {
    std::vector<std::string> chosen;
    for (const std::string& key : keys) {
        if (isBindable(key) && !contains(chosen, key) && chosen.size() < KEYS_PER_LANE) {
            chosen.push_back(key);
        }
    }
    if (chosen.empty()) {
        return false;
    }
    const int other = 1 - lane;
    std::vector<std::string> otherKeys = stored(saves, other);
    std::erase_if(otherKeys, [&](const std::string& key) { return contains(chosen, key); });
    // A lane is never left without a key: it takes back its free defaults.
    if (otherKeys.empty()) {
        for (const std::string& key : defaults(other)) {
            if (!contains(chosen, key)) {
                otherKeys.push_back(key);
            }
        }
    }
    store(saves, lane, chosen);
    store(saves, other, otherKeys);
    return true;
}

void LaneKeys::reset(pux::PUXVCSaves& saves) {
    for (int lane = 0; lane < LANES; ++lane) {
        store(saves, lane, defaults(lane));
    }
}

} // namespace tumblepaw
