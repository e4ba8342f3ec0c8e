// A page has no ALSA to quiet: in the browser build (which loads no library
// at run time) the SDL sound driver's AlsaQuiet guard does nothing.

#include "engine/backend/sdl/alsa_quiet.h"

namespace engine {

AlsaQuiet::AlsaQuiet() {
    (void)library_; // never set: there is no library to load
}

AlsaQuiet::~AlsaQuiet() = default;

} // namespace engine
