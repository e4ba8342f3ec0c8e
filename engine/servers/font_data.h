#pragma once
// The bytes of a font file, read once from the packaged data and shared by
// every font made from it (every size, outline and spacing). The backend
// opens its faces from these bytes; `faceIndex` picks a face of a
// collection (.ttc).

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

    FontData(std::string path, int faceIndex, std::string bytes)
        : path_(std::move(path)), faceIndex_(faceIndex), bytes_(std::move(bytes)) {}

    const std::string& path() const { return path_; }
    int faceIndex() const { return faceIndex_; }
    const std::string& bytes() const { return bytes_; }
    bool isValid() const { return !bytes_.empty(); }

private:
    std::string path_;
    int faceIndex_ = 0;
    std::string bytes_;
};

} // namespace engine
