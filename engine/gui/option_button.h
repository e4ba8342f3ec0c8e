#pragma once
// OptionButton: a drop-down selector. It shows the selected item's text; a
// press opens a list of the items over everything else in its layer; a press
// on an item selects it and emits itemSelected with its index, a press
// outside the list closes it. Looks: the Button items of kind
// "OptionButton" (then "Button"), the "arrow" icon, the "PopupMenu" panel,
// hover box and font colours for the list.

#include "engine/core/signal.h"
#include "engine/gui/button.h"

#include <string>
#include <vector>

namespace engine {

class PopupList;

class OptionButton : public Button {
public:
    OptionButton() : OptionButton("OptionButton") {}
    explicit OptionButton(std::string name);
    ~OptionButton() override;

    std::string_view kind() const override { return "OptionButton"; }
    std::string_view themeFallbackKind() const override { return "Button"; }

    // `id` -1 takes the item's index.
    void addItem(std::string text, int id = -1);
    void clear();
    int getItemCount() const { return static_cast<int>(items_.size()); }
    const std::string& getItemText(int index) const;
    void setItemText(int index, std::string text);
    int getItemId(int index) const;
    int getItemIndex(int id) const;
    // Selects without emitting itemSelected (-1 selects nothing).
    void select(int index);
    int getSelected() const { return selected_; }
    int getSelectedId() const { return selected_ < 0 ? -1 : getItemId(selected_); }

    // Emitted with the index of the item chosen from the list.
    Signal<int> itemSelected;

    // The open list (nullptr while closed).
    PopupList* popup() const;
    bool isPopupOpen() const { return popup() != nullptr; }
    void openPopup();
    void closePopup();
    // Chooses an item as a press on it in the list does.
    void chooseItem(int index);

    Vector2 getMinimumSize() const override;
    void drawControl(Canvas& canvas) override;

protected:
    void onPressed() override;

private:
    struct Item {
        std::string text;
        int id = -1;
    };
    std::vector<Item> items_;
    int selected_ = -1;
    NodeRef<PopupList> popup_;
};

// The list an OptionButton opens: a full-viewport catcher (a press outside
// the items closes it) holding the item panel. Its kind is "PopupMenu".
class PopupList : public Control {
public:
    explicit PopupList(OptionButton& owner);

    std::string_view kind() const override { return "PopupMenu"; }

    // The panel's rectangle, local coordinates.
    Rect2 panelRect() const { return panel_; }
    // Item i's rectangle, local coordinates.
    Rect2 itemRect(int index) const;
    int itemAt(Vector2 local) const;
    void place();

    bool hasPointLocal(Vector2 local) const override { return (void)local, true; }
    bool guiInput(const InputEvent& event) override;
    void drawControl(Canvas& canvas) override;

private:
    float itemHeight() const;

    NodeRef<OptionButton> owner_;
    Rect2 panel_;
    int hoverItem_ = -1;
    int pressedItem_ = -1;
};

} // namespace engine
