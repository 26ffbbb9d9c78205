# Client code for the Wayland protocols the display layer speaks beyond the
# core one, generated at build time from the protocols' descriptions (never
# committed): xdg-shell, for the saver's own full-screen window, and the
# keyboard shortcuts' inhibition, which keeps the compositor's own keys off it.
find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
if(NOT WAYLAND_PROTOCOLS_DIR)
  set(WAYLAND_PROTOCOLS_DIR /usr/share/wayland-protocols)
endif()

# talmir_wayland_protocol(TARGET NAME XML): NAME-client-protocol.h and
# NAME-protocol.c, built into TARGET and found there as <NAME-client-protocol.h>.
function(talmir_wayland_protocol target name xml)
  set(dir ${CMAKE_BINARY_DIR}/wayland-protocols)
  file(MAKE_DIRECTORY ${dir})
  add_custom_command(
    OUTPUT ${dir}/${name}-client-protocol.h
    COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${dir}/${name}-client-protocol.h
    DEPENDS ${xml} VERBATIM)
  add_custom_command(
    OUTPUT ${dir}/${name}-protocol.c
    COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${dir}/${name}-protocol.c
    DEPENDS ${xml} VERBATIM)
  target_sources(${target} PRIVATE ${dir}/${name}-client-protocol.h ${dir}/${name}-protocol.c)
  target_include_directories(${target} PRIVATE ${dir})
endfunction()
