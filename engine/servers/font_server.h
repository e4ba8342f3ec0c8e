#pragma once
// The cache of font files: each (path, face) is read once and shared.

#include "engine/servers/font_data.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class FontServer {
public:
    // `path` is under the packaged data folder, or absolute for a system font.
    std::shared_ptr<const FontData> load(std::string_view path, int faceIndex = 0);
    std::size_t cachedCount() const { return cache_.size(); }

private:
    std::map<std::pair<std::string, int>, std::shared_ptr<const FontData>> cache_;
};

} // namespace engine
