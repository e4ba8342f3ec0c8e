#pragma once
// MappedFile: the read-only bytes of one whole file, for files read in part
// and held long (tracks, fonts). Where the platform maps files (POSIX) the
// file is mapped, so the kernel reads in only the pages that are touched; a
// platform without mapping (the browser's file system), or a file that
// cannot be mapped, is served by reading the file into memory. Made only by
// mapWholeFile (engine/servers/storage.h), the one place files are mapped.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class MappedFile {
public:
    // How the bytes will be read next; a hint to the kernel, nothing when
    // the file is held in memory.
    enum class Access {
        RANDOM,     // a few scattered pages: no read-ahead
        SEQUENTIAL, // from start to end: the kernel's usual read-ahead
    };

    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    std::string_view bytes() const { return view_; }
    bool isMapped() const { return mapped_ != nullptr; }
    void advise(Access access) const;

private:
    friend std::shared_ptr<const MappedFile> mapWholeFile(const std::filesystem::path& path);
    MappedFile() = default;

    void* mapped_ = nullptr;
    // Read only where files are mapped; a build that reads them never does.
    [[maybe_unused]] std::size_t mappedSize_ = 0;
    std::string owned_;
    std::string_view view_;
};

} // namespace engine
