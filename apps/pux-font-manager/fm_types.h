#pragma once
// The records the font manager keeps: a locale with its font file, a size
// preset, a per-locale change applied to every preset, and a generated font
// with its name ("en_US:UI_SM").

#include "engine/core/color.h"
#include "engine/servers/font.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

// One language and the font file all its fonts are made from.
struct FMLocale {
    std::string code;
    std::shared_ptr<const engine::FontData> font;
};

// One size preset; its tag is also the node group that selects it.
struct FMPreset {
    std::string tag;
    int size = 0;
    int outline_size = 0;
    engine::Color outline_color{0, 0, 0, 1};
    // Extra spacing at the top, at the bottom, between characters, for spaces.
    std::array<int, 4> spacing{0, 0, 0, 0};
};

// What one locale changes in every preset: sizes and spacings are added,
// the outline colour replaced when set.
struct FMOverride {
    std::string code;
    int size = 0;
    int outline_size = 0;
    std::optional<engine::Color> outline_color;
    std::array<int, 4> spacing{0, 0, 0, 0};
};

// A generated font of the pool, shared with every control it is pushed to.
struct FMFontResource {
    std::string name;
    std::shared_ptr<const engine::Font> font;
};
