/*
 * Opens the aubio library at run time and checks both results: a good open gives working functions
 * through one shared object, and a failed open gives null and a message naming what was missing.
 */
#include "classes/my_music/aubio_library.h"

#include "classes/my_music/song_charter.h"

#include <gtest/gtest.h>

#include <string>

namespace tumblepaw {
namespace {

TEST(AubioLibrary, TheBuildsLibraryOpensWithEveryFunction) {
    std::string error;
    const AubioLibrary* aubio = AubioLibrary::shared(error);
    ASSERT_NE(aubio, nullptr) << error;
    EXPECT_EQ(error, "");
    // A second call must hand back the very same object, not a new one.
    EXPECT_EQ(AubioLibrary::shared(error), aubio);
    // The vector is made by the library, so the library's own function has to free it.
    fvec_t* v = aubio->newFvec(8);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->length, 8u);
    aubio->delFvec(v);
}

TEST(AubioLibrary, AMissingLibraryOrFunctionSaysWhich) {
    struct Case {
        const char* soname;
        const char* said;
    };
    const Case cases[] = {
        {"libtumblepaw-no-such-library.so.0", "libtumblepaw-no-such-library.so.0"},
        // A library that is there but is not aubio.
        {"libm.so.6", "libm.so.6: it has no new_aubio_onset"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(AubioLibrary::open(c.soname, error), nullptr) << c.soname;
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
    }
}

} // namespace
} // namespace tumblepaw
