find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)

pkg_check_modules(KC_NATIVE REQUIRED IMPORTED_TARGET
  glib-2.0 gobject-2.0 gio-2.0 gtk+-3.0 gdk-3.0 gdk-pixbuf-2.0 cairo pangocairo
  webkit2gtk-4.1 libsoup-3.0 gstreamer-1.0 gstreamer-app-1.0 gstreamer-video-1.0
  sqlite3 openssl libpcre2-8 zlib libsecret-1
  # The text fields' spell checking (on enchant and its dictionaries).
  gspell-1
  # The windows' X error handler (under GDK, which has no call of its own for it).
  x11
  # The bidi class of a character as Pango reads it: a line that runs left to right only.
  fribidi)
# libwebp is reached only through the WebP bridge (bridges/pictohost), opened at run time:
# the program sees its headers for the types and links none of it.
pkg_check_modules(KC_WEBP REQUIRED IMPORTED_TARGET libwebp libwebpdemux libwebpmux)

# Only platform/ (and the bridges) may see these headers; everything else goes through fw.
add_library(kc_native_deps INTERFACE)
target_link_libraries(kc_native_deps INTERFACE PkgConfig::KC_NATIVE nlohmann_json::nlohmann_json ${CMAKE_DL_LIBS})
target_include_directories(kc_native_deps INTERFACE ${KC_WEBP_INCLUDE_DIRS})
