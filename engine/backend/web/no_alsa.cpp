// A page has no ALSA to quiet: the SDL sound driver's AlsaQuiet guard does
// nothing in the browser build (which loads no library at run time).

#include "engine/backend/sdl/alsa_quiet.h"

namespace engine {

AlsaQuiet::AlsaQuiet() {
    (void)library_; // never set: there is no library to load
}

AlsaQuiet::~AlsaQuiet() = default;

} // namespace engine
