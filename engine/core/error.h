#pragma once
// Error codes returned by engine calls that can be refused (connecting a
// signal twice, an unknown name). The values are stable: the game prints
// some of them as numbers, and OK is 0.

#include <string_view>

namespace engine {

enum class Error {
    OK = 0,
    FAILED,
    INVALID,
    ALREADY_CONNECTED,
    DOES_NOT_EXIST,
    ALREADY_EXISTS,
    FILE_NOT_FOUND,
    CANT_OPEN,
    PARSE_ERROR,
    UNAVAILABLE,
};

// The enumerator's name ("OK", "ALREADY_CONNECTED", ...).
std::string_view errorName(Error error);

// The number the game prints for a result (OK = 0).
constexpr int errorCode(Error error) {
    return static_cast<int>(error);
}

} // namespace engine
