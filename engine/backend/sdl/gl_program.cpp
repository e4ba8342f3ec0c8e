/*
 * Compiles the two stages one after the other, then links them. Zero stands for failure at each
 * step, and a failing path deletes the objects made so far, so the caller owns only a program that
 * linked.
 */
#include "engine/backend/sdl/gl_program.h"

namespace engine {

namespace {

GLuint compile(const GlFunctions& gl, GLenum type, const std::string& source, std::string& error) {
    GLuint s = gl.CreateShader(type);
    const char* text = source.c_str();
    gl.ShaderSource(s, 1, &text, nullptr);
    gl.CompileShader(s);
    GLint ok = 0;
    gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        // Zero-filled, so the text ends properly even if the driver writes nothing; a longer log
        // is cut to 1023 characters.
        char log[1024] = {};
        gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader: ") + log;
        gl.DeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

GLuint linkProgram(const GlFunctions& gl, const std::string& header, const char* vertex, const char* fragment,
                   std::string& error) {
    GLuint vs = compile(gl, GL_VERTEX_SHADER, header + vertex, error);
    // Skipped after a vertex failure, so `fs == 0` covers both cases.
    GLuint fs = vs != 0 ? compile(gl, GL_FRAGMENT_SHADER, header + fragment, error) : 0;
    if (fs == 0) {
        if (vs != 0) {
            gl.DeleteShader(vs);
        }
        return 0;
    }
    GLuint p = gl.CreateProgram();
    gl.AttachShader(p, vs);
    gl.AttachShader(p, fs);
    gl.LinkProgram(p);
    // Attached shaders are only marked here; GL frees them along with the program.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        gl.GetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shader link: ") + log;
        gl.DeleteProgram(p);
        return 0;
    }
    return p;
}

std::string shaderHeader(GlWindow::Api api) {
    // GLSL wants `#version` first, so any defines must follow this header.
    return api == GlWindow::Api::GL_CORE_33 ? "#version 330 core\n"
                                            : "#version 300 es\nprecision highp float;\n";
}

} // namespace engine
