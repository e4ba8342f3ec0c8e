/*
 * Saves an atlas index as JSON, loads it back with checks, and works out the quads that draw part
 * of a placed image. The writer and the reader share one layout, so a key or an array order
 * changed in one must change in the other. The reader's bounds checks matter later: atlasPieces
 * takes a placement's numbers as they are and does not look at the page size. No state is kept
 * between calls.
 */
#include "engine/backend/sdl/sprite_atlas.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace engine {

namespace {

// The reader accepts exactly this number, so raising it makes readAtlasIndex refuse every index
// written before.
constexpr int INDEX_VERSION = 1;

nlohmann::json rectJson(const PixelRect& r) {
    return nlohmann::json::array({r.x, r.y, r.w, r.h});
}

// Reports a bad rectangle by throwing; the catch in readAtlasIndex turns that into its error text.
PixelRect rectFrom(const nlohmann::json& j) {
    if (!j.is_array() || j.size() != 4) {
        throw std::runtime_error("a rectangle needs four numbers");
    }
    PixelRect r{j[0].get<int>(), j[1].get<int>(), j[2].get<int>(), j[3].get<int>()};
    if (r.x < 0 || r.y < 0 || r.w < 0 || r.h < 0) {
        throw std::runtime_error("a rectangle has a negative number");
    }
    return r;
}

// Compares only the right and bottom edges, and touching the limit counts as inside: x 96 with w 4
// fits a width of 100.
bool inside(const PixelRect& r, int width, int height) {
    return r.x + r.w <= width && r.y + r.h <= height;
}

} // namespace

std::string writeAtlasIndex(const AtlasIndex& index) {
    nlohmann::json pages = nlohmann::json::array();
    for (const AtlasIndex::Page& p : index.pages) {
        pages.push_back(
            {{"path", p.path}, {"width", p.width}, {"height", p.height}, {"white", {p.whiteX, p.whiteY}}});
    }
    // Sorted by path, so the same atlas always gives the same file.
    std::vector<const std::pair<const std::string, AtlasPlacement>*> sorted;
    for (const auto& entry : index.images) {
        // Pointers spare copying the placements; they stay valid because the map is not changed
        // while they are in use.
        sorted.push_back(&entry);
    }
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->first < b->first; });
    nlohmann::json images = nlohmann::json::object();
    for (const auto* entry : sorted) {
        const AtlasPlacement& p = entry->second;
        nlohmann::json j = {{"page", p.page},
                            {"size", {p.width, p.height}},
                            {"content", rectJson(p.content)},
                            {"at", {p.pageX, p.pageY}},
                            {"opaque", p.opaque}};
        // An empty core is left out, and the reader then keeps the default empty rectangle, so the
        // two forms mean the same.
        if (!p.core.empty()) {
            j["core"] = rectJson(p.core);
        }
        if (p.clampDepth) {
            j["clamp"] = p.clampDepth->samples();
        }
        images[entry->first] = std::move(j);
    }
    nlohmann::json root = {{"version", INDEX_VERSION}, {"pages", pages}, {"images", images}};
    // Indents by one space per level. dump throws if a path is not valid UTF-8.
    return root.dump(1) + "\n";
}

// All or nothing: one bad page or image rejects the whole index. Parse errors, missing keys and
// wrong types arrive as exceptions and end in the catch below. `error` is written only on failure.
std::optional<AtlasIndex> readAtlasIndex(std::string_view json, std::string& error) {
    try {
        const nlohmann::json root = nlohmann::json::parse(json);
        // A missing version reads as 0 and is refused like any other mismatch.
        if (root.value("version", 0) != INDEX_VERSION) {
            error = "unknown atlas index version";
            return std::nullopt;
        }
        AtlasIndex index;
        for (const nlohmann::json& p : root.at("pages")) {
            AtlasIndex::Page page;
            page.path = p.at("path").get<std::string>();
            page.width = p.at("width").get<int>();
            page.height = p.at("height").get<int>();
            page.whiteX = p.at("white").at(0).get<int>();
            page.whiteY = p.at("white").at(1).get<int>();
            if (page.width <= 0 || page.height <= 0 ||
                !inside(PixelRect{page.whiteX, page.whiteY, 4, 4}, page.width, page.height)) {
                error = "page " + page.path + " has a wrong size or white block";
                return std::nullopt;
            }
            // Images name their page by its position in this list, so the order must be kept, and
            // pages must be read before images.
            index.pages.push_back(std::move(page));
        }
        for (const auto& [path, j] : root.at("images").items()) {
            AtlasPlacement p;
            p.page = j.at("page").get<int>();
            p.width = j.at("size").at(0).get<int>();
            p.height = j.at("size").at(1).get<int>();
            p.content = rectFrom(j.at("content"));
            p.pageX = j.at("at").at(0).get<int>();
            p.pageY = j.at("at").at(1).get<int>();
            p.opaque = j.at("opaque").get<bool>();
            if (j.contains("core")) {
                p.core = rectFrom(j.at("core"));
            }
            if (j.contains("clamp")) {
                const auto samples = j.at("clamp").get<ClampDepth::Samples>();
                if (!std::all_of(samples.begin(), samples.end(), [](float d) { return d >= 0 && d <= 1; })) {
                    error = "image " + path + " has a clamp depth out of range";
                    return std::nullopt;
                }
                p.clampDepth = ClampDepth(samples);
            }
            // A placement reaching outside its image or its page would draw
            // a neighbour's pixels: the whole index is not to be trusted.
            const bool pageOk = p.page >= 0 && size_t(p.page) < index.pages.size();
            // pageOk has to come first: it stops the evaluation before a bad page number is used
            // to index the pages. An absent core is 0, 0, 0, 0 and passes.
            if (!pageOk || p.content.empty() || !inside(p.content, p.width, p.height) ||
                !inside(p.core, p.width, p.height) || p.pageX < 0 || p.pageY < 0 ||
                !inside(PixelRect{p.pageX, p.pageY, p.content.w, p.content.h},
                        index.pages[size_t(p.page)].width, index.pages[size_t(p.page)].height)) {
                error = "image " + path + " is placed outside its image or page";
                return std::nullopt;
            }
            index.images.emplace(path, p);
        }
        return index;
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

int atlasPieces(const AtlasPlacement& placement, Rect2 src, Rect2 dest, OpaqueSplit split,
                std::array<AtlasPiece, 5>& out) {
    // Guards the divisions for scale below. A negative src size ends in no pieces too, at the x0
    // >= x1 test, while a negative dest size passes and mirrors the quad.
    if (src.size.x == 0 || src.size.y == 0) {
        return 0;
    }
    // The part of src the atlas keeps: the rest is transparent margin.
    const PixelRect& c = placement.content;
    const float x0 = std::max(src.position.x, float(c.x));
    const float y0 = std::max(src.position.y, float(c.y));
    const float x1 = std::min(src.position.x + src.size.x, float(c.x + c.w));
    const float y1 = std::min(src.position.y + src.size.y, float(c.y + c.h));
    if (x0 >= x1 || y0 >= y1) {
        return 0;
    }
    const Vector2 scale(dest.size.x / src.size.x, dest.size.y / src.size.y);
    // Image pixels to local units and to page pixels; every edge is mapped
    // once, so pieces meeting at an edge meet at exactly the same value.
    // The image's own edges stay exactly where the whole quad had them.
    auto destX = [&](float x) {
        // Comparing floats exactly works here: when src sets the limit, x0 and x1 hold these very
        // values, so the outer edges escape the rounding of the scaled formula.
        return x == src.position.x                ? dest.position.x
               : x == src.position.x + src.size.x ? dest.position.x + dest.size.x
                                                  : dest.position.x + (x - src.position.x) * scale.x;
    };
    auto destY = [&](float y) {
        return y == src.position.y                ? dest.position.y
               : y == src.position.y + src.size.y ? dest.position.y + dest.size.y
                                                  : dest.position.y + (y - src.position.y) * scale.y;
    };
    // With content at x 10 and pageX 300 the offset is 290, so image pixel 10 is read at page
    // pixel 300.
    const float offX = float(placement.pageX - c.x), offY = float(placement.pageY - c.y);
    int count = 0;
    // Drops pieces without area, such as the band above a core that touches the top edge. At most
    // five calls are made, so `out` cannot overflow.
    auto add = [&](float ax, float ay, float bx, float by, bool opaque) {
        if (ax >= bx || ay >= by) {
            return;
        }
        out[size_t(count++)] = {{destX(ax), destY(ay)},
                                {destX(bx), destY(by)},
                                {ax + offX, ay + offY},
                                {bx + offX, by + offY},
                                opaque};
    };
    const PixelRect& k = placement.core;
    // src may cut through the core, so only the part of it that is drawn counts.
    const float kx0 = std::max(x0, float(k.x)), ky0 = std::max(y0, float(k.y));
    const float kx1 = std::min(x1, float(k.x + k.w)), ky1 = std::min(y1, float(k.y + k.h));
    if (placement.opaque || split == OpaqueSplit::NONE || k.empty() || kx0 >= kx1 || ky0 >= ky1) {
        add(x0, y0, x1, y1, placement.opaque);
        return count;
    }
    // Bands above and below the core across the whole width, then its sides.
    add(x0, y0, x1, ky0, false);
    add(x0, ky1, x1, y1, false);
    add(x0, ky0, kx0, ky1, false);
    add(kx1, ky0, x1, ky1, false);
    add(kx0, ky0, kx1, ky1, true);
    return count;
}

} // namespace engine
