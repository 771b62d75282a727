# The distribution's compiler and linker flags, as its own packages are built with them
# (dpkg-buildflags: stack protector, _FORTIFY_SOURCE, format checks, read-only relocations,
# immediate binding, and a file prefix map), so that the program the tests run is the one the
# .deb ships. Flags given by the caller (CXXFLAGS, CPPFLAGS, LDFLAGS in the environment, as
# dpkg-buildflags itself honours them) still apply. Not for the sanitizer build: the fortified
# functions and the sanitizers' interceptors do not mix.
option(QV_DISTRO_BUILDFLAGS "Build with the flags of dpkg-buildflags (hardening, prefix maps)" ON)

if(QV_DISTRO_BUILDFLAGS AND NOT QV_SANITIZE)
  find_program(QV_DPKG_BUILDFLAGS dpkg-buildflags)
  if(QV_DPKG_BUILDFLAGS)
    # Every hardening feature: "bindnow" is not on by default on Debian 12.
    if(DEFINED ENV{DEB_BUILD_MAINT_OPTIONS})
      set(qv_maint_options "$ENV{DEB_BUILD_MAINT_OPTIONS}")
    else()
      set(qv_maint_options "hardening=+all")
    endif()
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
      # Run from the source folder: the prefix map it adds maps that folder to ".".
      execute_process(
        COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=${qv_maint_options}"
                ${QV_DPKG_BUILDFLAGS} --get ${kind}
        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
        OUTPUT_VARIABLE qv_flags OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE qv_result)
      if(NOT qv_result EQUAL 0)
        message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
      endif()
      separate_arguments(qv_flags UNIX_COMMAND "${qv_flags}")
      set(QV_DISTRO_${kind} ${qv_flags})
    endforeach()
    add_compile_options(${QV_DISTRO_CPPFLAGS} ${QV_DISTRO_CXXFLAGS})
    add_link_options(${QV_DISTRO_LDFLAGS})
    message(STATUS "dpkg-buildflags (${qv_maint_options}): ${QV_DISTRO_CPPFLAGS} ${QV_DISTRO_CXXFLAGS} ${QV_DISTRO_LDFLAGS}")
  else()
    message(STATUS "No dpkg-buildflags: building with the compiler's own defaults")
  endif()
  # Builds in another folder make the same binary: no absolute source or build path in it
  # (dpkg-buildflags adds the first too from dpkg 1.21 on; given twice it does no harm).
  add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.)
  cmake_path(IS_PREFIX CMAKE_SOURCE_DIR "${CMAKE_BINARY_DIR}" NORMALIZE qv_build_inside)
  if(NOT qv_build_inside)
    add_compile_options(-ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
  endif()
endif()
