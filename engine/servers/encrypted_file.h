#pragma once
// A file whose content is encrypted and authenticated with a 32-byte key
// (AES-256-GCM through OpenSSL). The save file is one.
//
// Layout: "TPE1", a 12-byte random nonce, the cipher text, the 16-byte GCM
// tag; the four magic bytes are authenticated too. A wrong key, a damaged
// byte, a cut file or a missing one all read as empty text.
//
// Writing never leaves a half-written file under the real name: the text
// goes to "<name>.tmp" (created new, owner read/write only), is flushed and
// fsync'ed, then renamed over the old file, and the folder is synced. A crash
// before the rename leaves the old file whole.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

using EncryptionKey = std::array<std::uint8_t, 32>;

class EncryptedFile {
public:
    // False when the file could not be written (the old one is then kept);
    // `error`, when given, then tells why (the system's error of the step
    // that failed: no space, no permission, not a folder, ...).
    static bool write(const std::filesystem::path& path, std::string_view text, const EncryptionKey& key,
                      std::error_code* error = nullptr);
    static std::string read(const std::filesystem::path& path, const EncryptionKey& key);
    // Where write() stages the new content before the rename.
    static std::filesystem::path tempPath(const std::filesystem::path& path);
};

} // namespace engine
