#pragma once
// FrameTimeReport (--frame-times): collects the wall time between frames
// and, in a window, what the renderer spent drawing and presenting each one,
// with the draw calls and the overdraw of each drawn frame (headless: every
// frame is drawn offscreen for it), and prints their median and 99th
// percentile on standard error once, when the run ends. A diagnostic of the
// program, so it reads the wall clock, not the tree's.

#include "engine/backend/sdl/gl_render_driver.h"
#include "engine/core/node.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace tumblepaw {

class FrameTimeReport : public engine::Node {
public:
    FrameTimeReport() : engine::Node("FrameTimeReport") {}
    // A report not printed yet is printed at exit.
    ~FrameTimeReport() override;

    // The one line of figures, printed once: the main loop prints it when
    // the run ends, since in the browser the program never exits.
    void print();
    // The report under the tree's root, if --frame-times asked for one.
    static FrameTimeReport* in(engine::SceneTree& tree);

    void process(double delta) override;

private:
    void noteDrawing(const engine::GlRenderDriver::Stats& stats);

    std::optional<std::chrono::steady_clock::time_point> last_;
    long frames_ = 0;
    bool printed_ = false;
    std::vector<double> intervals_;
    std::vector<double> drawing_;
    std::vector<double> drawCalls_;
    std::vector<double> overdraw_;
};

} // namespace tumblepaw
