# The program and the sdl backend's shared library (platform/CMakeLists.txt):
# the library calls into the program's platform code, so the program holds
# and exports exactly the symbols the library leaves undefined and the
# platform defines. They are read from the library once it is linked
# (cmake/undefined_symbols.cmake), and the program is linked after it; a run
# that never loads the library pays for no more than these entries in the
# program's symbol table.
set(SDL_LINK_OPTIONS ${CMAKE_BINARY_DIR}/talmir-sdl.link)
add_custom_command(
  OUTPUT ${SDL_LINK_OPTIONS}
  COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DLIBRARY=$<TARGET_FILE:talmir_sdl>
          -DOUTPUT=${SDL_LINK_OPTIONS} -P ${CMAKE_SOURCE_DIR}/cmake/undefined_symbols.cmake
  DEPENDS talmir_sdl ${CMAKE_SOURCE_DIR}/cmake/undefined_symbols.cmake
  COMMENT "Listing what the sdl backend's library needs from the program")
add_custom_target(talmir_sdl_link_options DEPENDS ${SDL_LINK_OPTIONS})
add_dependencies(talmir talmir_sdl_link_options)
target_link_options(talmir PRIVATE -Wl,@${SDL_LINK_OPTIONS})
set_property(TARGET talmir APPEND PROPERTY LINK_DEPENDS ${SDL_LINK_OPTIONS})
