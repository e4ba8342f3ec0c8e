/*
 * Draws all come from next(), which advances one 64-bit state, so the same seed and the same calls
 * repeat the same results.
 */
#include "engine/core/random.h"

namespace engine {

void Random::setSeed(uint64_t seed) {
    state_ = 0;
    // The increment must be odd for the generator to have its full period.
    inc_ = (seed << 1u) | 1u;
    next();
    state_ += seed;
    next();
}

uint32_t Random::next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

double Random::randf() {
    return next() / 4294967296.0;
}

int Random::randiRange(int from, int to) {
    if (from > to) {
        std::swap(from, to);
    }
    // Computed in 64 bits so the full int range fits. For 1 to 6 the span is 6, and a draw of 2^31
    // picks 3, giving 4.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(to) - from) + 1;
    // Multiply-shift keeps the draw uniform enough for spans far below 2^32.
    uint64_t pick = (static_cast<uint64_t>(next()) * span) >> 32u;
    return static_cast<int>(from + static_cast<int64_t>(pick));
}

} // namespace engine
