/*
 * Fills a table of aubio function pointers in one of two ways, chosen at build time. Under
 * Emscripten the addresses are taken directly; elsewhere open() loads the library and looks up
 * each name through find(), and shared() does that once and keeps the outcome. A table is handed
 * out only when it is complete, so callers need test just the returned pointer.
 */
#include "classes/my_music/aubio_library.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>

#include <mutex>

#ifndef TUMBLEPAW_AUBIO_SONAME
#error "TUMBLEPAW_AUBIO_SONAME must be given by the build"
#endif
#endif

namespace tumblepaw {

#ifdef __EMSCRIPTEN__

const AubioLibrary* AubioLibrary::shared(std::string& /*error*/) {
    // Initialised by position, so this order must match the order of the fields in AubioLibrary.
    static const AubioLibrary linked{&new_aubio_onset,
                                     &del_aubio_onset,
                                     &aubio_onset_set_minioi_ms,
                                     &aubio_onset_do,
                                     &aubio_onset_get_last_s,
                                     &aubio_onset_get_descriptor,
                                     &new_aubio_tempo,
                                     &del_aubio_tempo,
                                     &aubio_tempo_do,
                                     &aubio_tempo_get_last_s,
                                     &new_fvec,
                                     &del_fvec};
    return &linked;
}

#else

namespace {

// The pointer type comes from the field passed as `into`, since dlsym checks only the name.
// `error` keeps the first missing name; later misses leave it alone.
template <typename Function> bool find(void* handle, const char* name, Function& into, std::string& error) {
    into = reinterpret_cast<Function>(dlsym(handle, name));
    if (into == nullptr && error.empty()) {
        error = std::string("it has no ") + name;
    }
    return into != nullptr;
}

} // namespace

std::unique_ptr<AubioLibrary> AubioLibrary::open(const std::string& soname, std::string& error) {
    // Kept open for the rest of the run: its functions are called from any
    // charting thread, and FFTW's plans live in it.
    void* handle = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        error = why != nullptr ? why : soname + " cannot be opened";
        return nullptr;
    }
    auto lib = std::make_unique<AubioLibrary>();
    std::string missing;
    bool all = find(handle, "new_aubio_onset", lib->newOnset, missing);
    // find() stands left of && so that it still runs after an earlier miss.
    all = find(handle, "del_aubio_onset", lib->delOnset, missing) && all;
    all = find(handle, "aubio_onset_set_minioi_ms", lib->onsetSetMinioiMs, missing) && all;
    all = find(handle, "aubio_onset_do", lib->onsetDo, missing) && all;
    all = find(handle, "aubio_onset_get_last_s", lib->onsetGetLastS, missing) && all;
    all = find(handle, "aubio_onset_get_descriptor", lib->onsetGetDescriptor, missing) && all;
    all = find(handle, "new_aubio_tempo", lib->newTempo, missing) && all;
    all = find(handle, "del_aubio_tempo", lib->delTempo, missing) && all;
    all = find(handle, "aubio_tempo_do", lib->tempoDo, missing) && all;
    all = find(handle, "aubio_tempo_get_last_s", lib->tempoGetLastS, missing) && all;
    all = find(handle, "new_fvec", lib->newFvec, missing) && all;
    all = find(handle, "del_fvec", lib->delFvec, missing) && all;
    if (!all) {
        error = soname + ": " + missing;
        // Pointers already found become invalid here, so the partly filled table is discarded with
        // the return.
        dlclose(handle);
        return nullptr;
    }
    return lib;
}

const AubioLibrary* AubioLibrary::shared(std::string& error) {
    static std::once_flag once;
    static std::unique_ptr<AubioLibrary> lib;
    static std::string why;
    // Threads arriving during the first call wait for it to finish. A failed open is kept too and
    // not tried again.
    std::call_once(once, [] { lib = open(TUMBLEPAW_AUBIO_SONAME, why); });
    // Assigned on success as well, which empties whatever the caller's string held.
    error = why;
    return lib.get();
}

#endif

} // namespace tumblepaw
