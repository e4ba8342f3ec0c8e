#include "engine/backend/web/web_worker_call.h"

#include "engine/core/log.h"

#include <emscripten.h>

#include <cstring>

namespace engine {

namespace {

void onMessage(char* data, int size, void* self) {
    static_cast<WebWorkerCall*>(self)->receive(data, size);
}

} // namespace

// Called by the worker's error listener (below).
extern "C" EMSCRIPTEN_KEEPALIVE void tumblepaw_worker_failed(WebWorkerCall* call) {
    call->fail();
}

WebWorkerCall::WebWorkerCall(const std::string& program, const std::string& function, std::string request) {
    worker_ = emscripten_create_worker(program.c_str());
    // The browser copies the request into the worker's message; the call
    // keeps nothing of it. (The messages of a worker that is ended are
    // dropped, so `this` is never called back once it is gone.)
    emscripten_call_worker(worker_, function.c_str(), request.data(), static_cast<int>(request.size()),
                           &onMessage, this);
    // Emscripten does not listen for a worker's errors: without this, a
    // helper that never loads would leave the call waiting for ever.
    // clang-format off
    EM_ASM({
        var info = Browser.workers[$0];
        info.worker.addEventListener("error", function (e) {
            console.warn("worker: " + UTF8ToString($2) + " stopped: " + (e.message || "it did not load"));
            if (Browser.workers[$0] === info) Module["_tumblepaw_worker_failed"]($1);
        });
    }, worker_, this, program.c_str());
    // clang-format on
}

WebWorkerCall::~WebWorkerCall() {
    endWorker();
}

void WebWorkerCall::endWorker() {
    if (worker_ >= 0) {
        emscripten_destroy_worker(worker_);
        worker_ = -1;
    }
}

void WebWorkerCall::fail() {
    if (finished_) {
        return;
    }
    reply_.clear();
    progress_ = 1;
    finished_ = true;
    endWorker();
}

void WebWorkerCall::receive(const char* data, int size) {
    if (finished_ || data == nullptr || size < 1) {
        return;
    }
    if (data[0] == 'P' && size == 1 + static_cast<int>(sizeof(float))) {
        float done = 0;
        std::memcpy(&done, data + 1, sizeof done);
        if (done >= 0 && done <= 1) {
            progress_ = done;
        }
        return;
    }
    if (data[0] == 'R') {
        reply_.assign(data + 1, static_cast<size_t>(size - 1));
    } else {
        logError("worker: an answer of an unknown kind; the call gives nothing");
    }
    progress_ = 1;
    finished_ = true;
    // The worker's work is done: its memory goes back now, not when the
    // game gets round to the reply.
    endWorker();
}

std::string WebWorkerCall::takeReply() {
    return finished_ ? std::move(reply_) : std::string();
}

} // namespace engine
