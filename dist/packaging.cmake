# Installation and the Debian package: the engine and its measuring tools in
# bin, the manual page in the games section, the README and the polyglot
# example among the package's documents. "cmake --install" honours
# CMAKE_INSTALL_PREFIX (or --prefix) and DESTDIR; "cpack -G DEB" in the build
# folder packs the same files under /usr.
include(GNUInstallDirs)

# The version the engine reports in "id name" is the package version.
file(STRINGS ${CMAKE_SOURCE_DIR}/src/frontend/identity.h VERSION_LINE REGEX "ENGINE_VERSION = ")
string(REGEX MATCH "[0-9]+\\.[0-9]+\\.[0-9]+" TALVIK_VERSION "${VERSION_LINE}")
if(NOT TALVIK_VERSION)
  message(FATAL_ERROR "No ENGINE_VERSION found in src/frontend/identity.h")
endif()

# Manual pages are installed compressed, as Debian's policy asks.
set(MANUAL_PAGE ${CMAKE_BINARY_DIR}/kestrow.6.gz)
add_custom_command(OUTPUT ${MANUAL_PAGE}
  COMMAND gzip -9 -n -c ${CMAKE_SOURCE_DIR}/dist/kestrow.6 > ${MANUAL_PAGE}
  DEPENDS ${CMAKE_SOURCE_DIR}/dist/kestrow.6
  COMMENT "Compressing the manual page")
add_custom_target(manual_page ALL DEPENDS ${MANUAL_PAGE})

set(TALVIK_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/talvik)
install(TARGETS kestrow kestrow-perft kestrow-evalbench kestrow-searchbench
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${MANUAL_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${TALVIK_DOC_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/dist/kestrow-polyglot.ini DESTINATION ${TALVIK_DOC_DIR}/examples)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME talvik)
set(CPACK_PACKAGE_VERSION ${TALVIK_VERSION})
set(CPACK_PACKAGE_CONTACT "Talvik developers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "polyglot, xboard")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "chess engine for UCI interfaces")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Talvik is a chess engine: the program kestrow has no board of its own and is
driven by a chess interface over the Universal Chess Interface protocol.
It searches with iterative deepening and an alpha-beta search on up to eight
threads, plays from opening books in the Polyglot format, supports Chess960,
and has more than fifty options that tune its search and evaluation.
.
Interfaces that speak only the xboard protocol, such as xboard, drive it
through the polyglot adapter; an example settings file is included.
The package also holds three measuring tools: kestrow-perft,
kestrow-evalbench and kestrow-searchbench.")

# A package is for other machines: cpack refuses a build tuned for this one.
set(CPACK_TALVIK_PORTABLE ${KESTROW_PORTABLE})
set(CPACK_TALVIK_SANITIZE "${KESTROW_SANITIZE}")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/dist/package-guard.cmake)
include(CPack)
