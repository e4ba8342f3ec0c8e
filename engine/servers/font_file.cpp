/*
 * Presents a font's bytes as one view, whether a file object or an owned string backs them, and
 * compares two files on disk. open() and fromBytes() each store the owner next to the view, and
 * the result is handed out as const, so the view stays valid as long as the object lives.
 * sameContents() uses none of that state, only its own descriptors and buffers.
 */
#include "engine/servers/font_file.h"

#include "engine/servers/mapped_file.h"
#include "engine/servers/storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>

namespace engine {

namespace {

// Closes a descriptor when it goes out of scope.
struct Fd {
    int fd = -1;
    explicit Fd(const std::filesystem::path& path) : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    // A copy would close the same descriptor twice.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

// Reads up to `size` bytes, across short reads; the count read (0 at the end, -1 on error).
ssize_t readFully(int fd, char* into, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::read(fd, into + done, size - done);
        if (n < 0) {
            return -1;
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

} // namespace

std::shared_ptr<const FontFile> FontFile::open(const std::filesystem::path& path) {
    std::shared_ptr<const MappedFile> file = mapWholeFile(path);
    if (!file || file->bytes().empty()) {
        return nullptr;
    }
    auto out = std::shared_ptr<FontFile>(new FontFile());
    // The view has to be taken before the next line moves `file` away.
    out->view_ = file->bytes();
    out->file_ = std::move(file);
    return out;
}

std::shared_ptr<const FontFile> FontFile::fromBytes(std::string bytes) {
    auto out = std::shared_ptr<FontFile>(new FontFile());
    out->owned_ = std::move(bytes);
    // Taken from owned_ after the move, not from the argument: a short string keeps its characters
    // inside the object itself, so a view of `bytes` could dangle.
    out->view_ = out->owned_;
    return out;
}

FontFile::~FontFile() = default;

bool FontFile::isMapped() const {
    return file_ != nullptr && file_->isMapped();
}

bool FontFile::sameContents(const std::filesystem::path& a, const std::filesystem::path& b) {
    Fd fa(a);
    Fd fb(b);
    if (fa.fd < 0 || fb.fd < 0) {
        return false;
    }
    constexpr std::size_t CHUNK = 64 * 1024;
    std::array<char, CHUNK> bufA{};
    std::array<char, CHUNK> bufB{};
    while (true) {
        ssize_t na = readFully(fa.fd, bufA.data(), CHUNK);
        ssize_t nb = readFully(fb.fd, bufB.data(), CHUNK);
        // readFully() comes up short only at the end of a file, so unequal counts mean unequal
        // lengths. Two 100 KiB files give 65536, 36864 and then 0 bytes, which ends the loop as
        // equal; two empty files are equal at once.
        if (na < 0 || nb < 0 || na != nb) {
            return false;
        }
        if (na == 0) {
            return true;
        }
        if (std::memcmp(bufA.data(), bufB.data(), static_cast<std::size_t>(na)) != 0) {
            return false;
        }
    }
}

} // namespace engine
