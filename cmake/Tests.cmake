find_package(GTest REQUIRED)
include(GoogleTest)

file(GLOB support_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
add_library(kc_testsupport STATIC ${support_srcs} ${KC_EMPTY_SOURCE})
target_include_directories(kc_testsupport PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kc_testsupport PUBLIC kc_core GTest::gtest GTest::gmock)
# The test servers use OpenSSL directly for their certificates and TLS.
target_link_libraries(kc_testsupport PRIVATE kc_native_deps)
# The X11 observer reads another process's windows the way a window manager does.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
target_link_libraries(kc_testsupport PRIVATE PkgConfig::X11)
# Clicks and keys into another process's windows go through the XTest extension, as a
# person at the mouse and keyboard; the pointer's cursor is read through XFixes.
pkg_check_modules(XTST REQUIRED IMPORTED_TARGET xtst xfixes)
target_link_libraries(kc_testsupport PRIVATE PkgConfig::XTST)
# The toolkit's flags (-pthread) differ from the plain tests', so those share another header.
kc_precompile(kc_testsupport tests tests_native GTest::gtest kc_native_deps)

# One test program per source folder: tests/<folder>/*_test.cpp -> test_<folder>.
file(GLOB test_dirs LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/tests/*)
foreach(dir IN LISTS test_dirs)
  get_filename_component(folder ${dir} NAME)
  if(NOT IS_DIRECTORY ${dir} OR folder STREQUAL "support" OR folder STREQUAL "fuzz")
    continue()
  endif()
  file(GLOB_RECURSE test_srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT test_srcs)
    continue()
  endif()
  add_executable(test_${folder} ${test_srcs})
  target_link_libraries(test_${folder} PRIVATE kc_${folder} kc_testsupport)
  if(folder STREQUAL "platform" OR folder STREQUAL "ui")
    # Platform tests may reach the native libraries to check what was drawn or sent; the
    # control tests put real pointer events through the toolkit.
    target_link_libraries(test_${folder} PRIVATE kc_native_deps)
    kc_precompile(test_${folder} tests tests_native GTest::gtest kc_native_deps)
  else()
    kc_precompile(test_${folder} tests tests GTest::gtest)
  endif()
  # Fixtures of WebP pictures are made with libwebp itself; the bridge sits beside the tests.
  target_link_libraries(test_${folder} PRIVATE PkgConfig::KC_WEBP)
  add_dependencies(test_${folder} Pictohost)
  # The video tests open their clips through the video bridge beside the tests.
  add_dependencies(test_${folder} Reelhost)
  # Each test on a display of its own: windows of tests running side by side never overlap,
  # take each other's focus or read each other's pixels.
  set_property(TARGET test_${folder} PROPERTY CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/tests/support/own-display.sh)
  gtest_discover_tests(test_${folder} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300)
endforeach()
# The program test that compares the drawn room with a picture kept in the source tree.
set_source_files_properties(${CMAKE_SOURCE_DIR}/tests/app/Program_roompicture_test.cpp PROPERTIES
  COMPILE_DEFINITIONS KC_APP_FIXTURES="${CMAKE_SOURCE_DIR}/tests/app/fixtures")
