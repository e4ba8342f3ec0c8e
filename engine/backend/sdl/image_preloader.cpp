/*
 * Runs a queue of image decodings between its callers and a few worker threads. preload() adds an
 * entry, a worker takes its key from order_, decodes without the lock and stores the pixels, and
 * take() or forget() ends the entry. One mutex guards the containers and the entries' states, and
 * one condition variable serves both idle workers and a waiting take().
 */
#include "engine/backend/sdl/image_preloader.h"

#include "engine/backend/sdl/gl_texture_store.h"
#include "engine/backend/sdl/image_io.h"
#include "engine/core/startup_times.h"

#include <SDL_image.h>

#include <algorithm>

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace engine {

#ifdef __linux__
namespace {

constexpr int WORKER_NICENESS = 10;

} // namespace
#endif

int ImagePreloader::defaultWorkers() {
    const int cores = int(std::thread::hardware_concurrency());
    // hardware_concurrency() may return 0 when the count is unknown; the clamp turns the resulting
    // -1 into 1. Eight cores give 4.
    return std::clamp(cores - 1, 1, 4);
}

ImagePreloader::ImagePreloader(int workers) : maxWorkers_(std::max(1, workers)) {
    // SDL_image starts its PNG decoder on first use without a lock; started
    // here, on the main thread, the workers find it ready.
    IMG_Init(IMG_INIT_PNG);
}

ImagePreloader::~ImagePreloader() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so a worker cannot check the condition, miss the change and then
        // sleep through the wake-up. The lock is released before joining, since workers need it to
        // leave.
        stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& t : workers_) {
        t.join();
    }
}

void ImagePreloader::preload(const Texture& texture) {
    const auto& data = texture.data();
    if (!data || data->placeholder || !data->pixels.empty() || data->filePath.empty() || data->backendData) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        auto [it, added] = entries_.emplace(data.get(), Entry{texture, State::QUEUED, std::nullopt});
        if (!added) {
            // Wanted again while its forgotten decoding runs: it is kept after all.
            if (it->second.forgotten) {
                it->second.forgotten = false;
                // forget() had taken the key out of queued_, so it rejoins at the end. order_ is
                // left alone because a worker already has this file.
                queued_.push_back(data.get());
            }
            return;
        }
        queued_.push_back(data.get());
        order_.push_back(data.get());
        // Threads grow with the backlog: with one worker running, a second starts only once two
        // keys wait in order_.
        if (int(workers_.size()) < std::min(maxWorkers_, int(order_.size()))) {
            workers_.emplace_back([this] { work(); });
        }
    }
    changed_.notify_one();
}

void ImagePreloader::work() {
#ifdef __linux__
    // Below the main thread and the renderer's threads: decoding ahead must
    // never slow the frames on screen, least of all on a busy machine.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), WORKER_NICENESS);
#endif
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return stopping_ || !order_.empty(); });
        if (stopping_) {
            return;
        }
        const TextureData* key = order_.front();
        order_.pop_front();
        Entry& entry = entries_.at(key);
        entry.state = State::DECODING;
        // The entry stays in the map while it decodes: take() waits for it
        // rather than removing it.
        const std::string file = entry.texture.data()->filePath;
        // The path was copied out first, so decoding touches nothing that the lock protects.
        lock.unlock();
        std::optional<Image> pixels;
        {
            StartupTimes::Scope scope("image decoding off the main thread");
            std::string error;
            pixels = loadImageFile(file, error);
            if (pixels) {
                premultiplyAlpha(*pixels);
            }
        }
        lock.lock();
        // The key is still present: while an entry is decoding, take() waits for it and forget()
        // only sets its flag.
        Entry& done = entries_.at(key);
        if (done.forgotten) {
            entries_.erase(key);
            changed_.notify_all();
            continue;
        }
        // A failed decoding also ends as DONE, with no pixels, so take() stops waiting and returns
        // nothing.
        done.pixels = std::move(pixels);
        done.state = State::DONE;
        // Wakes everyone, because a single wake-up could reach an idle worker instead of the
        // take() waiting for this entry.
        changed_.notify_all();
    }
}

std::optional<Image> ImagePreloader::take(const TextureData& texture) {
    std::unique_lock lock(mutex_);
    auto it = entries_.find(&texture);
    if (it == entries_.end() || it->second.forgotten) {
        return std::nullopt;
    }
    std::erase(queued_, &texture);
    if (it->second.state == State::QUEUED) {
        std::erase(order_, &texture);
        entries_.erase(it);
        return std::nullopt;
    }
    changed_.wait(lock, [&] { return entries_.at(&texture).state == State::DONE; });
    // Looked up again, as the wait gave up the lock and insertions meanwhile may have rehashed the
    // map and invalidated the iterator.
    it = entries_.find(&texture);
    std::optional<Image> pixels;
    pixels.swap(it->second.pixels);
    entries_.erase(it);
    return pixels;
}

void ImagePreloader::forget(const TextureData& texture) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(&texture);
    if (it == entries_.end()) {
        return;
    }
    std::erase(queued_, &texture);
    if (it->second.state == State::DECODING) {
        // The worker will look this key up when it finishes, so the entry must stay until then.
        it->second.forgotten = true;
        return;
    }
    std::erase(order_, &texture);
    entries_.erase(it);
}

std::vector<Texture> ImagePreloader::ready() const {
    std::lock_guard lock(mutex_);
    std::vector<Texture> out;
    // Walks queued_ because the map has no order. Textures whose decoding failed are listed too.
    for (const TextureData* key : queued_) {
        const Entry& entry = entries_.at(key);
        if (entry.state == State::DONE) {
            out.push_back(entry.texture);
        }
    }
    return out;
}

size_t ImagePreloader::pending() const {
    std::lock_guard lock(mutex_);
    // Includes forgotten entries whose decoding has not finished.
    return entries_.size();
}

} // namespace engine
