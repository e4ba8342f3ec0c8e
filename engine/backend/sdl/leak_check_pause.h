#pragma once
// LeakCheckPause: while alive, allocations are left out of LeakSanitizer's
// report. Used around the OpenGL driver's own set-up (context creation,
// shader compiling), which keeps caches to the end of the process that the
// sanitizer run would otherwise report as our leaks. Nothing without
// sanitizers.

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define TUMBLEPAW_HAVE_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define TUMBLEPAW_HAVE_LSAN 1
#endif
#endif

namespace engine {

class LeakCheckPause {
public:
#ifdef TUMBLEPAW_HAVE_LSAN
    LeakCheckPause() {
        __lsan_disable();
    }
    ~LeakCheckPause() {
        __lsan_enable();
    }
#else
    // User-provided, so a pause is not an unused variable.
    LeakCheckPause() {}
    ~LeakCheckPause() {}
#endif
    LeakCheckPause(const LeakCheckPause&) = delete;
    LeakCheckPause& operator=(const LeakCheckPause&) = delete;
};

} // namespace engine
