/*
 * One macro list drives the whole table: GlFunctions expands it to declare a null function pointer
 * per entry, and load expands the same list to fill those pointers. A function added to the list
 * is therefore declared and loaded without further edits, but it also becomes a requirement,
 * because load fails when a single entry is not found. load has to run with the GL context current
 * and before the first call through a member. Members are named without the gl prefix, which the
 * loader puts back for the lookup.
 */
#pragma once
// GlFunctions: the OpenGL 3.3 core (or OpenGL ES 3.0) entry points the
// renderer uses, loaded at run time through SDL_GL_GetProcAddress so that
// nothing links against a particular GL library. One table per context.

#include <GL/glcorearb.h>

#include <string>

namespace engine {

// X-macro list: return type, name, parameters.
#define TUMBLEPAW_GL_FUNCTIONS(X)                                                                            \
    X(const GLubyte*, GetString, (GLenum name))                                                              \
    X(GLenum, GetError, (void))                                                                              \
    X(void, Viewport, (GLint x, GLint y, GLsizei w, GLsizei h))                                              \
    X(void, ClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a))                                        \
    X(void, Clear, (GLbitfield mask))                                                                        \
    X(void, Enable, (GLenum cap))                                                                            \
    X(void, Disable, (GLenum cap))                                                                           \
    X(void, BlendFunc, (GLenum s, GLenum d))                                                                 \
    X(void, Scissor, (GLint x, GLint y, GLsizei w, GLsizei h))                                               \
    X(void, GenTextures, (GLsizei n, GLuint * t))                                                            \
    X(void, DeleteTextures, (GLsizei n, const GLuint* t))                                                    \
    X(void, BindTexture, (GLenum target, GLuint t))                                                          \
    X(void, TexImage2D,                                                                                      \
      (GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border, GLenum format,        \
       GLenum type, const void* pixels))                                                                     \
    X(void, TexSubImage2D,                                                                                   \
      (GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type,       \
       const void* pixels))                                                                                  \
    X(void, TexParameteri, (GLenum target, GLenum pname, GLint param))                                       \
    X(void, PixelStorei, (GLenum pname, GLint param))                                                        \
    X(void, ActiveTexture, (GLenum unit))                                                                    \
    X(void, GenBuffers, (GLsizei n, GLuint * b))                                                             \
    X(void, DeleteBuffers, (GLsizei n, const GLuint* b))                                                     \
    X(void, BindBuffer, (GLenum target, GLuint b))                                                           \
    X(void, BufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage))                    \
    X(void, BufferSubData, (GLenum target, GLintptr offset, GLsizeiptr size, const void* data))              \
    X(void, GenVertexArrays, (GLsizei n, GLuint * a))                                                        \
    X(void, DeleteVertexArrays, (GLsizei n, const GLuint* a))                                                \
    X(void, BindVertexArray, (GLuint a))                                                                     \
    X(void, EnableVertexAttribArray, (GLuint index))                                                         \
    X(void, VertexAttribPointer,                                                                             \
      (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void* pointer))    \
    X(GLuint, CreateShader, (GLenum type))                                                                   \
    X(void, ShaderSource, (GLuint s, GLsizei count, const GLchar* const* text, const GLint* length))         \
    X(void, CompileShader, (GLuint s))                                                                       \
    X(void, GetShaderiv, (GLuint s, GLenum pname, GLint * out))                                              \
    X(void, GetShaderInfoLog, (GLuint s, GLsizei size, GLsizei * length, GLchar * log))                      \
    X(GLuint, CreateProgram, (void))                                                                         \
    X(void, AttachShader, (GLuint p, GLuint s))                                                              \
    X(void, BindAttribLocation, (GLuint p, GLuint index, const GLchar* name))                                \
    X(void, LinkProgram, (GLuint p))                                                                         \
    X(void, GetProgramiv, (GLuint p, GLenum pname, GLint * out))                                             \
    X(void, GetProgramInfoLog, (GLuint p, GLsizei size, GLsizei * length, GLchar * log))                     \
    X(void, DeleteShader, (GLuint s))                                                                        \
    X(void, DeleteProgram, (GLuint p))                                                                       \
    X(void, UseProgram, (GLuint p))                                                                          \
    X(GLint, GetUniformLocation, (GLuint p, const GLchar* name))                                             \
    X(void, Uniform1i, (GLint loc, GLint v))                                                                 \
    X(void, Uniform1f, (GLint loc, GLfloat v))                                                               \
    X(void, Uniform2f, (GLint loc, GLfloat a, GLfloat b))                                                    \
    X(void, Uniform3f, (GLint loc, GLfloat a, GLfloat b, GLfloat c))                                         \
    X(void, DrawElements, (GLenum mode, GLsizei count, GLenum type, const void* indices))                    \
    X(void, DrawArrays, (GLenum mode, GLint first, GLsizei count))                                           \
    X(void, GenFramebuffers, (GLsizei n, GLuint * f))                                                        \
    X(void, DeleteFramebuffers, (GLsizei n, const GLuint* f))                                                \
    X(void, BindFramebuffer, (GLenum target, GLuint f))                                                      \
    X(void, FramebufferTexture2D,                                                                            \
      (GLenum target, GLenum attachment, GLenum textarget, GLuint t, GLint level))                           \
    X(GLenum, CheckFramebufferStatus, (GLenum target))                                                       \
    X(void, BlitFramebuffer,                                                                                 \
      (GLint sx0, GLint sy0, GLint sx1, GLint sy1, GLint dx0, GLint dy0, GLint dx1, GLint dy1, GLbitfield m, \
       GLenum filter))                                                                                       \
    X(void, ReadPixels, (GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* pixels))  \
    X(void, GenSamplers, (GLsizei n, GLuint * s))                                                            \
    X(void, DeleteSamplers, (GLsizei n, const GLuint* s))                                                    \
    X(void, BindSampler, (GLuint unit, GLuint s))                                                            \
    X(void, SamplerParameteri, (GLuint s, GLenum pname, GLint param))                                        \
    X(void, Finish, (void))                                                                                  \
    X(void, GetIntegerv, (GLenum pname, GLint * out))

// Holds nothing but function pointers: it does not own the context, keep it alive or make it
// current, so the caller has to see to that before each use. A call such as gl.Clear(mask) goes
// straight through the pointer without a check, which makes calling a member before load has
// succeeded a call through null. After a failed load the table is partly filled: entries ahead of
// the missing one are set, and the rest keep what they held, null in a fresh table. Copying the
// struct copies addresses only, so a copy serves the same context as its source.
struct GlFunctions {
// Turns one entry into one member: X(void, Clear, (GLbitfield mask)) becomes void(APIENTRY*
// Clear)(GLbitfield mask) = nullptr. The list wraps each parameter list in its own parentheses so
// that its commas do not split it into further macro arguments, and those parentheses then serve
// as the ones of the pointer type. APIENTRY carries GL's calling convention, which differs from
// the default on 32-bit Windows; the cast in load uses it too, and the two must agree. The
// semicolon belongs in this macro because the list puts nothing between its entries.
#define TUMBLEPAW_GL_MEMBER(ret, name, params) ret(APIENTRY* name) params = nullptr;
    // List order is both member order and lookup order: if CreateShader were missing, everything
    // up to VertexAttribPointer would be set and the rest not. Calls go by name, so reordering
    // changes nothing else, and a name listed twice fails to compile as a duplicate member. Types
    // need more care: load casts a bare address to the listed signature, so a wrong parameter or
    // return type still compiles and only misbehaves when called. The member macro is undefined
    // right after use, while the list macro has to stay defined for the source file that
    // implements load.
    TUMBLEPAW_GL_FUNCTIONS(TUMBLEPAW_GL_MEMBER)
#undef TUMBLEPAW_GL_MEMBER

    // Loads every entry point of the current context. On failure returns
    // false and names the first missing function in `missing`.
    bool load(std::string& missing);
};

} // namespace engine
