# Run by cpack once the files are staged, before it packs them: the programs
# move from /usr/bin to /usr/games, where Debian puts games and chess engines.
# "cmake --install" keeps them in bin.
set(staged ${CPACK_TEMPORARY_DIRECTORY}/usr)
file(MAKE_DIRECTORY ${staged}/games)
file(GLOB programs ${staged}/bin/*)
foreach(program ${programs})
  get_filename_component(name ${program} NAME)
  file(RENAME ${program} ${staged}/games/${name})
endforeach()
file(REMOVE_RECURSE ${staged}/bin)
