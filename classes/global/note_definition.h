#pragma once
// Note: one note of a beatmap as the level uses it, a plain value. The
// beatmap library merges the two lanes of a resource into one list of these,
// sorted by time.

namespace tumblepaw {

struct Note {
    // Time from the start of the track in ticks (sixteenth notes).
    int position = 0;
    // The note's value as a fraction of a whole note, 1 to 16: 16 is one
    // tick and makes a short platform; any other value a long platform held
    // for 16 / length ticks (whole-number division).
    int length = 16;
    // The lane: 0 left, 1 right.
    int noteline = 0;

    bool operator==(const Note&) const = default;
};

} // namespace tumblepaw
