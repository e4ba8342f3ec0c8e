/*
 * While an AlsaQuiet object lives, libasound's error messages go to a function that drops them.
 * The constructor installs it and the destructor puts the default back, each looking the setter up
 * by name.
 */
#include "engine/backend/sdl/alsa_quiet.h"

#include <dlfcn.h>

namespace engine {
namespace {

// libasound's snd_lib_error_handler_t.
using ErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt,
                              ...);
using SetHandler = int (*)(ErrorHandler);

void ignore(const char*, int, const char*, int, const char*, ...) {}

SetHandler setHandler(void* library) {
    return library != nullptr ? reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler"))
                              : nullptr;
}

} // namespace

AlsaQuiet::AlsaQuiet() : library_(dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
    if (SetHandler set = setHandler(library_)) {
        set(&ignore);
    }
}

AlsaQuiet::~AlsaQuiet() {
    if (SetHandler set = setHandler(library_)) {
        set(nullptr); // back to ALSA's own printing
    }
    // Closed last, since resetting the handler looks it up through this handle.
    if (library_ != nullptr) {
        dlclose(library_);
    }
}

} // namespace engine
