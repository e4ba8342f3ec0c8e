/*
 * Builds style boxes from code or JSON and draws them as a rounded box, a line, an image in nine
 * parts or nothing. load() looks in a shared cache first; on a miss it reads the file, checks its
 * outer form, passes it to fromJson and stores the outcome, with an empty box in place of a
 * failure. fromJson reads optional fields through small helpers that record the first malformed
 * one in a common error string. In draw() the type picks the shape, and the caller's tint
 * multiplies each colour used.
 */
#include "engine/gui/style_box.h"

#include "engine/core/json_reader.h"
#include "engine/core/log.h"
#include "engine/gui/style_box_rounded.h"
#include "engine/scene/canvas.h"
#include "engine/servers/servers.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {

namespace {

// A missing key and a bad value both give nullopt, but only the bad value writes to error. It does
// so only while error is empty, so the first problem is the one reported.
std::optional<Color> readColor(const Variant& obj, const char* key, std::string* error) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        return std::nullopt;
    }
    std::optional<Color> c = it->is_string() ? Color::parseHtml(it->get<std::string>()) : std::nullopt;
    if (!c && error != nullptr && error->empty()) {
        *error = std::string("bad colour in \"") + key + "\"";
    }
    return c;
}

std::optional<float> readNumber(const Variant& obj, const char* key, std::string* error) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        return std::nullopt;
    }
    // A number in quotes is refused, not converted.
    if (!it->is_number()) {
        if (error != nullptr && error->empty()) {
            *error = std::string("\"") + key + "\" is not a number";
        }
        return std::nullopt;
    }
    return it->get<float>();
}

// The four numbers keep the order of the file and are later indexed by Side, so that order has to
// match the enum.
std::optional<std::array<float, 4>> readMargins(const Variant& obj, const char* key, std::string* error) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        return std::nullopt;
    }
    if (!it->is_array() || it->size() != 4 ||
        !std::all_of(it->begin(), it->end(), [](const Variant& v) { return v.is_number(); })) {
        if (error != nullptr && error->empty()) {
            *error = std::string("\"") + key + "\" is not four numbers";
        }
        return std::nullopt;
    }
    return std::array<float, 4>{(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
                                (*it)[3].get<float>()};
}

// A negative amount shrinks: by -3, a width of 10 becomes 4 and the left edge moves 3 to the
// right. The size can drop below 0, which the caller has to test.
Rect2 grow(Rect2 r, float by) {
    return {{r.position.x - by, r.position.y - by}, {r.size.x + 2 * by, r.size.y + 2 * by}};
}

} // namespace

std::shared_ptr<StyleBox> StyleBox::flat(Color bg, float radius, float border, Color borderCol) {
    auto box = std::make_shared<StyleBox>();
    box->type = Type::FLAT;
    box->bgColor = bg;
    box->cornerRadius = radius;
    box->borderWidth = border;
    box->borderColor = borderCol;
    return box;
}

std::shared_ptr<StyleBox> StyleBox::empty() {
    // The defaults of a new StyleBox serve as the empty box, so changing the default type would
    // also change what load() returns for a failed file.
    return std::make_shared<StyleBox>();
}

std::shared_ptr<StyleBox> StyleBox::line(Color color, float thick) {
    auto box = std::make_shared<StyleBox>();
    box->type = Type::LINE;
    box->lineColor = color;
    box->thickness = thick;
    return box;
}

float StyleBox::contentMarginOf(Side side) const {
    // Margins set explicitly win over those of the type, even when they are 0.
    if (contentMargin) {
        return (*contentMargin)[side];
    }
    switch (type) {
    case Type::FLAT:
        return borderWidth;
    case Type::TEXTURE:
        return margin[side];
    default:
        return 0;
    }
}

Vector2 StyleBox::minimumSize() const {
    return {contentMarginOf(LEFT) + contentMarginOf(RIGHT), contentMarginOf(TOP) + contentMarginOf(BOTTOM)};
}

Rect2 StyleBox::contentRect(Rect2 r) const {
    float l = contentMarginOf(LEFT);
    float t = contentMarginOf(TOP);
    // The size stops at 0 while the position still moves by the full margin: a width of 10 with
    // margins of 8 on both sides gives 0, not -6.
    return {{r.position.x + l, r.position.y + t},
            {std::max(0.0f, r.size.x - l - contentMarginOf(RIGHT)),
             std::max(0.0f, r.size.y - t - contentMarginOf(BOTTOM))}};
}

void StyleBox::draw(Canvas& canvas, Rect2 r, Color tint, const Transform2D& xf) const {
    switch (type) {
    case Type::EMPTY:
        return;
    case Type::FLAT: {
        // Drawn first so that it lies beneath the box. The radius grows by the same amount as the
        // rectangle, which keeps the shadow's corners parallel to the box's.
        if (shadowSize > 0 && shadowColor.a > 0) {
            StyleBoxRounded::fill(canvas, grow(r, shadowSize), cornerRadius + shadowSize, shadowColor * tint,
                                  xf);
        }
        // With no visible border the fill takes the whole rectangle, not the inner one.
        if (borderWidth <= 0 || borderColor.a <= 0) {
            if (bgColor.a > 0) {
                StyleBoxRounded::fill(canvas, r, cornerRadius, bgColor * tint, xf);
            }
            return;
        }
        Rect2 inner = grow(r, -borderWidth);
        // A border at least half as thick as the box leaves no inside, and then only the ring is
        // drawn.
        if (inner.size.x > 0 && inner.size.y > 0 && bgColor.a > 0) {
            // The fill reaches a pixel under the border's inner edge, so that
            // the two soft edges never let what lies beneath show between them.
            float under =
                std::min(borderWidth / 2, 1 / std::max(StyleBoxRounded::pixelScale(canvas, xf), 1e-3f));
            // A radius cannot exceed half the shorter side, and the inner radius must follow the
            // one in effect. Radius 50 on a 40 by 20 box counts as 10; with a border of 4 and a
            // pixel scale of 1, under is 1 and the fill's radius 6 + 1 = 7.
            float outer = std::clamp(cornerRadius, 0.0f, std::min(r.size.x, r.size.y) / 2);
            StyleBoxRounded::fill(canvas, grow(inner, under), std::max(0.0f, outer - borderWidth) + under,
                                  bgColor * tint, xf);
        }
        // Drawn after the fill, so that it covers the strip where the two overlap.
        StyleBoxRounded::ring(canvas, r, cornerRadius, borderWidth, borderColor * tint, xf);
        return;
    }
    case Type::LINE: {
        float y = r.position.y + (r.size.y - thickness) / 2;
        canvas.drawRect({{r.position.x, y}, {r.size.x, thickness}}, lineColor * tint, xf);
        return;
    }
    case Type::TEXTURE: {
        if (!texture) {
            return;
        }
        Color c = modulate * tint;
        float tw = static_cast<float>(texture.width());
        float th = static_cast<float>(texture.height());
        // Margins larger than the box or the image shrink to fit both.
        float l = margin[LEFT], t = margin[TOP], rr = margin[RIGHT], b = margin[BOTTOM];
        // A box 30 wide with side margins of 20 each and an image 64 wide gives 30 / 40 = 0.75, so
        // both margins become 15. The inner max keeps margins of 0 from dividing by zero.
        float sx = std::min({1.0f, r.size.x / std::max(1.0f, l + rr), tw / std::max(1.0f, l + rr)});
        float sy = std::min({1.0f, r.size.y / std::max(1.0f, t + b), th / std::max(1.0f, t + b)});
        l *= sx, rr *= sx, t *= sy, b *= sy;
        // The four edges on each axis cut image and box into three strips. The outer strips have
        // the same size in both, so corners are not stretched; the middle takes up the difference.
        // An image 100 wide with margins of 10 on a box 200 wide stretches 80 pixels over 180.
        const float srcX[4] = {0, l, tw - rr, tw};
        const float srcY[4] = {0, t, th - b, th};
        const float dstX[4] = {r.position.x, r.position.x + l, r.position.x + r.size.x - rr,
                               r.position.x + r.size.x};
        const float dstY[4] = {r.position.y, r.position.y + t, r.position.y + r.size.y - b,
                               r.position.y + r.size.y};
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                Rect2 dst{{dstX[col], dstY[row]}, {dstX[col + 1] - dstX[col], dstY[row + 1] - dstY[row]}};
                Rect2 src{{srcX[col], srcY[row]}, {srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row]}};
                // Strips without any size are left out, such as the middle one when the margins
                // fill the box.
                if (dst.size.x > 0 && dst.size.y > 0 && src.size.x > 0 && src.size.y > 0) {
                    canvas.drawTexture(texture, dst, src, c, xf);
                }
            }
        }
        return;
    }
    }
}

std::shared_ptr<StyleBox> StyleBox::fromJson(const Variant& json, std::string* error,
                                             std::string_view typeKey) {
    // Problems with single fields collect here and are looked at once at the end; error itself is
    // written only when nullptr is returned.
    std::string err;
    auto fail = [&](std::string why) -> std::shared_ptr<StyleBox> {
        if (error != nullptr) {
            *error = std::move(why);
        }
        return nullptr;
    };
    if (!json.is_object()) {
        return fail("a style box is not an object");
    }
    // The caller names the key because in a style file "type" already holds "stylebox", and the
    // shape is under "stylebox_type".
    auto typeIt = json.find(std::string(typeKey));
    if (typeIt == json.end() || !typeIt->is_string()) {
        return fail("a style box has no \"" + std::string(typeKey) + "\"");
    }
    const std::string kind = typeIt->get<std::string>();
    auto box = std::make_shared<StyleBox>();
    if (kind == "flat") {
        box->type = Type::FLAT;
        // value_or keeps the default for a missing key. A malformed one also gets it for the
        // moment, but err then rejects the box below.
        box->bgColor = readColor(json, "bg_color", &err).value_or(box->bgColor);
        box->borderColor = readColor(json, "border_color", &err).value_or(box->borderColor);
        box->borderWidth = readNumber(json, "border_width", &err).value_or(0);
        box->cornerRadius = readNumber(json, "corner_radius", &err).value_or(0);
        box->shadowColor = readColor(json, "shadow_color", &err).value_or(box->shadowColor);
        box->shadowSize = readNumber(json, "shadow_size", &err).value_or(0);
        box->contentMargin = readMargins(json, "content_margin", &err);
    } else if (kind == "texture") {
        box->type = Type::TEXTURE;
        auto tex = json.find("texture");
        if (tex == json.end() || !tex->is_string()) {
            return fail("a texture style box has no \"texture\"");
        }
        // The result is not checked here; draw() skips a box whose texture is empty.
        box->texture = TextureCache::instance().load(tex->get<std::string>());
        box->margin = readMargins(json, "margin", &err).value_or(box->margin);
        box->modulate = readColor(json, "modulate", &err).value_or(box->modulate);
        box->contentMargin = readMargins(json, "content_margin", &err);
    } else if (kind == "line") {
        box->type = Type::LINE;
        box->lineColor = readColor(json, "color", &err).value_or(box->lineColor);
        box->thickness = readNumber(json, "thickness", &err).value_or(1);
    } else if (kind == "empty") {
        box->type = Type::EMPTY;
    } else {
        return fail("unknown style box type \"" + kind + "\"");
    }
    // One malformed field rejects the whole box, even if the others were read well.
    if (!err.empty()) {
        return fail(err);
    }
    return box;
}

namespace {
std::map<std::string, std::shared_ptr<const StyleBox>, std::less<>>& styleCache() {
    // Created on the first call and shared by load() and clearCache(). The less<> comparison lets
    // find() take a string_view without building a string.
    static std::map<std::string, std::shared_ptr<const StyleBox>, std::less<>> cache;
    return cache;
}
} // namespace

void StyleBox::clearCache() {
    // Boxes already handed out live on through their shared pointers; the next load() of a path
    // reads its file again.
    styleCache().clear();
}

std::shared_ptr<const StyleBox> StyleBox::load(std::string_view path) {
    auto& cache = styleCache();
    if (auto it = cache.find(path); it != cache.end()) {
        return it->second;
    }
    std::shared_ptr<const StyleBox> result;
    std::optional<std::string> text = servers().storage.readDataFile(path);
    if (!text) {
        logError("gui: style file " + std::string(path) + " is missing, drawing nothing");
    } else {
        JsonReader::Result read = JsonReader::parse(*text);
        const Variant& json = read.value;
        std::string error;
        if (!read.ok()) {
            error = "it " + read.error;
        } else if (!json.is_object()) {
            error = "it is not a JSON object";
        } else if (json.value("type", "") != "stylebox") {
            error = "its \"type\" is not \"stylebox\"";
        } else {
            result = fromJson(json, &error, "stylebox_type");
        }
        // Covers both the checks above and a failure inside fromJson, each of which has put its
        // reason in error.
        if (!result) {
            logError("gui: style file " + std::string(path) + " does not parse (" + error +
                     "), drawing nothing");
        }
    }
    if (!result) {
        result = empty();
    }
    // Failures are stored too, so a missing or broken file is logged once and not at every lookup.
    // A corrected file is picked up only after clearCache().
    cache.emplace(std::string(path), result);
    return result;
}

} // namespace engine
