/*
 * Fills the table entry by entry in list order and stops at the first name the lookup cannot find,
 * leaving the later entries untouched.
 */
#include "engine/backend/sdl/gl_functions.h"

#include <SDL.h>

namespace engine {

bool GlFunctions::load(std::string& missing) {
// Stringising the entry's name completes the prefix, so Viewport is looked up as glViewport.
#define TUMBLEPAW_GL_LOAD(ret, fn, params)                                                                   \
    fn = reinterpret_cast<ret(APIENTRY*) params>(SDL_GL_GetProcAddress("gl" #fn));                           \
    if (fn == nullptr) {                                                                                     \
        missing = "gl" #fn;                                                                                  \
        return false;                                                                                        \
    }
    TUMBLEPAW_GL_FUNCTIONS(TUMBLEPAW_GL_LOAD)
#undef TUMBLEPAW_GL_LOAD
    return true;
}

} // namespace engine
