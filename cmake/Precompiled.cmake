# Precompiled headers: library headers that many files include are parsed once per group of
# targets instead of once per file. Only <...> names, so that the generated header holds no
# path of this tree and ccache still hits in a clone elsewhere; project headers stay out, so
# a file still names what it uses of them.
#
# The toolkit's headers (over a hundred thousand lines in each file of platform/) always.
# The standard library's and GoogleTest's only on request: with them, GCC 12 at -O2 shows
# its false -Warray-bounds warnings about std::string from inside the standard headers, which
# it keeps quiet when it reads those headers itself. The sanitizer build (-O1) asks for them.
option(KC_PRECOMPILE_STD "Precompile the standard library's and GoogleTest's headers too" OFF)
set(KC_PCH_std <algorithm> <any> <array> <cmath> <cstdint> <cstdio> <cstdlib> <cstring>
    <functional> <map> <memory> <optional> <string> <string_view> <utility> <vector>)
set(KC_PCH_platform <glib.h> <gtk/gtk.h>)
set(KC_PCH_tests ${KC_PCH_std} <gtest/gtest.h> <atomic> <chrono> <filesystem> <fstream> <set>
    <sstream> <thread>)
if(KC_PRECOMPILE_STD)
  list(PREPEND KC_PCH_platform ${KC_PCH_std})
endif()

# kc_precompile(TARGET KIND GROUP [LIBS...]): TARGET uses the header of the KIND list (std,
# platform, tests) that its GROUP shares. Each group's header is made by a target of its own
# that compiles nothing else, with the flags the LIBS give the group: had the first target of
# a group made it, every other one would wait for that target to be built and linked whole.
function(kc_precompile target kind group)
  if(NOT kind STREQUAL "platform" AND NOT KC_PRECOMPILE_STD)
    return()
  endif()
  set(owner kc_pch_${group})
  if(NOT TARGET ${owner})
    add_library(${owner} OBJECT ${KC_EMPTY_SOURCE})
    target_precompile_headers(${owner} PRIVATE ${KC_PCH_${kind}})
    target_link_libraries(${owner} PRIVATE ${ARGN})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${owner})
endfunction()
