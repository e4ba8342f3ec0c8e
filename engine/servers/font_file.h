#pragma once
// FontFile: the bytes of one font file, held once for the whole program and
// shared by every face, size and outline opened from it. The file is mapped
// read-only, so the kernel reads in only the pages the font engine touches
// (a few hundred CJK glyphs of a 19 MiB collection cost little resident
// memory); where the platform cannot map it the file is read instead
// (mapWholeFile).

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class MappedFile;

class FontFile {
public:
    // nullptr when the file cannot be opened or is empty.
    static std::shared_ptr<const FontFile> open(const std::filesystem::path& path);
    // Bytes already in memory (tests, generated fonts).
    static std::shared_ptr<const FontFile> fromBytes(std::string bytes);

    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;
    ~FontFile();

    std::string_view bytes() const { return view_; }
    bool isMapped() const;

    // Whether two files on disk hold the same bytes. They are read in small
    // chunks rather than mapped, so a comparison leaves no pages resident.
    static bool sameContents(const std::filesystem::path& a, const std::filesystem::path& b);

private:
    FontFile() = default;

    std::shared_ptr<const MappedFile> file_;
    std::string owned_;
    std::string_view view_;
};

} // namespace engine
