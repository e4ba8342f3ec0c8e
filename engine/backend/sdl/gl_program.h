#pragma once
// Shader programs from GLSL source: the version line a window's kind of
// context takes, and compiling and linking a vertex and fragment pair.

#include "engine/backend/sdl/gl_functions.h"
#include "engine/backend/sdl/gl_window.h"

#include <string>

namespace engine {

// What goes before a shader's source for the window's context: GLSL 3.30
// core, or 3.00 ES with high precision.
std::string shaderHeader(GlWindow::Api api);

// The linked program of `header` + `vertex` and `header` + `fragment`, or 0
// with the driver's log in `error`.
GLuint linkProgram(const GlFunctions& gl, const std::string& header, const char* vertex, const char* fragment,
                   std::string& error);

} // namespace engine
