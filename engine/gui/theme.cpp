/*
 * Turns theme JSON into tables of colours, style boxes, icons and constants, and answers lookups
 * in them under one flat "Kind/name" string. `load` reads a file, hands its text to `parse` and
 * caches the outcome by path, while `builtin` makes a fixed set of looks in code. A bad entry
 * costs only that entry, but text that is not a theme object gives nullptr from `parse`, which
 * `load` replaces with a default-constructed theme. A lookup that finds nothing says so with
 * nullopt or nullptr and leaves any further search to the caller.
 */
#include "engine/gui/theme.h"

#include "engine/core/json_reader.h"
#include "engine/core/log.h"
#include "engine/core/variant.h"
#include "engine/gui/style_box.h"
#include "engine/servers/servers.h"

namespace engine {

namespace {

// Gives "Button/hover" for ("Button", "hover"). The keys read from files and those written out in
// `builtin` must have this same form, or lookups miss them without any message.
std::string key(std::string_view kind, std::string_view name) {
    std::string k;
    k.reserve(kind.size() + 1 + name.size());
    k.append(kind).append("/").append(name);
    return k;
}

template <class Map> auto find(const Map& map, std::string_view kind, std::string_view name) {
    return map.find(key(kind, name));
}

// "Kind/name": a kind and a name, both not empty.
bool validKey(const std::string& k) {
    // Only the first slash counts, so "Button/normal" and "a/b/c" pass, while "Button", "/normal"
    // and "Button/" fail.
    size_t slash = k.find('/');
    return slash != std::string::npos && slash > 0 && slash + 1 < k.size();
}

// Built on first use. `std::less<>` lets `load` search with a string_view without making a string
// first.
std::map<std::string, std::shared_ptr<const Theme>, std::less<>>& themeCache() {
    static std::map<std::string, std::shared_ptr<const Theme>, std::less<>> cache;
    return cache;
}

// One data object serves the default fonts of all themes, whatever their size.
std::shared_ptr<const FontData> fallbackFontData() {
    // No file: the backend draws with its own fallback face.
    static const auto data = std::make_shared<const FontData>("", 0, "");
    return data;
}

} // namespace

std::optional<Color> Theme::color(std::string_view kind, std::string_view name) const {
    auto it = find(colors, kind, name);
    return it == colors.end() ? std::nullopt : std::optional<Color>(it->second);
}

// nullptr means there is no entry, which is not the same as an entry holding an EMPTY box: that
// one is found, and draws nothing.
std::shared_ptr<const StyleBox> Theme::stylebox(std::string_view kind, std::string_view name) const {
    auto it = find(styleboxes, kind, name);
    return it == styleboxes.end() ? nullptr : it->second;
}

std::optional<Texture> Theme::icon(std::string_view kind, std::string_view name) const {
    auto it = find(icons, kind, name);
    return it == icons.end() ? std::nullopt : std::optional<Texture>(it->second);
}

// The optional keeps a stored 0, such as CheckBox/check_vadjust in `builtin`, apart from a
// constant that is not there.
std::optional<double> Theme::constant(std::string_view kind, std::string_view name) const {
    auto it = find(constants, kind, name);
    return it == constants.end() ? std::nullopt : std::optional<double>(it->second);
}

std::shared_ptr<const Font> Theme::font(std::string_view kind, std::string_view name) const {
    auto it = find(fonts, kind, name);
    return it == fonts.end() ? nullptr : it->second;
}

// Made on first use and again once `defaultFontSize` differs from the kept font's size. A new
// object is made rather than the old one changed, so fonts already handed out keep their size.
std::shared_ptr<const Font> Theme::defaultFont() const {
    if (!defaultFont_ || defaultFont_->size != defaultFontSize) {
        auto f = std::make_shared<Font>();
        f->data = fallbackFontData();
        f->size = defaultFontSize;
        f->useFilter = true;
        defaultFont_ = std::move(f);
    }
    return defaultFont_;
}

// nullptr means the text is no theme at all. A theme returned with text in `error` is usable, but
// something in it was skipped; `load` relies on this difference to choose its log line.
std::shared_ptr<Theme> Theme::parse(std::string_view text, std::string* error) {
    // Keeps the first reason only, since later calls find `error` filled. The caller must
    // therefore pass an empty string, or nothing is recorded.
    auto note = [&](std::string why) {
        if (error != nullptr && error->empty()) {
            *error = std::move(why);
        }
    };
    JsonReader::Result read = JsonReader::parse(text);
    if (!read.ok()) {
        note("it " + read.error);
        return nullptr;
    }
    const Variant& json = read.value;
    if (!json.is_object()) {
        note("it is not a JSON object");
        return nullptr;
    }
    if (json.value("type", "") != "theme") {
        note("its \"type\" is not \"theme\"");
        return nullptr;
    }
    auto theme = std::make_shared<Theme>();
    if (auto it = json.find("default_font_size"); it != json.end()) {
        if (it->is_number() && it->get<double>() > 0) {
            theme->defaultFontSize = it->get<int>();
        } else {
            note("\"default_font_size\" is not a positive number");
        }
    }
    // An absent section is normal and gives nullptr silently; one of the wrong kind is noted as
    // well. The pointer leads into `read.value`, so it must not outlive this call.
    auto section = [&](const char* name) -> const Variant* {
        auto it = json.find(name);
        if (it == json.end()) {
            return nullptr;
        }
        if (!it->is_object()) {
            note(std::string("\"") + name + "\" is not an object");
            return nullptr;
        }
        return &*it;
    };
    if (const Variant* s = section("colors")) {
        for (const auto& [k, v] : s->items()) {
            std::optional<Color> c = v.is_string() ? Color::parseHtml(v.get<std::string>()) : std::nullopt;
            if (!validKey(k) || !c) {
                note("bad colour \"" + k + "\"");
                continue;
            }
            theme->colors[k] = *c;
        }
    }
    if (const Variant* s = section("styleboxes")) {
        for (const auto& [k, v] : s->items()) {
            std::string why;
            // With a bad key the box is not read at all, so `why` stays empty and the note carries
            // just the key.
            auto box = validKey(k) ? StyleBox::fromJson(v, &why) : nullptr;
            if (!box) {
                note("bad style box \"" + k + "\"" + (why.empty() ? "" : ": " + why));
                continue;
            }
            theme->styleboxes[k] = std::move(box);
        }
    }
    if (const Variant* s = section("icons")) {
        for (const auto& [k, v] : s->items()) {
            if (!validKey(k) || !v.is_string()) {
                note("bad icon \"" + k + "\"");
                continue;
            }
            // The image is requested while the theme is being parsed, and whatever the cache
            // returns is stored; no note is made about the image itself.
            theme->icons[k] = TextureCache::instance().load(v.get<std::string>());
        }
    }
    if (const Variant* s = section("constants")) {
        for (const auto& [k, v] : s->items()) {
            if (!validKey(k) || !v.is_number()) {
                note("bad constant \"" + k + "\"");
                continue;
            }
            theme->constants[k] = v.get<double>();
        }
    }
    return theme;
}

// Never returns nullptr. Failures are cached like successes, so a missing or broken file is read
// and logged once, until `clearCache`.
std::shared_ptr<const Theme> Theme::load(std::string_view path) {
    auto& cache = themeCache();
    if (auto it = cache.find(path); it != cache.end()) {
        return it->second;
    }
    std::shared_ptr<const Theme> result;
    std::optional<std::string> text = servers().storage.readDataFile(path);
    if (!text) {
        logError("gui: theme " + std::string(path) + " is missing, using the default looks");
    } else {
        std::string error;
        result = parse(*text, &error);
        if (!result) {
            logError("gui: theme " + std::string(path) + " does not parse (" + error +
                     "), using the default looks");
        } else if (!error.empty()) {
            // Names just the first skipped item, even if there were several, because `parse` keeps
            // one reason.
            logError("gui: theme " + std::string(path) + ": skipped " + error);
        }
    }
    if (!result) {
        result = std::make_shared<Theme>();
    }
    cache.emplace(std::string(path), result);
    return result;
}

// Themes still held elsewhere stay alive and unchanged through their shared pointers; only later
// loads read the files again. Style files are dropped too, and `builtin` is not affected.
void Theme::clearCache() {
    themeCache().clear();
    StyleBox::clearCache();
}

// Built on the first call and kept until the program ends, so the reference can be held on to.
const Theme& Theme::builtin() {
    static const Theme theme = [] {
        Theme t;
        t.defaultFontSize = 32;
        const Color text{0.94f, 0.94f, 0.94f, 1};
        const Color face{0.22f, 0.22f, 0.26f, 1};
        // A flat box with rounded corners whose content keeps `margins`
        // (left, top, right, bottom) clear of its edges.
        auto padded = [](Color bg, float radius, std::array<float, 4> margins) {
            // Set explicitly because a flat box without content margins falls back to its border
            // width, which is 0 here.
            auto b = StyleBox::flat(bg, radius);
            b->contentMargin = margins;
            return b;
        };
        // The sides get twice the margin of top and bottom: 12 gives {24, 12, 24, 12}, hence a
        // minimum size of 48x24.
        auto box = [&padded](Color bg, float margin) {
            return padded(bg, 8, {margin * 2, margin, margin * 2, margin});
        };
        // Only Button: a check box or selector takes a theme's Button items
        // when the theme has none of its own kind.
        for (const char* kind : {"Button"}) {
            std::string k = kind;
            t.styleboxes[k + "/normal"] = box(face, 12);
            t.styleboxes[k + "/hover"] = box({0.30f, 0.30f, 0.35f, 1}, 12);
            t.styleboxes[k + "/pressed"] = box({0.14f, 0.14f, 0.17f, 1}, 12);
            // Repeats the numbers of `face` at half opacity, so a change to one needs the same
            // change in the other.
            t.styleboxes[k + "/disabled"] = box({0.22f, 0.22f, 0.26f, 0.5f}, 12);
            // The fill is fully transparent, so just the border 2 wide shows. Its radius of 8
            // matches the boxes from `box`, which keeps the corners in line.
            auto focus = StyleBox::flat({0, 0, 0, 0}, 8, 2, {0.8f, 0.8f, 1, 0.8f});
            t.styleboxes[k + "/focus"] = focus;
            t.colors[k + "/font_color"] = text;
            t.colors[k + "/font_color_hover"] = {1, 1, 1, 1};
            t.colors[k + "/font_color_pressed"] = {0.8f, 0.8f, 0.8f, 1};
            t.colors[k + "/font_color_focus"] = text;
            t.colors[k + "/font_color_disabled"] = {0.9f, 0.9f, 0.9f, 0.4f};
        }
        // These look redundant but are needed: without entries of its own, a check box would take
        // the Button boxes above and get a button's face.
        t.styleboxes["CheckBox/normal"] = StyleBox::empty();
        t.styleboxes["CheckBox/hover"] = StyleBox::empty();
        t.styleboxes["CheckBox/pressed"] = StyleBox::empty();
        t.styleboxes["CheckBox/disabled"] = StyleBox::empty();
        t.colors["Label/font_color"] = text;
        t.colors["RichTextLabel/default_color"] = text;
        t.colors["RichTextLabel/link_color"] = {0.55f, 0.75f, 1, 1};
        t.colors["PopupMenu/font_color"] = text;
        t.colors["PopupMenu/font_color_hover"] = {1, 1, 1, 1};
        t.styleboxes["PopupMenu/panel"] = box({0.16f, 0.16f, 0.19f, 1}, 8);
        t.styleboxes["PopupMenu/hover"] = box({0.32f, 0.32f, 0.40f, 1}, 8);
        t.styleboxes["Panel/panel"] = StyleBox::flat({0.18f, 0.18f, 0.21f, 1}, 6);
        // Margins at top and bottom only: the box asks for a height of 16 and no width.
        t.styleboxes["HSlider/slider"] = padded({0.15f, 0.15f, 0.18f, 1}, 6, {0, 8, 0, 8});
        t.styleboxes["HSlider/grabber_area"] = padded({0.45f, 0.45f, 0.60f, 1}, 6, {0, 8, 0, 8});
        t.styleboxes["ScrollContainer/bg"] = StyleBox::empty();
        // Margins of 6 all round make the smallest box 12x12, where a radius of 6 is exactly half
        // the side and gives a full circle.
        t.styleboxes["VScrollBar/scroll"] = padded({0, 0, 0, 0.25f}, 6, {6, 6, 6, 6});
        t.styleboxes["VScrollBar/grabber"] = padded({0.6f, 0.6f, 0.7f, 1}, 6, {6, 6, 6, 6});
        t.styleboxes["HSeparator/separator"] = StyleBox::line({0.6f, 0.6f, 0.6f, 1}, 2);
        t.constants["HSeparator/separation"] = 8;
        t.constants["VBoxContainer/separation"] = 8;
        t.constants["OptionButton/arrow_margin"] = 16;
        t.constants["CheckBox/check_vadjust"] = 0;
        t.constants["Button/hseparation"] = 8;
        return t;
    }();
    return theme;
}

} // namespace engine
