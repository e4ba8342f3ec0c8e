#include "engine/backend/sdl/gl_render_driver.h"

#include "engine/backend/sdl/gl_program.h"

#include "engine/backend/sdl/gl_window.h"
#include "engine/backend/sdl/leak_check_pause.h"
#include "engine/core/log.h"
#include "engine/servers/font.h"
#include "engine/servers/servers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

constexpr const char* QUAD_VERTEX = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScale;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = vec4(aPos * uScale + vec2(-1.0, 1.0), 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

// With ADJUST, brightness and saturation as the colour pass applies them
// (below), to the premultiplied colour: the map is linear, so it commutes
// with premultiplying and with blending.
constexpr const char* QUAD_FRAGMENT = R"(
uniform sampler2D uTexture;
uniform float uAdjustScale;
uniform vec3 uLumaWeights;
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;
void main() {
    vec4 c = texture(uTexture, vUv) * vColor;
#ifdef ADJUST
    c.rgb = c.rgb * uAdjustScale + vec3(dot(c.rgb, uLumaWeights));
#endif
    outColor = c;
}
)";

// A triangle that covers the screen, from the vertex index alone, with the
// target's texture coordinates: at each pixel's centre they fall on the
// centre of the same texel.
constexpr const char* FULLSCREEN_VERTEX = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Brightness, then saturation around the Rec. 709 luminance, as one linear
// map: c * brightness * saturation plus the luminance weighted by
// brightness * (1 - saturation), both worked out on the CPU; then the
// gradient's colour at the luminance, added as its difference from neutral
// grey: a neutral gradient adds exactly nothing. Variants are built from it
// (a plain copy, without the gradient, with it, and with it left of a split)
// and chosen per frame on the CPU: a software rasterizer runs both sides of
// a branch, so a branch in one shader would cost the gradient's lookup, or
// the split's test, on every frame. The scene is read through a nearest
// sampler at interpolated coordinates, which llvmpipe fetches faster than a
// texelFetch at the fragment's position.
constexpr const char* ADJUST_FRAGMENT = R"(
uniform sampler2D uScene;
uniform sampler2D uGradient;
uniform float uScale;
uniform vec3 uLumaWeights;
uniform float uSplitX;
in vec2 vUv;
out vec4 outColor;
const vec3 LUMA = vec3(0.2126, 0.7152, 0.0722);
void main() {
    vec3 plain = texture(uScene, vUv).rgb;
#ifdef COPY
    outColor = vec4(plain, 1.0);
#else
    vec3 c = plain * uScale + vec3(dot(plain, uLumaWeights));
#ifdef GRADIENT
    float at = clamp(dot(c, LUMA), 0.0, 1.0);
    c += texture(uGradient, vec2((at * 255.0 + 0.5) / 256.0, 0.5)).rgb - vec3(0.5);
#endif
#ifdef SPLIT
    c = gl_FragCoord.x >= uSplitX ? plain : c;
#endif
    outColor = vec4(c, 1.0);
#endif
}
)";

constexpr int GRADIENT_TEXELS = 256;

// Where a data folder's atlas pages and their index are.
constexpr const char* ATLAS_FOLDER = "sprites/atlas/";

// The shaders' luminance weights, which sum to one.
constexpr float LUMA[3] = {0.2126f, 0.7152f, 0.0722f};

// A clamp this small (in 8-bit steps) moves no pixel by a step where the
// exact value is not already within it of a rounding edge; the game's art
// goes no deeper than a few hundredths of a step at rest (the faint edge
// texels whose lowest channel rounds to zero).
constexpr float MOST_CLAMP_STEPS = 0.25f;

// Brightness and saturation as one linear map: c * scale + dot(c, weights).
struct AdjustmentMap {
    float scale = 1;
    float weights[3] = {0, 0, 0};
};

AdjustmentMap adjustmentMap(const ScreenAdjustmentState& a) {
    const float saturation = a.enabled ? float(a.saturation) : 1.0f;
    const float brightness = a.enabled ? float(a.brightness) : 1.0f;
    const float grey = brightness * (1.0f - saturation);
    return {brightness * saturation, {LUMA[0] * grey, LUMA[1] * grey, LUMA[2] * grey}};
}

bool isNeutralGradient(const std::vector<GradientPoint>& gradient) {
    return std::all_of(gradient.begin(), gradient.end(), [](const GradientPoint& p) {
        return p.color.r == 0.5f && p.color.g == 0.5f && p.color.b == 0.5f;
    });
}

// The gradient's colour at `t`: linear between the points, held beyond the
// first and last. No points is neutral grey.
Color sampleGradient(std::vector<GradientPoint> points, double t) {
    if (points.empty()) {
        return {0.5f, 0.5f, 0.5f, 1};
    }
    std::stable_sort(points.begin(), points.end(),
                     [](const GradientPoint& a, const GradientPoint& b) { return a.offset < b.offset; });
    if (t <= points.front().offset) {
        return points.front().color;
    }
    for (size_t i = 1; i < points.size(); ++i) {
        if (t <= points[i].offset) {
            double span = points[i].offset - points[i - 1].offset;
            double k = span > 0 ? (t - points[i - 1].offset) / span : 1.0;
            return points[i - 1].color.lerp(points[i].color, float(k));
        }
    }
    return points.back().color;
}

// Half-float bits of a value in 0..1 (exact for 0.5 and every multiple of 2^-10).
uint16_t toHalf(float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    uint32_t sign = (bits >> 16) & 0x8000;
    int exponent = int((bits >> 23) & 0xFF) - 127 + 15;
    uint32_t mantissa = bits & 0x7FFFFF;
    if (exponent <= 0) {
        return uint16_t(sign);
    }
    if (exponent >= 31) {
        return uint16_t(sign | 0x7C00);
    }
    return uint16_t(sign | (uint32_t(exponent) << 10) | (mantissa >> 13));
}

} // namespace

GlRenderDriver::GlRenderDriver(GlWindow& window, TargetSize mode)
    : window_(window), gl_(window.gl()), mode_(mode) {}

std::unique_ptr<GlRenderDriver> GlRenderDriver::create(GlWindow& window, TargetSize mode,
                                                       std::string& error) {
    std::unique_ptr<GlRenderDriver> d(new GlRenderDriver(window, mode));
    window.makeCurrent();
    // The shader compiler's caches live as long as the process.
    LeakCheckPause compilerSetUp;
    if (!d->init(error)) {
        return nullptr;
    }
    return d;
}

bool GlRenderDriver::init(std::string& error) {
    const std::string header = shaderHeader(window_.api());
    for (QuadProgram* q : {&quad_, &quadAdjusting_}) {
        q->program = linkProgram(gl_, header + (q == &quad_ ? "" : "#define ADJUST\n"), QUAD_VERTEX,
                                 QUAD_FRAGMENT, error);
        if (q->program == 0) {
            return false;
        }
        gl_.UseProgram(q->program);
        q->scale = gl_.GetUniformLocation(q->program, "uScale");
        q->adjustScale = gl_.GetUniformLocation(q->program, "uAdjustScale");
        q->lumaWeights = gl_.GetUniformLocation(q->program, "uLumaWeights");
        gl_.Uniform1i(gl_.GetUniformLocation(q->program, "uTexture"), 0);
    }
    // (Sized by the constant: the array member's size is no constant
    // expression for every compiler the browser build uses.)
    const char* variants[ADJUST_VARIANTS] = {"#define COPY\n", "", "#define GRADIENT\n",
                                             "#define GRADIENT\n#define SPLIT\n"};
    for (size_t i = 0; i < std::size(adjust_); ++i) {
        AdjustProgram& a = adjust_[i];
        a.program = linkProgram(gl_, header + variants[i], FULLSCREEN_VERTEX, ADJUST_FRAGMENT, error);
        if (a.program == 0) {
            return false;
        }
        gl_.UseProgram(a.program);
        gl_.Uniform1i(gl_.GetUniformLocation(a.program, "uScene"), 0);
        gl_.Uniform1i(gl_.GetUniformLocation(a.program, "uGradient"), 1);
        a.scale = gl_.GetUniformLocation(a.program, "uScale");
        a.lumaWeights = gl_.GetUniformLocation(a.program, "uLumaWeights");
        a.splitX = gl_.GetUniformLocation(a.program, "uSplitX");
    }

    gl_.GenVertexArrays(1, &vao_);
    gl_.GenVertexArrays(1, &emptyVao_);
    gl_.GenBuffers(1, &vertexBuffer_);
    gl_.GenBuffers(1, &indexBuffer_);
    gl_.BindVertexArray(vao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                            reinterpret_cast<void*>(offsetof(Vertex, x)));
    gl_.EnableVertexAttribArray(1);
    gl_.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                            reinterpret_cast<void*>(offsetof(Vertex, u)));
    gl_.EnableVertexAttribArray(2);
    gl_.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                            reinterpret_cast<void*>(offsetof(Vertex, r)));
    gl_.BindVertexArray(0);

    gl_.GenSamplers(1, &linearSampler_);
    gl_.GenSamplers(1, &nearestSampler_);
    for (GLuint s : {linearSampler_, nearestSampler_}) {
        GLint filter = s == linearSampler_ ? GL_LINEAR : GL_NEAREST;
        gl_.SamplerParameteri(s, GL_TEXTURE_MIN_FILTER, filter);
        gl_.SamplerParameteri(s, GL_TEXTURE_MAG_FILTER, filter);
        gl_.SamplerParameteri(s, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl_.SamplerParameteri(s, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    gl_.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    textures_ = std::make_unique<GlTextureStore>(gl_, window_.id());
    // Atlas images come with their clamp depth in the index.
    textures_->setMeasuresClampDepth([](const TextureData& data) {
        return data.path.rfind(ATLAS_FOLDER, 0) != 0 &&
               data.path.find(std::string("/") + ATLAS_FOLDER) == std::string::npos;
    });
    const uint8_t whitePixel[4] = {255, 255, 255, 255};
    white_ = textures_->create(1, 1, whitePixel);
    glyphs_ = std::make_unique<GlyphCache>(gl_, *textures_);

    gl_.GenTextures(1, &gradientTexture_);
    gl_.BindTexture(GL_TEXTURE_2D, gradientTexture_);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    uploadGradient({});
    if (GLenum e = gl_.GetError(); e != GL_NO_ERROR) {
        error = "OpenGL error " + std::to_string(e) + " while setting up the renderer";
        return false;
    }
    return true;
}

GlRenderDriver::~GlRenderDriver() {
    window_.makeCurrent();
    // The glyph atlas and the textures go with their stores.
    glyphs_.reset();
    textures_.reset();
    deleteTargets();
    gl_.DeleteTextures(1, &gradientTexture_);
    gl_.DeleteSamplers(1, &linearSampler_);
    gl_.DeleteSamplers(1, &nearestSampler_);
    gl_.DeleteBuffers(1, &vertexBuffer_);
    gl_.DeleteBuffers(1, &indexBuffer_);
    gl_.DeleteVertexArrays(1, &vao_);
    gl_.DeleteVertexArrays(1, &emptyVao_);
    gl_.DeleteProgram(quad_.program);
    gl_.DeleteProgram(quadAdjusting_.program);
    for (const AdjustProgram& a : adjust_) {
        gl_.DeleteProgram(a.program);
    }
}

void GlRenderDriver::deleteTargets() {
    for (Target* t : {&scene_, &final_}) {
        if (t->framebuffer != 0) {
            gl_.DeleteFramebuffers(1, &t->framebuffer);
            gl_.DeleteTextures(1, &t->texture);
        }
        *t = Target{};
    }
    targetWidth_ = targetHeight_ = 0;
}

void GlRenderDriver::resizeTargets(int width, int height) {
    if (width == targetWidth_ && height == targetHeight_) {
        return;
    }
    deleteTargets();
    for (Target* t : {&scene_, &final_}) {
        gl_.GenTextures(1, &t->texture);
        gl_.BindTexture(GL_TEXTURE_2D, t->texture);
        gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl_.GenFramebuffers(1, &t->framebuffer);
        gl_.BindFramebuffer(GL_FRAMEBUFFER, t->framebuffer);
        gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->texture, 0);
        if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            logError("renderer: the off-screen target is incomplete");
        }
    }
    targetWidth_ = width;
    targetHeight_ = height;
    haveFrame_ = false;
}

void GlRenderDriver::beginFrame(Vector2 viewportSize, Color clearColor) {
    frameStart_ = std::chrono::steady_clock::now();
    window_.makeCurrent();
    textures_->collect();
    viewport_ = Vector2(std::max(1.0f, viewportSize.x), std::max(1.0f, viewportSize.y));
    int w = 0, h = 0;
    if (mode_ == TargetSize::WINDOW_DRAWABLE) {
        window_.drawableSize(w, h);
    } else {
        w = int(std::lround(viewport_.x));
        h = int(std::lround(viewport_.y));
    }
    resizeTargets(std::max(1, w), std::max(1, h));
    viewScale_ = Vector2(float(targetWidth_) / viewport_.x, float(targetHeight_) / viewport_.y);

    clearColor_ = clearColor;
    clearNeeded_ = true;
    clipStack_.clear();
    stats_ = Stats{0, 0, targetWidth_, targetHeight_, double(targetWidth_) * double(targetHeight_)};
    inFrame_ = true;
}

bool GlRenderDriver::coversTarget(const Vector2 corners[4]) const {
    // An axis-aligned rectangle (either winding) reaching past every edge.
    const bool aligned = (corners[0].y == corners[1].y && corners[1].x == corners[2].x &&
                          corners[2].y == corners[3].y && corners[3].x == corners[0].x) ||
                         (corners[0].x == corners[1].x && corners[1].y == corners[2].y &&
                          corners[2].x == corners[3].x && corners[3].y == corners[0].y);
    if (!aligned) {
        return false;
    }
    const float x0 = std::min(corners[0].x, corners[2].x) * viewScale_.x;
    const float x1 = std::max(corners[0].x, corners[2].x) * viewScale_.x;
    const float y0 = std::min(corners[0].y, corners[2].y) * viewScale_.y;
    const float y1 = std::max(corners[0].y, corners[2].y) * viewScale_.y;
    return x0 <= 0 && y0 <= 0 && x1 >= float(targetWidth_) && y1 >= float(targetHeight_);
}

double GlRenderDriver::coveredPixels(const Vector2 corners[4], const int* clip) const {
    // In target pixels: the quad's own area (shoelace), times the share of
    // its bounding box that lies inside the target and the clip.
    double area = 0;
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (int i = 0; i < 4; ++i) {
        const Vector2& p = corners[i];
        const Vector2& q = corners[(i + 1) % 4];
        area += double(p.x) * double(q.y) - double(q.x) * double(p.y);
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    const double sx = viewScale_.x, sy = viewScale_.y;
    area = std::abs(area) / 2 * sx * sy;
    const double box = double(x1 - x0) * sx * double(y1 - y0) * sy;
    if (area <= 0 || box <= 0) {
        return 0;
    }
    double cx0 = 0, cy0 = 0, cx1 = targetWidth_, cy1 = targetHeight_;
    if (clip != nullptr) {
        cx0 = std::max(cx0, double(clip[0]));
        cy0 = std::max(cy0, double(clip[1]));
        cx1 = std::min(cx1, double(clip[0] + clip[2]));
        cy1 = std::min(cy1, double(clip[1] + clip[3]));
    }
    const double w = std::min(cx1, double(x1) * sx) - std::max(cx0, double(x0) * sx);
    const double h = std::min(cy1, double(y1) * sy) - std::max(cy0, double(y0) * sy);
    if (w <= 0 || h <= 0) {
        return 0;
    }
    return area * (w * h / box);
}

const ClampDepth GlRenderDriver::GREY_TEXELS{};

void GlRenderDriver::addQuad(GLuint texture, GLuint sampler, const Vector2 corners[4], Rect2 uv,
                             const Color& c, bool opaqueTexels, const ClampDepth* depth,
                             std::optional<Vector2> white) {
    // Premultiplied, a quad moves a pixel by at most its opacity (times its
    // brightest channel where a tint goes above one): fully transparent it
    // adds nothing, and below half a step of the 8-bit target it changes no
    // pixel either, which the plain reference drawing, drawing it, shows.
    const bool reference = drawing_ == Drawing::REFERENCE;
    if (c.a <= 0 || (!reference && c.a * std::max({c.r, c.g, c.b, 1.0f}) < 0.5f / 255)) {
        return;
    }
    bool clipped = !clipStack_.empty();
    const bool blended = reference || c.a < 1.0f || !opaqueTexels;
    if (!blended && !clipped && coversTarget(corners)) {
        // Nothing drawn so far this frame can show: drop it, and the clear.
        vertices_.clear();
        batches_.clear();
        quads_.clear();
        clearNeeded_ = false;
        stats_.pixelsTouched = 0;
    }
    // An opaque quad joins a blended run of its texture: blending a fully
    // opaque sample gives the same pixel, and a draw call costs more than
    // the blending it would spare.
    if (reference || batches_.empty() || batches_.back().texture != texture ||
        batches_.back().sampler != sampler || (batches_.back().blended != blended && blended) ||
        batches_.back().clipped != clipped ||
        (clipped && std::memcmp(batches_.back().clip, clipStack_.back().data(), sizeof(int) * 4) != 0)) {
        Batch b;
        b.texture = texture;
        b.sampler = sampler;
        b.blended = blended;
        b.white = white;
        b.firstQuad = vertices_.size() / 4;
        b.clipped = clipped;
        if (clipped) {
            std::memcpy(b.clip, clipStack_.back().data(), sizeof(int) * 4);
        }
        batches_.push_back(b);
    }
    const double pixels = coveredPixels(corners, clipped ? clipStack_.back().data() : nullptr);
    stats_.pixelsTouched += pixels;
    quads_.push_back({!reference && c.a >= 1.0f && opaqueTexels, pixels, depth});
    float a = c.a;
    float r = c.r * a, g = c.g * a, bl = c.b * a;
    float u0 = uv.position.x, v0 = uv.position.y, u1 = uv.position.x + uv.size.x,
          v1 = uv.position.y + uv.size.y;
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) {
        vertices_.push_back(
            {corners[i].x * viewScale_.x, corners[i].y * viewScale_.y, us[i], vs[i], r, g, bl, a});
    }
    ++batches_.back().quadCount;
}

void GlRenderDriver::submit(const Canvas& canvas) {
    if (!inFrame_) {
        return;
    }
    auto quadOf = [](const Transform2D& t, Rect2 r, Vector2 out[4]) {
        Vector2 p0 = r.position, p1 = r.position + r.size;
        out[0] = t.xform(p0);
        out[1] = t.xform({p1.x, p0.y});
        out[2] = t.xform(p1);
        out[3] = t.xform({p0.x, p1.y});
    };
    const Rect2 fullUv(0, 0, 1, 1);
    Vector2 corners[4];
    // A rectangle samples white: the white texel of the atlas page being
    // drawn, when there is one, keeps it in that page's batch.
    auto addRect = [&](const Vector2 rc[4], const Color& color) {
        if (drawing_ == Drawing::FAST && !batches_.empty() && batches_.back().white) {
            const Batch& last = batches_.back();
            addQuad(last.texture, linearSampler_, rc, Rect2(*last.white, Vector2()), color, true,
                    &GREY_TEXELS, last.white);
            return;
        }
        addQuad(white_, nearestSampler_, rc, fullUv, color, true, &GREY_TEXELS);
    };
    for (const DrawCommand& c : canvas.commands()) {
        switch (c.kind) {
        case DrawCommand::Kind::TEXTURE: {
            if (c.texture.width() <= 0 || c.texture.height() <= 0) {
                break;
            }
            const Rect2 src = c.src ? *c.src : Rect2(Vector2(), c.texture.size());
            const LoadedAtlas* atlas = nullptr;
            if (const AtlasPlacement* placement = placementOf(c.texture, atlas)) {
                addAtlasImage(*atlas, *placement, src, c.dest, c.transform, c.color);
                break;
            }
            GLuint tex = textures_->get(c.texture);
            if (tex == 0) {
                break;
            }
            const Vector2 size = c.texture.size();
            quadOf(c.transform, c.dest, corners);
            addQuad(tex, linearSampler_, corners, Rect2(src.position / size, src.size / size), c.color,
                    textures_->isOpaque(tex), textures_->clampDepth(tex));
            break;
        }
        case DrawCommand::Kind::RECT: {
            if (c.filled) {
                quadOf(c.transform, c.dest, corners);
                addRect(corners, c.color);
                break;
            }
            // An outline: four bars of lineWidth inside the rectangle's edges.
            float w = c.lineWidth, x0 = c.dest.position.x, y0 = c.dest.position.y;
            float x1 = x0 + c.dest.size.x, y1 = y0 + c.dest.size.y;
            const Rect2 bars[4] = {Rect2(x0, y0, x1 - x0, w), Rect2(x0, y1 - w, x1 - x0, w),
                                   Rect2(x0, y0 + w, w, y1 - y0 - 2 * w),
                                   Rect2(x1 - w, y0 + w, w, y1 - y0 - 2 * w)};
            for (const Rect2& bar : bars) {
                quadOf(c.transform, bar, corners);
                addRect(corners, c.color);
            }
            break;
        }
        case DrawCommand::Kind::TEXT: {
            if (c.font == nullptr || c.text.empty()) {
                break;
            }
            const Font& font = *c.font;
            GLuint sampler = font.useFilter ? linearSampler_ : nearestSampler_;
            Color outline = font.outlineColor * Color(1, 1, 1, c.color.a);
            glyphs_->layout(font, c.text, c.position, [&](const GlyphCache::Quad& q) {
                Vector2 qc[4];
                quadOf(c.transform, q.dest, qc);
                // The glyph pages hold white ink, premultiplied: grey texels.
                addQuad(q.page, sampler, qc, q.uv, q.outline ? outline : c.color, false, &GREY_TEXELS);
            });
            break;
        }
        case DrawCommand::Kind::PUSH_CLIP: {
            int x = int(std::floor(c.dest.position.x * viewScale_.x));
            int y = int(std::floor(c.dest.position.y * viewScale_.y));
            int x1 = int(std::ceil((c.dest.position.x + c.dest.size.x) * viewScale_.x));
            int y1 = int(std::ceil((c.dest.position.y + c.dest.size.y) * viewScale_.y));
            if (!clipStack_.empty()) {
                const auto& o = clipStack_.back();
                x = std::max(x, o[0]);
                y = std::max(y, o[1]);
                x1 = std::min(x1, o[0] + o[2]);
                y1 = std::min(y1, o[1] + o[3]);
            }
            clipStack_.push_back({x, y, std::max(0, x1 - x), std::max(0, y1 - y)});
            break;
        }
        case DrawCommand::Kind::POP_CLIP:
            if (!clipStack_.empty()) {
                clipStack_.pop_back();
            }
            break;
        }
    }
}

const GlRenderDriver::LoadedAtlas* GlRenderDriver::atlasOf(const std::string& dataFolder) {
    auto found = atlases_.find(dataFolder);
    if (found != atlases_.end()) {
        return found->second.get();
    }
    std::unique_ptr<LoadedAtlas> atlas;
    const std::string indexPath = dataFolder + ATLAS_FOLDER + "atlas.json";
    if (std::ifstream in(indexPath, std::ios::binary); in) {
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        if (auto index = readAtlasIndex(text.str(), error)) {
            atlas = std::make_unique<LoadedAtlas>();
            atlas->index = std::move(*index);
            for (const AtlasIndex::Page& page : atlas->index.pages) {
                if (page.width > maxTextureSize_ || page.height > maxTextureSize_) {
                    // Every image then comes from its own texture, as without an atlas.
                    logError(
                        "renderer: atlas pages exceed this GPU's texture size; drawing images one by one");
                    atlas.reset();
                    break;
                }
                // Under the name the cache gives it when this is its data
                // folder, so the page a prefetch decoded is the one drawn.
                TextureCache& cache = TextureCache::instance();
                const std::string asCached =
                    (cache.dataDir().empty() ? servers().storage.dataPath(page.path)
                                             : std::filesystem::path(cache.dataDir()) / page.path)
                        .string();
                atlas->pages.push_back(
                    cache.load(asCached == dataFolder + page.path ? page.path : dataFolder + page.path));
            }
        } else {
            logError("renderer: the atlas index " + indexPath + " is unusable (" + error + ")");
        }
    }
    return (atlases_[dataFolder] = std::move(atlas)).get();
}

Texture GlRenderDriver::drawnFrom(const Texture& texture) {
    const LoadedAtlas* atlas = nullptr;
    const AtlasPlacement* placement = placementOf(texture, atlas);
    return placement != nullptr ? atlas->pages[size_t(placement->page)] : texture;
}

const AtlasPlacement* GlRenderDriver::placementOf(const Texture& texture, const LoadedAtlas*& atlas) {
    if (drawing_ != Drawing::FAST) {
        return nullptr;
    }
    const auto& data = texture.data();
    // Only images read from a data folder, under their relative name.
    if (!data || !data->pixels.empty() || data->placeholder || data->path.empty() || data->path[0] == '/' ||
        data->filePath.size() <= data->path.size() || !data->filePath.ends_with(data->path)) {
        return nullptr;
    }
    atlas = atlasOf(data->filePath.substr(0, data->filePath.size() - data->path.size()));
    if (atlas == nullptr) {
        return nullptr;
    }
    auto found = atlas->index.images.find(data->path);
    // An image changed since the atlas was made is drawn from its own file.
    if (found == atlas->index.images.end() || found->second.width != data->width ||
        found->second.height != data->height) {
        return nullptr;
    }
    return &found->second;
}

void GlRenderDriver::addAtlasImage(const LoadedAtlas& atlas, const AtlasPlacement& placement, Rect2 src,
                                   Rect2 dest, const Transform2D& transform, const Color& color) {
    const Texture& page = atlas.pages[size_t(placement.page)];
    const GLuint tex = textures_->get(page);
    if (tex == 0) {
        return;
    }
    const AtlasIndex::Page& meta = atlas.index.pages[size_t(placement.page)];
    const Vector2 pageSize(float(meta.width), float(meta.height));
    const Vector2 white = Vector2(float(meta.whiteX) + 2, float(meta.whiteY) + 2) / pageSize;
    // Pieces of a turned or sheared image would meet at corners that
    // rounding moves off each other's edges, leaving pixel-wide cracks: only
    // an upright one is split around its opaque core.
    const bool upright = transform.x.y == 0 && transform.y.x == 0;
    std::array<AtlasPiece, 5> pieces;
    const int count =
        atlasPieces(placement, src, dest, upright ? OpaqueSplit::CORE : OpaqueSplit::NONE, pieces);
    for (int i = 0; i < count; ++i) {
        const AtlasPiece& p = pieces[size_t(i)];
        const Vector2 corners[4] = {transform.xform(p.destFrom), transform.xform({p.destTo.x, p.destFrom.y}),
                                    transform.xform(p.destTo), transform.xform({p.destFrom.x, p.destTo.y})};
        addQuad(tex, linearSampler_, corners, Rect2(p.texFrom / pageSize, (p.texTo - p.texFrom) / pageSize),
                color, p.opaque, placement.clampDepth ? &*placement.clampDepth : textures_->clampDepth(tex),
                white);
    }
}

namespace {

// The box of an upright quad (either winding, mirrored or not); false for a turned one.
template <typename V, typename B> bool uprightBox(const V* v, B& box) {
    const bool aligned = (v[0].y == v[1].y && v[1].x == v[2].x && v[2].y == v[3].y && v[3].x == v[0].x) ||
                         (v[0].x == v[1].x && v[1].y == v[2].y && v[2].x == v[3].x && v[3].y == v[0].y);
    if (!aligned) {
        return false;
    }
    box = {std::min(v[0].x, v[2].x), std::min(v[0].y, v[2].y), std::max(v[0].x, v[2].x),
           std::max(v[0].y, v[2].y)};
    return true;
}

} // namespace

void GlRenderDriver::leaveOutHidden() {
    // From the last quad back: an opaque upright quad (with its clip) hides
    // what came before it. An earlier upright quad wholly under one is left
    // out; one it covers across the whole width (or height) loses that band,
    // cut at exactly the hider's edge so every pixel is still drawn by the
    // one quad that showed in it. The few largest hiders are kept.
    constexpr size_t MAX_HIDERS = 8;
    const float minHider = float(targetWidth_) * float(targetHeight_) / 64;
    // Kept from frame to frame: this runs every frame.
    std::vector<Box>& hiders = hiders_;
    std::vector<bool>& left = leftOut_;
    hiders.clear();
    left.assign(quads_.size(), false);
    bool any = false;
    for (size_t bi = batches_.size(); bi-- > 0;) {
        const Batch& b = batches_[bi];
        for (size_t qi = b.firstQuad + b.quadCount; qi-- > b.firstQuad;) {
            Vertex* v = &vertices_[qi * 4];
            Box box{};
            if (!uprightBox(v, box) || box.area() <= 0) {
                continue;
            }
            const Box before = box;
            for (const Box& h : hiders) {
                if (h.contains(box)) {
                    left[qi] = true;
                    break;
                }
                if (h.x0 <= box.x0 && h.x1 >= box.x1) {
                    if (h.y0 <= box.y0 && h.y1 > box.y0 && h.y1 < box.y1) {
                        box.y0 = h.y1;
                    } else if (h.y1 >= box.y1 && h.y0 < box.y1 && h.y0 > box.y0) {
                        box.y1 = h.y0;
                    }
                } else if (h.y0 <= box.y0 && h.y1 >= box.y1) {
                    if (h.x0 <= box.x0 && h.x1 > box.x0 && h.x1 < box.x1) {
                        box.x0 = h.x1;
                    } else if (h.x1 >= box.x1 && h.x0 < box.x1 && h.x0 > box.x0) {
                        box.x1 = h.x0;
                    }
                }
            }
            if (left[qi]) {
                stats_.pixelsTouched -= quads_[qi].pixels;
                any = true;
                continue;
            }
            if (box.x0 != before.x0 || box.x1 != before.x1 || box.y0 != before.y0 || box.y1 != before.y1) {
                // Each corner moves along its edge; its texture coordinates follow.
                const float w = before.x1 - before.x0, h = before.y1 - before.y0;
                Vertex original[4];
                std::copy(v, v + 4, original);
                for (int i = 0; i < 4; ++i) {
                    const Vertex& o = original[i];
                    // The corners across from this one in x and in y.
                    const Vertex* ax = nullptr;
                    const Vertex* ay = nullptr;
                    for (const Vertex& p : original) {
                        if (p.y == o.y && p.x != o.x) {
                            ax = &p;
                        }
                        if (p.x == o.x && p.y != o.y) {
                            ay = &p;
                        }
                    }
                    const float nx = o.x == before.x0 ? box.x0 : box.x1;
                    const float ny = o.y == before.y0 ? box.y0 : box.y1;
                    const float tx = (nx - o.x) / (ax->x - o.x), ty = (ny - o.y) / (ay->y - o.y);
                    v[i].x = nx;
                    v[i].y = ny;
                    v[i].u = o.u + (ax->u - o.u) * tx + (ay->u - o.u) * ty;
                    v[i].v = o.v + (ax->v - o.v) * tx + (ay->v - o.v) * ty;
                }
                stats_.pixelsTouched -=
                    quads_[qi].pixels * (1.0 - double(box.area()) / (double(w) * double(h)));
            }
            if (quads_[qi].opaque) {
                Box hider = box;
                if (b.clipped) {
                    hider.x0 = std::max(hider.x0, float(b.clip[0]));
                    hider.y0 = std::max(hider.y0, float(b.clip[1]));
                    hider.x1 = std::min(hider.x1, float(b.clip[0] + b.clip[2]));
                    hider.y1 = std::min(hider.y1, float(b.clip[1] + b.clip[3]));
                }
                if (hider.area() >= minHider) {
                    hiders.push_back(hider);
                    std::sort(hiders.begin(), hiders.end(),
                              [](const Box& a, const Box& c) { return a.area() > c.area(); });
                    if (hiders.size() > MAX_HIDERS) {
                        hiders.pop_back();
                    }
                }
            }
        }
    }
    if (!any) {
        return;
    }
    // The quads left out go; batches left next to one of the same state join.
    std::vector<Batch>& batches = keptBatches_;
    batches.clear();
    size_t out = 0;
    for (const Batch& b : batches_) {
        Batch kept = b;
        kept.firstQuad = out;
        kept.quadCount = 0;
        for (size_t qi = b.firstQuad; qi < b.firstQuad + b.quadCount; ++qi) {
            if (left[qi]) {
                continue;
            }
            if (out != qi) {
                std::copy(&vertices_[qi * 4], &vertices_[qi * 4] + 4, &vertices_[out * 4]);
                quads_[out] = quads_[qi];
            }
            ++out;
            ++kept.quadCount;
        }
        if (kept.quadCount == 0) {
            continue;
        }
        Batch* last = batches.empty() ? nullptr : &batches.back();
        if (last != nullptr && last->texture == kept.texture && last->sampler == kept.sampler &&
            last->blended == kept.blended && last->clipped == kept.clipped &&
            (!kept.clipped || std::memcmp(last->clip, kept.clip, sizeof kept.clip) == 0)) {
            last->quadCount += kept.quadCount;
        } else {
            batches.push_back(kept);
        }
    }
    vertices_.resize(out * 4);
    quads_.resize(out);
    batches_.swap(batches);
}

void GlRenderDriver::flush(GLuint framebuffer) {
    LeakCheckPause clearing;
    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl_.Viewport(0, 0, targetWidth_, targetHeight_);
    gl_.Disable(GL_SCISSOR_TEST);
    const AdjustmentMap map = adjustmentMap(adjustment_);
    if (clearNeeded_) {
        float alpha = std::clamp(clearColor_.a, 0.0f, 1.0f);
        float c[3] = {clearColor_.r * alpha, clearColor_.g * alpha, clearColor_.b * alpha};
        if (adjustedEachQuad_) {
            const float grey = c[0] * map.weights[0] + c[1] * map.weights[1] + c[2] * map.weights[2];
            for (float& v : c) {
                v = v * map.scale + grey;
            }
        }
        gl_.ClearColor(c[0], c[1], c[2], alpha);
        gl_.Clear(GL_COLOR_BUFFER_BIT);
    }
    if (vertices_.empty()) {
        batches_.clear();
        quads_.clear();
        return;
    }
    // Software drivers compile shader variants on first use, inside draws.
    LeakCheckPause driverCaches;
    size_t quads = vertices_.size() / 4;
    gl_.BindVertexArray(vao_);
    if (quads > indexCapacityQuads_) {
        size_t capacity = std::max<size_t>(quads, indexCapacityQuads_ * 2);
        capacity = std::max<size_t>(capacity, 1024);
        std::vector<uint32_t> indices(capacity * 6);
        for (size_t q = 0; q < capacity; ++q) {
            auto base = uint32_t(q * 4);
            const uint32_t pattern[6] = {base, base + 1, base + 2, base + 2, base + 3, base};
            std::copy(pattern, pattern + 6, indices.begin() + ptrdiff_t(q * 6));
        }
        gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                       GL_STATIC_DRAW);
        indexCapacityQuads_ = capacity;
    }
    gl_.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    size_t bytes = vertices_.size() * sizeof(Vertex);
    // A fresh store each time lets the driver keep drawing from the old one.
    vertexCapacityBytes_ = std::max(vertexCapacityBytes_, bytes);
    gl_.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexCapacityBytes_), nullptr, GL_STREAM_DRAW);
    gl_.BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices_.data());

    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl_.Viewport(0, 0, targetWidth_, targetHeight_);
    const QuadProgram& program = adjustedEachQuad_ ? quadAdjusting_ : quad_;
    gl_.UseProgram(program.program);
    gl_.Uniform2f(program.scale, 2.0f / float(targetWidth_), -2.0f / float(targetHeight_));
    if (adjustedEachQuad_) {
        gl_.Uniform1f(program.adjustScale, map.scale);
        gl_.Uniform3f(program.lumaWeights, map.weights[0], map.weights[1], map.weights[2]);
    }
    gl_.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl_.ActiveTexture(GL_TEXTURE0);
    std::optional<bool> blending;
    for (const Batch& b : batches_) {
        if (blending != b.blended) {
            if (b.blended) {
                gl_.Enable(GL_BLEND);
            } else {
                gl_.Disable(GL_BLEND);
            }
            blending = b.blended;
        }
        if (b.clipped) {
            if (b.clip[2] <= 0 || b.clip[3] <= 0) {
                continue;
            }
            gl_.Enable(GL_SCISSOR_TEST);
            // GL counts rows from the bottom.
            gl_.Scissor(b.clip[0], targetHeight_ - (b.clip[1] + b.clip[3]), b.clip[2], b.clip[3]);
        } else {
            gl_.Disable(GL_SCISSOR_TEST);
        }
        gl_.BindTexture(GL_TEXTURE_2D, b.texture);
        gl_.BindSampler(0, b.sampler);
        gl_.DrawElements(GL_TRIANGLES, GLsizei(b.quadCount * 6), GL_UNSIGNED_INT,
                         reinterpret_cast<void*>(b.firstQuad * 6 * sizeof(uint32_t)));
        ++stats_.drawCalls;
    }
    stats_.quads += quads;
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.BindSampler(0, 0);
    gl_.BindVertexArray(0);
    vertices_.clear();
    batches_.clear();
    quads_.clear();
}

void GlRenderDriver::uploadGradient(const std::vector<GradientPoint>& gradient) {
    if (gradientUploaded_ && gradient.size() == lastGradient_.size() &&
        std::equal(gradient.begin(), gradient.end(), lastGradient_.begin(),
                   [](const GradientPoint& a, const GradientPoint& b) {
                       return a.offset == b.offset && a.color == b.color;
                   })) {
        return;
    }
    std::vector<float> texels(GRADIENT_TEXELS * 4);
    for (int i = 0; i < GRADIENT_TEXELS; ++i) {
        Color c = sampleGradient(gradient, double(i) / (GRADIENT_TEXELS - 1));
        const float channels[4] = {c.r, c.g, c.b, 1.0f};
        for (int k = 0; k < 4; ++k) {
            texels[size_t(i) * 4 + size_t(k)] = std::clamp(channels[k], 0.0f, 1.0f);
        }
    }
    gl_.BindTexture(GL_TEXTURE_2D, gradientTexture_);
    if (window_.api() == GlWindow::Api::GL_CORE_33) {
        // 32-bit floats: exact, and sampled without conversion by software rasterizers.
        gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
        gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, GRADIENT_TEXELS, 1, 0, GL_RGBA, GL_FLOAT, texels.data());
    } else {
        // OpenGL ES filters only half floats; 0.5 is exact in them too.
        std::vector<uint16_t> halves(texels.size());
        std::transform(texels.begin(), texels.end(), halves.begin(), toHalf);
        gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 2);
        gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, GRADIENT_TEXELS, 1, 0, GL_RGBA, GL_HALF_FLOAT,
                       halves.data());
    }
    lastGradient_ = gradient;
    gradientUploaded_ = true;
}

void GlRenderDriver::endFrame(const ScreenAdjustmentState& adjustment) {
    if (!inFrame_) {
        return;
    }
    adjustment_ = adjustment;
    // An identity adjustment changes no pixel, so the frame needs no pass:
    // in the window it is drawn straight into the window's own buffer, and
    // pixels read are read from the off-screen target it was drawn into.
    // Otherwise the pass runs where the picture goes: into the window on
    // present(), into the kept target when pixels are read. A frame nobody
    // shows or reads costs no pass.
    const bool identity = isIdentity(adjustment_) && !splitX_;
    if (drawing_ == Drawing::FAST) {
        leaveOutHidden();
    }
    adjustedEachQuad_ = !identity && canAdjustEachQuad();
    needsNoPass_ = identity || adjustedEachQuad_;
    frameInWindow_ = false;
    if (needsNoPass_ && mode_ == TargetSize::WINDOW_DRAWABLE && straightToWindow_) {
        int w = 0, h = 0;
        window_.drawableSize(w, h);
        frameInWindow_ = w == targetWidth_ && h == targetHeight_;
    }
    flush(frameInWindow_ ? 0 : scene_.framebuffer);
    shownInWindow_ = false;
    inFrame_ = false;
    haveFrame_ = true;
    resolved_ = needsNoPass_ && !frameInWindow_;
}

bool GlRenderDriver::canAdjustEachQuad() const {
    const ScreenAdjustmentState& a = adjustment_;
    // The gradient looks colours up by the luminance of the whole picture,
    // which no single layer knows.
    if (drawing_ != Drawing::FAST || !adjustEachQuad_ || splitX_ || !a.enabled ||
        !isNeutralGradient(a.gradient) || !(a.saturation >= 0) || !(a.brightness >= 0)) {
        return false;
    }
    const float saturation = float(a.saturation), brightness = float(a.brightness);
    // The brightest channel a colour of 0..1 can come out as: the sum of
    // its row's positive entries in the map. Above one, the 8-bit target
    // clamps it in some layer where the pass would not have.
    const float brightest =
        saturation >= 1 ? brightness * (saturation - (saturation - 1) * std::min({LUMA[0], LUMA[1], LUMA[2]}))
                        : brightness;
    if (brightest > 1) {
        return false;
    }
    // Below zero: what the clear and each quad reach, in 0..1 units.
    const float budget = brightness > 0 ? MOST_CLAMP_STEPS / 255 / brightness : 1;
    const float clearAlpha = std::clamp(clearColor_.a, 0.0f, 1.0f);
    const float clear[3] = {clearColor_.r, clearColor_.g, clearColor_.b};
    if (clearNeeded_) {
        for (float c : clear) {
            if (c < 0 || c > 1) {
                return false;
            }
        }
        if (clearAlpha * ClampDepth::ofColor(clear[0], clear[1], clear[2], saturation) > budget) {
            return false;
        }
    }
    for (size_t qi = 0; qi < quads_.size(); ++qi) {
        const Vertex& v = vertices_[qi * 4];
        const ClampDepth* depth = quads_[qi].depth;
        // Each blended layer rounds to 8 bits in adjusted colours here and
        // in plain ones under the pass, so the two pictures part by up to a
        // step, two where layers stack. A translucent layer over the whole
        // picture (a screen dimmed behind a panel) stacks on everything
        // and parts them by three: such a frame takes the pass.
        Box box{};
        if (!quads_[qi].opaque && uprightBox(&v, box) && box.x0 <= 0 && box.y0 <= 0 &&
            box.x1 >= float(targetWidth_) && box.y1 >= float(targetHeight_)) {
            return false;
        }
        if (depth == nullptr || v.a > 1) {
            return false;
        }
        // The tint, out of its premultiplied colour. One above one can
        // take a blended pixel past one, which the target clamps.
        const float t[3] = {v.r / v.a, v.g / v.a, v.b / v.a};
        if (std::max({t[0], t[1], t[2]}) > 1.0f + 1e-6f || std::min({t[0], t[1], t[2]}) < 0) {
            return false;
        }
        const float reach = depth == &GREY_TEXELS ? ClampDepth::ofColor(t[0], t[1], t[2], saturation)
                                                  : depth->tinted(t[0], t[1], t[2], saturation);
        if (v.a * reach > budget) {
            return false;
        }
    }
    return true;
}

bool GlRenderDriver::isIdentity(const ScreenAdjustmentState& a) {
    return !a.enabled || (a.saturation == 1.0 && a.brightness == 1.0 && isNeutralGradient(a.gradient));
}

void GlRenderDriver::runAdjustment(GLuint framebuffer, int width, int height) {
    LeakCheckPause driverCaches;
    const ScreenAdjustmentState& a = adjustment_;
    // A neutral gradient adds zero: the variant without it gives the same
    // pixels for less work, and an identity adjustment is a plain copy
    // (which software rasterizers run on a much faster path). A split needs
    // the gradient variant's pixels on its adjusted side, which a neutral
    // gradient leaves as the variant without it gives them.
    const bool useGradient = a.enabled && !isNeutralGradient(a.gradient);
    // A frame that needs no pass (only a copy, into a window that changed
    // size or was drawn around) has its adjustment already.
    const AdjustProgram& p = adjust_[splitX_ ? 3 : needsNoPass_ ? 0 : useGradient ? 2 : 1];
    if (useGradient || splitX_) {
        uploadGradient(a.enabled ? a.gradient : std::vector<GradientPoint>{});
    }
    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl_.Viewport(0, 0, width, height);
    gl_.Disable(GL_BLEND);
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.UseProgram(p.program);
    const AdjustmentMap map = adjustmentMap(a);
    gl_.Uniform1f(p.scale, map.scale);
    gl_.Uniform3f(p.lumaWeights, map.weights[0], map.weights[1], map.weights[2]);
    gl_.Uniform1f(p.splitX, splitX_ ? *splitX_ * viewScale_.x : 1e9f);
    gl_.ActiveTexture(GL_TEXTURE1);
    gl_.BindTexture(GL_TEXTURE_2D, gradientTexture_);
    gl_.BindSampler(1, 0);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindTexture(GL_TEXTURE_2D, scene_.texture);
    gl_.BindSampler(0, nearestSampler_);
    gl_.BindVertexArray(emptyVao_);
    gl_.DrawArrays(GL_TRIANGLES, 0, 3);
    gl_.BindVertexArray(0);
    gl_.BindSampler(0, 0);
    ++stats_.drawCalls;
    stats_.pixelsTouched += double(width) * double(height);
}

void GlRenderDriver::resolve() {
    if (!haveFrame_ || resolved_ || frameInWindow_) {
        return;
    }
    window_.makeCurrent();
    runAdjustment(final_.framebuffer, targetWidth_, targetHeight_);
    resolved_ = true;
}

std::optional<Image> GlRenderDriver::readPixels() {
    // A frame drawn into the window is there until it is shown.
    if (!haveFrame_ || (frameInWindow_ && shownInWindow_)) {
        return std::nullopt;
    }
    window_.makeCurrent();
    resolve();
    // Without a pass the picture is where it was drawn.
    const bool passed = !needsNoPass_;
    const GLuint source = frameInWindow_ ? 0 : passed ? final_.framebuffer : scene_.framebuffer;
    Image image;
    image.width = targetWidth_;
    image.height = targetHeight_;
    image.rgba.resize(size_t(targetWidth_) * size_t(targetHeight_) * 4);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, source);
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl_.ReadPixels(0, 0, targetWidth_, targetHeight_, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // GL's first row is the bottom one.
    size_t row = size_t(targetWidth_) * 4;
    std::vector<uint8_t> tmp(row);
    for (int y = 0; y < targetHeight_ / 2; ++y) {
        uint8_t* a = image.rgba.data() + size_t(y) * row;
        uint8_t* b = image.rgba.data() + size_t(targetHeight_ - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    if (!passed) {
        // The pass writes opaque pixels; a clear colour with some
        // transparency leaves the scene target's own alpha below one.
        for (size_t i = 3; i < image.rgba.size(); i += 4) {
            image.rgba[i] = 255;
        }
    }
    return image;
}

Vector2 GlRenderDriver::measureText(const Font& font, std::string_view utf8) {
    window_.makeCurrent();
    return glyphs_->measure(font, utf8);
}

void GlRenderDriver::present() {
    if (haveFrame_ && !frameInWindow_) {
        int w = 0, h = 0;
        window_.drawableSize(w, h);
        if (w == targetWidth_ && h == targetHeight_) {
            // Straight into the window: no extra full-screen copy.
            runAdjustment(0, w, h);
        } else {
            // The window changed size since the frame began: scale the picture.
            resolve();
            const bool passed = !needsNoPass_;
            gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, passed ? final_.framebuffer : scene_.framebuffer);
            gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            gl_.BlitFramebuffer(0, 0, targetWidth_, targetHeight_, 0, 0, w, h, GL_COLOR_BUFFER_BIT,
                                GL_LINEAR);
        }
        gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    window_.swap();
    shownInWindow_ = frameInWindow_;
    lastFrameSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart_).count();
}

void GlRenderDriver::finish() {
    gl_.Finish();
}

} // namespace engine
