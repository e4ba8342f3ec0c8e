#pragma once
// Animation: named keyframe data an AnimationPlayer plays. Value tracks set
// a property of the node at a path (resolved from the player's parent) from
// keyframes; between two keys the value follows the earlier key's curve.
// Method tracks call functions when the playhead crosses their times.

#include "engine/core/easing.h"
#include "engine/core/value.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Animation {
public:
    struct Key {
        double time = 0;
        Value value;
        // The curve from this key to the next.
        Trans trans = Trans::LINEAR;
        Ease ease = Ease::IN_OUT;
    };
    struct ValueTrack {
        std::string path; // "." the player's parent, "Body/Head" below it
        std::string property;
        std::vector<Key> keys; // sorted by time
        // Discrete tracks jump from key to key without blending.
        bool discrete = false;
    };
    struct MethodKey {
        double time = 0;
        std::function<void()> call;
    };

    Animation() = default;
    Animation(std::string name, double length, bool loop = false)
        : name(std::move(name)), length(length), loop(loop) {}

    std::string name;
    double length = 1.0;
    bool loop = false;
    std::vector<ValueTrack> tracks;
    std::vector<MethodKey> methodKeys; // sorted by time

    // Adds a value track and returns its index; keys are added with addKey.
    int addTrack(std::string path, std::string property, bool discrete = false);
    void addKey(int track, double time, Value value, Trans trans = Trans::LINEAR, Ease ease = Ease::IN_OUT);
    void addMethodKey(double time, std::function<void()> call);

    // The value of a track at `time` (clamped to the keys); empty for a
    // track without keys.
    std::optional<Value> sample(const ValueTrack& track, double time) const;
};

} // namespace engine
