# Profile-guided optimisation in two stages, one build folder for both (the
# compiler names each profile after its object file's path):
#   KESTROW_PGO=generate  an instrumented build, whose programs write their
#                         profile into KESTROW_PGO_DIR when they exit;
#   KESTROW_PGO=use       the optimised build from that profile.
# scripts/build-pgo.sh runs both stages and the training search in between.
set(KESTROW_PGO "" CACHE STRING "Profile-guided build stage: generate, use, or empty for a plain build")
set_property(CACHE KESTROW_PGO PROPERTY STRINGS "" generate use)
set(KESTROW_PGO_DIR ${CMAKE_BINARY_DIR}/pgo-profile CACHE PATH "Where the training writes the profile")

if(KESTROW_PGO STREQUAL "generate")
  # Atomic counters: the training also searches with two threads.
  add_compile_options(-fprofile-generate=${KESTROW_PGO_DIR} -fprofile-update=atomic)
  add_link_options(-fprofile-generate=${KESTROW_PGO_DIR})
elseif(KESTROW_PGO STREQUAL "use")
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # clang reads one merged file (llvm-profdata merge, done by the script).
    set(KESTROW_PGO_PROFILE ${KESTROW_PGO_DIR}/merged.profdata)
  else()
    set(KESTROW_PGO_PROFILE ${KESTROW_PGO_DIR})
    # Code the training never ran (the tests, rare commands) is optimised as
    # in a plain build instead of for size, and files it never reached have
    # no profile, which is expected.
    add_compile_options(-fprofile-partial-training -Wno-missing-profile)
  endif()
  if(NOT EXISTS ${KESTROW_PGO_PROFILE})
    message(FATAL_ERROR "KESTROW_PGO=use needs the training's profile in ${KESTROW_PGO_PROFILE}: run scripts/build-pgo.sh")
  endif()
  add_compile_options(-fprofile-use=${KESTROW_PGO_PROFILE})
elseif(NOT KESTROW_PGO STREQUAL "")
  message(FATAL_ERROR "KESTROW_PGO must be generate, use or empty, not ${KESTROW_PGO}")
endif()
