# The web build: the same program built to WebAssembly with Emscripten, shown
# in a page (talmir.js, talmir.wasm, index.html), and a build of it for node
# (talmir-node.js) that runs headless on the host's files, for the tests.
# The tables that generators make are taken from a native build
# (TALMIR_NATIVE_BUILD): the font, the code page 932 tables and the compiled
# resources. scripts/web.sh drives both builds.

set(TALMIR_NATIVE_BUILD "${CMAKE_SOURCE_DIR}/build" CACHE PATH
    "The native build whose generated tables the web build takes")
set(TALMIR_GENERATED font932.bin cp932_table.cpp talmir.res stock.res)
foreach(file IN LISTS TALMIR_GENERATED)
  if(NOT EXISTS ${TALMIR_NATIVE_BUILD}/${file})
    message(FATAL_ERROR "${TALMIR_NATIVE_BUILD}/${file} is missing: build natively first "
                        "(scripts/web.sh does)")
  endif()
endforeach()

# Emscripten runs no sanitizer or fuzzer here; exceptions are caught in the
# program (its run ends by one), so they are on in every object.
add_compile_options(-fexceptions)
set(TALMIR_WARNINGS -Wall -Wextra)

function(talmir_embed_wasm output_s symbol file)
  set(EMBED_SYMBOL ${symbol})
  set(EMBED_FILE ${file})
  configure_file(${CMAKE_SOURCE_DIR}/cmake/embed_wasm.S.in ${output_s} @ONLY)
  set_source_files_properties(${output_s} PROPERTIES OBJECT_DEPENDS ${file})
endfunction()
talmir_embed_wasm(${CMAKE_BINARY_DIR}/embed_res.S talmir_res ${TALMIR_NATIVE_BUILD}/talmir.res)
talmir_embed_wasm(${CMAKE_BINARY_DIR}/embed_stock.S talmir_stock_res
                  ${TALMIR_NATIVE_BUILD}/stock.res)
talmir_embed_wasm(${CMAKE_BINARY_DIR}/embed_help.S talmir_help
                  ${CMAKE_SOURCE_DIR}/platform/res/control.hlp)
talmir_embed_wasm(${CMAKE_BINARY_DIR}/embed_font.S talmir_font
                  ${TALMIR_NATIVE_BUILD}/font932.bin)

set(DEF_FILE ${CMAKE_SOURCE_DIR}/res/talmir.def)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${DEF_FILE})
include(cmake/module_def.cmake)
talmir_module_def(${DEF_FILE} ${CMAKE_BINARY_DIR}/module_def.cpp)

# The platform without the host's libraries: no sdl backend (nor its loader)
# and none of what serves it alone (the desktop's scale, the keyboard
# layout), the stored PNG encoder instead of libpng's.
set(WEB_PLATFORM_SOURCES "")
foreach(part core kernel user user/controls gdi display startup)
  file(GLOB part_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/${part}/*.cpp)
  list(APPEND WEB_PLATFORM_SOURCES ${part_sources})
endforeach()
list(FILTER WEB_PLATFORM_SOURCES EXCLUDE REGEX
     "/(display/(sdl|x11|evdev|wayland|host_scale|display_server|keyboard_layout|backend_library)[^/]*|gdi/png_encoder|startup/main)\\.cpp$")
add_library(talmir_web_platform STATIC
  ${WEB_PLATFORM_SOURCES} ${TALMIR_NATIVE_BUILD}/cp932_table.cpp ${CMAKE_BINARY_DIR}/module_def.cpp
  ${CMAKE_BINARY_DIR}/embed_res.S ${CMAKE_BINARY_DIR}/embed_stock.S
  ${CMAKE_BINARY_DIR}/embed_help.S ${CMAKE_BINARY_DIR}/embed_font.S)
target_include_directories(talmir_web_platform PUBLIC ${CMAKE_SOURCE_DIR}/platform/include
                                                      ${CMAKE_SOURCE_DIR}/platform)
target_compile_options(talmir_web_platform PRIVATE ${TALMIR_WARNINGS})
target_compile_definitions(talmir_web_platform PRIVATE TALMIR_VERSION="${PROJECT_VERSION}")

file(GLOB SAVER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/host/*.cpp
     ${CMAKE_SOURCE_DIR}/password/*.cpp ${CMAKE_SOURCE_DIR}/anim/*.cpp
     ${CMAKE_SOURCE_DIR}/controls/*.cpp)
add_library(talmir_web_saver OBJECT ${SAVER_SOURCES} ${CMAKE_SOURCE_DIR}/platform/startup/main.cpp)
target_include_directories(talmir_web_saver PRIVATE ${CMAKE_SOURCE_DIR}
                                                    ${CMAKE_SOURCE_DIR}/platform/include
                                                    ${CMAKE_SOURCE_DIR}/platform)
target_compile_options(talmir_web_saver PRIVATE ${TALMIR_WARNINGS})
target_compile_definitions(talmir_web_saver PRIVATE TALMIR_VERSION="${PROJECT_VERSION}")

# The linker's JavaScript optimizer needs Debian's acorn, which a node not
# from Debian does not look for.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

set(WEB_LIBRARY ${CMAKE_SOURCE_DIR}/platform/display/web_library.js)
set(WEB_PRE ${CMAKE_SOURCE_DIR}/platform/display/web_pre.js)
# Exceptions are caught by JavaScript's, which Asyncify (below) can unwind.
set(WEB_LINK_OPTIONS
  -fexceptions -sDISABLE_EXCEPTION_CATCHING=0 -sALLOW_MEMORY_GROWTH -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB -sASYNCIFY_STACK_SIZE=65536
  -sEXIT_RUNTIME=1 -sEXPORTED_RUNTIME_METHODS=[FS,callMain] -sINCOMING_MODULE_JS_API=[arguments,canvas,screenWidth,screenHeight,preRun,postRun,onExit,onAbort,print,printErr,noInitialRun,setStatus,monitorRunDependencies,locateFile,quit]
  --js-library ${WEB_LIBRARY} --pre-js ${WEB_PRE})

# The page's program: real time, the canvas, the settings in the browser's
# storage. Its wait suspends it (Asyncify) from wherever the platform waits:
# the message loops of the program and of its dialogs, window procedures in
# between; so does the sync of a file written to the storage.
add_executable(talmir $<TARGET_OBJECTS:talmir_web_saver>)
target_link_libraries(talmir PRIVATE talmir_web_platform)
target_link_options(talmir PRIVATE ${WEB_LINK_OPTIONS} -sENVIRONMENT=web -lidbfs.js -sASYNCIFY
                    -sASYNCIFY_IMPORTS=[talmir_web_wait] -sASYNCIFY_STACK_SIZE=65536)
set_target_properties(talmir PROPERTIES SUFFIX ".js" LINK_DEPENDS "${WEB_LIBRARY};${WEB_PRE}")

# The same program for node, on the host's files: the headless runs of the
# tests, which never wait on the page.
add_executable(talmir-node $<TARGET_OBJECTS:talmir_web_saver>)
target_link_libraries(talmir-node PRIVATE talmir_web_platform)
target_link_options(talmir-node PRIVATE ${WEB_LINK_OPTIONS} -sENVIRONMENT=node -sNODERAWFS=1)
set_target_properties(talmir-node PROPERTIES SUFFIX ".js" LINK_DEPENDS "${WEB_LIBRARY};${WEB_PRE}")

# The page itself.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html
  DEPENDS ${CMAKE_SOURCE_DIR}/web/index.html)
add_custom_target(talmir_page ALL DEPENDS ${CMAKE_BINARY_DIR}/index.html)
