// Fuzz target: arbitrary bytes read as the save file, the way the game reads
// it at start (the encrypted file, then the store's load).
//
// The first byte chooses the case:
//   even: the other bytes are the file as found on disk (damaged, planted,
//         cut); whatever they are, the read gives text the store survives.
//   odd:  the other bytes are a save text written through the encrypted
//         file; it must read back unchanged with the key, not at all with
//         another key or after one byte of the file is changed.

#include "apps/pux-vcsaves/pux_vcsaves.h"
#include "engine/core/log.h"
#include "engine/servers/encrypted_file.h"
#include "engine/servers/sha256.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "save file invariant broken: %s\n", what);
        std::abort();
    }
}

std::filesystem::path scratchFile() {
    // tmpfs where there is one: the encrypted file syncs every write.
    const std::filesystem::path folder = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    return folder / ("tumblepaw_fuzz_" + std::to_string(::getpid()) + ".save");
}

void loadLikeTheGame(const std::string& text) {
    pux::PUXVCSaves store;
    store.setTimeSource([] { return std::int64_t{1700000000}; });
    store.registerEntry("locale", "en_US");
    store.registerEntry("bgm_volume", 1);
    store.registerEntry("passed_tutorial", false);
    store.registerEntry("house_rating_ez", 0, pux::HIGHEST);
    store.loadGameData(text);
    check(store.getDictionary().size() == 4, "a load holds exactly the registered keys");
    check(pux::PUXVCSaves::isUsableCopy(store.formJsonSave()), "a save is always a usable copy");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    engine::LogCapture quiet;
    static const std::filesystem::path path = scratchFile();
    static const engine::EncryptionKey key = engine::sha256("fuzzing_key_for_saves");
    static const engine::EncryptionKey otherKey = engine::sha256("another_key_for_saves");
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    std::string text;
    if ((data[0] & 1) == 0) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        text = engine::EncryptedFile::read(path, key);
    } else {
        check(engine::EncryptedFile::write(path, bytes, key), "the write succeeds");
        text = engine::EncryptedFile::read(path, key);
        check(text == bytes, "a written text reads back whole");
        check(engine::EncryptedFile::read(path, otherKey).empty() || bytes.empty(),
              "another key reads nothing");
        std::string file;
        {
            std::ifstream in(path, std::ios::binary);
            file.assign(std::istreambuf_iterator<char>(in), {});
        }
        file[size % file.size()] ^= 0x20;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << file;
        check(engine::EncryptedFile::read(path, key).empty(), "a changed byte reads nothing");
    }
    loadLikeTheGame(text);
    return 0;
}
