/*
 * Maps each error code to its name as a string literal, so the returned view stays valid for the
 * whole run.
 */
#include "engine/core/error.h"

namespace engine {

std::string_view errorName(Error error) {
    switch (error) {
    case Error::OK:
        return "OK";
    case Error::FAILED:
        return "FAILED";
    case Error::INVALID:
        return "INVALID";
    case Error::ALREADY_CONNECTED:
        return "ALREADY_CONNECTED";
    case Error::DOES_NOT_EXIST:
        return "DOES_NOT_EXIST";
    case Error::ALREADY_EXISTS:
        return "ALREADY_EXISTS";
    case Error::FILE_NOT_FOUND:
        return "FILE_NOT_FOUND";
    case Error::CANT_OPEN:
        return "CANT_OPEN";
    case Error::PARSE_ERROR:
        return "PARSE_ERROR";
    case Error::UNAVAILABLE:
        return "UNAVAILABLE";
    }
    // Reached by a value outside the enumerators, and by a new enumerator until it gets its own
    // case.
    return "UNKNOWN";
}

} // namespace engine
