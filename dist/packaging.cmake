# The Debian package, built with `cpack -G DEB` in the build folder. It holds everything the
# install rules put under the prefix, and Debian's own documents: the copyright file, the
# changelog and the lintian overrides. Its dependencies come from dpkg-shlibdeps, plus Qt's
# Spanish translations and PulseAudio's client library, which the program loads by name and no
# library check can find.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tecloria)
set(CPACK_PACKAGE_VENDOR "The Tecloria developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Tecloria developers <${TECLORIA_SUPPORT_ADDRESS}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Tecloria turns a ring-tone melody written in a compact text notation\n\
(8e2 8#f2 4.g2 16- 8c1) into the exact keys to press on the keypad melody\n\
composer of older mobile phones. The program's interface is in Spanish.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The package's first revision of this upstream version: 1.0-1.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(TECLORIA_DEBIAN_VERSION ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TECLORIA_HOME_PAGE_ADDRESS}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# PulseAudio's client library is loaded by name when sound is first needed (not linked, so that
# the program's start does not wait for it), which no library check can find either.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, libpulse0")
# Escuchar plays through the desktop's sound server; without one the program works and Escuchar
# stays disabled.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pulseaudio | pipewire-pulse")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_SOURCE_DIR}/cpack_project_config.cmake)

# Debian's documents, under usr/share/doc/tecloria whatever the project is called.
set(TECLORIA_DEBIAN_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_PACKAGE_NAME})
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/debian/copyright.in
               ${CMAKE_CURRENT_BINARY_DIR}/debian/copyright @ONLY)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/debian/changelog.in
               ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.Debian @ONLY)
tecloria_gzip(tecloria_debian_changelog ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.Debian)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/debian/copyright
              ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.Debian.gz
        DESTINATION ${TECLORIA_DEBIAN_DOC_DIR})
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
        RENAME ${CPACK_PACKAGE_NAME})

include(CPack)

if(TECLORIA_TEST)
  # Builds the package into a scratch folder and has Debian's checker look at it.
  find_program(LINTIAN lintian REQUIRED)
  add_test(NAME package_lintian
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/check_package.sh ${CMAKE_CPACK_COMMAND}
                   ${PROJECT_BINARY_DIR}/CPackConfig.cmake
                   ${CMAKE_CURRENT_BINARY_DIR}/package-check)
  set_tests_properties(package_lintian PROPERTIES LABELS package TIMEOUT 300)
endif()
