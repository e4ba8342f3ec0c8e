# One helper declares a test executable for a folder of *_test.cpp files.
# tumblepaw_test_dir(<name> <folder> LIBS <libs...> [NEEDS binary content])
# makes the executable test_<name> from every *_test.cpp below <folder> and
# registers its cases. NEEDS names what the cases use besides their libraries:
# `binary` (they run the game program, TUMBLEPAW_BINARY) and `content` (they
# read the packaged data); the executable is built after those and only
# after those.
include(GoogleTest)
function(tumblepaw_test_dir name folder)
  cmake_parse_arguments(ARG "" "" "LIBS;NEEDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  file(GLOB_RECURSE support CONFIGURE_DEPENDS ${folder}/*_support.cpp)
  add_executable(test_${name} ${sources} ${support})
  target_link_libraries(test_${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(test_${name} PRIVATE
    TUMBLEPAW_DATA_DIR="${TUMBLEPAW_DATA_DIR}"
    TUMBLEPAW_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures")
  if("binary" IN_LIST ARG_NEEDS)
    target_compile_definitions(test_${name} PRIVATE TUMBLEPAW_BINARY="$<TARGET_FILE:tumblepaw>")
    add_dependencies(test_${name} tumblepaw)
  endif()
  if("content" IN_LIST ARG_NEEDS AND TARGET content)
    add_dependencies(test_${name} content)
  endif()
  if(TUMBLEPAW_SANITIZE AND name STREQUAL "engine")
    # Under CTest, the leak checker's stop-the-world pass sometimes crashes at
    # the exit of a drawing case, inside Mesa's software driver (not in our
    # code); those cases keep their address and undefined-behaviour checks,
    # the leak check alone is off.
    set(lsan_crash "GlTreeDrawing.*")
    gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "-${lsan_crash}" PROPERTIES LABELS ${name})
    gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "${lsan_crash}"
                         PROPERTIES LABELS ${name} ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
  else()
    gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${name})
  endif()
endfunction()
