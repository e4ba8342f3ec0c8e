#pragma once
// Control: the base of every GUI element. A control is a Node2D with a
// rectangle (position and size, never smaller than its minimum size), an
// optional anchor layout against its parent's rectangle (or the viewport),
// a mouse filter, a theme inherited down the tree, and per-control
// overrides of the theme's fonts, colours, style boxes and constants.
//
// Pointer input reaches controls through GuiInput: the topmost visible
// control under a press (in drawing order) whose filter is not IGNORE gets
// guiInput(); STOP keeps the event from anything below, PASS lets an
// unaccepted event go on to the parent controls. A control that accepts a
// press keeps that finger until it is lifted.
//
// Every control has a kind ("Button", "CheckBox"): the exact class it is an
// instance of, used for theme lookups and by code that treats kinds
// differently. A CheckBox is not a Button, even though it is built on one.

#include "engine/core/input_event.h"
#include "engine/scene/node2d.h"
#include "engine/scene/texture.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The GUI's kind of node (Node's kind mask): theme and clip lookups walk up
// the tree every frame and ask each ancestor whether it is a control.
inline constexpr NodeKinds KIND_CONTROL = SCENE_FIRST_FREE_KIND;

class Theme;
class StyleBox;
struct Font;

enum class MouseFilter { STOP, PASS, IGNORE };

class Control : public Node2D {
public:
    enum class LayoutPreset {
        TOP_LEFT,
        TOP_RIGHT,
        BOTTOM_LEFT,
        BOTTOM_RIGHT,
        CENTER_LEFT,
        CENTER_TOP,
        CENTER_RIGHT,
        CENTER_BOTTOM,
        CENTER,
        LEFT_WIDE,
        TOP_WIDE,
        RIGHT_WIDE,
        BOTTOM_WIDE,
        VCENTER_WIDE,
        HCENTER_WIDE,
        FULL_RECT,
    };

    Control() : Control(std::string("Control")) {}
    explicit Control(std::string name) : Node2D(std::move(name)) { addKind(KIND_CONTROL); }

    // The exact kind of this control, e.g. "Button". Derived engine classes
    // override it; game classes built on a control keep their base's kind.
    virtual std::string_view kind() const { return "Control"; }
    // The kind whose theme items are used when this kind has none ("Button"
    // for a CheckBox); empty for none.
    virtual std::string_view themeFallbackKind() const { return {}; }

    // ---- Rectangle --------------------------------------------------------
    Vector2 getPosition() const { return position; }
    // Moves the control; with an anchor layout the offsets follow, so the
    // place survives the next layout.
    void setPosition(Vector2 at);
    // At least getCombinedMinimumSize().
    Vector2 getSize() const;
    void setSize(Vector2 size);
    Rect2 getRect() const { return {position, getSize()}; }
    // The size the code or the anchor layout gave, before the content's
    // minimum: a text that needs more than this has outgrown its place.
    Vector2 layoutSize() const { return size_; }
    // The size asked for by code or the scene ("rect_min_size").
    Vector2 getMinSize() const { return minSize_; }
    void setMinSize(Vector2 size);
    // What the content needs (text, style box margins); derived controls override.
    virtual Vector2 getMinimumSize() const { return {}; }
    // The larger of getMinSize() and getMinimumSize() on each axis.
    Vector2 getCombinedMinimumSize() const;
    // The control's rectangle in viewport pixels (as last drawn or laid out).
    Rect2 getGlobalRect() const;

    // ---- Anchor layout ----------------------------------------------------
    // Anchors are fractions of the parent's rectangle (the parent control's,
    // else the viewport); offsets are pixels from the anchors. The layout is
    // applied when the control enters the tree, when the viewport or the
    // parent control is resized, and when set here.
    void setAnchorsPreset(LayoutPreset preset, bool keepSize = false);
    void setAnchors(float left, float top, float right, float bottom);
    void setOffsets(float left, float top, float right, float bottom);
    bool usesAnchors() const { return useAnchors_; }
    float anchor(int side) const { return anchors_[side]; }
    float offset(int side) const { return offsets_[side]; }
    // Applies the anchor layout now (nothing without one).
    void updateLayout();
    // The size of the parent's rectangle (the parent control's, else the viewport).
    Vector2 parentAreaSize() const;
    // What the anchors are measured against: the parent's whole rectangle,
    // or that rectangle less the display's safe area (SceneTree::safeArea),
    // for a control whose parent covers the viewport from its top-left
    // corner (a screen, a canvas layer), so that what it holds stays clear
    // of cut-outs and rounded corners.
    enum class AnchorArea { PARENT, SAFE_AREA };
    void setAnchorArea(AnchorArea area);
    AnchorArea anchorArea() const { return anchorArea_; }
    // The rectangle anchors are measured against, in the parent's coordinates.
    Rect2 anchorRect() const;
    // The anchor layout never makes the control wider or taller than this
    // (0 on an axis: no cap); what the anchors give beyond it is shared
    // evenly on both sides. A panel anchored across its parent with margins
    // and capped at its design width is that width where there is room and
    // the room less the margins where there is not.
    void setMaxLayoutSize(Vector2 size);
    Vector2 maxLayoutSize() const { return maxLayoutSize_; }

    // ---- Input ------------------------------------------------------------
    MouseFilter mouseFilter = MouseFilter::STOP;
    // Receives a pointer event with its position in this control's local
    // coordinates. Returns true when the control used it (a press it
    // returns true for captures the finger).
    virtual bool guiInput(const InputEvent& event) {
        (void)event;
        return false;
    }
    // The press this control had was taken away (a scroll drag began over
    // it, or the control was hidden): forget it without acting on it.
    virtual void pointerCancelled(int finger) { (void)finger; }
    // Whether a press gives this control focus (for the focus look).
    virtual bool focusable() const { return false; }
    bool isHovered() const;
    bool hasFocus() const;
    void grabFocus();
    void releaseFocus();
    // Called by GuiInput as the mouse enters and leaves the control.
    virtual void hoverChanged(bool hovered) { (void)hovered; }
    // Whether a point (local coordinates) is on the control; the rectangle by default.
    virtual bool hasPointLocal(Vector2 local) const;
    // From local coordinates to viewport pixels: the global transform with
    // the canvas layer's transform (or the camera's view) in front.
    Transform2D viewportTransform() const;
    // Clip children (and what they draw) to this control's rectangle.
    bool clipContents = false;

    // ---- Theme ------------------------------------------------------------
    std::shared_ptr<const Theme> theme;

    void addColorOverride(std::string name, Color color);
    void addFontOverride(std::string name, std::shared_ptr<const Font> font);
    void addStyleBoxOverride(std::string name, std::shared_ptr<const StyleBox> box);
    void addConstantOverride(std::string name, double value);
    void addIconOverride(std::string name, Texture texture);
    void removeColorOverride(std::string_view name);
    void removeFontOverride(std::string_view name);
    bool hasColorOverride(std::string_view name) const;
    bool hasFontOverride(std::string_view name) const;
    std::optional<Color> getColorOverride(std::string_view name) const;
    std::shared_ptr<const Font> getFontOverride(std::string_view name) const;

    // Resolved items: the override, else the nearest theme up the tree that
    // has "<kind>/<name>" (then the fallback kind), else the built-in theme.
    Color getColor(std::string_view name) const;
    // Never nullptr: at worst the nearest theme's default font.
    std::shared_ptr<const Font> getFont(std::string_view name) const;
    // Never nullptr: an empty box when nothing has one.
    std::shared_ptr<const StyleBox> getStyleBox(std::string_view name) const;
    Texture getIcon(std::string_view name) const;
    double getConstant(std::string_view name) const;
    // A style box of another kind (a scroll list's "VScrollBar/grabber"):
    // the themes up the tree, then the built-in one; never nullptr.
    std::shared_ptr<const StyleBox> getStyleBoxOfKind(std::string_view kind, std::string_view name) const;
    // The nearest theme up the tree (nullptr: none).
    const Theme* effectiveTheme() const;

    // The size text takes in a font (the render driver's measure when there
    // is one, an estimate otherwise).
    Vector2 measureText(const Font& font, std::string_view utf8) const;

    // ---- Drawing ----------------------------------------------------------
    // Draws the control, inside the clip of any clipping ancestor.
    void draw(Canvas& canvas) final;
    // What the control draws, in local coordinates with drawTransform().
    virtual void drawControl(Canvas& canvas) { (void)canvas; }

    // "rect_position", "rect_size", "rect_min_size", "rect_scale" (each with
    // ":x" / ":y"), "rect_rotation" (degrees), then Node2D's.
    bool setProperty(std::string_view name, const Value& value) override;
    std::optional<Value> getProperty(std::string_view name) const override;

    void enterTree() override;
    void exitTree() override;
    // Hands pointer events to GuiInput; a derived control that overrides
    // input() calls this one.
    void input(const InputEvent& event) override;

protected:
    // The width content wraps to: the size set (or the min size), without
    // asking getMinimumSize(), which may itself depend on the width.
    float wrapWidth() const { return std::max(size_.x, minSize_.x); }
    // Called after the size changed (children re-anchor; containers re-sort).
    virtual void resized() {}
    // Lays the child controls with anchors out again.
    void layoutChildren();

private:
    template <class T> using Overrides = std::map<std::string, T, std::less<>>;

    template <class T, class Lookup> T lookupTheme(Lookup&& lookup, T fallback) const;
    void sizeChanged(Vector2 before);

    Vector2 size_;
    Vector2 minSize_;
    bool useAnchors_ = false;
    std::array<float, 4> anchors_{0, 0, 0, 0};
    std::array<float, 4> offsets_{0, 0, 0, 0};
    AnchorArea anchorArea_ = AnchorArea::PARENT;
    Vector2 maxLayoutSize_;
    // Whether the last layout held the control in by its cap, per axis.
    std::array<bool, 2> capped_{false, false};

    Overrides<Color> colorOverrides_;
    Overrides<std::shared_ptr<const Font>> fontOverrides_;
    Overrides<std::shared_ptr<const StyleBox>> styleOverrides_;
    Overrides<double> constantOverrides_;
    Overrides<Texture> iconOverrides_;
};

// The node as a control, nullptr when it is none (without a dynamic_cast:
// the theme and clip lookups ask this of every ancestor every frame).
inline const Control* asControl(const Node* node) {
    return node != nullptr && node->hasKind(KIND_CONTROL) ? static_cast<const Control*>(node) : nullptr;
}
inline Control* asControl(Node* node) {
    return node != nullptr && node->hasKind(KIND_CONTROL) ? static_cast<Control*>(node) : nullptr;
}

// The control's kind when it is one; for other nodes the class name
// ("Sprite", "Node2D"), for log lines.
std::string kindName(const Node& node);

} // namespace engine
