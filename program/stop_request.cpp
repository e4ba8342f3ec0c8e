#include "program/stop_request.h"

#include <csignal>

namespace tumblepaw {

namespace {

volatile std::sig_atomic_t stopAsked = 0;

extern "C" void noteStop(int) {
    stopAsked = 1;
}

} // namespace

void StopRequest::install() {
    struct sigaction action {};
    action.sa_handler = noteStop;
    sigemptyset(&action.sa_mask);
    // A system call the signal interrupts goes on (the frame finishes).
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool StopRequest::requested() {
    return stopAsked != 0;
}

} // namespace tumblepaw
