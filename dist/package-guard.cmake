# Read by cpack before it packs: a package must run on any machine of its
# architecture and carry no sanitizer, so it comes from a build configured
# with -DKESTROW_PORTABLE=ON and without KESTROW_SANITIZE.
if(NOT CPACK_TALVIK_PORTABLE OR CPACK_TALVIK_SANITIZE)
  message(FATAL_ERROR "This build is tuned for the building machine or sanitized; "
                      "package a build configured with -DKESTROW_PORTABLE=ON instead.")
endif()
