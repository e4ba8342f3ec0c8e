#pragma once
// The game's stored settings, each declared once: its save key, its default,
// the range a slider gives it, the audio bus it drives and the slider that
// shows it. The director registers and applies them from here, and the
// settings screen and the pause menu bind their sliders through it, so a new
// setting is one row here plus its slider in a scene.

#include <nlohmann/json.hpp>

#include <string_view>
#include <vector>

namespace pux {
class PUXVCSaves;
}

namespace tumblepaw {

struct StoredSetting {
    // Where the default comes from: the row, or the locale in force when the
    // entries are registered (after the system's locale is normalised).
    enum class Default { FIXED, LOCALE_IN_FORCE };
    // When a change reaches a running level: at once (a bus volume), or
    // only when a level is made (the scroll speed).
    enum class Takes { AT_ONCE, ON_NEXT_LEVEL };

    const char* key = "";
    nlohmann::json defaultValue;
    Default defaultFrom = Default::FIXED;
    // The range of a number setting: what its slider can give.
    double min = 0;
    double max = 0;
    // The audio bus a volume drives, or nullptr.
    const char* bus = nullptr;
    // The name of the slider that shows it on the settings screen and in the
    // pause menus, or nullptr.
    const char* slider = nullptr;
    Takes takes = Takes::AT_ONCE;

    bool isNumber() const { return defaultValue.is_number(); }
};

class SettingTable {
public:
    static constexpr const char* LOCALE = "locale";
    static constexpr const char* BGM_VOLUME = "bgm_volume";
    static constexpr const char* SFX_VOLUME = "sfx_volume";
    static constexpr const char* SCROLL_SPEED = "scrollspeed";
    static constexpr const char* AGE_CONSENT_ASKED = "age_consent_asked";
    static constexpr const char* USER_AGE = "user_age";
    static constexpr const char* DATA_CONSENT = "data_consent";
    static constexpr const char* PASSED_TUTORIAL = "passed_tutorial";
    static constexpr const char* CALM_EFFECTS = "calm_effects";
    static constexpr const char* KEYS_LEFT = "keys_left";
    static constexpr const char* KEYS_RIGHT = "keys_right";
    static constexpr const char* TIMING_OFFSET = "timing_offset";
    static constexpr const char* TIMING_SUMMARY = "timing_summary";
    static constexpr const char* EARLY_LATE_MARKS = "early_late_marks";

    // Every stored setting, in the order the save registers them.
    static const std::vector<StoredSetting>& all();
    // The row of a key the game declares; any other key is a programmer error.
    static const StoredSetting& get(std::string_view key);
    // The row whose slider has that name, or nullptr.
    static const StoredSetting* forSlider(std::string_view sliderName);

    // A number setting as the game uses it: the stored value within the
    // setting's range, or the default when the save holds no number.
    static double number(const pux::PUXVCSaves& store, const StoredSetting& setting);
    // A switch as the game uses it: the stored value, or the default when
    // the save holds no true or false.
    static bool flag(const pux::PUXVCSaves& store, const StoredSetting& setting);
};

} // namespace tumblepaw
