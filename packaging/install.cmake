# Installation of the desktop entry, icons, AppStream metadata, manual page, copyright and
# changelog, and the .deb package (cpack -G DEB). Included from the top-level CMakeLists.txt;
# the executable's own install rule is in src/CMakeLists.txt.
include(GNUInstallDirs)

# ---- who packs it, and where it lives ------------------------------------------------------
# The project has no mail address of its own. A package names whoever built it, as Debian's own
# tools do (dch, dh_make): DEBFULLNAME and DEBEMAIL at configure time, or QV_PACKAGE_MAINTAINER.
# Without them it names a placeholder under the reserved .invalid domain, which can never reach
# a stranger.
if(DEFINED ENV{DEBEMAIL} AND NOT "$ENV{DEBEMAIL}" STREQUAL "")
  if("$ENV{DEBEMAIL}" MATCHES "<")
    set(qv_default_maintainer "$ENV{DEBEMAIL}")
  elseif(DEFINED ENV{DEBFULLNAME} AND NOT "$ENV{DEBFULLNAME}" STREQUAL "")
    set(qv_default_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
  else()
    set(qv_default_maintainer "quorvenda packager <$ENV{DEBEMAIL}>")
  endif()
else()
  set(qv_default_maintainer "quorvenda developers <dev@quorvenda.invalid>")
endif()
set(QV_PACKAGE_MAINTAINER "${qv_default_maintainer}" CACHE STRING
    "The package's Maintainer (default: DEBFULLNAME <DEBEMAIL>)")
# The AppStream id in reverse-DNS form, as software centres expect it, and the home page it
# stands for: the form a project without a domain of its own takes on the forge it is
# published on. AppStream 1.0 (Debian 13 on) and lintian with it require a home page.
# No screenshot is named unless QV_SCREENSHOT_URL gives where one is published.
set(QV_APPSTREAM_ID io.github.quorvenda.quorvenda)
set(QV_HOMEPAGE "https://quorvenda.github.io/" CACHE STRING "The project's home page")
set(QV_SCREENSHOT_URL "" CACHE STRING "Where docs/screenshot.png is published (https://...)")

# ---- generated files -------------------------------------------------------------------------
set(QV_PACKAGING_OUT ${CMAKE_CURRENT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${QV_PACKAGING_OUT})

# Debian keeps manual pages and changelogs compressed, without a name or time stamp inside.
find_program(QV_GZIP gzip REQUIRED)
set(qv_package_files)
foreach(doc quorvenda.1 changelog)
  add_custom_command(OUTPUT ${QV_PACKAGING_OUT}/${doc}.gz
    COMMAND ${QV_GZIP} -9 -n -c ${CMAKE_CURRENT_LIST_DIR}/${doc} > ${QV_PACKAGING_OUT}/${doc}.gz
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${doc}
    VERBATIM)
  list(APPEND qv_package_files ${QV_PACKAGING_OUT}/${doc}.gz)
endforeach()

# The icon at the fixed sizes desktops look for first, drawn from the SVG.
find_program(QV_RSVG_CONVERT rsvg-convert REQUIRED)
set(QV_ICON_SIZES 16 22 24 32 48 64 128 256)
foreach(size IN LISTS QV_ICON_SIZES)
  set(png ${QV_PACKAGING_OUT}/icons/${size}x${size}/quorvenda.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QV_PACKAGING_OUT}/icons/${size}x${size}
    COMMAND ${QV_RSVG_CONVERT} --width=${size} --height=${size} --format=png
            --output=${png} ${CMAKE_CURRENT_LIST_DIR}/quorvenda.svg
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/quorvenda.svg
    VERBATIM)
  list(APPEND qv_package_files ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(qv_package_files ALL DEPENDS ${qv_package_files})

set(QV_METAINFO_HOMEPAGE "")
if(QV_HOMEPAGE)
  string(APPEND QV_METAINFO_HOMEPAGE "  <url type=\"homepage\">${QV_HOMEPAGE}</url>\n")
endif()
if(QV_SCREENSHOT_URL)
  string(APPEND QV_METAINFO_HOMEPAGE
      "  <screenshots>\n"
      "    <screenshot type=\"default\">\n"
      "      <caption>The frame with three tiled sheets and the menu tree window</caption>\n"
      "      <image>${QV_SCREENSHOT_URL}</image>\n"
      "    </screenshot>\n"
      "  </screenshots>\n")
endif()
set(QV_METAINFO ${QV_PACKAGING_OUT}/${QV_APPSTREAM_ID}.metainfo.xml)
configure_file(${CMAKE_CURRENT_LIST_DIR}/metainfo.xml.in ${QV_METAINFO} @ONLY)

# ---- install rules ---------------------------------------------------------------------------
install(FILES ${QV_PACKAGING_OUT}/quorvenda.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${QV_PACKAGING_OUT}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quorvenda)
install(FILES ${QV_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/quorvenda.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/quorvenda.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# ---- the time stamps of the package: the last changelog entry's date --------------------------
# Two packages made from the same sources are the same, byte for byte: cpack sets every time
# in the archives to SOURCE_DATE_EPOCH (from the environment when the caller sets it).
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/changelog)
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/changelog qv_trailer REGEX "^ -- .*  " LIMIT_COUNT 1)
string(REGEX REPLACE "^ -- .*>  " "" qv_changelog_date "${qv_trailer}")
execute_process(COMMAND date -u -d "${qv_changelog_date}" +%s
  OUTPUT_VARIABLE QV_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE qv_result)
if(NOT qv_result EQUAL 0 OR NOT QV_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "cannot read the date of the last entry of packaging/changelog: '${qv_trailer}'")
endif()
set(QV_CPACK_PROJECT_CONFIG ${QV_PACKAGING_OUT}/cpack_project_config.cmake)
file(CONFIGURE OUTPUT ${QV_CPACK_PROJECT_CONFIG} @ONLY CONTENT [[
# Read by cpack (CPACK_PROJECT_CONFIG_FILE) before it packs.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} @QV_SOURCE_DATE_EPOCH@)
endif()
]])

# ---- the package -----------------------------------------------------------------------------
# Whatever state the build folder is in, cpack first builds what it packs.
set(CPACK_INSTALL_COMMANDS
    "${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target quorvenda qv_package_files")
set(CPACK_PROJECT_CONFIG_FILE ${QV_CPACK_PROJECT_CONFIG})
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/dbgsym.cmake)

# The library that printing loads when first used rather than links: its package as this
# distribution names it (libcups2, or libcups2t64 where time is 64-bit).
set(qv_cups_package libcups2)
find_program(QV_DPKG_QUERY dpkg-query)
if(QV_DPKG_QUERY)
  execute_process(COMMAND ${QV_DPKG_QUERY} -S "*/libcups.so.2"
    OUTPUT_VARIABLE qv_owner ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(qv_owner MATCHES "^([a-z0-9.+-]+)(:[a-z0-9]+)?: ")
    set(qv_cups_package ${CMAKE_MATCH_1})
  endif()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvenda)
set(CPACK_PACKAGE_VENDOR "quorvenda")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${QV_PACKAGE_MAINTAINER}")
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
# Not stripped at install: the .deb's binary is stripped when its debug symbols are split off
# into quorvenda-dbgsym (a .ddeb, as Debian's own builds make them).
set(CPACK_STRIP_FILES OFF)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QV_PACKAGE_MAINTAINER}")
if(QV_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QV_HOMEPAGE}")
endif()
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from dpkg-shlibdeps; these are what the program needs that no library
# names: Qt's platform plugins (X11 among them), the Song face for the Chinese captions and the
# metric twins of the forms' Latin faces, and libcups. Wayland's plugin and Qt's translations
# are welcome.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, fonts-arphic-uming | fonts-noto-cjk, fonts-liberation, ${qv_cups_package}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")

include(CPack)
