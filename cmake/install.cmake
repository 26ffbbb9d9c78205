# What `cmake --install` puts where: the program, its manual page, a menu entry
# for its settings, and what a screen-saver daemon needs to run it in its own
# window (an entry in the desktop's list of screen savers and the description
# of its settings). Everything but the program is kept as written in dist/.
include(GNUInstallDirs)

set(TALMIR_DIST ${CMAKE_SOURCE_DIR}/dist)

install(TARGETS talmir RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${TALMIR_DIST}/talmir.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${TALMIR_DIST}/talmir.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TALMIR_DIST}/screensavers/talmir.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications/screensavers)
install(FILES ${TALMIR_DIST}/talmir.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
