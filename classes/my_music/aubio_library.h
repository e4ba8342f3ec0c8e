#pragma once
// AubioLibrary: the functions of aubio the song listener calls. On the
// desktop the library is opened when a song is first charted rather than
// linked to the program: it brings in FFmpeg and its codecs, over a hundred
// shared libraries that every start would otherwise load, and that the GL
// driver's own loading, as the window opens, then searches through. Most
// runs chart nothing. The browser build links it (a static library).

#include <aubio/aubio.h>

#include <memory>
#include <string>

namespace tumblepaw {

struct AubioLibrary {
    decltype(&new_aubio_onset) newOnset = nullptr;
    decltype(&del_aubio_onset) delOnset = nullptr;
    decltype(&aubio_onset_set_minioi_ms) onsetSetMinioiMs = nullptr;
    decltype(&aubio_onset_do) onsetDo = nullptr;
    decltype(&aubio_onset_get_last_s) onsetGetLastS = nullptr;
    decltype(&aubio_onset_get_descriptor) onsetGetDescriptor = nullptr;
    decltype(&new_aubio_tempo) newTempo = nullptr;
    decltype(&del_aubio_tempo) delTempo = nullptr;
    decltype(&aubio_tempo_do) tempoDo = nullptr;
    decltype(&aubio_tempo_get_last_s) tempoGetLastS = nullptr;
    decltype(&new_fvec) newFvec = nullptr;
    decltype(&del_fvec) delFvec = nullptr;

    // The library the program was built against, opened once per process and
    // kept; nullptr when it cannot be had, with `error` saying why (the same
    // words every time).
    static const AubioLibrary* shared(std::string& error);
#ifndef __EMSCRIPTEN__
    // Opens the shared library of that name and finds every function;
    // nullptr with `error` when the file or a function is missing.
    static std::unique_ptr<AubioLibrary> open(const std::string& soname, std::string& error);
#endif
};

} // namespace tumblepaw
