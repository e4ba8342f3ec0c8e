/*
 * Shows the chosen item of a list as a button's text and opens the list as a child control when
 * pressed. The child covers the whole viewport, so it also receives presses beside the list and
 * can close on them. A press and release on one row goes from PopupList::guiInput() to
 * chooseItem(), which closes the list, selects and then emits. The list holds no items of its own:
 * it reads them from its owner, and place() must have set panel_ before rows can be hit or drawn.
 */
#include "engine/gui/option_button.h"

#include "engine/gui/style_box.h"
#include "engine/scene/canvas.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/font.h"

#include <cmath>

namespace engine {

namespace {

// The list sits above everything else of its canvas layer.
constexpr int POPUP_Z = 4000;

} // namespace

OptionButton::OptionButton(std::string name) : Button(std::move(name)) {
    align = HAlign::LEFT;
}

OptionButton::~OptionButton() = default;

// A negative id is replaced by the item's index, so a third item added with -1 gets id 2. While
// nothing is selected, adding an item selects the first one, without emitting itemSelected.
void OptionButton::addItem(std::string text, int id) {
    items_.push_back({std::move(text), id < 0 ? static_cast<int>(items_.size()) : id});
    if (selected_ < 0) {
        select(0);
    }
}

void OptionButton::clear() {
    closePopup();
    items_.clear();
    select(-1);
}

const std::string& OptionButton::getItemText(int index) const {
    // Static, so the reference returned for a bad index stays valid after the call.
    static const std::string none;
    return index >= 0 && index < getItemCount() ? items_[index].text : none;
}

void OptionButton::setItemText(int index, std::string text) {
    if (index >= 0 && index < getItemCount()) {
        items_[index].text = std::move(text);
        // The button shows its own copy of the text, which has to be refreshed.
        if (index == selected_) {
            setText(items_[index].text);
        }
    }
}

int OptionButton::getItemId(int index) const {
    return index >= 0 && index < getItemCount() ? items_[index].id : -1;
}

int OptionButton::getItemIndex(int id) const {
    for (int i = 0; i < getItemCount(); ++i) {
        if (items_[i].id == id) {
            return i;
        }
    }
    return -1;
}

// An index out of range clears the selection and the text. Nothing is emitted here; only
// chooseItem() announces a choice.
void OptionButton::select(int index) {
    selected_ = index >= 0 && index < getItemCount() ? index : -1;
    setText(selected_ < 0 ? std::string() : items_[selected_].text);
}

PopupList* OptionButton::popup() const {
    return popup_.get();
}

void OptionButton::openPopup() {
    if (isPopupOpen() || items_.empty()) {
        return;
    }
    auto list = std::make_unique<PopupList>(*this);
    popup_ = addChild(std::move(list));
    // Placed after it is added, because place() takes the viewport size from the tree and falls
    // back to a default without one.
    popup_->place();
}

void OptionButton::closePopup() {
    if (PopupList* p = popup_.get()) {
        // The list itself may be the caller, through its guiInput(), so it is hidden and queued
        // for freeing instead of being deleted here. Clearing popup_ first means popup() stops
        // returning it at once.
        popup_.reset();
        p->hide();
        p->queueFree();
    }
}

// The list closes even for a bad index. Handlers of itemSelected run with the list closed and the
// new selection in place, and they run even if the same item is chosen again.
void OptionButton::chooseItem(int index) {
    closePopup();
    if (index < 0 || index >= getItemCount()) {
        return;
    }
    select(index);
    itemSelected.emit(index);
}

void OptionButton::onPressed() {
    if (isPopupOpen()) {
        closePopup();
    } else {
        openPopup();
    }
}

Vector2 OptionButton::getMinimumSize() const {
    Vector2 size = Button::getMinimumSize();
    // Wide enough for the longest item, so choosing one does not resize it.
    std::shared_ptr<const Font> font = getFont("font");
    float widest = 0;
    for (const Item& item : items_) {
        widest = std::max(widest, measureText(*font, item.text).x);
    }
    Vector2 box = getStyleBox("normal")->minimumSize();
    Texture arrow = getIcon("arrow");
    float arrowW = arrow ? arrow.size().x : 0;
    // Rounded up to whole pixels: a widest item of 80.4 with 16 of box and a 12 px arrow needs
    // 109.
    size.x = std::max(size.x, std::ceil(widest + box.x + arrowW));
    return size;
}

void OptionButton::drawControl(Canvas& canvas) {
    Button::drawControl(canvas);
    Texture arrow = getIcon("arrow");
    if (arrow) {
        Vector2 size = getSize();
        float margin = static_cast<float>(getConstant("arrow_margin"));
        Vector2 at{size.x - margin - arrow.size().x, std::floor((size.y - arrow.size().y) / 2)};
        canvas.drawTexture(arrow, {at, arrow.size()}, std::nullopt, drawModulate(), drawTransform());
    }
}

// ---- PopupList --------------------------------------------------------------

PopupList::PopupList(OptionButton& owner) : Control("Popup"), owner_(&owner) {
    zIndex = POPUP_Z;
    zAsRelative = false;
}

float PopupList::itemHeight() const {
    std::shared_ptr<const Font> font = getFont("font");
    const OptionButton* owner = owner_.get();
    // Rows are measured with the owner's font because drawControl() writes them in it.
    if (owner != nullptr) {
        font = owner->getFont("font");
    }
    Vector2 hover = getStyleBox("hover")->minimumSize();
    return std::ceil(std::max(static_cast<float>(font->lineHeight()), measureText(*font, "Ag").y) + hover.y);
}

void PopupList::place() {
    OptionButton* owner = owner_.get();
    if (owner == nullptr) {
        return;
    }
    // The catcher covers the whole viewport: its origin is the viewport's
    // top-left seen from the button.
    Transform2D toViewport = owner->viewportTransform();
    Transform2D fromViewport = toViewport.inverse();
    Vector2 viewport = getTree() != nullptr ? getTree()->viewportSize() : SceneTree::DEFAULT_VIEWPORT;
    // As a child, the list is positioned in the button's space. For an unscaled button at (100,
    // 600) in a 1280x720 viewport, position is (-100, -600) and the size 1280x720.
    position = fromViewport.xform({0, 0});
    setSize(fromViewport.xform(viewport) - position);

    Vector2 ownerSize = owner->getSize();
    std::shared_ptr<const StyleBox> panel = getStyleBox("panel");
    Vector2 pad = panel->minimumSize();
    float height = itemHeight() * static_cast<float>(owner->getItemCount()) + pad.y;
    // Below the button when it fits, else above it, else from the top.
    float below = ownerSize.y;
    float top = below;
    Vector2 screenBottom = toViewport.xform({0, ownerSize.y + height});
    // With that button 40 px tall, a 200 px list would end at 840, past 720, so top becomes -200,
    // which is 400 in the viewport. A 650 px list would start at -50 there, so it is moved to the
    // viewport's top edge.
    if (screenBottom.y > viewport.y) {
        top = -height;
        if (toViewport.xform({0, top}).y < 0) {
            top = fromViewport.xform({0, 0}).y;
        }
    }
    // Subtracting position turns button coordinates into the list's own, the space pointer events
    // are tested in: the 200 px list lands at (100, 400).
    panel_ = Rect2{Vector2{0, top} - position, {ownerSize.x, height}};
}

Rect2 PopupList::itemRect(int index) const {
    std::shared_ptr<const StyleBox> panel = getStyleBox("panel");
    Rect2 content = panel->contentRect(panel_);
    float h = itemHeight();
    return {{content.position.x, content.position.y + h * static_cast<float>(index)}, {content.size.x, h}};
}

// Returns -1 for the panel's padding as well as for points outside it, so callers that need to
// tell them apart must test panel_ too.
int PopupList::itemAt(Vector2 local) const {
    const OptionButton* owner = owner_.get();
    int count = owner != nullptr ? owner->getItemCount() : 0;
    for (int i = 0; i < count; ++i) {
        if (itemRect(i).hasPoint(local)) {
            return i;
        }
    }
    return -1;
}

// Returns true on each path, so whatever reaches the open list counts as used. An item is chosen
// only when press and release hit the same row; sliding to another row before letting go chooses
// nothing and leaves the list open.
bool PopupList::guiInput(const InputEvent& event) {
    OptionButton* owner = owner_.get();
    if (owner == nullptr) {
        return true;
    }
    switch (event.type) {
    case InputEvent::Type::POINTER_DOWN:
        pressedItem_ = itemAt(event.position);
        if (pressedItem_ < 0 && !panel_.hasPoint(event.position)) {
            // A press outside the list closes it and goes no further.
            owner->closePopup();
        }
        return true;
    case InputEvent::Type::POINTER_MOTION:
        hoverItem_ = itemAt(event.position);
        return true;
    case InputEvent::Type::POINTER_UP: {
        int at = itemAt(event.position);
        if (at >= 0 && at == pressedItem_) {
            owner->chooseItem(at);
        }
        // Runs after chooseItem() may have closed this list, so it relies on queueFree() leaving
        // the object alive until the event is done.
        pressedItem_ = -1;
        return true;
    }
    default:
        return true;
    }
}

void PopupList::drawControl(Canvas& canvas) {
    const OptionButton* owner = owner_.get();
    if (owner == nullptr) {
        return;
    }
    Color tint = drawModulate();
    getStyleBox("panel")->draw(canvas, panel_, tint, drawTransform());
    std::shared_ptr<const Font> font = owner->getFont("font");
    std::shared_ptr<const StyleBox> hover = getStyleBox("hover");
    for (int i = 0; i < owner->getItemCount(); ++i) {
        Rect2 r = itemRect(i);
        // The pressed row stays lit while the finger is over another, so two rows can be lit at
        // once.
        bool lit = i == hoverItem_ || i == pressedItem_;
        if (lit) {
            hover->draw(canvas, r, tint, drawTransform());
        }
        // Unlit rows use the hover box's content area too, so text does not shift when a row
        // lights up.
        Rect2 content = hover->contentRect(r);
        const std::string& text = owner->getItemText(i);
        Vector2 size = measureText(*font, text);
        Color c = getColor(lit ? "font_color_hover" : "font_color") * tint;
        canvas.drawText(*font, text,
                        {content.position.x, content.position.y + std::floor((content.size.y - size.y) / 2)},
                        c, drawTransform());
    }
}

} // namespace engine
