# The Debian package `orvik` (CPack DEB): everything OrvikInstall.cmake installs, under /usr.
# `cmake --build <tree> --target package`, or `make package` from the repository's root.
if(NOT ORVIK_GUI)
    return()
endif()

set(ORVIK_MAINTAINER "Orvik maintainers <maintainers@orvik.example.org>" CACHE STRING
    "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvik)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Orvik maintainers")
set(CPACK_PACKAGE_CONTACT "${ORVIK_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "multiple-choice tests: editor and runner")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Only the binary package: a source package would pack the build folders too.
set(CPACK_SOURCE_GENERATOR "")

# The Debian revision: the upstream version is 1.0.0.0, this is its first package.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ORVIK_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ORVIK_HOMEPAGE}")
# CPack puts the summary above this as the synopsis line.
set(CPACK_PACKAGE_DESCRIPTION
    "Orvik is a small desktop kit for computer-based multiple-choice tests, with a
Russian user interface. A teacher writes a test in OrvikConstructor: questions,
answer variants with the right ones ticked, a test number and title, and
whether questions and variants are shown in random order. A student opens the
test file in OrvikViewer, answers the questions and gets the number of
questions answered exactly right. orvik-convert converts tests to and from the
formats of learning platforms (GIFT, Moodle XML, Aiken, IMS QTI). orvik-results
gathers a class's results from a shared folder, with per-question statistics,
as CSV or XLSX tables.")
# The Qt libraries come from dpkg-shlibdeps; the rest is loaded at run time, where it cannot see:
# the Russian Qt translations (standard buttons and file dialogs), the fonts that stand in for the
# Windows fonts the windows ask for, Qt's SVG image and icon plugins (the programs' icons), and
# Qt's PostgreSQL driver (results sent to a school's server).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-liberation, qt6-translations-l10n, libqt6svg6, libqt6sql6-psql")

include(CPack)

# The package's checks (CTest): added here, after the programs and CPackConfig.cmake exist.
add_subdirectory("${PROJECT_SOURCE_DIR}/tests/packaging" "${PROJECT_BINARY_DIR}/tests/packaging")
