#pragma once
// Random: a small seedable pseudo-random generator (PCG32). The same seed
// gives the same sequence on every machine, which the particle and level
// tests rely on.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 0x853c49e6748fea9bULL) { setSeed(seed); }

    void setSeed(uint64_t seed);
    uint32_t next();
    // Uniform in [0, 1).
    double randf();
    // Uniform in [from, to).
    double randfRange(double from, double to) { return from + (to - from) * randf(); }
    // Uniform integer in [from, to], both ends included (either order).
    int randiRange(int from, int to);

    template <class T> void shuffle(std::vector<T>& items) {
        // Fisher-Yates, from the back.
        for (std::size_t i = items.size(); i > 1; --i) {
            std::size_t j = static_cast<std::size_t>(randiRange(0, static_cast<int>(i - 1)));
            std::swap(items[i - 1], items[j]);
        }
    }

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 1;
};

} // namespace engine
