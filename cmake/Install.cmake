# `cmake --install` layout: the game folder (programs beside their data) in share/tidewick,
# a launcher script in bin, and the desktop integration files.
include(GNUInstallDirs)
set(TIDEWICK_INSTALL_GAME_DIR ${CMAKE_INSTALL_DATADIR}/tidewick)

install(TARGETS tidewick RUNTIME DESTINATION ${TIDEWICK_INSTALL_GAME_DIR})
if(TARGET launcher)
  install(TARGETS launcher RUNTIME DESTINATION ${TIDEWICK_INSTALL_GAME_DIR})
endif()
if(TIDEWICK_CONTENT)
  # Everything the build generated into the game folder except the programs and per-user files.
  install(DIRECTORY ${TIDEWICK_GAME_DIR}/ DESTINATION ${TIDEWICK_INSTALL_GAME_DIR}
    USE_SOURCE_PERMISSIONS
    PATTERN "tidewick" EXCLUDE
    PATTERN "launcher" EXCLUDE
    PATTERN "keys.dat" EXCLUDE
    PATTERN "ErrorLog.html" EXCLUDE
    PATTERN "profile.dat" EXCLUDE
    PATTERN "sdlaudio.raw" EXCLUDE)
  foreach(size 48 128 256)
    install(FILES ${TIDEWICK_GAME_DIR}/icons/tidewick-${size}.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME tidewick.png)
  endforeach()
endif()

file(RELATIVE_PATH TIDEWICK_BIN_TO_GAME /${CMAKE_INSTALL_BINDIR} /${TIDEWICK_INSTALL_GAME_DIR})
configure_file(${PROJECT_SOURCE_DIR}/cmake/install/tidewick.in ${CMAKE_BINARY_DIR}/install/tidewick @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/install/tidewick DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/cmake/install/tidewick.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/install/tidewick.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/install/com.vellumcraft.tidewick.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
