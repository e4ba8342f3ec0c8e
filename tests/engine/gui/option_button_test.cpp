// The drop-down selector: a press opens the list over everything, a press on
// an item selects it and emits its index, a press outside closes the list.

#include "engine/gui/button.h"
#include "engine/gui/option_button.h"
#include "gui_test_support.h"

namespace engine::testing {
namespace {

class OptionButtonTest : public GuiFixture {
protected:
    void SetUp() override {
        auto ob = std::make_unique<OptionButton>("LanguageSelector");
        for (const char* name : {"English", "日本語", "Русский", "中文", "Tiếng Việt"}) {
            ob->addItem(name);
        }
        option = place(std::move(ob), {{100, 200}, {500, 80}});
        option->itemSelected.connect(nullptr, [this](int i) { chosen.push_back(i); });
        tree.iterate(1.0 / 60.0);
    }
    Vector2 itemCentre(int i) {
        PopupList* list = option->popup();
        Rect2 r = list->viewportTransform().xformRect(list->itemRect(i));
        return r.position + r.size / 2;
    }
    OptionButton* option = nullptr;
    std::vector<int> chosen;
};

TEST_F(OptionButtonTest, ChoosingAnItemEmitsItsIndexAndShowsIt) {
    EXPECT_EQ(option->getSelected(), 0);
    EXPECT_EQ(option->getText(), "English");
    click({150, 240});
    ASSERT_TRUE(option->isPopupOpen());
    click(itemCentre(2));
    EXPECT_EQ(chosen, std::vector<int>{2});
    EXPECT_EQ(option->getSelected(), 2);
    EXPECT_EQ(option->getText(), "Русский");
    EXPECT_FALSE(option->isPopupOpen());
}

TEST_F(OptionButtonTest, APressOutsideTheListClosesItAndReachesNothingElse) {
    int behind = 0;
    Button* b = place(std::make_unique<Button>("Behind"), {{700, 1500}, {300, 100}});
    b->pressed.connect(nullptr, [&] { ++behind; });
    click({150, 240});
    ASSERT_TRUE(option->isPopupOpen());
    click({750, 1550});
    tree.iterate(1.0 / 60.0);
    EXPECT_FALSE(option->isPopupOpen());
    EXPECT_EQ(behind, 0);
    EXPECT_TRUE(chosen.empty());
    // select() is for set-up: it emits nothing.
    option->select(4);
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(option->getText(), "Tiếng Việt");
}

} // namespace
} // namespace engine::testing
