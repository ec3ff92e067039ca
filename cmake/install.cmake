# The layout of an installed program: bin/quorvik, and beside it the install
# folder share/quorvik (the program finds it as <bin>/../share/quorvik, so the
# two folder names are fixed here), the desktop entry, the icon in the icon
# theme's folders and the MIME type of project files. `cpack` makes a Debian
# package of the same install.
install(TARGETS quorvik RUNTIME DESTINATION bin)
# The whole built install folder, whatever the build lays out in it.
install(DIRECTORY ${QUORVIK_SHARE_DIR}/ DESTINATION share/quorvik)
# The desktop entry names the program by its installed path, so that the menu
# starts it from any prefix, not only from one on the PATH. The prefix is
# known only when installing (cpack installs under /usr), hence the script.
install(CODE "
  set(QUORVIK_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/bin/quorvik\")
  set(_entry \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/quorvik.desktop\")
  message(STATUS \"Installing: \${_entry}\")
  configure_file(\"${CMAKE_SOURCE_DIR}/desktop/quorvik.desktop.in\" \"\${_entry}\" @ONLY)
")
install(FILES ${CMAKE_SOURCE_DIR}/desktop/quorvik-mime.xml DESTINATION share/mime/packages RENAME quorvik.xml)
install(DIRECTORY ${QUORVIK_ICON_DIR}/ DESTINATION share/icons)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvik)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_VENDOR "Quorvik")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "CAD/CAM for small CNC machines")
set(CPACK_PACKAGE_DESCRIPTION
    "Draws parts and makes the G-code that cuts them on small CNC mills, lathes, lasers and plasma torches.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quorvik developers <quorvik@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The libraries the program links (Qt, libjpeg) become the package's
# dependencies, found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The desktop's menu, icon cache and MIME database are refreshed by the
# triggers of their own packages; no maintainer scripts are needed.
include(CPack)
