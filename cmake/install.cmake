# What `cmake --install` puts where: the program and its sdl backend's shared
# library, its manual page, a menu entry for its settings and the icon the
# entries show, and what a screen-saver daemon needs to run it in its own
# window (an entry in the desktop's list of screen savers and the description
# of its settings). Everything but the program and the library is kept as
# written in dist/ (the icon is drawn by tools/make_icon).
include(GNUInstallDirs)

set(TALMIR_DIST ${CMAKE_SOURCE_DIR}/dist)

install(TARGETS talmir RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The program looks for the library in lib/talmir beside its own folder
# (platform/display/backend_library.h), wherever the programs' folder is.
get_filename_component(TALMIR_BIN_PARENT ${CMAKE_INSTALL_BINDIR} DIRECTORY)
if(TALMIR_BIN_PARENT)
  set(TALMIR_BIN_PARENT ${TALMIR_BIN_PARENT}/)
endif()
install(TARGETS talmir_sdl LIBRARY DESTINATION ${TALMIR_BIN_PARENT}lib/talmir)
install(FILES ${TALMIR_DIST}/talmir.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${TALMIR_DIST}/talmir.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TALMIR_DIST}/screensavers/talmir.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications/screensavers)
install(FILES ${TALMIR_DIST}/talmir.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
install(FILES ${TALMIR_DIST}/talmir.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
