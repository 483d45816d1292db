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

# The test files compile in groups: a source of the build folder includes eight of them in
# turn, so the headers they share (GoogleTest's, the toolkit's, the main window's) are read and
# their templates made once per group rather than once per file. The group's source names
# them relative to the tree, so a compiler cache still hits in a clone elsewhere.
include(cmake/TestsAlone.cmake)
set(KC_TEST_GROUP_SIZE 8)
function(kc_test_sources folder srcs out)
  set(alone)
  set(grouped)
  foreach(src IN LISTS srcs)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
    if(rel IN_LIST KC_TESTS_ALONE)
      list(APPEND alone ${src})
    else()
      list(APPEND grouped ${rel})
    endif()
  endforeach()
  list(SORT grouped)
  list(LENGTH grouped count)
  set(result ${alone})
  set(index 0)
  while(index LESS count)
    math(EXPR group "${index} / ${KC_TEST_GROUP_SIZE}")
    list(SUBLIST grouped ${index} ${KC_TEST_GROUP_SIZE} members)
    set(text "// Made by cmake/Tests.cmake: test files compiled as one.\n")
    foreach(member IN LISTS members)
      string(APPEND text "#include \"${member}\"\n")
    endforeach()
    set(group_src ${CMAKE_BINARY_DIR}/test-groups/${folder}_${group}.cpp)
    # Written only when its text differs, so that configuring again recompiles nothing.
    file(CONFIGURE OUTPUT ${group_src} CONTENT "${text}")
    list(APPEND result ${group_src})
    math(EXPR index "${index} + ${KC_TEST_GROUP_SIZE}")
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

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
  kc_test_sources(${folder} "${test_srcs}" test_units)
  add_executable(test_${folder} ${test_units})
  # A fixture of an anonymous namespace under a test class outside it is a warning only when
  # it stands in a header: in a group every file but the group's source looks like one.
  target_compile_options(test_${folder} PRIVATE -Wno-subobject-linkage)
  if(KC_SANITIZE)
    target_compile_options(test_${folder} PRIVATE -O0)
  endif()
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
# Preloaded by the program tests into the program: a stretch of a file that fails on read.
# It is built without the sanitizers; the program under them is told not to mind.
add_library(kc_failing_reads SHARED ${CMAKE_SOURCE_DIR}/tests/support/preload/FailingReads.cpp)
set_target_properties(kc_failing_reads PROPERTIES COMPILE_OPTIONS "" LINK_OPTIONS "" PREFIX ""
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
# And one whose name look-ups the test answers when it chooses.
add_library(kc_held_names SHARED ${CMAKE_SOURCE_DIR}/tests/support/preload/HeldNames.cpp)
set_target_properties(kc_held_names PROPERTIES COMPILE_OPTIONS "" LINK_OPTIONS "" PREFIX ""
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_libraries(kc_held_names PRIVATE ${CMAKE_DL_LIBS})
# And one with an allocation that memory cannot hold.
add_library(kc_failing_allocation SHARED ${CMAKE_SOURCE_DIR}/tests/support/preload/FailingAllocation.cpp)
set_target_properties(kc_failing_allocation PROPERTIES COMPILE_OPTIONS "" LINK_OPTIONS "" PREFIX ""
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_libraries(kc_failing_allocation PRIVATE ${CMAKE_DL_LIBS})
if(TARGET test_app)
  add_dependencies(test_app kc_failing_reads kc_held_names kc_failing_allocation)
endif()
# WebP bridges whose animation decoder fails at one step, each a Pictohost.so in a folder of
# its own under faulty-bridges/ for the WebP tests to load in place of the real one.
foreach(step IN ITEMS OPTIONS_INIT GET_INFO)
  string(TOLOWER ${step} folder)
  add_library(kc_faulty_pictohost_${folder} SHARED ${CMAKE_SOURCE_DIR}/tests/support/bridges/FaultyPictohost.c)
  target_compile_definitions(kc_faulty_pictohost_${folder} PRIVATE FAIL_${step})
  set_target_properties(kc_faulty_pictohost_${folder} PROPERTIES COMPILE_OPTIONS "" LINK_OPTIONS "" PREFIX ""
    OUTPUT_NAME Pictohost LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/faulty-bridges/${folder})
  target_link_libraries(kc_faulty_pictohost_${folder} PRIVATE PkgConfig::KC_WEBP)
  target_link_options(kc_faulty_pictohost_${folder} PRIVATE "LINKER:--no-as-needed")
  if(TARGET test_graphics)
    add_dependencies(test_graphics kc_faulty_pictohost_${folder})
  endif()
endforeach()

# In the sanitizer build the tests' own code compiles without optimisation: little of a test's
# time is spent in it (the code under test keeps its -O1), and it compiles in half the time.
# Its precompiled headers are made with the same flags, or they would not be used.
if(KC_SANITIZE)
  foreach(target IN ITEMS kc_testsupport kc_pch_tests kc_pch_tests_native)
    if(TARGET ${target})
      target_compile_options(${target} PRIVATE -O0)
    endif()
  endforeach()
endif()

# The program test that compares the drawn room with a picture kept in the source tree.
set_source_files_properties(${CMAKE_SOURCE_DIR}/tests/app/Program_roompicture_test.cpp PROPERTIES
  COMPILE_DEFINITIONS KC_APP_FIXTURES="${CMAKE_SOURCE_DIR}/tests/app/fixtures")
