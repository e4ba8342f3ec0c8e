#include "program/screenshots.h"

#include "engine/core/log.h"
#include "engine/scene/canvas.h"
#include "engine/scene/scene_tree.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace tumblepaw {

namespace {

uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    }
    return ~crc;
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
    put32(out, static_cast<uint32_t>(body.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    put32(out, crc32(out.data() + start, out.size() - start));
}

} // namespace

std::vector<uint8_t> encodePng(const engine::Image& image) {
    std::vector<uint8_t> raw;
    size_t row = static_cast<size_t>(image.width) * 4;
    raw.reserve((row + 1) * image.height);
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0); // no filter
        raw.insert(raw.end(), image.rgba.begin() + y * row, image.rgba.begin() + (y + 1) * row);
    }
    std::vector<uint8_t> z{0x78, 0x01};
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        size_t len = std::min<size_t>(65535, raw.size() - at);
        bool last = at + len >= raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<uint8_t>(len));
        z.push_back(static_cast<uint8_t>(len >> 8));
        z.push_back(static_cast<uint8_t>(~len));
        z.push_back(static_cast<uint8_t>(~len >> 8));
        z.insert(z.end(), raw.begin() + at, raw.begin() + at + len);
        if (raw.empty()) {
            break;
        }
    }
    put32(z, b << 16 | a);

    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> ihdr;
    put32(ihdr, static_cast<uint32_t>(image.width));
    put32(ihdr, static_cast<uint32_t>(image.height));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    return out;
}

bool writePng(const std::string& path, const engine::Image& image) {
    std::vector<uint8_t> bytes = encodePng(image);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

void ScreenshotTaker::afterFrame(engine::SceneTree& tree) {
    for (size_t i = 0; i < shots_.size(); ++i) {
        if (done_[i] || failed_[i] || tree.time() + 1e-9 < shots_[i].atSeconds) {
            continue;
        }
        std::optional<engine::Image> picture;
        if (engine::RenderDriver* driver = tree.renderDriver()) {
            picture = driver->readPixels();
        }
        if (!picture) {
            engine::logError("tumblepaw: screenshot " + shots_[i].file +
                             " not taken: this renderer keeps no pixels");
            failed_[i] = true;
        } else if (!writePng(shots_[i].file, *picture)) {
            engine::logError("tumblepaw: screenshot " + shots_[i].file + " could not be written");
            failed_[i] = true;
        } else {
            done_[i] = true;
        }
    }
}

bool ScreenshotTaker::allTaken() const {
    bool all = true;
    for (size_t i = 0; i < shots_.size(); ++i) {
        if (!done_[i]) {
            if (!failed_[i]) {
                engine::logError("tumblepaw: screenshot " + shots_[i].file +
                                 " not taken: the run ended before " + std::to_string(shots_[i].atSeconds) +
                                 " s");
            }
            all = false;
        }
    }
    return all;
}

} // namespace tumblepaw
