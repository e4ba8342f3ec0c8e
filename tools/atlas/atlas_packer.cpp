/*
 * Lays images out on shared pages and records in an index where each packed one went. The work is
 * done group by group: unsuitable images are passed over, the rest are trimmed, sorted and given
 * places, and then the pages are allocated and filled. Pages come after placing because their size
 * is the extent the placed items used. Trimmed parts and opaque cores are both in the coordinates
 * of the whole image, not of the page. An image that is passed over has no index entry.
 */
#include "tools/atlas/atlas_packer.h"

#include "engine/backend/sdl/gl_texture_store.h"

#include <algorithm>
#include <stdexcept>

namespace tumblepaw::atlas {

namespace {

using engine::Image;
using engine::PixelRect;

// Pixels are four bytes with alpha last. The position is not checked, so callers stay within the
// image.
uint8_t alphaAt(const Image& image, int x, int y) {
    return image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4 + 3];
}

bool allOpaque(const Image& image) {
    for (size_t i = 3; i < image.rgba.size(); i += 4) {
        if (image.rgba[i] != 255) {
            return false;
        }
    }
    return true;
}

// Points into the caller's groups, which must stay in place while the pages are built.
struct Item {
    const Source* source = nullptr; // nullptr: the page's white block
    PixelRect kept;
    int w = 0, h = 0; // with the padding
};

// Copies `kept` of `image` to (x, y) of `page` and repeats its edge pixels
// `pad` pixels outward.
void blit(const Image& image, const PixelRect& kept, Image& page, int x, int y, int pad) {
    // With pad 2 and a kept width of 4, px runs from -2 to 5 and reads columns 0, 0, 0, 1, 2, 3,
    // 3, 3. The target x and y must be at least pad, or the first writes would fall before the
    // page.
    for (int py = -pad; py < kept.h + pad; ++py) {
        const int sy = kept.y + std::clamp(py, 0, kept.h - 1);
        for (int px = -pad; px < kept.w + pad; ++px) {
            const int sx = kept.x + std::clamp(px, 0, kept.w - 1);
            const uint8_t* from = &image.rgba[(size_t(sy) * size_t(image.width) + size_t(sx)) * 4];
            uint8_t* to = &page.rgba[(size_t(y + py) * size_t(page.width) + size_t(x + px)) * 4];
            std::copy(from, from + 4, to);
        }
    }
}

} // namespace

// Grows a box around the pixels whose alpha is not zero, starting from an inside-out box so that
// the first one found sets all four sides.
PixelRect keptPart(const Image& image) {
    int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (alphaAt(image, x, y) != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    // x1 never moved, so no pixel is visible and the result is the empty rectangle.
    if (x1 < 0) {
        return {};
    }
    // One more pixel is kept per side where the image has it, so the repeated edge is transparent
    // there instead of a smear of visible colour. Visible columns 4 to 19 of a 24 pixel wide image
    // become 3 to 20, a width of 18.
    x0 = std::max(0, x0 - 1);
    y0 = std::max(0, y0 - 1);
    x1 = std::min(image.width - 1, x1 + 1);
    y1 = std::min(image.height - 1, y1 + 1);
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

PixelRect opaqueCore(const Image& image) {
    // The largest rectangle under a histogram, row by row: heights[x] counts
    // the opaque pixels ending at this row in column x.
    std::vector<int> heights(size_t(image.width) + 1, 0);
    // Holds columns whose heights rise strictly from bottom to top; a column leaves when one no
    // taller arrives, which is where its rectangle ends.
    std::vector<int> stack;
    PixelRect best;
    long bestArea = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            heights[size_t(x)] = alphaAt(image, x, y) == 255 ? heights[size_t(x)] + 1 : 0;
        }
        stack.clear();
        // Runs one column past the image. That extra height stays 0, so it empties the stack and
        // closes rectangles reaching the right edge.
        for (int x = 0; x <= image.width; ++x) {
            const int h = heights[size_t(x)];
            // Equal heights are popped too; the later column then stands for the whole run.
            // Heights 2, 2, 0 give area 2 at x = 1 and the full area 4 at x = 2.
            while (!stack.empty() && heights[size_t(stack.back())] >= h) {
                const int top = heights[size_t(stack.back())];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                const long area = long(top) * long(x - left);
                if (area > bestArea) {
                    bestArea = area;
                    best = {left, y - top + 1, x - left, top};
                }
            }
            stack.push_back(x);
        }
    }
    if (best.empty()) {
        return {};
    }
    // Filtering a sample inside the core may read one texel beyond it.
    int x0 = best.x, y0 = best.y, x1 = best.x + best.w, y1 = best.y + best.h;
    // Sides on the image's edge have no texel beyond them and stay. Opaque columns 0 to 9 of a 16
    // pixel wide image become 0 to 8.
    x0 += x0 > 0 ? 1 : 0;
    y0 += y0 > 0 ? 1 : 0;
    x1 -= x1 < image.width ? 1 : 0;
    y1 -= y1 < image.height ? 1 : 0;
    // A thin rectangle can vanish: columns 5 and 6 inside an image shrink to nothing.
    if (x1 <= x0 || y1 <= y0) {
        return {};
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Groups never share a page, and their pages follow one another in the order the groups are given.
// An incomplete image throws, so the caller gets no partial build.
Build pack(const std::vector<std::pair<std::string, std::vector<Source>>>& groups, const Options& options,
           const std::string& pagePrefix) {
    Build build;
    const int pad = options.padding;
    for (const auto& [groupName, sources] : groups) {
        std::vector<Item> items;
        for (const Source& s : sources) {
            const Image& im = s.image;
            // Must come before any pixel is read, since the helpers index the buffer by width and
            // height without checks.
            if (im.width <= 0 || im.height <= 0 ||
                im.rgba.size() != size_t(im.width) * size_t(im.height) * 4) {
                throw std::runtime_error(s.path + ": not a complete RGBA image");
            }
            // An image of exactly standaloneArea pixels is still packed.
            if (long(im.width) * long(im.height) > options.standaloneArea) {
                continue;
            }
            const PixelRect kept = keptPart(im);
            if (kept.empty()) {
                // Nothing to draw: the image keeps its own (transparent) texture.
                continue;
            }
            if (kept.w + 2 * pad > options.maxPageSize || kept.h + 2 * pad > options.maxPageSize) {
                continue;
            }
            items.push_back({&s, kept, kept.w + 2 * pad, kept.h + 2 * pad});
        }
        // Tested before the white block is added, so a group with nothing to pack makes no page.
        if (items.empty()) {
            continue;
        }
        // Tallest first, then by path, so the same images always give the same pages.
        std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            return a.h != b.h ? a.h > b.h : a.source->path < b.source->path;
        });
        // Added after the sort because the comparison reads source->path, which is null here. It
        // has to be item 0: later pages place it by that index.
        items.insert(items.begin(), Item{nullptr, {0, 0, 4, 4}, 4 + 2 * pad, 4 + 2 * pad});

        // Shelves: left to right, a new shelf under the tallest of the last.
        struct Placed {
            size_t item;
            // The page is counted within the group, and x and y are the corner of the padded box.
            int page, x, y;
        };
        std::vector<Placed> placed;
        std::vector<std::pair<int, int>> used; // per page: width and height used
        // Page -1 makes the first item open a page.
        int page = -1, x = 0, y = 0, shelf = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            const Item& it = items[i];
            if (page < 0 || x + it.w > options.maxPageSize) {
                y += shelf;
                x = 0;
                shelf = 0;
            }
            if (page < 0 || y + it.h > options.maxPageSize) {
                ++page;
                used.push_back({0, 0});
                x = y = shelf = 0;
                // Page 0 gets its block as item 0 itself; later pages have it placed here, and the
                // current item goes to its right.
                if (i != 0 && page > 0) {
                    // Every page gets its white block.
                    placed.push_back({0, page, 0, 0});
                    x = items[0].w;
                    shelf = items[0].h;
                    used.back() = {items[0].w, items[0].h};
                }
            }
            placed.push_back({i, page, x, y});
            used[size_t(page)].first = std::max(used[size_t(page)].first, x + it.w);
            used[size_t(page)].second = std::max(used[size_t(page)].second, y + it.h);
            x += it.w;
            shelf = std::max(shelf, it.h);
        }

        // Turns page numbers within the group into numbers across the whole build.
        const int firstPage = int(build.pages.size());
        for (size_t p = 0; p < used.size(); ++p) {
            Image im;
            // Rows a multiple of four pixels wide keep every upload aligned.
            im.width = (used[p].first + 3) / 4 * 4;
            im.height = used[p].second;
            // Zeros leave the space between items transparent.
            im.rgba.assign(size_t(im.width) * size_t(im.height) * 4, 0);
            build.pages.push_back(std::move(im));
            engine::AtlasIndex::Page meta;
            meta.path = pagePrefix + groupName + "/" + std::to_string(p) + ".png";
            meta.width = build.pages.back().width;
            meta.height = build.pages.back().height;
            build.index.pages.push_back(meta);
        }
        for (const Placed& pl : placed) {
            const Item& it = items[pl.item];
            Image& pageImage = build.pages[size_t(firstPage + pl.page)];
            // Steps over the padding, so the index points at the image's own first pixel and blit
            // has room to write the repeated edge.
            const int cx = pl.x + pad, cy = pl.y + pad;
            if (it.source == nullptr) {
                Image white{4, 4, std::vector<uint8_t>(64, 255)};
                blit(white, it.kept, pageImage, cx, cy, pad);
                build.index.pages[size_t(firstPage + pl.page)].whiteX = cx;
                build.index.pages[size_t(firstPage + pl.page)].whiteY = cy;
                continue;
            }
            const Image& im = it.source->image;
            blit(im, it.kept, pageImage, cx, cy, pad);
            engine::AtlasPlacement p;
            p.page = firstPage + pl.page;
            p.width = im.width;
            p.height = im.height;
            p.content = it.kept;
            p.pageX = cx;
            p.pageY = cy;
            p.opaque = allOpaque(im);
            // A fully opaque image needs no core. For others the core must cover at least a
            // quarter of coreMinArea: with 64, that is 16 pixels. A smaller one is dropped and
            // p.core stays empty.
            if (!p.opaque && long(im.width) * long(im.height) >= options.coreMinArea) {
                const PixelRect core = opaqueCore(im);
                if (long(core.w) * long(core.h) * 4 >= options.coreMinArea) {
                    p.core = core;
                }
            }
            // Measured on the premultiplied texels the game uploads.
            Image premultiplied = im;
            // Changes a copy; the page already holds the pixels as they were in the source.
            engine::premultiplyAlpha(premultiplied);
            p.clampDepth.emplace();
            p.clampDepth->add(premultiplied.rgba.data(), size_t(im.width) * size_t(im.height));
            build.index.images[it.source->path] = p;
        }
    }
    return build;
}

} // namespace tumblepaw::atlas
