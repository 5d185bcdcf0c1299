# The browser device and the page, for `make web` (configured with emcmake,
# included from src/CMakeLists.txt). Everything a static host needs lands in
# ${PROJECT_BINARY_DIR}/site: index.html, page.js, english.js, page.css,
# bulls-cows.js, bulls-cows.wasm, the manifest, the icons and the offline
# worker sw.js, each with its compressed copies (.gz, .br). No emscripten
# ports: the device talks to the page through the small functions of page.js.

# The reading aid throws nothing and no exception passes through it: built
# without emscripten's exception machinery, which would double its size.
target_compile_options(aid PRIVATE -fno-exceptions)

bc_library(web devices/web/web_device.cpp)
target_link_libraries(web PUBLIC console aid text)
bc_room(web devices/web "console;aid;devices/web;text" "${BC_SDL}|${BC_CURSES}|png\\.h")

set(BC_SITE_DIR ${PROJECT_BINARY_DIR}/site)
set(BC_PAGE_FILES index.html page.js english.js page.css manifest.webmanifest)

add_executable(bulls-cows-page run/web_main.cpp)
set_target_properties(bulls-cows-page PROPERTIES OUTPUT_NAME bulls-cows SUFFIX .js
                      RUNTIME_OUTPUT_DIRECTORY ${BC_SITE_DIR})
target_link_libraries(bulls-cows-page PRIVATE run screens game web bc_warnings bc_assertions)
# Asyncify lets the game's waits return to the browser and come back; its
# own stack holds the game's calls while they are away. Only the functions
# that can be on the stack during a wait are instrumented, those named in
# asyncify_waits.txt (its comment lines left out here).
set(BC_ASYNCIFY_WAITS ${CMAKE_CURRENT_SOURCE_DIR}/devices/web/asyncify_waits.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${BC_ASYNCIFY_WAITS})
file(STRINGS ${BC_ASYNCIFY_WAITS} asyncify_names REGEX "^[^#]")
list(JOIN asyncify_names "\n" asyncify_names)
set(BC_ASYNCIFY_ONLY ${PROJECT_BINARY_DIR}/asyncify_only.txt)
file(CONFIGURE OUTPUT ${BC_ASYNCIFY_ONLY} CONTENT "${asyncify_names}\n")
set_property(TARGET bulls-cows-page APPEND PROPERTY LINK_DEPENDS ${BC_ASYNCIFY_ONLY})
target_link_options(bulls-cows-page PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sASYNCIFY_ONLY=@${BC_ASYNCIFY_ONLY}
  # the small allocator; strings decoded by the browser's TextDecoder alone
  -sMALLOC=emmalloc -sTEXTDECODER=2
  -sENVIRONMENT=web -sFILESYSTEM=0 -sEXIT_RUNTIME=0
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sINCOMING_MODULE_JS_API=preRun,print,printErr,onAbort,locateFile,page)
# What draws each frame runs at the first frame already, before the browser
# has optimised any of it: built for speed (a few KB more) where the rest of
# the page is built for size.
set_source_files_properties(console/console.cpp console/render.cpp devices/web/web_device.cpp
                            PROPERTIES COMPILE_OPTIONS -O2)
# emscripten's EM_JS declarations are written with a ';' after them (added
# to the options above, which would otherwise replace it).
set_property(SOURCE devices/web/web_device.cpp APPEND PROPERTY COMPILE_OPTIONS -Wno-extra-semi)
# The page's key table, written from the program's own constants by
# write_key_table and put at the head of page.js, which reads the key kinds,
# the keys' codes and the queue's length from it. The tool is built by
# emscripten and run by node: the program's own compiler and headers, no
# second build to keep in step. A table written at build time rather than
# handed over by the .wasm at start-up: the keys pressed while the program
# loads are known to the page too.
find_program(BC_NODE NAMES node nodejs REQUIRED)
add_executable(write_key_table devices/web/write_key_table.cpp)
target_link_libraries(write_key_table PRIVATE console bc_warnings bc_assertions)
# (its .wasm inside its .js: the loader would fetch a file by its path, which node refuses)
target_link_options(write_key_table PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sSINGLE_FILE=1)
set(BC_KEY_TABLE ${PROJECT_BINARY_DIR}/key_table.js)
add_custom_command(OUTPUT ${BC_KEY_TABLE}
  COMMAND ${BC_NODE} $<TARGET_FILE:write_key_table> ${BC_KEY_TABLE}
  DEPENDS write_key_table COMMENT "Writing the page's key table" VERBATIM)

# The page's own files, copied beside the program whenever they change; its
# scripts go out minified by terser (local names shortened, comments and
# blanks dropped: a third of their compressed size), the sources here stay
# the readable ones.
find_program(BC_TERSER terser)
if(NOT BC_TERSER)
  message(FATAL_ERROR "terser not found: install the Debian package terser (tools/install-deps web does).")
endif()
set(site_files "")
foreach(file IN LISTS BC_PAGE_FILES)
  set(sources ${CMAKE_CURRENT_SOURCE_DIR}/devices/web/${file})
  if(file STREQUAL "page.js")
    list(PREPEND sources ${BC_KEY_TABLE})
  endif()
  if(file MATCHES "\\.js$")
    set(make_file ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
                  ${BC_TERSER} ${sources} --compress --mangle --output ${BC_SITE_DIR}/${file})
  else()
    set(make_file ${CMAKE_COMMAND} -E copy ${sources} ${BC_SITE_DIR}/${file})
  endif()
  add_custom_command(OUTPUT ${BC_SITE_DIR}/${file} COMMAND ${make_file} DEPENDS ${sources} VERBATIM)
  list(APPEND site_files ${BC_SITE_DIR}/${file})
endforeach()
add_custom_target(page_files ALL DEPENDS ${site_files})

# The icons, drawn by tools/make_icon on the build machine (make web).
set(BC_WEB_ICONS "" CACHE PATH "The page's icons made by tools/make_icon on the build machine (make web)")
set(BC_ICON_FILES icon-64.png icon-192.png icon-512.png icon-maskable-512.png)
set(icon_files "")
foreach(file IN LISTS BC_ICON_FILES)
  if(NOT EXISTS ${BC_WEB_ICONS}/${file})
    message(FATAL_ERROR "no ${file} in BC_WEB_ICONS (${BC_WEB_ICONS}): build the page with make web")
  endif()
  add_custom_command(OUTPUT ${BC_SITE_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${BC_WEB_ICONS}/${file} ${BC_SITE_DIR}/${file}
    DEPENDS ${BC_WEB_ICONS}/${file} VERBATIM)
  list(APPEND icon_files ${BC_SITE_DIR}/${file})
endforeach()
add_custom_target(page_icons ALL DEPENDS ${icon_files})
list(APPEND site_files ${icon_files})

# The offline worker, named after the hash of every file it keeps: made
# again whenever one of them changes.
set(cached_files bulls-cows.js bulls-cows.wasm ${BC_PAGE_FILES} ${BC_ICON_FILES})
add_custom_command(OUTPUT ${BC_SITE_DIR}/sw.js
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${CMAKE_CURRENT_SOURCE_DIR}/devices/web/sw.js -DSITE=${BC_SITE_DIR}
          "-DFILES=${cached_files}" -DOUT=${BC_SITE_DIR}/sw.js
          -P ${CMAKE_CURRENT_SOURCE_DIR}/devices/web/make_worker.cmake
  DEPENDS bulls-cows-page ${site_files} ${CMAKE_CURRENT_SOURCE_DIR}/devices/web/sw.js
          ${CMAKE_CURRENT_SOURCE_DIR}/devices/web/make_worker.cmake
  VERBATIM)
add_custom_target(page_worker ALL DEPENDS ${BC_SITE_DIR}/sw.js)
# the files it names made by their own targets first, once
add_dependencies(page_worker page_files page_icons)

# FILE.gz and FILE.br beside every file of the site, made once the rest of
# it is built (a target that writes other files into it belongs among the
# dependencies below).
find_program(BC_GZIP gzip REQUIRED)
find_program(BC_BROTLI brotli)
if(NOT BC_BROTLI)
  message(FATAL_ERROR "brotli not found: install the Debian package brotli (tools/install-deps web does).")
endif()
add_custom_target(site_compressed ALL
  COMMAND ${CMAKE_COMMAND} -DSITE=${BC_SITE_DIR} -DGZIP=${BC_GZIP} -DBROTLI=${BC_BROTLI}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/devices/web/compress_site.cmake
  COMMENT "Compressing the site's files" VERBATIM)
add_dependencies(site_compressed bulls-cows-page page_files page_icons page_worker)
