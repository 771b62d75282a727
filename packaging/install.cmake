# Installation of the desktop entry and icon, and the .deb package (cpack -G DEB).
# Included from the top-level CMakeLists.txt; the executable's own install rule is in
# src/CMakeLists.txt.
include(GNUInstallDirs)

install(FILES ${CMAKE_CURRENT_LIST_DIR}/quorvenda.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/quorvenda.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvenda)
set(CPACK_PACKAGE_VENDOR "quorvenda")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "quorvenda developers <dev@quorvenda.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "MDI desktop shell with sheets, toolbar settings and a menu tree")
set(CPACK_PACKAGE_DESCRIPTION
    "A Qt 6 MDI frame whose menu bar and toolbar are built from one menu, with status-line help, sheet windows of three kinds, toolbar settings and About dialogs, and a menu-tree window that mirrors the menu in a check-box tree.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY quorvenda)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "quorvenda developers <dev@quorvenda.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6widgets6, libqt6printsupport6, libqt6gui6, libqt6core6, libxcb1, fonts-arphic-uming")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)

include(CPack)
