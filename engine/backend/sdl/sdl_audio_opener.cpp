/*
 * Runs the blocking open on a worker thread that fills result_ and then raises done_. take() and
 * the destructor both join that thread first, so result_ is not read or destroyed while it is
 * being written.
 */
#include "engine/backend/sdl/sdl_audio_opener.h"

#include <chrono>

namespace engine {

SdlAudioOpener::SdlAudioOpener(const SdlAudioDriver::Options& options)
    : thread_([this, options] {
          const auto start = std::chrono::steady_clock::now();
          result_.driver = SdlAudioDriver::open(options, result_.error, &result_.lines);
          result_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
          // Stored last, with release order: a caller that sees done() return true also sees the
          // finished result_.
          done_.store(true, std::memory_order_release);
      }) {}

SdlAudioOpener::~SdlAudioOpener() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

SdlAudioOpener::Result SdlAudioOpener::take() {
    if (thread_.joinable()) {
        thread_.join();
    }
    return std::move(result_);
}

} // namespace engine
