// The player is told when progress cannot be saved: a notice on the main
// menu and on the end screen while the save folder cannot be written, none
// while it can, and the game plays on either way (the notice takes no
// touches).

#include "classes/save_notice/save_notice.h"
#include "e2e/support/game_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tumblepaw {
namespace {

class SaveNoticeShown : public testing::GameSession {
protected:
    SaveNoticeShown() : GameSession("save_notice") {}

    const SaveNotice* menuNotice() const { return menu->getNodeOrNull<SaveNotice>(SaveNotice::NODE_NAME); }
};

TEST_F(SaveNoticeShown, OnTheMenuAndTheEndScreenWhileSavingFails) {
    if (!std::filesystem::exists(std::filesystem::path(TUMBLEPAW_DATA_DIR) / "beats/test/001/trk.mp3")) {
        GTEST_SKIP() << "no packaged content";
    }
    struct Case {
        const char* name;
        // A regular file where the save folder should be: every write fails,
        // whatever the rights of the user running the test.
        bool folderIsAFile;
    };
    for (const Case& c : {Case{"a folder that can be written", false}, Case{"a file in its place", true}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(userDir);
        if (c.folderIsAFile) {
            std::ofstream(userDir) << "not a folder";
        }
        GameStart start;
        start.autoplay = true;
        launch(start);
        const SaveNotice* notice = menuNotice();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(director->saveFailing(), c.folderIsAFile);
        EXPECT_EQ(notice->isVisibleInTree(), c.folderIsAFile);
        EXPECT_EQ(notice->getNode<engine::Label>("Label")->getText(), "Progress cannot be saved");
        // No touch of the screen lands on it.
        const engine::Rect2 r = notice->getGlobalRect();
        const engine::Control* hit = engine::GuiInput::controlAt(*tree, r.position + r.size / 2.0f);
        EXPECT_TRUE(hit == nullptr || (hit != notice && !notice->isAncestorOf(hit)));

        director->createLevel("test", 0, 0);
        auto* level = dynamic_cast<LevelController*>(director->lvlController.get());
        ASSERT_NE(level, nullptr);
        ASSERT_NE(waitForEndButton(level, testing::Dialogs::Leave), nullptr) << "no win screen";
        const auto* endNotice = level->getNodeOrNull<SaveNotice>(
            std::string(LevelController::ScreenPaths::END_SCREEN) + "/" + SaveNotice::NODE_NAME);
        ASSERT_NE(endNotice, nullptr);
        EXPECT_EQ(endNotice->isVisibleInTree(), c.folderIsAFile);
    }
}

} // namespace
} // namespace tumblepaw
