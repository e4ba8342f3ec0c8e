#pragma once
// WebWorkerCall: one request run by a helper program in a worker of the
// page (a second, small wasm module built with emscripten's worker API), so
// the page's own thread, which draws every frame, never waits for it. Each
// call has a worker of its own: it is started for the call and ended with
// it, which also gives the helper's memory back; a call destroyed before it
// finished ends its worker at once (a worker cannot be interrupted inside a
// function, only ended).
//
// The helper answers with provisional messages of 'P' and a float (the
// progress) and a final one of 'R' and the reply.

#include "engine/servers/os_server.h"

#include <string>

namespace engine {

class WebWorkerCall : public BackgroundCall {
public:
    // `program` is the helper's script, relative to the page.
    WebWorkerCall(const std::string& program, const std::string& function, std::string request);
    ~WebWorkerCall() override;
    WebWorkerCall(const WebWorkerCall&) = delete;
    WebWorkerCall& operator=(const WebWorkerCall&) = delete;

    float progress() const override { return progress_; }
    bool finished() const override { return finished_; }
    std::string takeReply() override;

    // One message of the helper (what the browser hands the callback).
    void receive(const char* data, int size);
    // The worker could not run the call: its script did not load, or the
    // helper stopped with an error (out of memory, say).
    void fail();

private:
    void endWorker();

    // Emscripten's number for the worker (numbers start at 0).
    int worker_ = -1;
    float progress_ = 0;
    bool finished_ = false;
    std::string reply_;
};

} // namespace engine
