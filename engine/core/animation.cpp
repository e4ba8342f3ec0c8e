/*
 * Keeps keyframes in time order and reads values between them. The adding methods insert each key
 * at its sorted place, and sample relies on that order to binary search for the two keys around a
 * time, then blends them along the earlier key's curve.
 */
#include "engine/core/animation.h"

#include "engine/core/assert.h"

#include <algorithm>

namespace engine {

int Animation::addTrack(std::string path, std::string property, bool discrete) {
    tracks.push_back({std::move(path), std::move(property), {}, discrete});
    return static_cast<int>(tracks.size()) - 1;
}

void Animation::addKey(int track, double time, Value value, Trans trans, Ease ease) {
    ENGINE_ASSERT(track >= 0 && track < static_cast<int>(tracks.size()), "Animation::addKey: no such track");
    auto& keys = tracks[track].keys;
    // upper_bound lands after keys of equal time, so those keep the order they were added in.
    auto at =
        std::upper_bound(keys.begin(), keys.end(), time, [](double t, const Key& k) { return t < k.time; });
    keys.insert(at, Key{time, std::move(value), trans, ease});
}

void Animation::addMethodKey(double time, std::function<void()> call) {
    auto at = std::upper_bound(methodKeys.begin(), methodKeys.end(), time,
                               [](double t, const MethodKey& k) { return t < k.time; });
    methodKeys.insert(at, MethodKey{time, std::move(call)});
}

std::optional<Value> Animation::sample(const ValueTrack& track, double time) const {
    const auto& keys = track.keys;
    if (keys.empty()) {
        return std::nullopt;
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    // The two clamps above leave a time strictly inside the keys, so next is neither the first key
    // nor the end, and next - 1 exists.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](double t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    if (track.discrete || std::holds_alternative<bool>(a.value)) {
        return a.value;
    }
    double span = b.time - a.time;
    // Keys at 0 and 2 sampled at 0.5 give t = 0.25.
    double t = span > 0 ? (time - a.time) / span : 1.0;
    return interpolateValue(a.value, b.value, ease(a.trans, a.ease, t));
}

} // namespace engine
