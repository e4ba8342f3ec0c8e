// The floor of a window's start-up on this machine: a program that does only
// what no game can skip before its first picture is on screen. It opens the
// game's window and OpenGL context (engine::GlWindow with the game's
// default options, so the two cannot drift apart), links one textured-quad
// shader program, uploads one small texture, draws one quad with it, swaps,
// and prints when each was done, counted from the start of main(), on one
// line of standard error:
//
//   bare window: window A ms; program B ms; first frame on screen at C ms (steps: ...)
//
// where A is the window with its context, B the program's compiling and
// linking, C the time the swap returned, and the steps are those the window
// itself records (the video system, the window, the context) and the rest.
// bench/window_startup_floor.sh runs it side by side with the game.

#include "engine/backend/sdl/gl_functions.h"
#include "engine/backend/sdl/gl_program.h"
#include "engine/backend/sdl/gl_window.h"
#include "engine/backend/sdl/sdl_platform.h"
#include "engine/core/startup_times.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

constexpr const char* VERTEX = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
out vec2 vUv;
void main() {
    gl_Position = vec4(aPos, 0.0, 1.0);
    vUv = aUv;
}
)";

constexpr const char* FRAGMENT = R"(
uniform sampler2D uTexture;
in vec2 vUv;
out vec4 outColor;
void main() {
    outColor = texture(uTexture, vUv);
}
)";

// A 64x64 checkerboard of 8-texel squares, opaque.
std::vector<uint8_t> checkerboard(int side) {
    std::vector<uint8_t> pixels(size_t(side) * size_t(side) * 4);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const bool light = ((x / 8) + (y / 8)) % 2 == 0;
            uint8_t* p = &pixels[(size_t(y) * size_t(side) + size_t(x)) * 4];
            p[0] = light ? 240 : 40;
            p[1] = light ? 200 : 60;
            p[2] = light ? 120 : 90;
            p[3] = 255;
        }
    }
    return pixels;
}

int fail(const std::string& why) {
    std::fprintf(stderr, "bare window: %s\n", why.c_str());
    return 1;
}

} // namespace

int main() {
    const Clock::time_point launch = Clock::now();
    engine::StartupTimes& steps = engine::StartupTimes::instance();
    steps.start(launch);

    // The game's window: its platform's default size, unresized, not full
    // screen, shown, with GlWindow's choice of contexts.
    const engine::SdlPlatform::Options game;
    engine::GlWindow::Options options;
    options.width = game.width;
    options.height = game.height;
    std::string error;
    std::unique_ptr<engine::GlWindow> window = engine::GlWindow::create(options, error);
    if (!window) {
        return fail(error);
    }
    window->makeCurrent();
    const Clock::time_point windowReady = Clock::now();
    const engine::GlFunctions& gl = window->gl();

    GLuint program = 0;
    {
        engine::StartupTimes::Scope scope("program");
        program = engine::linkProgram(gl, engine::shaderHeader(window->api()), VERTEX, FRAGMENT, error);
    }
    if (program == 0) {
        return fail(error);
    }
    const Clock::time_point programReady = Clock::now();

    // The game asks for vsync once its renderer is set up; so does this.
    window->setVsync(true);

    GLuint texture = 0;
    {
        engine::StartupTimes::Scope scope("texture");
        constexpr int SIDE = 64;
        const std::vector<uint8_t> pixels = checkerboard(SIDE);
        gl.GenTextures(1, &texture);
        gl.BindTexture(GL_TEXTURE_2D, texture);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, SIDE, SIDE, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }

    GLuint vertexArray = 0;
    GLuint buffer = 0;
    {
        engine::StartupTimes::Scope scope("first frame");
        // A quad over the middle of the window, as a strip: x, y, u, v.
        const float quad[] = {-0.5f, -0.5f, 0, 1, 0.5f, -0.5f, 1, 1, -0.5f, 0.5f, 0, 0, 0.5f, 0.5f, 1, 0};
        gl.GenVertexArrays(1, &vertexArray);
        gl.BindVertexArray(vertexArray);
        gl.GenBuffers(1, &buffer);
        gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
        gl.BufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
        gl.EnableVertexAttribArray(0);
        gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
        gl.EnableVertexAttribArray(1);
        gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                               reinterpret_cast<const void*>(2 * sizeof(float)));

        int width = 0, height = 0;
        window->drawableSize(width, height);
        gl.Viewport(0, 0, width, height);
        gl.ClearColor(0.1f, 0.1f, 0.15f, 1);
        gl.Clear(GL_COLOR_BUFFER_BIT);
        gl.UseProgram(program);
        gl.ActiveTexture(GL_TEXTURE0);
        gl.BindTexture(GL_TEXTURE_2D, texture);
        gl.Uniform1i(gl.GetUniformLocation(program, "uTexture"), 0);
        gl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        window->swap();
    }
    const Clock::time_point onScreen = Clock::now();
    steps.stop();

    // A fault in the drawing would make the figure that of a frame that was
    // never drawn.
    if (GLenum e = gl.GetError(); e != GL_NO_ERROR) {
        return fail("OpenGL error " + std::to_string(e) + " while drawing the frame");
    }
    std::fprintf(
        stderr,
        "bare window: window %.1f ms; program %.1f ms; first frame on screen at %.1f ms (steps: %s)\n",
        millisecondsBetween(launch, windowReady), millisecondsBetween(windowReady, programReady),
        millisecondsBetween(launch, onScreen), steps.report().c_str());

    gl.DeleteBuffers(1, &buffer);
    gl.DeleteVertexArrays(1, &vertexArray);
    gl.DeleteTextures(1, &texture);
    gl.DeleteProgram(program);
    return 0;
}
