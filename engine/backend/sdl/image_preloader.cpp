#include "engine/backend/sdl/image_preloader.h"

#include "engine/backend/sdl/gl_texture_store.h"
#include "engine/backend/sdl/image_io.h"
#include "engine/core/startup_times.h"

#include <SDL_image.h>

#include <algorithm>

namespace engine {

int ImagePreloader::defaultWorkers() {
    const int cores = int(std::thread::hardware_concurrency());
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
        if (!entries_.emplace(data.get(), Entry{texture, State::QUEUED, std::nullopt}).second) {
            return;
        }
        queued_.push_back(data.get());
        order_.push_back(data.get());
        if (int(workers_.size()) < std::min(maxWorkers_, int(order_.size()))) {
            workers_.emplace_back([this] { work(); });
        }
    }
    changed_.notify_one();
}

void ImagePreloader::work() {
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
        Entry& done = entries_.at(key);
        done.pixels = std::move(pixels);
        done.state = State::DONE;
        changed_.notify_all();
    }
}

std::optional<Image> ImagePreloader::take(const TextureData& texture) {
    std::unique_lock lock(mutex_);
    auto it = entries_.find(&texture);
    if (it == entries_.end()) {
        return std::nullopt;
    }
    std::erase(queued_, &texture);
    if (it->second.state == State::QUEUED) {
        std::erase(order_, &texture);
        entries_.erase(it);
        return std::nullopt;
    }
    changed_.wait(lock, [&] { return entries_.at(&texture).state == State::DONE; });
    it = entries_.find(&texture);
    std::optional<Image> pixels = std::move(it->second.pixels);
    entries_.erase(it);
    return pixels;
}

std::vector<Texture> ImagePreloader::ready() const {
    std::lock_guard lock(mutex_);
    std::vector<Texture> out;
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
    return entries_.size();
}

} // namespace engine
