# Run by cpack once it has made the packages (CPACK_POST_BUILD_SCRIPTS): makes the debug-symbol
# package over again the way Debian's own are made, from the files cpack put in it. cpack's
# .ddeb lists its files in md5sums by the absolute paths of cpack's staging folder (so dpkg and
# lintian find none of them), and lacks the doc folder link to the main package that stands for
# its copyright and changelog.
find_program(QV_DPKG_DEB dpkg-deb REQUIRED)
foreach(ddeb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT ddeb MATCHES "-dbgsym_[^/]*\\.ddeb$")
    continue()
  endif()
  set(tree "${ddeb}.tree")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND ${QV_DPKG_DEB} --raw-extract "${ddeb}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
  file(READ "${tree}/DEBIAN/control" control)
  string(REGEX MATCH "(^|\n)Depends: ([a-z0-9.+-]+) " depends "${control}")
  set(main "${CMAKE_MATCH_2}")
  string(REGEX MATCH "(^|\n)Package: ([a-z0-9.+-]+)" package "${control}")
  set(package "${CMAKE_MATCH_2}")
  file(MAKE_DIRECTORY "${tree}/usr/share/doc")
  file(CREATE_LINK "${main}" "${tree}/usr/share/doc/${package}" SYMBOLIC)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${tree}" "${tree}/usr/*")
  list(SORT files)
  set(sums "")
  foreach(f IN LISTS files)
    if(NOT IS_SYMLINK "${tree}/${f}")
      file(MD5 "${tree}/${f}" sum)
      string(APPEND sums "${sum}  ${f}\n")
    endif()
  endforeach()
  file(WRITE "${tree}/DEBIAN/md5sums" "${sums}")
  # Every time in it is SOURCE_DATE_EPOCH (set by the project's cpack configuration).
  execute_process(COMMAND find "${tree}" -exec touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" {} +
    COMMAND_ERROR_IS_FATAL ANY)
  # Debug files are data, not programs (0644), as dh_strip leaves them.
  execute_process(COMMAND chmod -R u+rwX,go+rX,go-w "${tree}" COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND find "${tree}/usr/lib/debug" -type f -exec chmod 0644 {} +
    COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE "${ddeb}")
  execute_process(COMMAND ${QV_DPKG_DEB} --root-owner-group -Zgzip --build "${tree}" "${ddeb}"
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${tree}")
endforeach()
