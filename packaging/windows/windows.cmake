# The Windows installer (not built or run yet: no Windows machine has built this project).
#
#   cmake --preset windows-msvc
#   cmake --build --preset windows-msvc
#   cpack --preset windows-msvc          -> build/windows-msvc/packages/qemi-<version>-win64.msi
#
# The program goes to bin/ with the Qt it needs beside it (windeployqt, run at install time on
# the installed program, with our QML folder so that it finds every QML module we import and
# those Qt's own components import) and libmpv-2.dll. WiX (CPack's WIX generator, WiX 3)
# installs per user under %LOCALAPPDATA%\Programs\QEMI, adds the Start-menu entry, registers the
# qemi: scheme under HKEY_CURRENT_USER\Software\Classes\qemi (the same keys the program rewrites
# at every start, see SchemeRegistrar) and takes all of it away again when uninstalled.

if(CMAKE_VERSION VERSION_LESS 3.29)
  # CPACK_WIX_INSTALL_SCOPE (per-user installs) came with CMake 3.29.
  message(WARNING "The Windows installer needs CMake 3.29 or later to install per user")
endif()

set(QEMI_MPV_DLL "" CACHE FILEPATH "libmpv-2.dll to ship beside qemi.exe (from mpv-dev)")

install(TARGETS qemi RUNTIME DESTINATION bin COMPONENT qemi)
if(QEMI_MPV_DLL)
  install(FILES ${QEMI_MPV_DLL} DESTINATION bin COMPONENT qemi)
else()
  message(WARNING "QEMI_MPV_DLL is not set: the installer would ship no libmpv (no videos)")
endif()

# windeployqt next to Qt's own tools.
find_program(QEMI_WINDEPLOYQT windeployqt HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}"
             REQUIRED)
install(CODE "
  execute_process(
    COMMAND \"${QEMI_WINDEPLOYQT}\" --release --no-translations --no-system-d3d-compiler
            --qmldir \"${PROJECT_SOURCE_DIR}/src\"
            --qmldir \"${PROJECT_BINARY_DIR}/qml\"
            \"\${CMAKE_INSTALL_PREFIX}/bin/qemi.exe\"
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR \"windeployqt failed: \${result}\")
  endif()
" COMPONENT qemi)

set(CPACK_GENERATOR "WIX")
set(CPACK_PACKAGE_FILE_NAME "qemi-${PROJECT_VERSION}-win64")
set(CPACK_PACKAGE_EXECUTABLES "qemi;QEMI")
set(CPACK_WIX_INSTALL_SCOPE "perUser")
# One product across versions: an installed older version is replaced, never kept beside.
set(CPACK_WIX_UPGRADE_GUID "6B0C1E36-5E3B-4C55-9F0A-2A8F5D0C7A11")
set(CPACK_WIX_PRODUCT_ICON ${PROJECT_SOURCE_DIR}/packaging/windows/qemi.ico)
set(CPACK_WIX_PROGRAM_MENU_FOLDER "QEMI")
set(CPACK_WIX_PATCH_FILE ${PROJECT_SOURCE_DIR}/packaging/windows/wix-patch.xml)
set(CPACK_WIX_PROPERTY_ARPURLINFOABOUT "https://example.invalid/qemi")
