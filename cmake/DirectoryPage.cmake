# The server directory's page, packed into the program (LiveDirectory::PageData) from its
# HTML, style and script in resources/directory.
add_executable(kc_pack_page ${CMAKE_SOURCE_DIR}/cmake/tools/pack_page.cpp)
target_include_directories(kc_pack_page PRIVATE ${CMAKE_SOURCE_DIR})
set(KC_PAGE_DIR ${CMAKE_SOURCE_DIR}/resources/directory)
set(KC_PAGE_OUT ${CMAKE_BINARY_DIR}/generated/LiveDirectoryPageData.cpp)
add_custom_command(OUTPUT ${KC_PAGE_OUT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND kc_pack_page ${KC_PAGE_OUT} ${KC_PAGE_DIR}/page.html ${KC_PAGE_DIR}/page.css ${KC_PAGE_DIR}/page.js 0x4B43D1A5
  DEPENDS kc_pack_page ${KC_PAGE_DIR}/page.html ${KC_PAGE_DIR}/page.css ${KC_PAGE_DIR}/page.js
  COMMENT "Packing the directory page" VERBATIM)
# In a library of its own that links nothing: a generated source waits for every library its
# target links, and every compile above kc_services waits for it, so in kc_services itself it
# held the whole build up until the layers below were all compiled and archived.
add_library(kc_directory_page OBJECT ${KC_PAGE_OUT})
target_include_directories(kc_directory_page PRIVATE ${CMAKE_SOURCE_DIR})
target_sources(kc_services PRIVATE $<TARGET_OBJECTS:kc_directory_page>)
