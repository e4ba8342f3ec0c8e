#pragma once
// FontData: one face of a font file, as every font made from it (every
// size, outline and spacing) refers to it. The file's bytes (FontFile) are
// shared: two faces of one collection (.ttc), or two packaged names of the
// same file, read one copy. The backend opens its faces from these bytes;
// `faceIndex` picks a face of a collection.

#include "engine/servers/font_file.h"
#include "engine/servers/font_metrics.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class FontData {
public:
    // Shared through the font server's cache: loading the same path and face
    // twice gives the same object. A missing file logs one diagnostic line
    // and gives an empty FontData (text then measures and draws with the
    // backend's fallback), never nullptr.
    static std::shared_ptr<const FontData> load(std::string_view path, int faceIndex = 0);

    FontData(std::string path, int faceIndex, std::shared_ptr<const FontFile> file)
        : path_(std::move(path)), faceIndex_(faceIndex), file_(std::move(file)),
          metrics_(FontMetrics::read(bytes(), faceIndex_)) {}
    // Bytes already in memory; empty bytes make an invalid FontData.
    FontData(std::string path, int faceIndex, std::string bytes)
        : FontData(std::move(path), faceIndex,
                   bytes.empty() ? nullptr : FontFile::fromBytes(std::move(bytes))) {}

    const std::string& path() const { return path_; }
    int faceIndex() const { return faceIndex_; }
    std::string_view bytes() const { return file_ ? file_->bytes() : std::string_view(); }
    // The shared file these bytes are in (nullptr when there are none).
    const FontFile* file() const { return file_.get(); }
    bool isValid() const { return !bytes().empty(); }
    // The face's vertical metrics (not valid when the bytes are no font).
    const FontMetrics& metrics() const { return metrics_; }

private:
    std::string path_;
    int faceIndex_ = 0;
    std::shared_ptr<const FontFile> file_;
    FontMetrics metrics_;
};

} // namespace engine
