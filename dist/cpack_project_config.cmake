# Read by cpack before it builds a package. Without dpkg-shlibdeps CPack would quietly leave the
# libraries out of the package's dependencies, so its absence stops the build instead.
if(CPACK_GENERATOR STREQUAL "DEB")
  find_program(TECLORIA_DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(NOT TECLORIA_DPKG_SHLIBDEPS)
    message(FATAL_ERROR "dpkg-shlibdeps is missing (Debian's dpkg-dev): without it the package "
                        "would not depend on the libraries the program needs")
  endif()
endif()
