# What `cmake --install` puts where: the program, its manual page, a menu entry
# for its settings and the icon the entries show, and what a screen-saver
# daemon needs to run it in its own window (an entry in the desktop's list of
# screen savers and the description of its settings). Everything but the
# program is kept as written in dist/ (the icon is drawn by tools/make_icon).
include(GNUInstallDirs)

set(TALMIR_DIST ${CMAKE_SOURCE_DIR}/dist)

install(TARGETS talmir RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${TALMIR_DIST}/talmir.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${TALMIR_DIST}/talmir.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TALMIR_DIST}/screensavers/talmir.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications/screensavers)
install(FILES ${TALMIR_DIST}/talmir.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
install(FILES ${TALMIR_DIST}/talmir.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
