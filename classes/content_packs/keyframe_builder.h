#pragma once
// KeyframeBuilder: writes one keyframe animation of a character scene. The
// scene lists every channel (node path and property) its animations move,
// with the channel's rest value; a channel an animation leaves alone is held
// at rest, so no pose leaks from one animation into the next. The scenery's
// animations are authored at one second per beat.

#include "engine/core/animation.h"

#include <map>
#include <span>
#include <string>

namespace tumblepaw {

class KeyframeBuilder {
public:
    struct Channel {
        const char* path;
        const char* property;
        engine::Value rest;
    };

    KeyframeBuilder(std::string name, double length, bool loop, std::span<const Channel> channels)
        : anim_(std::move(name), length, loop), channels_(channels) {}

    // A key of `path`'s `property`; the curve runs from this key to the next.
    KeyframeBuilder& key(const std::string& path, const std::string& property, double time,
                         engine::Value value, engine::Trans trans = engine::Trans::SINE,
                         engine::Ease ease = engine::Ease::IN_OUT);
    // The same value at the start and the end of a looping animation, and
    // `values` spread evenly between: a seamless cycle.
    KeyframeBuilder& cycle(const std::string& path, const std::string& property,
                           std::initializer_list<engine::Value> values,
                           engine::Trans trans = engine::Trans::SINE,
                           engine::Ease ease = engine::Ease::IN_OUT);

    // The animation, with every channel it did not key held at rest.
    engine::Animation build();

private:
    int track(const std::string& path, const std::string& property);

    engine::Animation anim_;
    std::span<const Channel> channels_;
    std::map<std::string, int> tracks_;
};

} // namespace tumblepaw
