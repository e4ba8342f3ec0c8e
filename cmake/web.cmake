# The browser build (emscripten, the `web` preset). The libraries come from
# build/web-deps (a link into the cache outside the tree), compiled from
# Debian's source packages by scripts/web-setup;
# emscripten's own ports are never used (they download from the internet).
set(TUMBLEPAW_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Libraries built for emscripten")
if(NOT EXISTS "${TUMBLEPAW_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No libraries for the browser build in ${TUMBLEPAW_WEB_DEPS}: run scripts/web-setup")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${TUMBLEPAW_WEB_DEPS}")
list(APPEND CMAKE_PREFIX_PATH "${TUMBLEPAW_WEB_DEPS}")
set(OPENSSL_ROOT_DIR "${TUMBLEPAW_WEB_DEPS}")
set(OPENSSL_USE_STATIC_LIBS TRUE)
# Content is generated natively (it needs FluidSynth, LAME, rsvg); the web
# build packages an existing data folder (scripts/web-build).
set(TUMBLEPAW_BUILD_CONTENT OFF CACHE BOOL "" FORCE)
set(TUMBLEPAW_BUILD_BENCH OFF CACHE BOOL "" FORCE)

# The web preset compiles and links for size (-Os): the .wasm is part of
# every first download, and -Os makes it 8 % smaller than -O3 (-Oz saves
# little more for slower code).
# The program's link settings, applied in program/CMakeLists.txt:
#  - WebGL 2 only (OpenGL ES 3), no WebGL 1 fallback;
#  - memory grows as needed; no threads (so the page needs no cross-origin
#    isolation headers);
#  - IDBFS for the save folder; the file system API for the data packages;
#  - SDL2 built outside emscripten's ports expects two library functions that
#    only the ports' build pulls in: resuming the audio context on the first
#    touch, and dynCall for its callbacks.
set(TUMBLEPAW_WEB_LINK_OPTIONS
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  # (The list is in a file: a "$name" on the command line is the shell's.)
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web_library_funcs.json"
  "-sEXPORTED_RUNTIME_METHODS=[ccall,FS,IDBFS,addRunDependency,removeRunDependency,FS_createPath,FS_createDataFile,FS_createPreloadedFile]"
  -sEXIT_RUNTIME=0 -sMINIFY_HTML=0
  -sENVIRONMENT=web)
