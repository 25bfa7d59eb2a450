# Installing and packaging the program (scripts/package.sh, cpack --preset deb|windows).
#
# Linux: a Debian package made by CPack from the build folder: /usr/bin/qemi (stripped), the
# desktop entry that makes it the handler of qemi: links, its icons in the hicolor theme and its
# AppStream metainfo. Depends: the shared libraries dpkg-shlibdeps finds, plus what the program
# loads at run time without linking it (QML modules, Qt plugins, the web engine's helper process,
# libmpv); scripts/package-check.sh proves that list complete.
#
# Windows (not built or run yet): the program with windeployqt's Qt beside it and libmpv, in a
# per-user WiX installer that registers the qemi: scheme and adds the Start-menu entry.

include(GNUInstallDirs)

# QEMI_APP_ID (the desktop entry's name) is set in the top-level CMakeLists: the program reads it too.
set(QEMI_PACKAGE_DIR ${PROJECT_SOURCE_DIR}/packaging)

set(CPACK_PACKAGE_NAME "qemi")
set(CPACK_PACKAGE_VENDOR "QEMI")
set(CPACK_PACKAGE_CONTACT "QEMI client developers <client@qemi.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Student client of the QEMI learning portal: lectures, quizzes, assignments, meetings")
set(CPACK_PACKAGE_DESCRIPTION
    "The students of the QEMI learning portal sign in, watch lecture videos, take timed quizzes,\n"
    "hand in assignments, read course notes, message the staff and join their online classes.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY "QEMI")
set(CPACK_STRIP_FILES ON)
# Only the program goes into a package: nothing else of the build installs anything.
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};qemi;/")

if(UNIX AND NOT APPLE)
  install(TARGETS qemi RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT qemi)

  configure_file(${QEMI_PACKAGE_DIR}/linux/qemi.desktop.in
                 ${PROJECT_BINARY_DIR}/packaging/${QEMI_APP_ID}.desktop @ONLY)
  # The release's date in the metainfo: the day of the build (SOURCE_DATE_EPOCH when set).
  string(TIMESTAMP QEMI_RELEASE_DATE "%Y-%m-%d" UTC)
  configure_file(${QEMI_PACKAGE_DIR}/linux/qemi.metainfo.xml.in
                 ${PROJECT_BINARY_DIR}/packaging/${QEMI_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/${QEMI_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT qemi)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/${QEMI_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT qemi)
  foreach(size 16 24 32 48 64 128 256 512)
    install(FILES ${QEMI_PACKAGE_DIR}/linux/icons/${size}x${size}/qemi.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${QEMI_APP_ID}.png COMPONENT qemi)
  endforeach()
  install(FILES ${PROJECT_SOURCE_DIR}/assets/src/qemi_icon.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          RENAME ${QEMI_APP_ID}.svg COMPONENT qemi)

  set(CPACK_GENERATOR "DEB")
  set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION "education")
  set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
  set(CPACK_DEBIAN_COMPRESSION_TYPE "xz")
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # What the program loads at run time without linking it, one package a line in
  # packaging/linux/runtime-depends (read by scripts/package-check.sh too).
  file(STRINGS ${QEMI_PACKAGE_DIR}/linux/runtime-depends _runtime REGEX "^[^#]")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${QEMI_PACKAGE_DIR}/linux/runtime-depends)
  list(TRANSFORM _runtime STRIP)
  list(REMOVE_ITEM _runtime "")
  list(JOIN _runtime ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
  # The desktop's own file chooser and credential store: used where the desktop runs them,
  # never needed (Qt Quick's dialog and a private file take their place).
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xdg-desktop-portal, gnome-keyring")
elseif(WIN32)
  include(${QEMI_PACKAGE_DIR}/windows/windows.cmake)
endif()

include(CPack)
