/*
 * Places, sizes and themes a rectangle in the node tree and leaves what is drawn in it to
 * drawControl. With anchors in use, updateLayout turns anchors and offsets into position and
 * size_, and sizeChanged passes a new size on to the anchored children, so one resize runs down
 * the tree. setPosition and setSize work the other way and write the change back to the offsets.
 * The theme getters try the control's own overrides, then themes up the tree, then the built-in
 * one.
 */
#include "engine/gui/control.h"

#include "engine/gui/gui_input.h"
#include "engine/gui/style_box.h"
#include "engine/gui/theme.h"
#include "engine/scene/camera2d.h"
#include "engine/scene/canvas.h"
#include "engine/scene/canvas_layer.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/font.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace engine {

namespace {

// Names the viewport connection, so that exitTree removes the one enterTree made.
constexpr const char* VIEWPORT_KEY = "_Control_ViewportResized";

Vector2 maxOf(Vector2 a, Vector2 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Gives nothing for a number, colour or boolean, which makes setProperty answer false.
std::optional<Vector2> asVector(const Value& v) {
    if (const Vector2* p = std::get_if<Vector2>(&v)) {
        return *p;
    }
    return std::nullopt;
}

// Looks at the direct parent only. With a plain node in between, the inner control counts as
// having no parent control: it is laid out against the viewport and is not clipped by controls
// further up.
Control* parentControl(const Node& node) {
    return asControl(node.getParent());
}

} // namespace

// ---- Rectangle ------------------------------------------------------------

void Control::setPosition(Vector2 at) {
    const Vector2 before = position;
    // No child layout is needed after a move, since the children's anchors depend on this
    // control's size and not on its place.
    position = at;
    if (useAnchors_) {
        Rect2 area = anchorRect();
        Vector2 size = getSize();
        // An axis held in by its cap moves its offsets by the move, so it
        // stays capped (and centred in its span) at the next layout.
        if (capped_[0]) {
            offsets_[0] += at.x - before.x;
            offsets_[2] += at.x - before.x;
        } else {
            // This is updateLayout's sum solved for the offset. With an area from 0 to 200 and
            // both anchors at 0.5, moving a control 50 wide to 120 gives 120 - 100 = 20 for the
            // begin and 170 - 100 = 70 for the end.
            offsets_[0] = at.x - area.position.x - anchors_[0] * area.size.x;
            offsets_[2] = at.x + size.x - area.position.x - anchors_[2] * area.size.x;
        }
        if (capped_[1]) {
            offsets_[1] += at.y - before.y;
            offsets_[3] += at.y - before.y;
        } else {
            offsets_[1] = at.y - area.position.y - anchors_[1] * area.size.y;
            offsets_[3] = at.y + size.y - area.position.y - anchors_[3] * area.size.y;
        }
    }
}

Vector2 Control::getSize() const {
    // size_ itself may be below the minimum. It is kept as asked, so the control shrinks back to
    // it when the minimum gets smaller.
    return maxOf(size_, getCombinedMinimumSize());
}

void Control::setSize(Vector2 size) {
    Vector2 before = getSize();
    size_ = {std::max(0.0f, size.x), std::max(0.0f, size.y)};
    if (useAnchors_) {
        Rect2 area = anchorRect();
        // Read again after size_ is set, so the offsets record the size with the minimum applied.
        Vector2 now = getSize();
        offsets_[2] = position.x + now.x - area.position.x - anchors_[2] * area.size.x;
        offsets_[3] = position.y + now.y - area.position.y - anchors_[3] * area.size.y;
        capped_ = {false, false};
    }
    sizeChanged(before);
}

void Control::setMinSize(Vector2 size) {
    // Taken before the change, because getSize includes the minimum that is about to be replaced.
    Vector2 before = getSize();
    minSize_ = size;
    sizeChanged(before);
}

Vector2 Control::getCombinedMinimumSize() const {
    return maxOf(minSize_, getMinimumSize());
}

Rect2 Control::getGlobalRect() const {
    return viewportTransform().xformRect({{0, 0}, getSize()});
}

Transform2D Control::viewportTransform() const {
    Transform2D view;
    // A canvas layer takes the place of the camera, so controls on a layer do not move with it.
    // With neither, the view stays the identity.
    if (const CanvasLayer* layer = canvasLayerOf(this)) {
        view = layer->transform();
    } else if (SceneTree* tree = getTree(); tree != nullptr && tree->currentCamera() != nullptr) {
        view = tree->currentCamera()->viewTransform(tree->viewportSize());
    }
    return view * globalTransform();
}

void Control::sizeChanged(Vector2 before) {
    // Compares effective sizes. With a minimum of 100, going from 60 to 40 leaves getSize at 100,
    // and neither resized nor the children are called.
    if (getSize() != before) {
        // Runs before the children are laid out, so they see whatever it changes on this control.
        resized();
        layoutChildren();
    }
}

// ---- Anchor layout ----------------------------------------------------------

void Control::setAnchorsPreset(LayoutPreset preset, bool keepSize) {
    // Anchor begin and end per axis: 0 start, 0.5 middle, 1 end.
    float l = 0, t = 0, r = 0, b = 0;
    switch (preset) {
    case LayoutPreset::TOP_LEFT:
        break;
    case LayoutPreset::TOP_RIGHT:
        l = r = 1;
        break;
    case LayoutPreset::BOTTOM_LEFT:
        t = b = 1;
        break;
    case LayoutPreset::BOTTOM_RIGHT:
        l = r = t = b = 1;
        break;
    case LayoutPreset::CENTER_LEFT:
        t = b = 0.5f;
        break;
    case LayoutPreset::CENTER_TOP:
        l = r = 0.5f;
        break;
    case LayoutPreset::CENTER_RIGHT:
        l = r = 1;
        t = b = 0.5f;
        break;
    case LayoutPreset::CENTER_BOTTOM:
        l = r = 0.5f;
        t = b = 1;
        break;
    case LayoutPreset::CENTER:
        l = r = t = b = 0.5f;
        break;
    case LayoutPreset::LEFT_WIDE:
        b = 1;
        break;
    case LayoutPreset::TOP_WIDE:
        r = 1;
        break;
    case LayoutPreset::RIGHT_WIDE:
        l = r = b = 1;
        break;
    case LayoutPreset::BOTTOM_WIDE:
        t = b = r = 1;
        break;
    case LayoutPreset::VCENTER_WIDE:
        l = r = 0.5f;
        b = 1;
        break;
    case LayoutPreset::HCENTER_WIDE:
        t = b = 0.5f;
        r = 1;
        break;
    case LayoutPreset::FULL_RECT:
        r = b = 1;
        break;
    }
    Vector2 size = getSize();
    anchors_ = {l, t, r, b};
    // A point anchor keeps the size, placed so the control sits inside the
    // parent at that point; a stretched axis fills the parent unless keepSize.
    Vector2 area = anchorRect().size;
    // For a point anchor the control is pulled back by its own share. An extent of 40 at anchor
    // 0.5 gives offsets -20 and 20, and at anchor 1 gives -40 and 0. With keepSize on a 0 to 1
    // span in a parent of 200, the end offset is 40 - 200 = -160, which puts the far edge at 40.
    auto axis = [&](int begin, int end, float extent, float parentExtent) {
        if (anchors_[begin] == anchors_[end] || keepSize) {
            offsets_[begin] = -anchors_[begin] * extent;
            offsets_[end] = offsets_[begin] + extent - (anchors_[end] - anchors_[begin]) * parentExtent;
        } else {
            offsets_[begin] = 0;
            offsets_[end] = 0;
        }
    };
    // Both arrays run left, top, right, bottom, so 0 and 2 are the horizontal pair and 1 and 3 the
    // vertical one.
    axis(0, 2, size.x, area.x);
    axis(1, 3, size.y, area.y);
    // Has to come before updateLayout, which does nothing while this is off.
    useAnchors_ = true;
    updateLayout();
}

void Control::setAnchors(float left, float top, float right, float bottom) {
    // The offsets stay as they are and now count from the new anchors, so the control may move or
    // change size.
    anchors_ = {left, top, right, bottom};
    useAnchors_ = true;
    updateLayout();
}

void Control::setOffsets(float left, float top, float right, float bottom) {
    offsets_ = {left, top, right, bottom};
    useAnchors_ = true;
    updateLayout();
}

Vector2 Control::parentAreaSize() const {
    // The nearest source wins: the parent control, then the tree's viewport, then a default size,
    // which lets a control be laid out before it is in a tree.
    if (const Control* parent = parentControl(*this)) {
        return parent->getSize();
    }
    if (const SceneTree* tree = getTree()) {
        return tree->viewportSize();
    }
    return SceneTree::DEFAULT_VIEWPORT;
}

Rect2 Control::anchorRect() const {
    const Rect2 whole{{0, 0}, parentAreaSize()};
    // Without a tree there is no safe area to ask for, and the whole parent area is used instead.
    if (anchorArea_ == AnchorArea::SAFE_AREA) {
        if (const SceneTree* tree = getTree()) {
            return tree->safeArea().inside(whole.size);
        }
    }
    return whole;
}

void Control::setAnchorArea(AnchorArea area) {
    anchorArea_ = area;
    updateLayout();
}

void Control::setMaxLayoutSize(Vector2 size) {
    maxLayoutSize_ = size;
    updateLayout();
}

void Control::updateLayout() {
    // A control that never had anchors or offsets set keeps the position and size given to it by
    // hand.
    if (!useAnchors_) {
        return;
    }
    Rect2 area = anchorRect();
    // Each edge is a point on the area plus an offset. In an area 400 wide, anchors 0 and 1 with
    // offsets 10 and -10 give edges at 10 and 390.
    float left = area.position.x + anchors_[0] * area.size.x + offsets_[0];
    float top = area.position.y + anchors_[1] * area.size.y + offsets_[1];
    float right = area.position.x + anchors_[2] * area.size.x + offsets_[2];
    float bottom = area.position.y + anchors_[3] * area.size.y + offsets_[3];
    // The cap keeps the middle of the span the anchors give.
    auto cap = [](float& begin, float& end, float most) {
        // A limit of 0 or less means no limit on that axis.
        if (most <= 0 || end - begin <= most) {
            return false;
        }
        // With edges at 10 and 390 and a limit of 200, the middle is 200 and the edges become 100
        // and 300.
        const float middle = (begin + end) / 2;
        begin = middle - most / 2;
        end = middle + most / 2;
        return true;
    };
    // Remembered per axis for setPosition, which must then shift the offsets instead of working
    // them out from edges that the limit has moved.
    capped_ = {cap(left, right, maxLayoutSize_.x), cap(top, bottom, maxLayoutSize_.y)};
    // Set before sizeChanged, so that resized and the children's layout find the final place.
    position = {left, top};
    Vector2 before = getSize();
    // Edges that cross give 0 and not a negative size; getSize then raises it to the minimum,
    // growing right and down from the begin edge.
    size_ = {std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
    sizeChanged(before);
}

// Goes one level down. Grandchildren follow only when a child's own size changes, through its
// sizeChanged.
void Control::layoutChildren() {
    for (Node* child : getChildren()) {
        if (Control* c = asControl(child); c != nullptr && c->useAnchors_) {
            c->updateLayout();
        }
    }
}

void Control::enterTree() {
    Node2D::enterTree();
    // Laid out again on entering, because an earlier layout may have used the default viewport or
    // gone without the safe area.
    updateLayout();
    if (SceneTree* tree = getTree()) {
        // A control inside another follows its parent's resizes, except
        // that the safe area can change without any control resizing.
        tree->viewportResized.connect(
            this,
            [this] {
                if (parentControl(*this) == nullptr || anchorArea_ == AnchorArea::SAFE_AREA) {
                    updateLayout();
                }
            },
            VIEWPORT_KEY);
    }
}

void Control::exitTree() {
    if (SceneTree* tree = getTree()) {
        // The connected lambda holds this control's address, so the connection goes before the
        // base class leaves the tree.
        tree->viewportResized.disconnect(this, VIEWPORT_KEY);
    }
    Node2D::exitTree();
}

// ---- Input ----------------------------------------------------------------

void Control::input(const InputEvent& event) {
    // Only pointer events take this route; other kinds are dropped here.
    if (event.isPointer()) {
        GuiInput::forward(*this, event);
    }
}

bool Control::hasPointLocal(Vector2 local) const {
    Vector2 size = getSize();
    // The far edges are outside: a control 100 wide holds 0 but not 100, so two controls side by
    // side do not both claim the shared edge.
    return local.x >= 0 && local.y >= 0 && local.x < size.x && local.y < size.y;
}

bool Control::isHovered() const {
    return getTree() != nullptr && GuiInput::hovered(*getTree()) == this;
}

bool Control::hasFocus() const {
    return getTree() != nullptr && GuiInput::focused(*getTree()) == this;
}

void Control::grabFocus() {
    if (getTree() != nullptr) {
        GuiInput::setFocus(*getTree(), this);
    }
}

void Control::releaseFocus() {
    // Checked first, so that a control cannot take the focus away from another one. It also
    // guarantees that getTree is not null below.
    if (hasFocus()) {
        GuiInput::setFocus(*getTree(), nullptr);
    }
}

// ---- Theme ------------------------------------------------------------------

void Control::addColorOverride(std::string name, Color color) {
    colorOverrides_[std::move(name)] = color;
}
void Control::addFontOverride(std::string name, std::shared_ptr<const Font> font) {
    // A null font may be stored, but getFont then treats the name as not overridden. getStyleBox
    // does the same with a null box.
    fontOverrides_[std::move(name)] = std::move(font);
}
void Control::addStyleBoxOverride(std::string name, std::shared_ptr<const StyleBox> box) {
    styleOverrides_[std::move(name)] = std::move(box);
}
void Control::addConstantOverride(std::string name, double value) {
    constantOverrides_[std::move(name)] = value;
}
void Control::addIconOverride(std::string name, Texture texture) {
    iconOverrides_[std::move(name)] = texture;
}

void Control::removeColorOverride(std::string_view name) {
    if (auto it = colorOverrides_.find(name); it != colorOverrides_.end()) {
        colorOverrides_.erase(it);
    }
}

void Control::removeFontOverride(std::string_view name) {
    if (auto it = fontOverrides_.find(name); it != fontOverrides_.end()) {
        fontOverrides_.erase(it);
    }
}

bool Control::hasColorOverride(std::string_view name) const {
    return colorOverrides_.contains(name);
}
bool Control::hasFontOverride(std::string_view name) const {
    return fontOverrides_.contains(name);
}

std::optional<Color> Control::getColorOverride(std::string_view name) const {
    // Answers from this control's own overrides only; getColor is the one that goes on to the
    // themes.
    auto it = colorOverrides_.find(name);
    return it == colorOverrides_.end() ? std::nullopt : std::optional<Color>(it->second);
}

std::shared_ptr<const Font> Control::getFontOverride(std::string_view name) const {
    auto it = fontOverrides_.find(name);
    return it == fontOverrides_.end() ? nullptr : it->second;
}

const Theme* Control::effectiveTheme() const {
    for (const Node* n = this; n != nullptr; n = n->getParent()) {
        // The search starts at this control, so its own theme comes before any from above. Nodes
        // that are not controls are passed over, not treated as the end.
        if (const Control* c = asControl(n); c != nullptr && c->theme) {
            return c->theme.get();
        }
    }
    return nullptr;
}

// Looks this kind up in each theme up the tree and then the built-in one,
// and only then the fallback kind the same way: a CheckBox under a theme
// with Button items keeps its own built-in box rather than a button's.
// `lookup(theme, kind)` gives an optional or a pointer.
template <class T, class Lookup> T Control::lookupTheme(Lookup&& lookup, T fallback) const {
    std::string_view kinds[2] = {kind(), themeFallbackKind()};
    auto tryTheme = [&](const Theme& t, std::string_view k) -> std::optional<T> {
        if (auto found = lookup(t, k)) {
            // A lookup that returns T itself, such as a shared pointer to a font, is passed on
            // whole; one that returns an optional or a pointer to T is dereferenced. Without the
            // test, a shared pointer would be opened to the font inside it.
            if constexpr (std::is_same_v<std::decay_t<decltype(found)>, T>) {
                return found;
            } else {
                return T(*found);
            }
        }
        return std::nullopt;
    };
    for (std::string_view k : kinds) {
        // An empty kind stands for no fallback and is skipped.
        if (k.empty()) {
            continue;
        }
        for (const Node* n = this; n != nullptr; n = n->getParent()) {
            if (const Control* c = asControl(n); c != nullptr && c->theme) {
                if (auto v = tryTheme(*c->theme, k)) {
                    return *v;
                }
            }
        }
        if (auto v = tryTheme(Theme::builtin(), k)) {
            return *v;
        }
    }
    return fallback;
}

Color Control::getColor(std::string_view name) const {
    // An override wins over every theme. When nothing defines the name, the result is opaque
    // white.
    if (auto it = colorOverrides_.find(name); it != colorOverrides_.end()) {
        return it->second;
    }
    return lookupTheme<Color>([&](const Theme& t, std::string_view k) { return t.color(k, name); },
                              Color{1, 1, 1, 1});
}

std::shared_ptr<const Font> Control::getFont(std::string_view name) const {
    if (auto it = fontOverrides_.find(name); it != fontOverrides_.end() && it->second) {
        return it->second;
    }
    auto found = lookupTheme<std::shared_ptr<const Font>>(
        [&](const Theme& t, std::string_view k) { return t.font(k, name); }, nullptr);
    if (found) {
        return found;
    }
    // Reached only when no theme has the named font. The default is then asked of the nearest
    // theme alone, and of the built-in one when there is no theme above.
    const Theme* nearest = effectiveTheme();
    return nearest != nullptr ? nearest->defaultFont() : Theme::builtin().defaultFont();
}

std::shared_ptr<const StyleBox> Control::getStyleBox(std::string_view name) const {
    if (auto it = styleOverrides_.find(name); it != styleOverrides_.end() && it->second) {
        return it->second;
    }
    // Built once and shared by all misses. Callers such as Button use the result without a null
    // check, so a missing name has to give a box that can be drawn.
    static const std::shared_ptr<const StyleBox> none = StyleBox::empty();
    return lookupTheme<std::shared_ptr<const StyleBox>>(
        [&](const Theme& t, std::string_view k) { return t.stylebox(k, name); }, none);
}

// Takes the kind from the caller, so this control's overrides and its fallback kind play no part.
std::shared_ptr<const StyleBox> Control::getStyleBoxOfKind(std::string_view k, std::string_view name) const {
    for (const Node* n = this; n != nullptr; n = n->getParent()) {
        if (const Control* c = asControl(n); c != nullptr && c->theme) {
            if (auto box = c->theme->stylebox(k, name)) {
                return box;
            }
        }
    }
    if (auto box = Theme::builtin().stylebox(k, name)) {
        return box;
    }
    // A missing pressed grabber looks like the plain one. The second call has another name, so
    // this goes one step deep at most.
    return name == "grabber_pressed" ? getStyleBoxOfKind(k, "grabber") : StyleBox::empty();
}

Texture Control::getIcon(std::string_view name) const {
    // Unlike fonts and style boxes, an empty override counts: storing an empty Texture hides the
    // theme's icon.
    if (auto it = iconOverrides_.find(name); it != iconOverrides_.end()) {
        return it->second;
    }
    return lookupTheme<Texture>([&](const Theme& t, std::string_view k) { return t.icon(k, name); },
                                Texture());
}

double Control::getConstant(std::string_view name) const {
    if (auto it = constantOverrides_.find(name); it != constantOverrides_.end()) {
        return it->second;
    }
    return lookupTheme<double>([&](const Theme& t, std::string_view k) { return t.constant(k, name); }, 0.0);
}

Vector2 Control::measureText(const Font& font, std::string_view utf8) const {
    // The render driver measures when there is one. Without it sizes are estimates, so minimum
    // sizes may differ between the two cases.
    if (const SceneTree* tree = getTree(); tree != nullptr && tree->renderDriver() != nullptr) {
        return tree->renderDriver()->measureText(font, utf8);
    }
    return approximateTextSize(font, utf8);
}

// ---- Drawing ----------------------------------------------------------------

void Control::draw(Canvas& canvas) {
    // Children of a clipping control are drawn inside its rectangle; the
    // renderer draws every node on its own, so each one applies the clip.
    std::optional<Rect2> clip;
    // Follows parentControl, so clipping ends at the first parent that is not a control.
    for (const Control* p = parentControl(*this); p != nullptr; p = parentControl(*p)) {
        if (!p->clipContents) {
            continue;
        }
        Rect2 r = (canvas.viewTransform() * p->drawTransform()).xformRect({{0, 0}, p->getSize()});
        if (!clip) {
            clip = r;
        } else {
            // Keeps the overlap of nested clips: 0 to 100 and 60 to 160 leave 60 to 100, 40 wide.
            // Rectangles that do not meet would give a negative width, which is raised to 0.
            float x0 = std::max(clip->position.x, r.position.x);
            float y0 = std::max(clip->position.y, r.position.y);
            float x1 = std::min(clip->position.x + clip->size.x, r.position.x + r.size.x);
            float y1 = std::min(clip->position.y + clip->size.y, r.position.y + r.size.y);
            clip = Rect2{{x0, y0}, {std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)}};
        }
    }
    if (clip) {
        // Nothing could show through an empty clip, so drawControl is not called at all.
        if (clip->size.x <= 0 || clip->size.y <= 0) {
            return;
        }
        canvas.pushClip(*clip);
        drawControl(canvas);
        canvas.popClip();
    } else {
        drawControl(canvas);
    }
}

// ---- Properties ---------------------------------------------------------------

bool Control::setProperty(std::string_view name, const Value& value) {
    // A name matched here with a value of the wrong kind answers false at once and is not tried on
    // the base classes.
    if (name == "rect_position") {
        if (auto v = asVector(value)) {
            setPosition(*v);
            return true;
        }
        return false;
    }
    if (name == "rect_size") {
        if (auto v = asVector(value)) {
            setSize(*v);
            return true;
        }
        return false;
    }
    if (name == "rect_min_size") {
        if (auto v = asVector(value)) {
            setMinSize(*v);
            return true;
        }
        return false;
    }
    // Scale and rotation belong to Node2D; these names only lead to its own properties.
    if (name == "rect_scale") {
        return Node2D::setProperty("scale", value);
    }
    if (name == "rect_rotation") {
        return Node2D::setProperty("rotation_degrees", value);
    }
    if (name.starts_with("rect_")) {
        // "rect_position:x" and the like: split by the base on our names.
        return Node::setProperty(name, value);
    }
    return Node2D::setProperty(name, value);
}

std::optional<Value> Control::getProperty(std::string_view name) const {
    if (name == "rect_position") {
        return Value(position);
    }
    if (name == "rect_size") {
        // Reads back the effective size: after 40 is set with a minimum of 100, this gives 100.
        return Value(getSize());
    }
    if (name == "rect_min_size") {
        return Value(minSize_);
    }
    if (name == "rect_scale") {
        return Node2D::getProperty("scale");
    }
    if (name == "rect_rotation") {
        return Node2D::getProperty("rotation_degrees");
    }
    if (name.starts_with("rect_")) {
        return Node::getProperty(name);
    }
    return Node2D::getProperty(name);
}

std::string kindName(const Node& node) {
    // Controls state their kind themselves; other nodes are named after their runtime class.
    if (const Control* c = asControl(&node)) {
        return std::string(c->kind());
    }
    const char* mangled = typeid(node).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // Copied into the string before the buffer is freed, as the demangled name is allocated with
    // malloc. If demangling fails the raw name is used, and freeing the null pointer does nothing.
    std::string name = status == 0 && demangled != nullptr ? demangled : mangled;
    std::free(demangled);
    // Keeps what follows the last "::", so "engine::Node2D" becomes "Node2D".
    if (size_t colons = name.rfind("::"); colons != std::string::npos) {
        name = name.substr(colons + 2);
    }
    return name;
}

} // namespace engine
