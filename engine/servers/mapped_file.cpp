/*
 * Hands out the bytes of one file through a shared read-only object. mapWholeFile tries a private
 * read-only mapping first and falls back to a string held by the object, with view_ pointing at
 * whichever has the bytes. A null mapped_ tells the destructor and advise that there is nothing to
 * unmap or hint.
 */
#include "engine/servers/mapped_file.h"

#include "engine/servers/storage.h"

#if defined(__unix__) || defined(__APPLE__)
#if !defined(__EMSCRIPTEN__)
#define ENGINE_MAPS_FILES 1
#endif
#endif

#ifdef ENGINE_MAPS_FILES
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace engine {

namespace {

#ifdef ENGINE_MAPS_FILES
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
#endif

} // namespace

std::shared_ptr<const MappedFile> mapWholeFile(const std::filesystem::path& path) {
    if (path.empty()) {
        return nullptr;
    }
    // std::make_shared cannot reach the private constructor; this friend function can.
    auto out = std::shared_ptr<MappedFile>(new MappedFile());
#ifdef ENGINE_MAPS_FILES
    {
        // A mapping outlives its descriptor, so closing at the end of this block leaves the view
        // valid.
        Fd file(path);
        if (file.fd < 0) {
            return nullptr;
        }
        struct stat st {};
        if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            return nullptr;
        }
        // An empty file cannot be mapped; it reads as no bytes below.
        if (st.st_size > 0) {
            auto size = static_cast<std::size_t>(st.st_size);
            void* at = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file.fd, 0);
            // A failed mapping is no error: control falls through to the read below.
            if (at != MAP_FAILED) {
                out->mapped_ = at;
                out->mappedSize_ = size;
                out->view_ = std::string_view(static_cast<const char*>(at), size);
                return out;
            }
        }
    }
#endif
    std::optional<std::string> bytes = readWholeFile(path);
    if (!bytes) {
        return nullptr;
    }
    out->owned_ = std::move(*bytes);
    // Taken after the move, since a short string keeps its characters inside the object itself.
    out->view_ = out->owned_;
    return out;
}

MappedFile::~MappedFile() {
#ifdef ENGINE_MAPS_FILES
    if (mapped_ != nullptr) {
        ::munmap(mapped_, mappedSize_);
    }
#endif
}

void MappedFile::advise(Access access) const {
#ifdef ENGINE_MAPS_FILES
    if (mapped_ != nullptr) {
        ::madvise(mapped_, mappedSize_, access == Access::RANDOM ? MADV_RANDOM : MADV_NORMAL);
    }
#else
    (void)access;
#endif
}

} // namespace engine
