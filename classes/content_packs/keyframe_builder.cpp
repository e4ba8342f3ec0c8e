/*
 * Collects keys into one animation, opening a track the first time a path and property pair is
 * used. key() and cycle() both go through track(), whose map also tells build() which channels
 * were left alone. Call build() last.
 */
#include "classes/content_packs/keyframe_builder.h"

#include <vector>

namespace tumblepaw {

KeyframeBuilder& KeyframeBuilder::key(const std::string& path, const std::string& property, double time,
                                      engine::Value value, engine::Trans trans, engine::Ease ease) {
    anim_.addKey(track(path, property), time, std::move(value), trans, ease);
    return *this;
}

KeyframeBuilder& KeyframeBuilder::cycle(const std::string& path, const std::string& property,
                                        std::initializer_list<engine::Value> values, engine::Trans trans,
                                        engine::Ease ease) {
    const std::vector<engine::Value> all(values);
    // Without values there is no first one to close the cycle with, so nothing is keyed.
    if (all.empty()) {
        return *this;
    }
    // Two values over a length of 2.0 give a step of 1.0: keys at 0 and 1, then the first value
    // again at 2.
    const double step = anim_.length / static_cast<double>(all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        key(path, property, step * static_cast<double>(i), all[i], trans, ease);
    }
    return key(path, property, anim_.length, all.front(), trans, ease);
}

// An animation with no keys, such as "RESET", gets every channel at its rest value. The result is
// moved out, so a builder serves for one animation.
engine::Animation KeyframeBuilder::build() {
    for (const Channel& c : channels_) {
        // This id must be put together exactly as in track(), or a keyed channel would also get a
        // rest key.
        if (tracks_.find(std::string(c.path) + "|" + c.property) == tracks_.end()) {
            anim_.addKey(track(c.path, c.property), 0.0, c.rest, engine::Trans::LINEAR);
        }
    }
    return std::move(anim_);
}

int KeyframeBuilder::track(const std::string& path, const std::string& property) {
    const std::string id = path + "|" + property;
    if (auto found = tracks_.find(id); found != tracks_.end()) {
        return found->second;
    }
    const int index = anim_.addTrack(path, property, property == "visible");
    tracks_.emplace(id, index);
    return index;
}

} // namespace tumblepaw
