find_package(benchmark REQUIRED)
# One benchmark program per file: bench/<name>.cpp -> bench_<name>; `bench` runs them all.
file(GLOB bench_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
add_custom_target(bench)
foreach(src IN LISTS bench_srcs)
  get_filename_component(name ${src} NAME_WE)
  add_executable(bench_${name} ${src})
  target_link_libraries(bench_${name} PRIVATE kc_app benchmark::benchmark_main PkgConfig::KC_WEBP)
  # A hundred programs that each carry the whole program's debug information would fill a
  # disk; a benchmark is read by its numbers, not in a debugger.
  target_link_options(bench_${name} PRIVATE -Wl,--strip-debug)
  add_dependencies(bench_${name} Pictohost)
  if(name STREQUAL "codecs" OR name STREQUAL "embeds" OR name STREQUAL "small_windows"
     OR name STREQUAL "room_frame" OR name STREQUAL "spot_commands" OR name STREQUAL "propgrid"
     OR name STREQUAL "propeditor" OR name STREQUAL "propwindow")
    # They run libwebp's, gdk-pixbuf's and cairo's own loops beside our code.
    target_link_libraries(bench_${name} PRIVATE kc_native_deps)
  endif()
  if(name STREQUAL "memory_at_rest")
    # It shows a plain GTK window with one web view beside the program, for the engine's share.
    target_link_libraries(bench_${name} PRIVATE kc_native_deps)
  endif()
  if(name STREQUAL "script_http")
    # It fetches the same pages with a plain libsoup session beside the script commands.
    target_link_libraries(bench_${name} PRIVATE kc_native_deps)
  endif()
  if(name STREQUAL "debugconsole")
    # It runs GLib's UTF-8 validation beside the report's repair.
    target_link_libraries(bench_${name} PRIVATE kc_native_deps)
  endif()
  if(name STREQUAL "data_commands" OR name STREQUAL "directory")
    # They run nlohmann::json (and PCRE2) beside our own code.
    target_link_libraries(bench_${name} PRIVATE kc_native_deps)
  endif()
  if(name STREQUAL "media")
    # It makes its videos with GStreamer and plays them through the video bridge.
    target_link_libraries(bench_${name} PRIVATE kc_native_deps)
    add_dependencies(bench_${name} Reelhost)
  endif()
  if(name STREQUAL "decorations" OR name STREQUAL "author" OR name STREQUAL "decoeditor")
    # They scale (and decode) the same pictures with cairo and libwebp beside our code.
    target_link_libraries(bench_${name} PRIVATE kc_native_deps)
  endif()
  if(name STREQUAL "animframes")
    # It draws the same turned stickers with plain cairo beside the burn-in.
    target_link_libraries(bench_${name} PRIVATE kc_native_deps)
  endif()
  if(name STREQUAL "picture_commands")
    # It resizes the same picture with gdk-pixbuf beside IMAGERESIZE.
    target_link_libraries(bench_${name} PRIVATE kc_native_deps)
  endif()
  if(name STREQUAL "strokeflood" OR name STREQUAL "hostile_corners" OR name STREQUAL "arrivals"
     OR name STREQUAL "script_output" OR name STREQUAL "script_trace" OR name STREQUAL "keyword_census" OR name STREQUAL "server_messages")
    # They drive a room (or run a room's scripts) through the scripted chat server of the tests.
    target_sources(bench_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/ScriptedServer.cpp)
  endif()
  add_custom_command(TARGET bench POST_BUILD COMMAND bench_${name} VERBATIM)
  add_dependencies(bench bench_${name})
endforeach()
