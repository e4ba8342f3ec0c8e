#pragma once
// ImagePreloader: decodes image files on worker threads ahead of their first
// drawing, so that the first frame of a screen uploads pixels instead of
// decoding PNG files on the main thread (a full-screen background takes tens
// of milliseconds to decode). The pixels come premultiplied by their alpha,
// as the texture store uploads them. The texture store takes an image's
// pixels when it first draws it; the platform uploads the ready ones in the
// idle time after a frame, so a screen built later finds them on the GPU.
// Workers start with the first image queued and end with the preloader,
// which lets the decodings under way finish and drops the queued ones; they
// run at a lower priority than the main thread, so decoding ahead never
// holds up a frame.

#include "engine/scene/canvas.h"
#include "engine/scene/texture.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace engine {

class ImagePreloader {
public:
    // At most `workers` decodings at a time (at least one).
    explicit ImagePreloader(int workers = defaultWorkers());
    ~ImagePreloader();
    ImagePreloader(const ImagePreloader&) = delete;
    ImagePreloader& operator=(const ImagePreloader&) = delete;

    // One fewer than the machine's cores, for the main thread, and no more
    // than four.
    static int defaultWorkers();

    // Queues the decoding of the texture's file; nothing for a texture made
    // from pixels, a placeholder, or one queued before.
    void preload(const Texture& texture);

    // The premultiplied pixels of a queued texture, waiting for its decoding
    // when it is under way. Nothing when it was never queued, was taken
    // before, or could not be decoded (the caller then decodes it itself and
    // reports why); a texture still waiting in the queue leaves it, for the
    // caller to decode at once rather than wait behind the others.
    std::optional<Image> take(const TextureData& texture);

    // Drops the texture's entry: its pixels, or its decoding (a decoding
    // under way finishes and is thrown away), so that memory goes with a
    // texture no longer wanted. Nothing when it is not queued.
    void forget(const TextureData& texture);

    // Queued textures whose pixels are ready and not taken, in queue order.
    std::vector<Texture> ready() const;
    // Textures queued and not taken yet, decoded or not.
    size_t pending() const;

private:
    enum class State { QUEUED, DECODING, DONE };
    struct Entry {
        Texture texture;
        State state = State::QUEUED;
        std::optional<Image> pixels;
        // Forgotten while it decoded: its worker drops it when done.
        bool forgotten = false;
    };

    void work();

    const int maxWorkers_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    std::unordered_map<const TextureData*, Entry> entries_;
    // Every entry, in the order queued; and those no worker has started.
    std::vector<const TextureData*> queued_;
    std::deque<const TextureData*> order_;
    std::vector<std::thread> workers_;
};

} // namespace engine
