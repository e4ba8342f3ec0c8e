#include "classes/global/setting_table.h"

#include "apps/pux-vcsaves/pux_vcsaves.h"
#include "engine/core/assert.h"

#include <algorithm>
#include <cmath>

namespace tumblepaw {

namespace {

using Default = StoredSetting::Default;
using Takes = StoredSetting::Takes;

std::vector<StoredSetting> makeTable() {
    using T = SettingTable;
    return {
        {.key = T::LOCALE, .defaultValue = "", .defaultFrom = Default::LOCALE_IN_FORCE},
        {.key = T::BGM_VOLUME, .defaultValue = 1, .min = 0, .max = 1, .bus = "MUS", .slider = "BGMSlider"},
        {.key = T::SFX_VOLUME, .defaultValue = 1, .min = 0, .max = 1, .bus = "SFX", .slider = "SFXSlider"},
        // A level takes its speed once, when it is made.
        {.key = T::SCROLL_SPEED,
         .defaultValue = 0.4,
         .min = 0,
         .max = 1,
         .slider = "ScrollSpeedSlider",
         .takes = Takes::ON_NEXT_LEVEL},
        {.key = T::AGE_CONSENT_ASKED, .defaultValue = false},
        {.key = T::USER_AGE, .defaultValue = 16},
        {.key = T::DATA_CONSENT, .defaultValue = false},
        {.key = T::PASSED_TUTORIAL, .defaultValue = false},
        // Calmer effects for players sensitive to flashing: no streak flash,
        // no miss shake, no camera pulse and a softer miss grey.
        {.key = T::CALM_EFFECTS, .defaultValue = false},
        // The keys of each lane, their names separated by spaces (see LaneKeys).
        {.key = T::KEYS_LEFT, .defaultValue = "A F Left"},
        {.key = T::KEYS_RIGHT, .defaultValue = "D J Right"},
        // Milliseconds by which the player's presses come after the music
        // they hear (a wireless headset's delay, say); a level takes it
        // when it is made.
        {.key = T::TIMING_OFFSET, .defaultValue = 0, .min = -300, .max = 300, .takes = Takes::ON_NEXT_LEVEL},
        // The win screen's mean timing and spread, and "early" or "late" by
        // the good and ok marks; a level takes them when it is made.
        {.key = T::TIMING_SUMMARY, .defaultValue = true},
        {.key = T::EARLY_LATE_MARKS, .defaultValue = true},
    };
}

} // namespace

const std::vector<StoredSetting>& SettingTable::all() {
    static const std::vector<StoredSetting> table = makeTable();
    return table;
}

const StoredSetting& SettingTable::get(std::string_view key) {
    for (const StoredSetting& setting : all()) {
        if (key == setting.key) {
            return setting;
        }
    }
    ENGINE_ASSERT(false, "no stored setting " + std::string(key));
    return all().front();
}

const StoredSetting* SettingTable::forSlider(std::string_view sliderName) {
    for (const StoredSetting& setting : all()) {
        if (setting.slider != nullptr && sliderName == setting.slider) {
            return &setting;
        }
    }
    return nullptr;
}

double SettingTable::number(const pux::PUXVCSaves& store, const StoredSetting& setting) {
    const double fallback = setting.defaultValue.get<double>();
    const nlohmann::json value = store.getKeyValue(setting.key);
    // A save is outside input: a value of another kind, or one that is no
    // number at all, reads as the default.
    if (!value.is_number()) {
        return fallback;
    }
    const double number = value.get<double>();
    if (std::isnan(number)) {
        return fallback;
    }
    // A value past the range reads as its slider would set it: a scroll
    // speed of -2 would stop the notes, one of 1e9 would miss them all at once.
    if (setting.min < setting.max) {
        return std::clamp(number, setting.min, setting.max);
    }
    return number;
}

bool SettingTable::flag(const pux::PUXVCSaves& store, const StoredSetting& setting) {
    const nlohmann::json value = store.getKeyValue(setting.key);
    return value.is_boolean() ? value.get<bool>() : setting.defaultValue.get<bool>();
}

} // namespace tumblepaw
