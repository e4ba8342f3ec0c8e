/*
 * Seals text with AES-256-GCM, replaces a file with the result, and reads it back. write() seals
 * in memory first, then stages the bytes in a temp file, syncs it, renames it and syncs the
 * folder; a failure before the rename leaves the old file untouched. read() gives back text only
 * when its tag verifies. Since a failure reads as empty text, a caller cannot tell it from a
 * sealed empty text.
 */
#include "engine/servers/encrypted_file.h"

#include "engine/servers/servers.h"
#include "engine/servers/storage.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// Magic, nonce and tag add 4 + 12 + 16 = 32 bytes, so 100 bytes of text make a 132-byte file.
// Changing any of them makes existing files unreadable.
constexpr std::string_view kMagic = "TPE1";
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;

struct CipherDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherPtr = std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter>;

const unsigned char* bytesOf(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

// Encrypts `text`; empty on failure.
std::string seal(std::string_view text, const EncryptionKey& key) {
    unsigned char nonce[kNonceSize];
    // GCM loses its protection when a nonce repeats under one key, so each call draws a new one
    // and gives up if the random source fails.
    if (RAND_bytes(nonce, int(kNonceSize)) != 1)
        return {};
    CipherPtr ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    std::string out(kMagic);
    out.append(reinterpret_cast<const char*>(nonce), kNonceSize);
    std::size_t bodyAt = out.size();
    out.resize(bodyAt + text.size() + kTagSize);
    auto* body = reinterpret_cast<unsigned char*>(out.data() + bodyAt);
    // The update with a null output feeds the magic as associated data: authenticated, not
    // encrypted. open() must feed the same bytes before the cipher text or the tag will not match.
    // GCM cipher text is as long as the text, so the tag lands right behind it, at body +
    // text.size().
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) != 1 ||
        EVP_EncryptUpdate(ctx.get(), nullptr, &len, bytesOf(kMagic), int(kMagic.size())) != 1 ||
        EVP_EncryptUpdate(ctx.get(), body, &len, bytesOf(text), int(text.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), body + len, &len) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, int(kTagSize), body + text.size()) != 1)
        return {};
    return out;
}

// Decrypts and authenticates; empty on any failure.
std::string open(std::string_view file, const EncryptionKey& key) {
    // The size check keeps the subtraction for the cipher length below from wrapping around. A
    // file of exactly 32 bytes passes and has an empty cipher text.
    if (file.size() < kMagic.size() + kNonceSize + kTagSize || file.substr(0, kMagic.size()) != kMagic)
        return {};
    std::string_view nonce = file.substr(kMagic.size(), kNonceSize);
    std::string_view body = file.substr(kMagic.size() + kNonceSize);
    std::string_view cipher = body.substr(0, body.size() - kTagSize);
    // A copy, because the call that sets the tag takes a pointer to non-const data.
    std::string tag(body.substr(cipher.size()));
    CipherPtr ctx(EVP_CIPHER_CTX_new());
    std::string out(cipher.size(), '\0');
    auto* plain = reinterpret_cast<unsigned char*>(out.data());
    int len = 0;
    int total = 0;
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), bytesOf(nonce)) != 1 ||
        EVP_DecryptUpdate(ctx.get(), nullptr, &len, bytesOf(kMagic), int(kMagic.size())) != 1 ||
        EVP_DecryptUpdate(ctx.get(), plain, &len, bytesOf(cipher), int(cipher.size())) != 1)
        return {};
    total = len;
    // The expected tag has to be set before the final call, which is the step that compares it;
    // until then the decrypted bytes are unverified.
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, int(kTagSize), tag.data()) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), plain + total, &len) != 1) {
        // Never hand out text that failed authentication.
        OPENSSL_cleanse(out.data(), out.size());
        return {};
    }
    return out;
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        // The system may take only part of the data: if 60 of 100 bytes go out, the loop continues
        // with the other 40. A call interrupted by a signal is simply repeated.
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data.remove_prefix(std::size_t(n));
    }
    return true;
}

} // namespace

std::filesystem::path EncryptedFile::tempPath(const std::filesystem::path& path) {
    std::filesystem::path temp = path;
    // Appends to the whole name, so "a.dat" becomes "a.dat.tmp". The temp file shares the target's
    // folder because a rename cannot cross file systems.
    temp += ".tmp";
    return temp;
}

bool EncryptedFile::write(const std::filesystem::path& path, std::string_view text, const EncryptionKey& key,
                          std::error_code* error) {
    auto fail = [error](int code) {
        if (error != nullptr)
            *error = std::error_code(code, std::generic_category());
        return false;
    };
    if (error != nullptr)
        error->clear();
    std::string sealed = seal(text, key);
    // A successful seal holds at least the 32 extra bytes, so empty can only mean failure. There
    // is no system error to pass on, hence the general EIO.
    if (sealed.empty())
        return fail(EIO);
    std::filesystem::path temp = tempPath(path);
    // A temp file left by a crash (or planted as a link) is removed, and the
    // new one made fresh with O_EXCL, so nothing is written through a link
    // and the mode is ours.
    ::unlink(temp.c_str());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return fail(errno);
    // A short write on a full disk leaves errno unset: it is "no space".
    errno = 0;
    // The data must be on disk before the rename; otherwise a crash could leave the new name
    // pointing at incomplete content.
    bool ok = writeAll(fd, sealed) && ::fsync(fd) == 0;
    // Saved before close() can overwrite errno. A close error counts only when the earlier steps
    // succeeded, so the first cause is the one reported.
    int why = errno != 0 ? errno : ENOSPC;
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        why = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return fail(why);
    }
    // The rename itself is made durable by syncing the folder.
    std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    // The new content is already in place here, so failing to open or sync the folder does not
    // turn the result into false.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    servers().storage.afterUserWrite(path);
    return true;
}

std::string EncryptedFile::read(const std::filesystem::path& path, const EncryptionKey& key) {
    auto file = readWholeFile(path);
    return file ? open(*file, key) : std::string();
}

} // namespace engine
