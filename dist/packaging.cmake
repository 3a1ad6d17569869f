# Installation and the Debian package: the engine and its measuring tools in
# bin, the manual pages in the games section, the README, the licence (as the
# Debian copyright file), the changelog and the polyglot example among the
# documents. "cmake --install" honours CMAKE_INSTALL_PREFIX (or --prefix) and
# DESTDIR; "cpack -G DEB" in the build folder packs the same files under /usr,
# with the programs moved to /usr/games as Debian's chess engines have them.
include(GNUInstallDirs)

# The version the engine reports in "id name" is the package version.
file(STRINGS ${CMAKE_SOURCE_DIR}/src/frontend/identity.h VERSION_LINE REGEX "ENGINE_VERSION = ")
string(REGEX MATCH "[0-9]+\\.[0-9]+\\.[0-9]+" TALVIK_VERSION "${VERSION_LINE}")
if(NOT TALVIK_VERSION)
  message(FATAL_ERROR "No ENGINE_VERSION found in src/frontend/identity.h")
endif()

# Files installed gzipped, as Debian's policy asks of manual pages and changelogs.
function(talvik_gzipped source gzipped)
  add_custom_command(OUTPUT ${gzipped}
    COMMAND gzip -9 -n -c ${source} > ${gzipped}
    DEPENDS ${source}
    COMMENT "Compressing ${source}")
endfunction()

# Every manual page in dist/, the engine's and its tools'.
file(GLOB MANUAL_PAGE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/dist/*.6)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/man)
set(MANUAL_PAGES)
foreach(page_source ${MANUAL_PAGE_SOURCES})
  get_filename_component(page_name ${page_source} NAME)
  talvik_gzipped(${page_source} ${CMAKE_BINARY_DIR}/man/${page_name}.gz)
  list(APPEND MANUAL_PAGES ${CMAKE_BINARY_DIR}/man/${page_name}.gz)
endforeach()
set(DEBIAN_CHANGELOG ${CMAKE_BINARY_DIR}/changelog.gz)
talvik_gzipped(${CMAKE_SOURCE_DIR}/dist/debian/changelog ${DEBIAN_CHANGELOG})
add_custom_target(compressed_documents ALL DEPENDS ${MANUAL_PAGES} ${DEBIAN_CHANGELOG})

# The changelog's newest entry names the version being packaged.
file(STRINGS ${CMAKE_SOURCE_DIR}/dist/debian/changelog CHANGELOG_HEAD LIMIT_COUNT 1)
if(NOT CHANGELOG_HEAD MATCHES "^talvik \\(${TALVIK_VERSION}\\) ")
  message(FATAL_ERROR "dist/debian/changelog has no entry for version ${TALVIK_VERSION} at the top")
endif()

set(TALVIK_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/talvik)
install(TARGETS kestrow kestrow-perft kestrow-evalbench kestrow-searchbench
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${MANUAL_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${TALVIK_DOC_DIR})
# The native package's changelog and the copyright file, in Debian's names.
install(FILES ${DEBIAN_CHANGELOG} ${CMAKE_SOURCE_DIR}/dist/debian/copyright DESTINATION ${TALVIK_DOC_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/dist/kestrow-polyglot.ini DESTINATION ${TALVIK_DOC_DIR}/examples)
# The documents and pictures the README links to, where its links look for them.
file(GLOB LINKED_DOCUMENTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/*.md ${CMAKE_SOURCE_DIR}/docs/*.png)
install(FILES ${LINKED_DOCUMENTS} DESTINATION ${TALVIK_DOC_DIR}/docs)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME talvik)
set(CPACK_PACKAGE_VERSION ${TALVIK_VERSION})
set(KESTROW_PACKAGE_MAINTAINER "Talvik developers <talvik@example.org>" CACHE STRING "The package's Maintainer field")
set(CPACK_PACKAGE_CONTACT "${KESTROW_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps reads the libraries of this machine's architecture; a cross
# build names what its programs link instead (the figures it gives natively).
if(CMAKE_CROSSCOMPILING)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.34), libgcc-s1 (>= 3.3.1), libstdc++6 (>= 12)")
else()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
endif()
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
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/dist/package-layout.cmake)
include(CPack)
