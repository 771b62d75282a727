# Installation of the desktop entry, icon, AppStream metadata, manual page, copyright and
# changelog, and the .deb package (cpack -G DEB). Included from the top-level CMakeLists.txt;
# the executable's own install rule is in src/CMakeLists.txt.
include(GNUInstallDirs)

# Debian keeps manual pages and changelogs compressed, without a name or time stamp inside.
find_program(QV_GZIP gzip REQUIRED)
set(QV_PACKAGING_OUT ${CMAKE_CURRENT_BINARY_DIR}/packaging)
foreach(doc quorvenda.1 changelog)
  add_custom_command(OUTPUT ${QV_PACKAGING_OUT}/${doc}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QV_PACKAGING_OUT}
    COMMAND ${QV_GZIP} -9 -n -c ${CMAKE_CURRENT_LIST_DIR}/${doc} > ${QV_PACKAGING_OUT}/${doc}.gz
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${doc}
    VERBATIM)
endforeach()
add_custom_target(qv_package_docs ALL
  DEPENDS ${QV_PACKAGING_OUT}/quorvenda.1.gz ${QV_PACKAGING_OUT}/changelog.gz)

install(FILES ${QV_PACKAGING_OUT}/quorvenda.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${QV_PACKAGING_OUT}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quorvenda)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/invalid.quorvenda.quorvenda.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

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
# Lines of at most 80 characters: Debian's tools show the description as it stands.
set(CPACK_PACKAGE_DESCRIPTION
    "A Qt 6 MDI frame whose menu bar and toolbar are built from one menu, with\n"
    "status-line help, sheet windows of three kinds, toolbar settings and About\n"
    "dialogs, and a menu-tree window that mirrors the menu in a check-box tree.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY quorvenda)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "quorvenda developers <dev@quorvenda.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from dpkg-shlibdeps; these are what the program needs that no library
# names: Qt's platform plugins (X11 among them), the Song face for the Chinese captions and the
# metric twins of the forms' Latin faces, and libcups, which printing loads when first used
# rather than links. Wayland's plugin and Qt's translations are welcome.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, fonts-arphic-uming | fonts-noto-cjk, fonts-liberation, libcups2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")

include(CPack)
