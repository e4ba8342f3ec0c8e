/*
 * Ends the program when an ENGINE_ASSERT condition is false.
 */
#include "engine/core/assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

void assertFailed(std::string_view message, const char* file, int line) {
    std::fprintf(stderr, "assertion failed: %.*s (%s:%d)\n", static_cast<int>(message.size()), message.data(),
                 file, line);
    // Flushed first, as abort need not flush open streams.
    std::fflush(stderr);
    std::abort();
}

} // namespace engine
