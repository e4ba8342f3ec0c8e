#pragma once
// EarlierSaveFolder: the window once kept its save one folder deeper than
// every other run (~/.local/share/tumblepaw/tumblepaw/ rather than
// ~/.local/share/tumblepaw/ on Linux), so a headless run or --dump-save did
// not find the player's save. Both now use the one folder; a save found only
// in the deeper folder is moved up once, so no player loses progress.

#include <filesystem>

namespace tumblepaw {

class EarlierSaveFolder {
public:
    // The folder the window used inside `userDir`.
    static std::filesystem::path within(const std::filesystem::path& userDir);
    // Moves the save file (and its kept-aside copy) from the earlier folder
    // into `userDir` when `userDir` has none; prints one line when it does.
    // Nothing changes when `userDir` already has a save.
    static void moveSaveUp(const std::filesystem::path& userDir);
};

} // namespace tumblepaw
