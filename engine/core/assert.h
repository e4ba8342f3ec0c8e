#pragma once
// Assertions for programmer errors (adding a node that already has a parent,
// a node path that names nothing of the asked type). They are always on and
// fatal, so a wrong tree change is loud in tests instead of a quiet print.
// Outside input (files, saves, beatmaps) is never checked with these.

#include <string_view>

namespace engine {

// Prints "assertion failed: <message> (<file>:<line>)" on standard error and
// aborts the program.
[[noreturn]] void assertFailed(std::string_view message, const char* file, int line);

} // namespace engine

#define ENGINE_ASSERT(cond, msg)                                                                             \
    do {                                                                                                     \
        if (!(cond)) {                                                                                       \
            ::engine::assertFailed((msg), __FILE__, __LINE__);                                               \
        }                                                                                                    \
    } while (false)
