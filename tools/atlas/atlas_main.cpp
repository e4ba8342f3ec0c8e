// tumblepaw_atlas --data DIR: packs the images under DIR/sprites (made by
// the art generator) into the atlas pages DIR/sprites/atlas/*.png and their
// index DIR/sprites/atlas/atlas.json, which the renderer draws from. A stamp
// of the inputs' sizes and times skips the work when nothing changed. Every
// file is written beside its place and renamed into it, so a reader never
// sees half of one; a failure leaves the old atlas (or none) and exits 1.

#include "engine/backend/sdl/image_io.h"
#include "engine/backend/sdl/sprite_atlas.h"
#include "tools/atlas/atlas_packer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Bumped when the packing changes, so an old atlas is remade.
constexpr const char* RECIPE = "atlas 4";
constexpr const char* FOLDER = "sprites/atlas/";
// The splash's images are drawn alone on the very first frames, which
// should not wait for a page to be decoded; they keep their own files.
constexpr const char* LEFT_OUT = "sprites/splash/";

// Images drawn together share pages: one world's scenery and characters,
// or the rest (the menus' and the level's controls, the cat, particles),
// which the menus need all of.
std::string groupOf(const std::string& path) {
    for (const char* world : {"vanilla", "hell"}) {
        for (const char* folder : {"sprites/content_packs/", "sprites/antagonist/"}) {
            if (path.rfind(std::string(folder) + world + "/", 0) == 0) {
                return world;
            }
        }
    }
    return "common";
}

bool writeAtomically(const fs::path& path, const std::string& text) {
    const fs::path tmp = path.string() + "." + std::to_string(::getpid()) + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary);
        out << text;
        if (!out.flush()) {
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    return !ec;
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) != "--data") {
        std::fprintf(stderr, "usage: tumblepaw_atlas --data DIR\n");
        return 2;
    }
    const fs::path data = argv[2];
    const fs::path sprites = data / "sprites";
    const fs::path out = data / FOLDER;
    if (!fs::is_directory(sprites)) {
        std::fprintf(stderr, "atlas: %s has no sprites folder\n", data.c_str());
        return 1;
    }

    std::map<std::string, fs::path> inputs;
    std::string stamp = std::string(RECIPE) + "\n";
    for (const auto& entry : fs::recursive_directory_iterator(sprites)) {
        const std::string rel = fs::relative(entry.path(), data).generic_string();
        if (!entry.is_regular_file() || entry.path().extension() != ".png" || rel.rfind(FOLDER, 0) == 0 ||
            rel.rfind(LEFT_OUT, 0) == 0) {
            continue;
        }
        inputs[rel] = entry.path();
    }
    for (const auto& [rel, path] : inputs) {
        stamp += rel + " " + std::to_string(fs::file_size(path)) + " " +
                 std::to_string(fs::last_write_time(path).time_since_epoch().count()) + "\n";
    }
    const fs::path stampPath = out / ".stamp";
    if (fs::exists(out / "atlas.json") && fs::exists(stampPath) && readAll(stampPath) == stamp) {
        return 0;
    }

    std::map<std::string, std::vector<tumblepaw::atlas::Source>> byGroup;
    for (const auto& [rel, path] : inputs) {
        std::string error;
        auto image = engine::loadImageFile(path.string(), error);
        if (!image) {
            std::fprintf(stderr, "atlas: cannot read %s: %s\n", path.c_str(), error.c_str());
            return 1;
        }
        byGroup[groupOf(rel)].push_back({rel, std::move(*image)});
    }
    std::vector<std::pair<std::string, std::vector<tumblepaw::atlas::Source>>> groups(byGroup.begin(),
                                                                                      byGroup.end());
    tumblepaw::atlas::Build build;
    try {
        build = tumblepaw::atlas::pack(groups, tumblepaw::atlas::Options{}, FOLDER);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "atlas: %s\n", e.what());
        return 1;
    }

    fs::create_directories(out);
    std::set<fs::path> made;
    for (size_t i = 0; i < build.pages.size(); ++i) {
        const fs::path page = data / build.index.pages[i].path;
        fs::create_directories(page.parent_path());
        const fs::path tmp = page.string() + "." + std::to_string(::getpid()) + ".tmp.png";
        std::error_code ec;
        if (!engine::savePng(build.pages[i], tmp.string()) || (fs::rename(tmp, page, ec), ec)) {
            std::fprintf(stderr, "atlas: cannot write %s\n", page.c_str());
            return 1;
        }
        made.insert(page);
    }
    if (!writeAtomically(out / "atlas.json", engine::writeAtlasIndex(build.index)) ||
        !writeAtomically(stampPath, stamp)) {
        std::fprintf(stderr, "atlas: cannot write the index in %s\n", out.c_str());
        return 1;
    }
    // Pages no longer in the index go.
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        if (entry.path().extension() == ".png" && made.count(entry.path()) == 0) {
            fs::remove(entry.path());
        }
    }
    std::printf("atlas: %zu images on %zu pages\n", build.index.images.size(), build.pages.size());
    return 0;
}
