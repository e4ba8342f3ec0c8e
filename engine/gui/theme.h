#pragma once
// Theme: the looks a control takes by default, by control kind and item name
// ("Button/normal", "Label/font_color"): colours, style boxes, icons,
// constants and fonts. A control uses the theme of its nearest ancestor (or
// its own) that has the item, then the built-in theme.
//
// Theme files live under the data folder (resources/<name>.json):
//   {"type": "theme", "default_font_size": 48,
//    "colors": {"Kind/name": "#rrggbb[aa]"}, "styleboxes": {"Kind/name": {...}},
//    "icons": {"Kind/name": "sprites/...png"}, "constants": {"Kind/name": n}}

#include "engine/core/color.h"
#include "engine/scene/texture.h"
#include "engine/servers/font.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class StyleBox;

class Theme {
public:
    // The size of the theme's default font.
    int defaultFontSize = 32;

    std::map<std::string, Color, std::less<>> colors;
    std::map<std::string, std::shared_ptr<const StyleBox>, std::less<>> styleboxes;
    std::map<std::string, Texture, std::less<>> icons;
    std::map<std::string, double, std::less<>> constants;
    std::map<std::string, std::shared_ptr<const Font>, std::less<>> fonts;

    // Lookups by kind and name; empty when this theme does not have the item.
    std::optional<Color> color(std::string_view kind, std::string_view name) const;
    std::shared_ptr<const StyleBox> stylebox(std::string_view kind, std::string_view name) const;
    std::optional<Texture> icon(std::string_view kind, std::string_view name) const;
    std::optional<double> constant(std::string_view kind, std::string_view name) const;
    std::shared_ptr<const Font> font(std::string_view kind, std::string_view name) const;

    // The font controls of this theme use when no slot names another: the
    // default font data at defaultFontSize (or what setDefaultFont gave).
    std::shared_ptr<const Font> defaultFont() const;
    void setDefaultFont(std::shared_ptr<const Font> font) { defaultFont_ = std::move(font); }

    // Parses a theme file's text; nullptr and a reason in `error` when it is
    // not a theme. Malformed entries are skipped, the first one reported in
    // `error` while the theme is still returned.
    static std::shared_ptr<Theme> parse(std::string_view text, std::string* error);
    // Loads a theme under the data folder, once per path. A missing file or
    // one that does not parse logs one line on standard error and gives an
    // empty theme (controls then use the built-in looks), never nullptr.
    static std::shared_ptr<const Theme> load(std::string_view path);
    // Forgets loaded themes and styles (tests that change the data folder).
    static void clearCache();

    // The engine's own looks, used for whatever no theme gives.
    static const Theme& builtin();

private:
    mutable std::shared_ptr<const Font> defaultFont_;
};

} // namespace engine
