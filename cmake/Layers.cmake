set(KC_EMPTY_SOURCE ${CMAKE_BINARY_DIR}/kc_empty.cpp)
# Written only when its text differs, so that configuring again (each start does) relinks nothing.
file(CONFIGURE OUTPUT ${KC_EMPTY_SOURCE} CONTENT "// placeholder so that a layer without sources still forms a library\n")

# kc_layer(NAME LOWER...): one static library per source folder, built from every
# .cpp in it and its subfolders (app/main.cpp is the program's entry and stays out).
function(kc_layer name)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${name}/*.cpp ${CMAKE_SOURCE_DIR}/${name}/*.c)
  list(FILTER srcs EXCLUDE REGEX "/app/main\\.cpp$")
  add_library(kc_${name} STATIC ${srcs} ${KC_EMPTY_SOURCE})
  target_include_directories(kc_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  # platform/ alone sees the toolkit's headers (cmake/Precompiled.cmake).
  if(name STREQUAL "platform")
    kc_precompile(kc_${name} platform platform kc_native_deps Threads::Threads)
  else()
    kc_precompile(kc_${name} std layers)
  endif()
  foreach(dep IN LISTS ARGN)
    target_link_libraries(kc_${name} PUBLIC kc_${dep})
  endforeach()
endfunction()
