# Installing: the program folder whole under lib/zandrel, links to the two programs in bin, the
# desktop entry, the icons and the MIME types; and a Debian package of the same tree.
include(GNUInstallDirs)

install(DIRECTORY ${ZANDREL_PROGRAM_DIR}/ DESTINATION lib/zandrel USE_SOURCE_PERMISSIONS)

# Relative links, made in the build tree and installed as links.
set(ZANDREL_LINK_DIR ${CMAKE_BINARY_DIR}/install-links)
file(MAKE_DIRECTORY ${ZANDREL_LINK_DIR})
foreach(program zandrel zvd)
  file(CREATE_LINK ../lib/zandrel/${program} ${ZANDREL_LINK_DIR}/${program} SYMBOLIC)
  install(FILES ${ZANDREL_LINK_DIR}/${program} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()

set(ZANDREL_DATA_SRC ${PROJECT_SOURCE_DIR}/data)
install(FILES ${ZANDREL_DATA_SRC}/desktop/zandrel.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ZANDREL_DATA_SRC}/desktop/zandrel-mime.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME zandrel.xml)
install(FILES ${ZANDREL_DATA_SRC}/icons/zandrel.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${ZANDREL_DATA_SRC}/icons/zandrel-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME zandrel.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zandrel)
set(CPACK_PACKAGE_VENDOR Vantocell)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION}.0)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Programmer's editor with syntax colouring, a hex view, macros and difference files")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Vantocell <zandrel@vantocell.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  ${PROJECT_SOURCE_DIR}/cmake/debian/postinst ${PROJECT_SOURCE_DIR}/cmake/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
